#pragma once

#include "porttags.h"
#include "portwriter.h"

#include "plugframe.h"
#include "plugcontroller.h"
#include "runloop.h"

#include <lv2/ui/ui.h>

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

#include <memory>
#include <string>

namespace Veldrane::Kelmora::Lv2
{

// What an LV2 UI instance is handed by its host.
struct UiHost
{
    std::string bundlePath;
    void* parent{nullptr}; // ui:parent, the X11 window to embed into
    LV2UI_Write_Function write{nullptr};
    LV2UI_Controller controller{nullptr};
    const LV2UI_Resize* resize{nullptr}; // optional
    const LV2UI_Touch* touch{nullptr};   // optional
    float sampleRate{0};                  // 0 when the host tells none
};

// The plug-in's editor as an LV2 X11 UI: the VST 3 edit controller and its editor from
// plug.uidesc, created as a VST 3 host creates them and embedded into the host's window. Port
// events set the controller's parameters (the controls and the response view follow); edits
// write ports. The editor's X events and timers wait in a run loop that only idle() serves.
// Threads: the host's UI thread only; nothing here starts a thread.
class Lv2Editor
{
public:
    // Null when the editor cannot open in the host's window.
    static std::unique_ptr<Lv2Editor> open(const UiHost& host);
    ~Lv2Editor() noexcept;
    Lv2Editor(const Lv2Editor&) = delete;
    Lv2Editor& operator=(const Lv2Editor&) = delete;

    // The editor's own X11 window, inside the host's.
    LV2UI_Widget widget() const { return reinterpret_cast<LV2UI_Widget>(uintptr_t{window}); }
    void portEvent(uint32_t port, float value);
    void idle() { runLoop->runWaiting(); }
    // The host resized its window: the editor takes the size it allows.
    void resize(int width, int height);

private:
    explicit Lv2Editor(const UiHost& host);
    bool attach(void* parent);
    void tellHostSize(int width, int height) const;

    UiHost host;
    Steinberg::IPtr<PlugController> controller;
    std::unique_ptr<PortTags> tags;
    std::unique_ptr<PortWriter> writer;
    Steinberg::IPtr<vst3host::RunLoop> runLoop;
    Steinberg::IPtr<vst3host::PlugFrame> plugFrame;
    Steinberg::IPtr<Steinberg::IPlugView> view;
    bool attached{false};
    uint32_t window{0};
};

} // namespace Veldrane::Kelmora::Lv2
