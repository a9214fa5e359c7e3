#pragma once

#include "cparamdisplay.h"

namespace VSTGUI
{

// Pop-up menus are not offered by this library; the class exists for the editor delegate's
// context-menu hook, which therefore always answers with no menu. Threading: UI thread only.
class COptionMenu : public CParamDisplay
{
public:
    using CParamDisplay::CParamDisplay;
};

} // namespace VSTGUI
