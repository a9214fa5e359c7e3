#include "cairobitmap.h"

namespace VSTGUI
{

SharedPointer<CairoBitmap> CairoBitmap::loadPng(const std::string& path)
{
    if (path.empty())
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return makeOwned<CairoBitmap>(surface);
}

CPoint CairoBitmap::getSize() const
{
    return {static_cast<CCoord>(cairo_image_surface_get_width(surface)),
            static_cast<CCoord>(cairo_image_surface_get_height(surface))};
}

} // namespace VSTGUI
