#include "editorcapture.h"
#include "layerimage.h"

#include "base/source/fobject.h"
#include "pluginterfaces/gui/iplugview.h"
#include "vstgui/lib/cframe.h"
#include "vstgui/lib/offscreenimage.h"
#include "vstgui/lib/platform/linux/platformwindow.h"
#include "vstgui/lib/resourcedirectory.h"
#include "vstgui/plugin-bindings/vst3editor.h"

#include <algorithm>
#include <map>
#include <vector>

namespace EditorCapture
{
namespace
{

// The host side of an editor attached without a screen (our layer's windowless parent): it
// grants the editor's resize requests as a host does, and keeps the timers the editor registers
// on its run loop, which tick() serves as a host's loop would. It needs no file descriptors.
// Threading: UI thread only.
class WindowlessHost : public Steinberg::FObject,
                       public Steinberg::IPlugFrame,
                       public Steinberg::Linux::IRunLoop
{
public:
    void tick()
    {
        // A timer may unregister itself while it runs.
        const auto current = timers;
        for (const auto& timer : current)
            if (std::find(timers.begin(), timers.end(), timer) != timers.end())
                timer->onTimer();
    }

    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view,
                                             Steinberg::ViewRect* newSize) override
    {
        return view && newSize ? view->onSize(newSize) : Steinberg::kInvalidArgument;
    }

    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler*,
                                                       Steinberg::Linux::FileDescriptor) override
    {
        return Steinberg::kNotImplemented;
    }
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler*) override
    {
        return Steinberg::kNotImplemented;
    }
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                                Steinberg::Linux::TimerInterval) override
    {
        if (!handler)
            return Steinberg::kInvalidArgument;
        timers.emplace_back(handler);
        return Steinberg::kResultTrue;
    }
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override
    {
        const auto found = std::find(timers.begin(), timers.end(), handler);
        if (found == timers.end())
            return Steinberg::kInvalidArgument;
        timers.erase(found);
        return Steinberg::kResultTrue;
    }

    OBJ_METHODS(WindowlessHost, FObject)
    DEFINE_INTERFACES
    DEF_INTERFACE(Steinberg::IPlugFrame)
    DEF_INTERFACE(Steinberg::Linux::IRunLoop)
    END_DEFINE_INTERFACES(FObject)
    REFCOUNT_METHODS(FObject)

private:
    std::vector<Steinberg::IPtr<Steinberg::Linux::ITimerHandler>> timers;
};

// The hosts of the editors open() attached; an editor released without close() leaves its
// entry until another editor takes its place.
std::map<VSTGUI::VST3Editor*, Steinberg::IPtr<WindowlessHost>>& hosts()
{
    static std::map<VSTGUI::VST3Editor*, Steinberg::IPtr<WindowlessHost>> attached;
    return attached;
}

} // namespace

// Our layer needs no set-up.
void setUpLibrary() {}

void setResourceDirectory(const std::string& path)
{
    VSTGUI::setResourceDirectory(path);
}

// Attached as a host attaches it, to the platform layer's windowless parent.
bool open(VSTGUI::VST3Editor& editor)
{
    if (editor.getFrame())
        return false;
    auto host = Steinberg::owned(new WindowlessHost());
    editor.setFrame(host);
    if (editor.attached(VSTGUI::windowlessParent(), Steinberg::kPlatformTypeX11EmbedWindowID) !=
        Steinberg::kResultTrue)
    {
        editor.setFrame(nullptr);
        return false;
    }
    hosts()[&editor] = host;
    return true;
}

void close(VSTGUI::VST3Editor& editor)
{
    editor.removed();
    const auto found = hosts().find(&editor);
    if (found == hosts().end())
        return;
    editor.setFrame(nullptr);
    hosts().erase(found);
}

// The editor shows parameter changes on its timer tick.
void applyPendingParameterChanges(VSTGUI::VST3Editor& editor)
{
    const auto found = hosts().find(&editor);
    if (found != hosts().end())
        found->second->tick();
}

bool serveUntil(VSTGUI::VST3Editor&, const std::function<bool()>& done)
{
    return done();
}

bool draw(VSTGUI::VST3Editor& editor, VSTGUI::OffscreenImage& image)
{
    VSTGUI::CFrame* frame = editor.getFrame();
    if (!frame || !image.isValid())
        return false;
    applyPendingParameterChanges(editor);
    image.drawView(*frame);
    frame->takeInvalidRects();
    return true;
}

bool writePNG(VSTGUI::VST3Editor& editor, const std::string& path)
{
    const VSTGUI::CFrame* frame = editor.getFrame();
    if (!frame)
        return false;
    VSTGUI::OffscreenImage image(frame->getWidth(), frame->getHeight(),
                                 editor.getContentScaleFactor());
    return draw(editor, image) && image.writePNG(path);
}

} // namespace EditorCapture
