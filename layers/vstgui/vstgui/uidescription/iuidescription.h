#pragma once

#include "../lib/vstguifwd.h"
#include <string>

namespace VSTGUI
{

// What view creators may ask of the UI description they are built from.
// Threading: UI thread only.
class IUIDescription
{
public:
    virtual ~IUIDescription() noexcept = default;

    virtual CBitmap* getBitmap(UTF8StringPtr name) const = 0;
    virtual CFontRef getFont(UTF8StringPtr name) const = 0;
    // name: a colour of the description, "#rrggbb", "#rrggbbaa" or a predefined "~ ...CColor".
    virtual bool getColor(UTF8StringPtr name, CColor& color) const = 0;
    // -1 when the name is no control tag of the description (after the controller's say).
    virtual int32_t getTagForName(UTF8StringPtr name) const = 0;
    virtual IControlListener* getControlListener(UTF8StringPtr name) const = 0;
    virtual IController* getController() const = 0;
    virtual const IViewFactory* getViewFactory() const = 0;
    virtual UTF8StringPtr lookupColorName(const CColor& color) const = 0;
    virtual UTF8StringPtr lookupFontName(const CFontRef font) const = 0;
    virtual UTF8StringPtr lookupControlTagName(const int32_t tag) const = 0;
};

} // namespace VSTGUI
