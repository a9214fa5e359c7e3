// Opens the plug-in's editor as a Windows host does, many times over: the bundle is loaded, the
// controller's view is attached to a window of this program, resized, removed and released.
// It must come through without a crash, and the process's window, drawing and memory use must
// not grow from round to round (a leak). Prints what it did and exits non-zero on a fault.
// With --show it instead prepares the processor at 48 kHz, as a host prepares a track, and shows
// the editor for a while in a borderless window at the screen's top-left corner, for a picture
// of the screen.
//   editor_window_check BUNDLE [ROUNDS]
//   editor_window_check BUNDLE --show SECONDS
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "public.sdk/source/vst/hosting/module.h"
#include "public.sdk/source/vst/hosting/plugprovider.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <ole2.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace Steinberg;

namespace
{

// What an editor left behind shows here: windows inside the host's, window and drawing
// objects (Wine counts none of these), and committed memory.
struct Usage
{
    uint32 controllerReferences; // every editor holds one while it lives
    int childWindows;
    DWORD userObjects;
    DWORD gdiObjects;
    SIZE_T committedBytes;
};

BOOL CALLBACK countWindow(HWND, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

Usage currentUsage(Vst::IEditController& controller, HWND window)
{
    controller.addRef();
    const uint32 references = controller.release();
    int children = 0;
    EnumChildWindows(window, countWindow, reinterpret_cast<LPARAM>(&children));
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    return {references, children, GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS),
            GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), memory.PagefileUsage};
}

// Lets the editor's window handle its messages and timers for a while.
void pumpMessages(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    MSG message;
    while (GetTickCount() - start < milliseconds)
    {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);
    }
}

// The host's side of the view: size requests are granted, as a host window's resize.
class HostFrame : public IPlugFrame
{
public:
    HostFrame() { FUNKNOWN_CTOR }
    virtual ~HostFrame(){FUNKNOWN_DTOR} tresult PLUGIN_API
        resizeView(IPlugView* view, ViewRect* newSize) override
    {
        return view && newSize ? view->onSize(newSize) : kInvalidArgument;
    }
    DECLARE_FUNKNOWN_METHODS
};
IMPLEMENT_FUNKNOWN_METHODS(HostFrame, IPlugFrame, IPlugFrame::iid)

// One round: attach, resize, remove, release. False (with a reason) on a refusal.
bool openResizeClose(Vst::IEditController& controller, HWND window, bool report)
{
    IPlugView* view = controller.createView(Vst::ViewType::kEditor);
    if (!view)
        return std::puts("editor: the controller created no view"), false;
    auto frame = owned(new HostFrame);
    view->setFrame(frame);
    bool ok = view->isPlatformTypeSupported(kPlatformTypeHWND) == kResultTrue &&
              view->attached(window, kPlatformTypeHWND) == kResultTrue;
    ViewRect opened, resized;
    if (ok)
    {
        pumpMessages(100);
        view->getSize(&opened);
        resized = ViewRect(0, 0, opened.getWidth() + 120, opened.getHeight() + 80);
        if (view->canResize() == kResultTrue)
            view->checkSizeConstraint(&resized);
        ok = view->onSize(&resized) == kResultTrue;
        pumpMessages(100);
        ok = view->removed() == kResultTrue && ok;
    }
    if (report)
        std::printf("editor: attached at %dx%d, resized to %dx%d, removed%s\n", opened.getWidth(),
                    opened.getHeight(), resized.getWidth(), resized.getHeight(),
                    ok ? "" : " -- refused");
    view->setFrame(nullptr);
    view->release();
    return ok;
}

// As a host prepares a track: the processor tells the editor its rate, which the response
// curve needs. The processor's interface is let go here, before the module is unloaded.
bool prepareProcessing(Vst::PlugProvider& provider)
{
    FUnknownPtr<Vst::IAudioProcessor> processor(provider.getComponentPtr());
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, 512, 48000.};
    return processor && processor->setupProcessing(setup) == kResultOk;
}

// The editor attached at its own size to a borderless window at (0, 0), for seconds.
bool showEditor(Vst::IEditController& controller, int seconds)
{
    IPlugView* view = controller.createView(Vst::ViewType::kEditor);
    if (!view)
        return std::puts("editor: the controller created no view"), false;
    ViewRect size;
    view->getSize(&size);
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                  size.getWidth(), size.getHeight(), nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    auto frame = owned(new HostFrame);
    view->setFrame(frame);
    const bool ok = window && view->attached(window, kPlatformTypeHWND) == kResultTrue;
    if (ok)
    {
        std::printf("editor: shown at %dx%d for %d s\n", size.getWidth(), size.getHeight(),
                    seconds);
        std::fflush(stdout);
        pumpMessages(DWORD(seconds) * 1000);
        view->removed();
    }
    view->setFrame(nullptr);
    view->release();
    if (window)
        DestroyWindow(window);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return std::puts("usage: editor_window_check BUNDLE [ROUNDS | --show SECONDS]"), 2;
    const bool show = argc > 3 && std::string(argv[2]) == "--show";
    const int rounds = show ? 0 : std::max(argc > 2 ? std::atoi(argv[2]) : 20, 4);
    // Hosts start COM before they load plug-ins; VSTGUI's image decoder (WIC), which the
    // editor's bitmaps need, is a COM object created when the module loads.
    OleInitialize(nullptr);

    auto host = owned(new Vst::HostApplication);
    Vst::PluginContextFactory::instance().setPluginContext(host);
    std::string error;
    auto module = VST3::Hosting::Module::create(argv[1], error);
    if (!module)
        return std::printf("editor: cannot load %s: %s\n", argv[1], error.c_str()), 1;
    IPtr<Vst::PlugProvider> provider;
    for (const auto& info : module->getFactory().classInfos())
        if (info.category() == kVstAudioEffectClass)
        {
            provider = owned(new Vst::PlugProvider(module->getFactory(), info, true));
            if (!provider->initialize())
                provider = nullptr;
        }
    Vst::IEditController* controller = provider ? provider->getController() : nullptr;
    if (!controller)
        return std::puts("editor: no processor with a controller in the bundle"), 1;
    if (show)
    {
        if (!prepareProcessing(*provider))
            return std::puts("editor: the processor refused 48 kHz"), 1;
        const bool shown = showEditor(*controller, std::max(std::atoi(argv[3]), 1));
        controller->release();
        provider = nullptr;
        module = nullptr;
        return shown ? 0 : 1;
    }

    HWND window = CreateWindowExW(0, L"STATIC", L"rumblet editor check",
                                  WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                  900, 600, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    bool ok = window != nullptr;
    // The first rounds settle the library's one-time allocations (fonts, factories).
    Usage settled{};
    for (int round = 0; ok && round < rounds; ++round)
    {
        ok = openResizeClose(*controller, window, round == 0);
        if (round == 2)
            settled = currentUsage(*controller, window);
    }
    const Usage last = currentUsage(*controller, window);
    controller->release();
    DestroyWindow(window);
    provider = nullptr;
    module = nullptr;
    if (!ok)
        return std::puts("editor: FAILED"), 1;

    const double growthPerRound =
        (double(last.committedBytes) - double(settled.committedBytes)) / 1024. / (rounds - 3);
    std::printf("editor: %d rounds; after round 3 / after the last: %u / %u controller "
                "references, %d / %d windows left in the host's, %lu / %lu user objects, %lu / %lu "
                "GDI objects, %zu / %zu KiB committed (%.0f KiB a round)\n",
                rounds, settled.controllerReferences, last.controllerReferences,
                settled.childWindows, last.childWindows, settled.userObjects, last.userObjects,
                settled.gdiObjects, last.gdiObjects, settled.committedBytes / 1024,
                last.committedBytes / 1024, growthPerRound);
    // A leaked editor keeps its reference to the controller, or leaves a window or objects
    // behind, or its 640x400 back buffer (1000 KiB) a round. Wine's Direct2D alone keeps some
    // tens of KiB a round.
    const bool leaks = last.controllerReferences > settled.controllerReferences ||
                       last.childWindows > 0 || last.userObjects > settled.userObjects ||
                       last.gdiObjects > settled.gdiObjects || growthPerRound > 512.;
    std::puts(leaks ? "editor: FAILED, usage grows from round to round" : "editor: passed");
    return leaks ? 1 : 0;
}
