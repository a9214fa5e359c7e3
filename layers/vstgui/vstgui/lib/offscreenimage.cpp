/*
 * Wraps a cairo ARGB32 image surface that views can be drawn into without a window. The
 * constructor sizes the surface in device pixels from the coordinate size and the scale factor.
 * createDrawContext and drawView paint into it through a CairoDrawContext, and getPixel, getPixels
 * and writePNG read the result back. Every operation first checks isValid, so a surface that is
 * empty or failed turns each call into a no-op or an empty result.
 */
#include "offscreenimage.h"
#include "cview.h"
#include "platform/linux/cairodrawcontext.h"
#include <cairo.h>
#include <cmath>

namespace VSTGUI
{

// Holds the surface's one reference and destroys it once. Copying is deleted so the surface cannot
// be destroyed twice.
struct OffscreenImage::Surface
{
    explicit Surface(cairo_surface_t* s) : surface(s) {}
    ~Surface() { cairo_surface_destroy(surface); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    cairo_surface_t* surface;
};

// A scale factor that is not positive falls back to 1.
OffscreenImage::OffscreenImage(CCoord width, CCoord height, double scaleFactor)
    : width(width), height(height), scaleFactor(scaleFactor > 0. ? scaleFactor : 1.)
{
    // The pixel size is rounded up, so partial pixels are kept. For example, width 10.2 at scale
    // 1.5 gives 15.3, which becomes 16 pixels.
    const double pixelWidth = std::ceil(width * this->scaleFactor);
    const double pixelHeight = std::ceil(height * this->scaleFactor);
    // Cairo image surfaces are limited to 32767 pixels a side.
    const int w = pixelWidth >= 1. && pixelWidth <= 32767. ? static_cast<int>(pixelWidth) : 0;
    const int h = pixelHeight >= 1. && pixelHeight <= 32767. ? static_cast<int>(pixelHeight) : 0;
    // An out-of-range side is turned into 0, which leaves the image invalid rather than failing
    // here.
    surface = std::make_unique<Surface>(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
}

OffscreenImage::~OffscreenImage() noexcept = default;

bool OffscreenImage::isValid() const
{
    return cairo_surface_status(surface->surface) == CAIRO_STATUS_SUCCESS && getPixelWidth() > 0 &&
           getPixelHeight() > 0;
}

int32_t OffscreenImage::getPixelWidth() const
{
    return cairo_image_surface_get_width(surface->surface);
}

int32_t OffscreenImage::getPixelHeight() const
{
    return cairo_image_surface_get_height(surface->surface);
}

SharedPointer<CDrawContext> OffscreenImage::createDrawContext()
{
    return owned<CDrawContext>(
        new CairoDrawContext(surface->surface, CRect(0, 0, width, height), scaleFactor));
}

void OffscreenImage::clear(const CColor& color)
{
    if (!isValid())
        return;
    cairo_t* cr = cairo_create(surface->surface);
    // SOURCE replaces every pixel, alpha included, instead of blending the colour over what is
    // there.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.normRed(), color.normGreen(), color.normBlue(),
                          color.normAlpha());
    cairo_paint(cr);
    cairo_destroy(cr);
}

void OffscreenImage::drawView(CView& view)
{
    if (!isValid())
        return;
    auto context = createDrawContext();
    context->beginDraw();
    {
        const CRect area = view.getViewSize();
        // Shifting by minus the view's top-left puts that corner at the image origin. The scope
        // ends the transform before endDraw.
        CDrawContext::Transform origin(*context,
                                       CGraphicsTransform().translate(-area.left, -area.top));
        context->setClipRect(area);
        view.drawRect(context, area);
    }
    context->endDraw();
}

CColor OffscreenImage::getPixel(int32_t x, int32_t y) const
{
    if (!isValid() || x < 0 || y < 0 || x >= getPixelWidth() || y >= getPixelHeight())
        return kTransparentCColor;
    // The flush is needed so drawing still pending in cairo reaches the pixel data before it is
    // read.
    cairo_surface_flush(surface->surface);
    const unsigned char* row = cairo_image_surface_get_data(surface->surface) +
                               y * cairo_image_surface_get_stride(surface->surface);
    const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
    // ARGB32 pixels are native 32-bit words with alpha in the top byte and premultiplied colour
    // channels.
    const uint8_t alpha = pixel >> 24;
    if (alpha == 0)
        return kTransparentCColor;
    // Divides each channel by alpha. For example, alpha 128 and a stored red of 64 give 64 × 255 /
    // 128 = 127.5, which rounds to 128.
    auto unpremultiply = [alpha](uint32_t channel)
    { return static_cast<uint8_t>(std::lround((channel & 0xFF) * 255. / alpha)); };
    return CColor(unpremultiply(pixel >> 16), unpremultiply(pixel >> 8), unpremultiply(pixel),
                  alpha);
}

std::vector<uint32_t> OffscreenImage::getPixels() const
{
    std::vector<uint32_t> pixels;
    if (!isValid())
        return pixels;
    cairo_surface_flush(surface->surface);
    const int stride = cairo_image_surface_get_stride(surface->surface);
    const unsigned char* data = cairo_image_surface_get_data(surface->surface);
    pixels.reserve(static_cast<size_t>(getPixelWidth()) * getPixelHeight());
    for (int y = 0; y < getPixelHeight(); ++y)
    {
        // Rows are addressed by the stride, which may exceed width × 4, so only the row's pixels
        // are copied and any padding is skipped.
        auto row = reinterpret_cast<const uint32_t*>(data + y * stride);
        pixels.insert(pixels.end(), row, row + getPixelWidth());
    }
    return pixels;
}

bool OffscreenImage::writePNG(const std::string& path) const
{
    return isValid() &&
           cairo_surface_write_to_png(surface->surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace VSTGUI
