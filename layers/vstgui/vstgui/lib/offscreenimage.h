#pragma once

#include "ccolor.h"
#include "crect.h"
#include "vstguifwd.h"
#include <memory>
#include <string>
#include <vector>

namespace VSTGUI
{

// An RGBA image that views are drawn into without a window, e.g. for tests and for writing PNG
// files. Its size is given in VSTGUI coordinates; it has scaleFactor pixels per coordinate.
// Threading: UI thread only.
class OffscreenImage
{
public:
    OffscreenImage(CCoord width, CCoord height, double scaleFactor = 1.);
    ~OffscreenImage() noexcept;
    OffscreenImage(const OffscreenImage&) = delete;
    OffscreenImage& operator=(const OffscreenImage&) = delete;

    // False when the size is empty or too large to allocate.
    bool isValid() const;
    int32_t getPixelWidth() const;
    int32_t getPixelHeight() const;
    double getScaleFactor() const { return scaleFactor; }

    // A context that draws into this image; the image must outlive it.
    SharedPointer<CDrawContext> createDrawContext();
    void clear(const CColor& color = kTransparentCColor);
    // Draws view with its top-left corner at the image's origin.
    void drawView(CView& view);

    // The colour of a device pixel (not premultiplied); transparent outside the image.
    CColor getPixel(int32_t x, int32_t y) const;
    // Every pixel as 0xAARRGGBB (premultiplied), row by row.
    std::vector<uint32_t> getPixels() const;
    bool writePNG(const std::string& path) const;

private:
    struct Surface;
    std::unique_ptr<Surface> surface;
    CCoord width;
    CCoord height;
    double scaleFactor;
};

} // namespace VSTGUI
