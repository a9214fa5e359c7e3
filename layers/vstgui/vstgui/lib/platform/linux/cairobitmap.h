#pragma once

#include "../../cbitmap.h"
#include <cairo.h>
#include <string>

namespace VSTGUI
{

// One resolution of a bitmap, from a PNG file: its size is read from the file's header, its
// pixels (a cairo ARGB32 image surface) are decoded when first drawn and can be let go again,
// so an editor holds the pixels of the scale it draws at and not those of every scale.
// Threading: UI thread only.
class CairoBitmap : public IPlatformBitmap
{
public:
    // Null when the file is missing or does not start as a PNG file.
    static SharedPointer<CairoBitmap> openPng(const std::string& path);

    CairoBitmap(std::string path, CPoint size) : path(std::move(path)), size(size) {}
    ~CairoBitmap() noexcept override { releasePixels(); }
    CairoBitmap(const CairoBitmap&) = delete;
    CairoBitmap& operator=(const CairoBitmap&) = delete;

    CPoint getSize() const override { return size; }
    double getScaleFactor() const override { return scaleFactor; }
    void setScaleFactor(double factor) override { scaleFactor = factor > 0. ? factor : 1.; }

    // The pixels, decoded now if they are not held; null when the file no longer decodes.
    cairo_surface_t* getSurface();
    void releasePixels();
    bool holdsPixels() const { return surface != nullptr; }

private:
    std::string path;
    CPoint size;
    cairo_surface_t* surface{nullptr};
    double scaleFactor{1.};
};

} // namespace VSTGUI
