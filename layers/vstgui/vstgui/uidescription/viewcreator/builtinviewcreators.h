#pragma once

#include "../iviewcreator.h"
#include <functional>

namespace VSTGUI
{

// Calls add for each creator of the library's own view classes.
void forEachBuiltinViewCreator(const std::function<void(const IViewCreator&)>& add);

const IViewCreator& viewCreator();
const IViewCreator& viewContainerCreator();
const IViewCreator& controlCreator();
const IViewCreator& knobCreator();
const IViewCreator& onOffButtonCreator();
const IViewCreator& paramDisplayCreator();
const IViewCreator& optionMenuCreator();
const IViewCreator& textLabelCreator();

} // namespace VSTGUI
