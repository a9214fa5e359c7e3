#pragma once

#include "cresourcedescription.h"
#include "crect.h"
#include <vector>

namespace VSTGUI
{

class CDrawContext;

// The pixels of one resolution of a bitmap; scaleFactor pixels per coordinate unit (2 for the
// "#2x" files). Threading: UI thread only.
class IPlatformBitmap : public NonAtomicReferenceCounted
{
public:
    // Size in pixels.
    virtual CPoint getSize() const = 0;
    virtual double getScaleFactor() const = 0;
    virtual void setScaleFactor(double factor) = 0;
};
using PlatformBitmapPtr = SharedPointer<IPlatformBitmap>;

// An image resource with one or more resolutions. The first resolution added gives the size in
// coordinate units; drawing picks the resolution nearest to the context's pixel density.
// Threading: UI thread only.
class CBitmap : public NonAtomicReferenceCounted
{
public:
    // Opens a PNG named relative to the resource directory (or absolute); its pixels are decoded
    // when first drawn. A file that is not a PNG leaves the bitmap without a resolution:
    // getPlatformBitmap() answers null.
    explicit CBitmap(const CResourceDescription& desc);
    explicit CBitmap(PlatformBitmapPtr platformBitmap);
    ~CBitmap() noexcept override = default;

    CCoord getWidth() const;
    CCoord getHeight() const;
    CPoint getSize() const { return {getWidth(), getHeight()}; }

    const CResourceDescription& getResourceDescription() const { return resourceDesc; }
    IPlatformBitmap* getPlatformBitmap() const;
    void setPlatformBitmap(PlatformBitmapPtr bitmap);
    // Adds another resolution of the same image; false for a null bitmap.
    bool addBitmap(PlatformBitmapPtr bitmap);
    PlatformBitmapPtr getBestPlatformBitmapForScaleFactor(double scaleFactor) const;
    // The resolutions, in the order they were added.
    auto begin() const { return bitmaps.begin(); }
    auto end() const { return bitmaps.end(); }

    // Draws the part of the bitmap that starts at offset (in coordinate units) into rect.
    void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0),
              float alpha = 1.f);

private:
    CResourceDescription resourceDesc;
    std::vector<PlatformBitmapPtr> bitmaps;
};

} // namespace VSTGUI
