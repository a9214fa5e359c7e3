/*
 * Declares VSTGUI types by name only, so headers can hold pointers and references to them without
 * their definitions. CFontRef is a plain pointer to a font description.
 */
#pragma once

#include "vstguibase.h"

namespace VSTGUI
{

struct CPoint;
struct CRect;
struct CColor;
class CFontDesc;
class CBitmap;
class CDrawContext;
struct CDrawMode;
struct CButtonState;
class CView;
class CViewContainer;
class CFrame;
class CControl;
class CKnob;
class COnOffButton;
class CParamDisplay;
class CTextLabel;
class COptionMenu;
class IControlListener;
class IController;
class IUIDescription;
class IViewCreator;
class IViewFactory;
class UIAttributes;
class UIDescription;
class UIViewFactory;
class VST3Editor;
class VST3EditorDelegate;

using CFontRef = CFontDesc*;

} // namespace VSTGUI
