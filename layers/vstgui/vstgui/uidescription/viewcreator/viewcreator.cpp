/*
 * Creates plain CView objects and sets them up from UI-description attributes. viewCreator hands
 * out one shared creator. Its create makes an empty view, and apply then changes only what the
 * attributes hold: origin and size, transparency, mouse handling, opacity, autosize words and a
 * background bitmap.
 */
#include "../../lib/cview.h"
#include "attributereading.h"
#include "builtinviewcreators.h"
#include <string>
#include <utility>

namespace VSTGUI
{

namespace
{

// "left right top bottom row column" in any order, separated by spaces or commas; unknown
// words are ignored.
int32_t parseAutosizeFlags(const std::string& text)
{
    // Matching is exact and case-sensitive, so "Left" sets no flag.
    static const std::pair<const char*, int32_t> words[] = {
        {"left", kAutosizeLeft},     {"top", kAutosizeTop}, {"right", kAutosizeRight},
        {"bottom", kAutosizeBottom}, {"row", kAutosizeRow}, {"column", kAutosizeColumn}};
    int32_t flags = kAutosizeNone;
    size_t start = 0;
    while (start < text.size())
    {
        // Tracing "left, top": end 4 gives "left" and start 5. The space at 5 gives an empty word
        // that matches nothing. "top" then runs to npos, and start moves to the end.
        const size_t end = text.find_first_of(" ,", start);
        // A length of npos takes the rest of the string.
        const std::string word = text.substr(start, end == std::string::npos ? end : end - start);
        for (const auto& [name, flag] : words)
            if (word == name)
                flags |= flag;
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return flags;
}

class CViewCreator : public BuiltinViewCreator
{
public:
    CViewCreator()
        : BuiltinViewCreator("CView", nullptr,
                             {{"origin", kPointType},
                              {"size", kPointType},
                              {"transparent", kBooleanType},
                              {"mouse-enabled", kBooleanType},
                              {"opacity", kFloatType},
                              {"autosize", kStringType},
                              {"bitmap", kBitmapType},
                              // Read by the description and the controllers while they build.
                              {"sub-controller", kStringType},
                              {"custom-view-name", kStringType},
                              {"uidesc-label", kStringType}})
    {
    }

    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        // The zero rect is only a placeholder; apply sets the real origin and size afterwards.
        return new CView(CRect(0, 0, 0, 0));
    }

    bool apply(CView* view, const UIAttributes& attributes,
               const IUIDescription* description) const override
    {
        if (!view)
            return false;
        // A missing origin or size keeps the view's current one, so a lone "size" resizes the view
        // in place.
        CPoint origin = view->getViewSize().getTopLeft();
        CPoint size = view->getViewSize().getSize();
        const bool hasOrigin = attributes.getPointAttribute("origin", origin);
        CPoint newSize;
        // A negative component drops the whole size attribute: (-1, 20) keeps the old size.
        const bool hasSize =
            attributes.getPointAttribute("size", newSize) && newSize.x >= 0. && newSize.y >= 0.;
        if (hasSize)
            size = newSize;
        if (hasOrigin || hasSize)
        {
            view->setViewSize(CRect(origin, size));
            // The mouseable area is reset to the new view rect on every move or resize.
            view->setMouseableArea(CRect(origin, size));
        }
        bool flag = false;
        if (attributes.getBooleanAttribute("transparent", flag))
            view->setTransparency(flag);
        if (attributes.getBooleanAttribute("mouse-enabled", flag))
            view->setMouseEnabled(flag);
        double opacity = 1.;
        if (attributes.getDoubleAttribute("opacity", opacity))
            view->setAlphaValue(static_cast<float>(opacity));
        if (const std::string* autosize = attributes.getAttributeValue("autosize"))
            view->setAutosizeFlags(parseAutosizeFlags(*autosize));
        if (const std::string* bitmap = attributes.getAttributeValue("bitmap"))
            view->setBackground(description ? description->getBitmap(bitmap->c_str()) : nullptr);
        return true;
    }
};

} // namespace

const IViewCreator& viewCreator()
{
    // Built once, on the first call, and shared by every caller.
    static const CViewCreator creator;
    return creator;
}

} // namespace VSTGUI
