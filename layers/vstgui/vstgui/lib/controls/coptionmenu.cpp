/*
 * Implements a choice control whose value is the index of one of its entries, and the list view it
 * opens over the frame. popup() builds an OptionMenuList against the frame's size and makes it the
 * frame's modal view, keeping only a non-owning pointer in `list` and the flag `open`. The list
 * handles mouse, wheel and keys, and ends through close(), which releases the modal view and calls
 * the menu's listClosed with the chosen index or -1; listClosed applies a choice as one
 * begin/value/end edit gesture. Each side clears its pointer to the other with std::exchange
 * before acting, so whichever of the two leaves first, the menu hears of the close only once.
 */
#include "coptionmenu.h"
#include "../cdrawcontext.h"
#include "../cframe.h"
#include <algorithm>
#include <cmath>
#include <utility>

namespace VSTGUI
{

namespace
{

// Row height is shared by layout, rowRect and indexAt, so drawing and hit testing stay in step.
constexpr CCoord kRowHeight = 18;
constexpr CCoord kTextInset = 8;
constexpr CCoord kMargin = 4;    // between the list and the frame's edges
constexpr CCoord kCharWidth = 7; // a generous estimate for the list's width

// Colours of the open list; kHighlight fills the highlighted row and kHighlightText draws its
// title.
const CColor kListBack(30, 33, 40, 250);
const CColor kListFrame(90, 96, 108, 255);
const CColor kHighlight(0, 200, 100, 255);
const CColor kHighlightText(12, 14, 18, 255);

} // namespace

// The open list of a menu's entries: a view of the frame, in frame coordinates, laid out in
// as many columns as the frame's height needs, below the menu where it fits, else moved up.
// It takes every event of the frame while open (CFrame's modal view) and closes itself.
class OptionMenuList : public CView
{
public:
    // Expects at least one entry, which popup checks. Example: frame 600x400, menu in frame at
    // (100,50), 80x20, 30 entries, longest title 10 chars: columnWidth 86, below 326, fit 18, 2
    // columns of 86 fit in 592, so columns 2, rows 15, area 172x270 placed at (100,70).
    OptionMenuList(COptionMenu& menu, const CRect& frameSize) : CView(CRect()), menu(&menu)
    {
        // The list is a child of the frame, so the menu's corner is turned into frame coordinates.
        CPoint origin(menu.getViewSize().getTopLeft());
        menu.localToFrame(origin);
        const int32_t count = menu.getNbEntries();
        size_t longest = 0;
        for (int32_t i = 0; i < count; ++i)
            longest = std::max(longest, menu.getEntry(i)->getTitle().size());
        // At least the menu's own width; 10 characters give 10*7+2*8 = 86.
        columnWidth = std::max(menu.getWidth(), CCoord(longest) * kCharWidth + 2 * kTextInset);
        // As many columns as the room below the menu needs, if they fit beside each other;
        // else as many as the frame's whole height needs. Columns share the rows evenly.
        const CCoord below = frameSize.bottom - kMargin - (origin.y + menu.getHeight());
        // The fallback height when the columns needed below the menu are too wide; the floor of
        // one row keeps fit at least 1.
        const CCoord usable = std::max(kRowHeight, frameSize.getHeight() - 2 * kMargin);
        // Rows that fit below the menu, at least 1 even when the menu sits at the frame's bottom.
        int32_t fit = std::max(1, int32_t(below / kRowHeight));
        if (CCoord((count + fit - 1) / fit) * columnWidth > frameSize.getWidth() - 2 * kMargin)
            fit = std::max(1, int32_t(usable / kRowHeight));
        // Never more rows than entries: 3 entries with room for 18 give one column of 3.
        fit = std::min(count, fit);
        // Rows are then spread evenly over the columns: 30 entries with fit 18 give 2 columns of
        // 15, not 18 and 12.
        columns = std::max(1, (count + fit - 1) / fit);
        rows = std::max(1, (count + columns - 1) / columns);
        CRect area(0, 0, columnWidth * columns, kRowHeight * rows);
        CCoord left = std::min(origin.x, frameSize.right - kMargin - area.getWidth());
        CCoord top = origin.y + menu.getHeight();
        if (top + area.getHeight() > frameSize.bottom - kMargin)
            top = frameSize.bottom - kMargin - area.getHeight();
        area.offset(std::max(frameSize.left + kMargin, left),
                    std::max(frameSize.top + kMargin, top));
        setViewSize(area, false);
        setMouseableArea(area);
        // Starts on the current entry, so Return at once keeps the current choice.
        highlighted = menu.getCurrentIndex();
    }

    // Rows are laid out column by column through rowRect; the frame line is stroked last so row
    // fills never cover it.
    void draw(CDrawContext* context) override
    {
        const CRect& area = getViewSize();
        context->setDrawMode(kAliasing);
        context->setFillColor(kListBack);
        context->drawRect(area, kDrawFilled);
        context->setFont(menu->getFont());
        for (int32_t i = 0; i < menu->getNbEntries(); ++i)
        {
            const CRect row = rowRect(i);
            const bool lit = i == highlighted;
            if (lit)
            {
                context->setFillColor(kHighlight);
                context->drawRect(row, kDrawFilled);
            }
            CRect text(row);
            text.inset(kTextInset, 0);
            // The highlighted row gets dark text on its fill; other rows use the menu's font
            // colour.
            context->setFontColor(lit ? kHighlightText : menu->getFontColor());
            context->drawString(menu->getEntry(i)->getTitle().c_str(), text, kLeftText, true);
        }
        context->setLineWidth(1);
        context->setFrameColor(kListFrame);
        context->drawRect(area, kDrawStroked);
        setDirty(false);
    }

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState&) override
    {
        // indexAt also gives -1 for the empty cells at the end of the last column, so a click
        // there closes the list as well.
        const int32_t index = indexAt(where);
        if (index < 0)
        {
            close(-1); // a click outside the list closes it, and goes nowhere else
            return kMouseEventHandled;
        }
        armed = true;
        highlight(index);
        return kMouseEventHandled;
    }

    // The release of the click that opened the list chooses nothing, even where the list
    // covers the menu; a release after pressing or moving over an entry chooses it.
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState&) override
    {
        // A release outside every entry, or before the list is armed, leaves the list open.
        const int32_t index = indexAt(where);
        if (index >= 0 && armed)
            close(index);
        return kMouseEventHandled;
    }

    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState&) override
    {
        const int32_t index = indexAt(where);
        // Only entering a different entry arms the list; hovering over the entry that starts
        // highlighted does not.
        if (index >= 0 && index != highlighted)
        {
            armed = true;
            highlight(index);
        }
        return kMouseEventHandled;
    }

    bool onWheel(const CPoint&, const CMouseWheelAxis&, const float& distance,
                 const CButtonState&) override
    {
        // A positive distance moves up one entry, any other down one; highlight clamps at both
        // ends.
        highlight(highlighted + (distance > 0 ? -1 : 1));
        return true;
    }

    void onKeyboardEvent(KeyboardEvent& event) override
    {
        if (event.type != EventType::KeyDown)
            return;
        // Every key down is consumed except the ones falling to default; key up events are left
        // untouched.
        event.consumed = true;
        switch (event.virt)
        {
        case VirtualKey::Up:
            highlight(highlighted - 1);
            break;
        case VirtualKey::Down:
            highlight(highlighted + 1);
            break;
        case VirtualKey::Left:
            // Entries run down each column, so a step of rows moves to the same row of the next
            // column, clamped: with 15 rows, 20 Right gives 35, clamped to 29 for 30 entries.
            highlight(highlighted - rows);
            break;
        case VirtualKey::Right:
            highlight(highlighted + rows);
            break;
        case VirtualKey::Home:
            highlight(0);
            break;
        case VirtualKey::End:
            highlight(menu->getNbEntries() - 1);
            break;
        case VirtualKey::Return:
        case VirtualKey::Enter:
            // Chooses the highlighted entry even if it was never moved, which is then the current
            // one.
            close(highlighted);
            break;
        case VirtualKey::Escape:
            close(-1);
            break;
        default:
            event.consumed = false;
            break;
        }
    }

    // The list has lost its menu (the menu left the frame): it only goes away.
    void detach() { menu = nullptr; }

    // However the list leaves the frame, its menu hears that it is closed.
    bool removed(CView* parent) override
    {
        // Clearing the menu first means a later close() reports nothing again.
        if (COptionMenu* owner = std::exchange(menu, nullptr))
            owner->listClosed(-1);
        return CView::removed(parent);
    }

    void close(int32_t chosen)
    {
        // The owner is taken before the modal view is released, so removed(), whenever it runs
        // after this, finds no owner and the menu hears of this close only here, with the chosen
        // index.
        COptionMenu* owner = std::exchange(menu, nullptr);
        // Clears the modal view only while this list holds it, leaving any other modal view alone.
        if (CFrame* frame = getFrame(); frame && frame->getModalView() == this)
            frame->setModalView(nullptr);
        // Null when the menu already detached the list on its own removal.
        if (owner)
            owner->listClosed(chosen);
    }

private:
    CRect rowRect(int32_t index) const
    {
        const CRect& area = getViewSize();
        // Column-major: with 15 rows, index 20 is column 1, row 5, so left is area.left + 86 and
        // top area.top + 90 for a column width of 86.
        const CCoord left = area.left + (index / rows) * columnWidth;
        const CCoord top = area.top + (index % rows) * kRowHeight;
        return CRect(left, top, left + columnWidth, top + kRowHeight);
    }

    // The inverse of rowRect; -1 once the list has no menu or the point is outside the list.
    int32_t indexAt(const CPoint& where) const
    {
        if (!menu || !getViewSize().pointInside(where))
            return -1;
        const CRect& area = getViewSize();
        const int32_t column = int32_t((where.x - area.left) / columnWidth);
        const int32_t row = int32_t((where.y - area.top) / kRowHeight);
        const int32_t index = column * rows + row;
        // Cells past the last entry give -1: with 29 entries in 2 columns of 15, the bottom cell
        // of column 1 would be 29.
        return row < rows && index < menu->getNbEntries() ? index : -1;
    }

    void highlight(int32_t index)
    {
        if (!menu || menu->getNbEntries() == 0)
            return;
        // Clamped to the entries, so a step past either end stops on the first or last entry.
        index = std::clamp(index, int32_t(0), menu->getNbEntries() - 1);
        if (index == highlighted)
            return;
        highlighted = index;
        // Only a real change asks for a redraw.
        invalid();
    }

    // The owning menu while open; null once closed or detached, and every notification to it goes
    // through this.
    COptionMenu* menu;
    CCoord columnWidth{0};
    // Entries per column; used by layout, hit testing and the Left and Right steps.
    int32_t rows{1};
    int32_t columns{1};
    int32_t highlighted{-1};
    // Set by a press on an entry or a move to another entry; only then can a release choose.
    bool armed{false};
};

// Delegates with an empty rectangle, no listener and tag -1.
COptionMenu::COptionMenu() : COptionMenu(CRect(0, 0, 0, 0), nullptr, -1) {}

COptionMenu::COptionMenu(const CRect& size, IControlListener* listener, int32_t tag,
                         CBitmap* background, CBitmap*, const int32_t style)
    : CParamDisplay(size, background, style)
{
    setListener(listener);
    setTag(tag);
    // The range is 0..0 until entries exist; addEntry widens the maximum.
    setMin(0);
    setMax(0);
}

// The entry objects are shared with the source, and list and open take their defaults, so a copy
// of an open menu starts closed.
COptionMenu::COptionMenu(const COptionMenu& other) : CParamDisplay(other), entries(other.entries) {}

COptionMenu::~COptionMenu() noexcept = default;

CMenuItem* COptionMenu::addEntry(const std::string& title, int32_t index, int32_t itemFlags)
{
    auto item = makeOwned<CMenuItem>(title, itemFlags);
    // A negative index, or one past the end, appends; an index equal to the count appends through
    // insert.
    if (index < 0 || index > getNbEntries())
        entries.push_back(item);
    else
        entries.insert(entries.begin() + index, item);
    // The maximum is the last index, e.g. 3 entries give 2, and stays 0 for an empty menu.
    setMax(static_cast<float>(std::max(0, getNbEntries() - 1)));
    invalid();
    // The item is held by entries; the returned pointer adds no reference.
    return item;
}

bool COptionMenu::removeAllEntry()
{
    // Afterwards getCurrentIndex gives -1 and draw shows no text.
    entries.clear();
    setMax(0);
    setValue(0);
    invalid();
    return true;
}

CMenuItem* COptionMenu::getEntry(int32_t index) const
{
    // Null for any index outside 0..count-1.
    return index >= 0 && index < getNbEntries() ? entries[size_t(index)].get() : nullptr;
}

int32_t COptionMenu::getCurrentIndex(bool) const
{
    // The value holds a whole index because setValue rounds; -1 when there are no entries.
    return getNbEntries() > 0 ? static_cast<int32_t>(value) : -1;
}

bool COptionMenu::setCurrent(int32_t index, bool)
{
    // Out-of-range indexes leave the value unchanged and return false.
    if (index < 0 || index >= getNbEntries())
        return false;
    setValue(static_cast<float>(index));
    return true;
}

void COptionMenu::setValue(float val)
{
    // Non-finite input becomes 0, others round to the nearest index, e.g. 1.6 gives 2.
    CParamDisplay::setValue(std::isfinite(val) ? std::round(val) : 0.f);
}

// Shows the current entry's title instead of the number, and does not check the no-draw or no-text
// style bits.
void COptionMenu::draw(CDrawContext* context)
{
    drawBack(context);
    if (const CMenuItem* current = getCurrent())
    {
        CParamDisplay::drawPlatformText(context, current->getTitle().c_str());
    }
    setDirty(false);
}

CMouseEventResult COptionMenu::onMouseDown(CPoint&, const CButtonState& buttons)
{
    // Only the left button opens the list; the press counts as handled even when popup refuses.
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    popup();
    return kMouseEventHandled;
}

// The closed menu opens on Return, Enter or Space, as a focused control would.
void COptionMenu::onKeyboardEvent(KeyboardEvent& event)
{
    // The key counts as consumed only when the list really opened.
    if (event.type == EventType::KeyDown &&
        (event.virt == VirtualKey::Return || event.virt == VirtualKey::Enter ||
         event.virt == VirtualKey::Space))
        event.consumed = popup();
}

bool COptionMenu::popup()
{
    CFrame* frame = getFrame();
    // Refuses when already open, outside a frame, empty, or while any modal view is shown.
    if (open || !frame || getNbEntries() == 0 || frame->getModalView())
        return false;
    auto shown = makeOwned<OptionMenuList>(*this, frame->getViewSize());
    // On success the frame holds the reference taken here and the one from makeOwned goes with
    // `shown`; on refusal that reference is dropped and the list goes with `shown`.
    shown->remember(); // the frame takes this reference
    if (!frame->setModalView(shown))
    {
        shown->forget();
        return false;
    }
    // A non-owning pointer; the list clears it through listClosed.
    list = shown.get();
    open = true;
    return true;
}

void COptionMenu::listClosed(int32_t chosen)
{
    // Cleared before any early return, so popup can open again whatever the outcome.
    list = nullptr;
    open = false;
    // Covers -1 and an index left stale if entries were removed while the list was open.
    if (chosen < 0 || chosen >= getNbEntries())
        return;
    // Listeners see one edit gesture, even when the chosen entry is already the current one.
    beginEdit();
    setValue(static_cast<float>(chosen));
    valueChanged();
    endEdit();
    invalid();
}

// A menu leaving its frame closes its list without choosing.
bool COptionMenu::removed(CView* parent)
{
    if (OptionMenuList* shown = std::exchange(list, nullptr))
    {
        // Detaching first makes close() report nothing back to a menu that is leaving.
        shown->detach();
        shown->close(-1);
    }
    open = false;
    return CParamDisplay::removed(parent);
}

} // namespace VSTGUI
