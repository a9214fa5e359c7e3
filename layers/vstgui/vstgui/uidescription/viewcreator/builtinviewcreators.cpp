/*
 * Passes each of the nine built-in creators, obtained from its accessor, to add in a fixed order.
 */
#include "builtinviewcreators.h"

namespace VSTGUI
{

void forEachBuiltinViewCreator(const std::function<void(const IViewCreator&)>& add)
{
    add(viewCreator());
    add(viewContainerCreator());
    add(controlCreator());
    add(knobCreator());
    add(animKnobCreator());
    add(onOffButtonCreator());
    add(paramDisplayCreator());
    add(optionMenuCreator());
    add(textLabelCreator());
}

} // namespace VSTGUI
