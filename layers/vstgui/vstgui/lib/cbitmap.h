#pragma once

#include "crect.h"

namespace VSTGUI
{

// Placeholder for image resources: every control of this library draws with vectors,
// so a bitmap carries only its nominal size. Threading: UI thread only.
class CBitmap : public NonAtomicReferenceCounted
{
public:
    explicit CBitmap(const CPoint& size = {}) : size(size) {}
    ~CBitmap() noexcept override = default;

    CCoord getWidth() const { return size.x; }
    CCoord getHeight() const { return size.y; }

private:
    CPoint size;
};

} // namespace VSTGUI
