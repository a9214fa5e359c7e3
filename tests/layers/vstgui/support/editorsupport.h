#pragma once

#include "vstgui/lib/cframe.h"
#include "vstgui/uidescription/icontroller.h"
#include <string>
#include <vector>

namespace VSTGUI::Test
{

// An editor layout over TestController's parameters: knobs Low (centre 50, 50) and Gain
// (130, 50), switch On (195, 50), a display of Gain, a knob whose tag is no parameter
// (270, 50) and a "Display" sub-controller scope holding a Mid knob (centre 60, 190).
extern const char* const kEditorDescription;

constexpr CPoint kLowKnob(50, 50);
constexpr CPoint kGainKnob(130, 50);
constexpr CPoint kOnSwitch(195, 50);
constexpr CPoint kNotAParameterKnob(270, 50);
constexpr CPoint kMidKnobInScope(60, 190);

// Presses at from, moves upwards by pixels in steps of 10 and releases, as the window would,
// with the modifier keys given held throughout.
void dragUp(CFrame& frame, const CPoint& from, CCoord pixels, int32_t modifiers = 0);
void click(CFrame& frame, const CPoint& where, int32_t extraButtons = 0);

// A sub-controller that records its own destruction in a shared event list.
class RecordingSubController : public IController
{
public:
    RecordingSubController(std::string name, std::vector<std::string>& events)
        : name(std::move(name)), events(events)
    {
    }
    ~RecordingSubController() noexcept override { events.push_back("destroy " + name); }
    void valueChanged(CControl*) override { events.push_back(name + " valueChanged"); }

private:
    std::string name;
    std::vector<std::string>& events;
};

} // namespace VSTGUI::Test
