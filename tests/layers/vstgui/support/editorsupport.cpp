/*
 * Holds the editor layout that the lifecycle tests load and two mouse helpers that feed a CFrame
 * the press, move and release sequence a window would send.
 */
#include "editorsupport.h"

namespace VSTGUI::Test
{

// The 400×300 template size with limits of 200×150 and 800×600 drives the sizing tests, and the
// tag 555 of NotAParameter matches no parameter of TestController.
const char* const kEditorDescription = R"(<?xml version="1.0" encoding="UTF-8"?>
<vstgui-ui-description version="1">
  <colors>
    <color name="background" rgba="#202020ff"/>
  </colors>
  <control-tags>
    <control-tag name="Low" tag="102"/>
    <control-tag name="Mid" tag="103"/>
    <control-tag name="Gain" tag="110"/>
    <control-tag name="On" tag="1000"/>
    <control-tag name="NotAParameter" tag="555"/>
  </control-tags>
  <template name="view" size="400, 300" minSize="200, 150" maxSize="800, 600"
            class="CViewContainer" background-color="background">
    <view class="CKnob" origin="20, 20" size="60, 60" control-tag="Low"/>
    <view class="CKnob" origin="100, 20" size="60, 60" control-tag="Gain"/>
    <view class="COnOffButton" origin="180, 40" size="30, 20" control-tag="On"/>
    <view class="CParamDisplay" origin="100, 90" size="60, 20" control-tag="Gain"/>
    <view class="CKnob" origin="240, 20" size="60, 60" control-tag="NotAParameter"/>
    <view class="CViewContainer" origin="20, 150" size="300, 120" sub-controller="Display">
      <view class="CKnob" origin="10, 10" size="60, 60" control-tag="Mid"/>
    </view>
  </template>
  <template name="fixed" size="100, 80" class="CViewContainer"/>
</vstgui-ui-description>
)";

void dragUp(CFrame& frame, const CPoint& from, CCoord pixels, int32_t modifiers)
{
    const CButtonState buttons(kLButton | modifiers);
    CPoint where(from);
    frame.onMouseDown(where, buttons);
    // Moves in steps of 10 up to and including pixels, so a drag of 25 moves at 10 and 20, and the
    // release then lands at 25.
    for (CCoord moved = 10; moved <= pixels; moved += 10)
    {
        CPoint step(from.x, from.y - moved);
        frame.onMouseMoved(step, buttons);
    }
    // The release always ends at the full distance, even when pixels is below 10 or not a multiple
    // of 10.
    CPoint end(from.x, from.y - pixels);
    frame.onMouseUp(end, buttons);
}

void click(CFrame& frame, const CPoint& where, int32_t extraButtons)
{
    // The handlers take a modifiable point, so each call gets its own copy.
    CPoint down(where), up(where);
    frame.onMouseDown(down, CButtonState(kLButton | extraButtons));
    frame.onMouseUp(up, CButtonState(kLButton | extraButtons));
}

} // namespace VSTGUI::Test
