// Editor figures: building an editor from a UI description and drawing it, offscreen.
#if RUMBLET_BENCH_HAS_VSTGUI

#include "editorcapture.h"
#include "layerimage.h"
#include "public.sdk/source/vst/vsteditcontroller.h"
#include "vstgui/lib/cframe.h"
#include "vstgui/lib/offscreenimage.h"
#include "vstgui/plugin-bindings/vst3editor.h"
#include "vstgui/uidescription/uidescription.h"
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{

// The shape of the plug-in's editor: title, switches, a plot area, four knobs with captions
// and value displays.
const char* const kDescription = R"(<?xml version="1.0" encoding="UTF-8"?>
<vstgui-ui-description version="1">
  <colors>
    <color name="background" rgba="#15171cff"/>
    <color name="panel" rgba="#1e2128ff"/>
    <color name="accent" rgba="#00c864ff"/>
    <color name="caption" rgba="#8b919cff"/>
  </colors>
  <fonts>
    <font name="title" font-name="DejaVu Sans" size="20" bold="true"/>
    <font name="caption" font-name="DejaVu Sans" size="10" bold="true"/>
  </fonts>
  <control-tags>
    <control-tag name="Bypass" tag="100"/>
    <control-tag name="Low" tag="102"/>
    <control-tag name="Mid" tag="103"/>
    <control-tag name="High" tag="104"/>
    <control-tag name="Gain" tag="110"/>
    <control-tag name="On" tag="1000"/>
  </control-tags>
  <template name="view" class="CViewContainer" size="640, 400" background-color="background">
    <view class="CTextLabel" origin="24, 14" size="200, 26" title="RUMBLET" font="title" transparent="true" style-no-frame="true"/>
    <view class="COnOffButton" origin="494, 22" size="40, 20" control-tag="On" on-color="accent"/>
    <view class="COnOffButton" origin="592, 22" size="40, 20" control-tag="Bypass"/>
    <view class="CViewContainer" origin="16, 64" size="608, 204" background-color="panel"/>
    <view class="CViewContainer" origin="16, 280" size="608, 108" background-color="panel">
      <view class="CTextLabel" origin="0, 8" size="152, 14" title="LOW" font="caption" font-color="caption" transparent="true"/>
      <view class="CKnob" origin="44, 24" size="64, 64" control-tag="Low" corona-color="accent"/>
      <view class="CParamDisplay" origin="36, 88" size="80, 16" control-tag="Low" transparent="true"/>
      <view class="CTextLabel" origin="152, 8" size="152, 14" title="MID" font="caption" font-color="caption" transparent="true"/>
      <view class="CKnob" origin="196, 24" size="64, 64" control-tag="Mid" corona-color="accent"/>
      <view class="CParamDisplay" origin="188, 88" size="80, 16" control-tag="Mid" transparent="true"/>
      <view class="CTextLabel" origin="304, 8" size="152, 14" title="HIGH" font="caption" font-color="caption" transparent="true"/>
      <view class="CKnob" origin="348, 24" size="64, 64" control-tag="High" corona-color="accent"/>
      <view class="CParamDisplay" origin="340, 88" size="80, 16" control-tag="High" transparent="true"/>
      <view class="CTextLabel" origin="456, 8" size="152, 14" title="GAIN" font="caption" font-color="caption" transparent="true"/>
      <view class="CKnob" origin="500, 24" size="64, 64" control-tag="Gain" corona-color="accent"/>
      <view class="CParamDisplay" origin="492, 88" size="80, 16" control-tag="Gain" transparent="true"/>
    </view>
  </template>
</vstgui-ui-description>
)";

// The description as a file for the length of the program.
struct DescriptionFile
{
    // The name carries the process id, so benchmark programs running at once write separate files
    // in the temporary directory.
    DescriptionFile()
        : path((std::filesystem::temp_directory_path() /
                ("rumblet-bench-" + std::to_string(getpid()) + ".uidesc"))
                   .string())
    {
        // The temporary stream is flushed and closed at the end of this statement, before any
        // parse opens the file.
        std::ofstream(path) << kDescription;
    }
    // Runs when the function-local static in descriptionPath is destroyed at program exit.
    ~DescriptionFile() { std::filesystem::remove(path); }

    // Set once in the constructor from the pid-based name.
    const std::string path;
};

const std::string& descriptionPath()
{
    // Created on the first call and shared by all three benchmarks, so the file is written once
    // per process.
    static const DescriptionFile file;
    return file.path;
}

// Supplies parameters under the description's control-tag numbers, so the editor's controls have
// parameters to bind to.
class BenchController : public Steinberg::Vst::EditController
{
public:
    BenchController()
    {
        using Steinberg::Vst::ParameterInfo;
        // The IDs match the description's tags: Low 102, Mid 103, High 104, Gain 110.
        const std::pair<const char16_t*, Steinberg::Vst::ParamID> knobs[] = {
            {u"Low", 102}, {u"Mid", 103}, {u"High", 104}, {u"Gain", 110}};
        // Continuous parameters with zero steps and a normalised default of 0.5.
        for (const auto& [title, id] : knobs)
            parameters.addParameter(reinterpret_cast<const Steinberg::Vst::TChar*>(title), nullptr,
                                    0, 0.5, ParameterInfo::kCanAutomate, id);
        // Bypass and On are one-step switches: Bypass defaults off and On defaults on.
        parameters.addParameter(STR16("Bypass"), nullptr, 1, 0., ParameterInfo::kIsBypass, 100);
        parameters.addParameter(STR16("On"), nullptr, 1, 1., ParameterInfo::kCanAutomate, 1000);
    }
};

void parseDescription(benchmark::State& state)
{
    const std::string& path = descriptionPath();
    for (auto _ : state)
    {
        // A fresh description in each iteration, so every parse reads the file from scratch.
        auto description = VSTGUI::makeOwned<VSTGUI::UIDescription>(path.c_str());
        benchmark::DoNotOptimize(description->parse());
    }
}

void buildAndFirstDraw(benchmark::State& state)
{
    const std::string& path = descriptionPath();
    auto controller = Steinberg::owned(new BenchController);
    // The image matches the template's 640 × 400 size.
    VSTGUI::OffscreenImage image(640, 400);
    for (auto _ : state)
    {
        // Construction, opening, the first draw and teardown are all inside the timed loop.
        auto editor = Steinberg::owned(new VSTGUI::VST3Editor(controller, "view", path.c_str()));
        // A failure to open or draw reports an error for the benchmark; removed runs either way.
        if (!EditorCapture::open(*editor) || !EditorCapture::draw(*editor, image))
            state.SkipWithError("the editor did not open");
        // Closes this iteration's editor before the next iteration builds another.
        editor->removed();
    }
}

void redrawViewTree(benchmark::State& state)
{
    auto controller = Steinberg::owned(new BenchController);
    // Built and opened once outside the loop, so only the repaint is timed.
    auto editor =
        Steinberg::owned(new VSTGUI::VST3Editor(controller, "view", descriptionPath().c_str()));
    // Returning the void result of SkipWithError leaves the benchmark without entering its timed
    // loop.
    if (!EditorCapture::open(*editor))
        return state.SkipWithError("the editor did not open");
    VSTGUI::OffscreenImage image(640, 400);
    for (auto _ : state)
        image.drawView(*editor->getFrame());
    // Closes the editor after the last iteration, matching the open above.
    editor->removed();
}

} // namespace

BENCHMARK(parseDescription)->Name("editor/parse_ui_description")->Unit(benchmark::kMicrosecond);
BENCHMARK(buildAndFirstDraw)->Name("editor/build_and_first_draw")->Unit(benchmark::kMicrosecond);
BENCHMARK(redrawViewTree)->Name("editor/redraw_view_tree")->Unit(benchmark::kMicrosecond);

#endif
