/*
 * Implements CBitmap as an ordered list of platform bitmaps of one image at different pixel
 * densities. Width and height come from the first entry divided by its scale factor.
 * getBestPlatformBitmapForScaleFactor picks an entry for a requested density, and draw() hands the
 * bitmap to the context's drawBitmap.
 */
#include "cbitmap.h"
#include "cdrawcontext.h"
#include "platform/linux/cairobitmap.h"
#include "resourcedirectory.h"
#include <cmath>

namespace VSTGUI
{

CBitmap::CBitmap(const CResourceDescription& desc) : resourceDesc(desc)
{
    // A PNG that cannot be opened yields null, which addBitmap rejects, leaving the bitmap with no
    // resolution.
    addBitmap(CairoBitmap::openPng(resolveResourcePath(desc.getName().c_str())));
}

CBitmap::CBitmap(PlatformBitmapPtr platformBitmap) : resourceDesc(nullptr)
{
    addBitmap(std::move(platformBitmap));
}

CCoord CBitmap::getWidth() const
{
    // Example: a first entry of 200×100 pixels at scale 2 gives a width of 100 units.
    return bitmaps.empty() ? 0. : bitmaps.front()->getSize().x / bitmaps.front()->getScaleFactor();
}

CCoord CBitmap::getHeight() const
{
    return bitmaps.empty() ? 0. : bitmaps.front()->getSize().y / bitmaps.front()->getScaleFactor();
}

IPlatformBitmap* CBitmap::getPlatformBitmap() const
{
    return bitmaps.empty() ? nullptr : bitmaps.front().get();
}

void CBitmap::setPlatformBitmap(PlatformBitmapPtr bitmap)
{
    // Clearing first means a null argument leaves the bitmap empty.
    bitmaps.clear();
    addBitmap(std::move(bitmap));
}

bool CBitmap::addBitmap(PlatformBitmapPtr bitmap)
{
    if (!bitmap)
        return false;
    bitmaps.push_back(std::move(bitmap));
    return true;
}

// The exact density if there is one, else the nearest, the finer of two equally near.
PlatformBitmapPtr CBitmap::getBestPlatformBitmapForScaleFactor(double scaleFactor) const
{
    if (bitmaps.empty())
        return nullptr;
    PlatformBitmapPtr best = bitmaps.front();
    for (const auto& bitmap : bitmaps)
    {
        const double distance = std::fabs(scaleFactor - bitmap->getScaleFactor());
        const double bestDistance = std::fabs(scaleFactor - best->getScaleFactor());
        // Example: asked for 1.5 with entries at 1 and 2, both are 0.5 away and the 2× entry wins.
        if (distance < bestDistance ||
            (distance == bestDistance && bitmap->getScaleFactor() > best->getScaleFactor()))
            best = bitmap;
    }
    return best;
}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset, float alpha)
{
    if (context)
        context->drawBitmap(this, rect, offset, alpha);
}

} // namespace VSTGUI
