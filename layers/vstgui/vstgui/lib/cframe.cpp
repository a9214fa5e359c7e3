#include "cframe.h"

namespace VSTGUI
{

namespace
{
// Past this many separate areas one repaint of their union is cheaper.
constexpr size_t kMaxInvalidRects = 16;
} // namespace

CFrame::CFrame(const CRect& size) : CViewContainer(CRect(0, 0, size.getWidth(), size.getHeight()))
{
    parentView = this;
    parentFrame = this;
}

CFrame::~CFrame() noexcept
{
    onMouseCancel();
    removeAll();
    parentView = nullptr;
    parentFrame = nullptr;
}

void CFrame::close()
{
    onMouseCancel();
    removeAll();
    forget();
}

void CFrame::invalidRect(const CRect& rect)
{
    CRect area(rect);
    area.bound(getViewSize());
    if (area.isEmpty())
        return;
    bool merged = true;
    while (merged)
    {
        merged = false;
        for (auto it = invalidRects.begin(); it != invalidRects.end(); ++it)
        {
            if (it->rectOverlap(area))
            {
                area.unite(*it);
                invalidRects.erase(it);
                merged = true;
                break;
            }
        }
    }
    invalidRects.push_back(area);
    if (invalidRects.size() > kMaxInvalidRects)
    {
        CRect all;
        for (const CRect& r : invalidRects)
            all.unite(r);
        invalidRects.assign(1, all);
    }
}

std::vector<CRect> CFrame::takeInvalidRects()
{
    return std::exchange(invalidRects, {});
}

void CFrame::setViewSize(const CRect& rect, bool invalidate)
{
    CViewContainer::setViewSize(CRect(0, 0, rect.getWidth(), rect.getHeight()), invalidate);
    if (invalidate)
        invalid();
}

// A frame is its own parent: it is never attached to or removed from another view.
bool CFrame::attached(CView*)
{
    return false;
}
bool CFrame::removed(CView*)
{
    return false;
}

} // namespace VSTGUI
