#pragma once

#include "hostwindow.h"

#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <dlfcn.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Veldrane::Kelmora::Lv2
{

// What the UI told the host: a port written, or a control grabbed or released.
struct UiCall
{
    enum Kind
    {
        kWrite,
        kGrab,
        kRelease,
    } kind;
    uint32_t port;
    float value;
};

// A small LV2 UI host: the UI module loaded through its descriptor, embedded into a window of
// the X server at $DISPLAY, served through its idle interface, with ui:resize, ui:touch and the
// sample rate among its options; it records what the UI writes and touches.
// Threads: one, the test's.
class FakeUiHost
{
public:
    explicit FakeUiHost(const char* module)
        : window(vst3host::HostWindow::create(640, 400, "fake LV2 host")),
          library(dlopen(module, RTLD_NOW | RTLD_LOCAL))
    {
        if (!library)
            return;
        auto* entry = reinterpret_cast<const LV2UI_Descriptor* (*)(uint32_t)>(
            dlsym(library, "lv2ui_descriptor"));
        descriptor = entry ? entry(0) : nullptr;
        if (!descriptor)
            return;
        idleInterface = static_cast<const LV2UI_Idle_Interface*>(
            descriptor->extension_data(LV2_UI__idleInterface));
        uiResize = static_cast<const LV2UI_Resize*>(descriptor->extension_data(LV2_UI__resize));
    }
    ~FakeUiHost()
    {
        close();
        if (library)
            dlclose(library);
    }
    FakeUiHost(const FakeUiHost&) = delete;
    FakeUiHost& operator=(const FakeUiHost&) = delete;

    bool ready() const { return descriptor && idleInterface && window; }

    // True when the UI instantiated; withParent false leaves out ui:parent.
    bool open(const char* pluginUri, const char* bundle, bool withParent = true)
    {
        std::vector<const LV2_Feature*> list = {&mapFeature, &optionsFeature, &resizeFeature,
                                                &touchFeature};
        if (withParent)
            list.push_back(&parentFeature);
        list.push_back(nullptr);
        parentFeature.data = reinterpret_cast<void*>(uintptr_t{window->getWindowID()});
        instance = descriptor->instantiate(descriptor, pluginUri, bundle, write, this, &widget,
                                           list.data());
        return instance != nullptr;
    }

    void close()
    {
        if (instance)
            descriptor->cleanup(instance);
        instance = nullptr;
    }

    void portEvent(uint32_t port, float value)
    {
        descriptor->port_event(instance, port, sizeof value, 0, &value);
    }

    // Calls idle() as hosts do, every 10 ms, until `done` holds or ten seconds pass.
    bool idleUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            if (instance)
                idleInterface->idle(instance);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // A few idle calls, 10 ms apart: time for what is pending to show.
    void settle()
    {
        for (int i = 0; i < 20; ++i)
        {
            idleInterface->idle(instance);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // The pixels of a rectangle of the host's window, as the screen shows them.
    std::vector<uint32_t> pixels(int left, int top, int width, int height) const
    {
        window->sync();
        const vst3host::WindowCapture capture = window->capture();
        std::vector<uint32_t> area;
        if (capture.isEmpty())
            return area;
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                area.push_back(capture.pixel(x, y));
        return area;
    }

    LV2UI_Handle instance{nullptr};
    LV2UI_Widget widget{nullptr};
    const LV2UI_Resize* uiResize{nullptr}; // the UI's own, for the host to resize it
    std::unique_ptr<vst3host::HostWindow> window;
    std::vector<UiCall> calls;
    std::vector<std::pair<int, int>> sizes; // what the UI asked ui:resize for

private:
    static void write(LV2UI_Controller host, uint32_t port, uint32_t size, uint32_t format,
                      const void* buffer)
    {
        float value = 0;
        if (format == 0 && size == sizeof value)
            std::memcpy(&value, buffer, sizeof value);
        static_cast<FakeUiHost*>(host)->calls.push_back({UiCall::kWrite, port, value});
    }
    static void touch(LV2UI_Feature_Handle host, uint32_t port, bool grabbed)
    {
        static_cast<FakeUiHost*>(host)->calls.push_back(
            {grabbed ? UiCall::kGrab : UiCall::kRelease, port, 0});
    }
    static int resize(LV2UI_Feature_Handle host, int width, int height)
    {
        static_cast<FakeUiHost*>(host)->sizes.emplace_back(width, height);
        return 0;
    }
    static LV2_URID map(LV2_URID_Map_Handle, const char* uri)
    {
        static const char* const known[] = {LV2_PARAMETERS__sampleRate, LV2_ATOM__Float};
        for (LV2_URID i = 0; i < 2; ++i)
            if (std::strcmp(uri, known[i]) == 0)
                return i + 1;
        return 3;
    }

    void* library;
    const LV2UI_Descriptor* descriptor{nullptr};
    const LV2UI_Idle_Interface* idleInterface{nullptr};
    float sampleRate{44100};
    LV2_URID_Map mapData{nullptr, map};
    LV2_Options_Option options[2] = {
        {LV2_OPTIONS_INSTANCE, 0, 1, sizeof(float), 2, &sampleRate}, {}};
    LV2UI_Resize resizeData{this, resize};
    LV2UI_Touch touchData{this, touch};
    LV2_Feature mapFeature{LV2_URID__map, &mapData};
    LV2_Feature optionsFeature{LV2_OPTIONS__options, options};
    LV2_Feature resizeFeature{LV2_UI__resize, &resizeData};
    LV2_Feature touchFeature{LV2_UI__touch, &touchData};
    LV2_Feature parentFeature{LV2_UI__parent, nullptr};
};

} // namespace Veldrane::Kelmora::Lv2
