#pragma once

#include "../iviewcreator.h"
#include <functional>

namespace VSTGUI
{

class CKnobBase;
class UIAttributes;

// Calls add for each creator of the library's own view classes.
void forEachBuiltinViewCreator(const std::function<void(const IViewCreator&)>& add);

// The attributes that every knob reads (angle-start, angle-range, knob-range, zoom-factor).
void applyKnobBaseAttributes(CKnobBase& knob, const UIAttributes& attributes);

const IViewCreator& viewCreator();
const IViewCreator& viewContainerCreator();
const IViewCreator& controlCreator();
const IViewCreator& knobCreator();
const IViewCreator& animKnobCreator();
const IViewCreator& onOffButtonCreator();
const IViewCreator& paramDisplayCreator();
const IViewCreator& optionMenuCreator();
const IViewCreator& textLabelCreator();

} // namespace VSTGUI
