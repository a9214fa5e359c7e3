#pragma once

#include "cparamdisplay.h"

#include <string>
#include <vector>

namespace VSTGUI
{

class OptionMenuList;

// One entry of an option menu.
class CMenuItem : public NonAtomicReferenceCounted
{
public:
    enum Flags
    {
        kNoFlags = 0,
        kDisabled = 1 << 0,
        kTitle = 1 << 1,
        kChecked = 1 << 2,
        kSeparator = 1 << 3,
    };

    explicit CMenuItem(const std::string& title, int32_t flags = kNoFlags)
        : title(title), flags(flags)
    {
    }

    const std::string& getTitle() const { return title; }
    bool isEnabled() const { return !(flags & kDisabled); }
    bool isChecked() const { return flags & kChecked; }

private:
    std::string title;
    int32_t flags;
};

// A control that shows its current entry and, clicked, opens the list of its entries drawn
// inside the editor's frame, above every other view, as the official library does on Linux.
// The open list takes the mouse (hover highlights, a click on an entry chooses it, a click
// outside closes it) and the keyboard (Up, Down, Left and Right move, Return or Enter
// chooses, Escape closes). Choosing an entry sets the control's value to its index as one
// edit gesture. The value is the entry's index: min 0, max the last index.
// Threading: UI thread only.
class COptionMenu : public CParamDisplay
{
public:
    enum Style : int32_t
    {
        kPopupStyle = 1 << 20,
        kCheckStyle = 1 << 21,
        kMultipleCheckStyle = 1 << 22,
    };

    COptionMenu();
    COptionMenu(const CRect& size, IControlListener* listener, int32_t tag,
                CBitmap* background = nullptr, CBitmap* bgWhenClick = nullptr,
                const int32_t style = 0);
    COptionMenu(const COptionMenu& other);
    ~COptionMenu() noexcept override;

    CMenuItem* addEntry(const std::string& title, int32_t index = -1,
                        int32_t itemFlags = CMenuItem::kNoFlags);
    bool removeAllEntry();
    int32_t getNbEntries() const { return static_cast<int32_t>(entries.size()); }
    CMenuItem* getEntry(int32_t index) const;
    int32_t getCurrentIndex(bool countSeparator = false) const;
    CMenuItem* getCurrent() const { return getEntry(getCurrentIndex()); }
    bool setCurrent(int32_t index, bool countSeparator = true);

    // Opens the list of entries in the frame; false when the menu is not in a frame, has no
    // entries or another list is open.
    bool popup();
    bool isOpen() const { return open; }

    // Rounds to the nearest entry's index.
    void setValue(float val) override;
    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    void onKeyboardEvent(KeyboardEvent& event) override;
    bool removed(CView* parent) override;

    CView* newCopy() const override { return new COptionMenu(*this); }

private:
    friend class OptionMenuList;
    // The open list ended, with the chosen index or -1.
    void listClosed(int32_t chosen);

    std::vector<SharedPointer<CMenuItem>> entries;
    OptionMenuList* list{nullptr}; // the open list, held by the frame; it clears this
    bool open{false};
};

} // namespace VSTGUI
