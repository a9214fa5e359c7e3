#pragma once

#include "../../cbitmap.h"
#include <cairo.h>
#include <string>

namespace VSTGUI
{

// A bitmap's pixels in a cairo image surface (ARGB32). Threading: UI thread only.
class CairoBitmap : public IPlatformBitmap
{
public:
    // Null when the file is missing or not a PNG.
    static SharedPointer<CairoBitmap> loadPng(const std::string& path);

    explicit CairoBitmap(cairo_surface_t* surface) : surface(surface) {}
    ~CairoBitmap() noexcept override { cairo_surface_destroy(surface); }
    CairoBitmap(const CairoBitmap&) = delete;
    CairoBitmap& operator=(const CairoBitmap&) = delete;

    CPoint getSize() const override;
    double getScaleFactor() const override { return scaleFactor; }
    void setScaleFactor(double factor) override { scaleFactor = factor > 0. ? factor : 1.; }
    cairo_surface_t* getSurface() const { return surface; }

private:
    cairo_surface_t* surface;
    double scaleFactor{1.};
};

} // namespace VSTGUI
