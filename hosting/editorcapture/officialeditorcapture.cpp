#include "editorcapture.h"
#include "editorhost.h"

#include "base/source/updatehandler.h"
#include "vstgui/lib/cbitmap.h"
#include "vstgui/lib/cframe.h"
#include "vstgui/lib/coffscreencontext.h"
#include "vstgui/lib/platform/linux/linuxfactory.h"
#include "vstgui/lib/platform/platformfactory.h"
#include "vstgui/lib/vstguiinit.h"
#include "vstgui/plugin-bindings/vst3editor.h"

#include <exception>
#include <fstream>
#include <map>
#include <memory>

// The SDK's module entry defines the module's handle; a program that links the editor itself is
// its own module and has none. VSTGUI then finds no bundle resources: setResourceDirectory
// names them.
void* moduleHandle = nullptr;

namespace EditorCapture
{
namespace
{

// Far longer than any animation of the library's menus.
constexpr int kServeTimeoutMilliseconds = 5000;

// The host windows of the open editors, which they are attached to.
std::map<VSTGUI::VST3Editor*, std::unique_ptr<vst3host::EditorHost>>& hosts()
{
    static std::map<VSTGUI::VST3Editor*, std::unique_ptr<vst3host::EditorHost>> openEditors;
    return openEditors;
}

} // namespace

// In a plug-in the SDK's module entry sets VSTGUI up; here the first call does it.
void setUpLibrary()
{
    static const bool done = []
    {
        VSTGUI::init(nullptr);
        return true;
    }();
    (void)done;
}

void setResourceDirectory(const std::string& path)
{
    setUpLibrary();
    if (auto* linux = VSTGUI::getPlatformFactory().asLinuxFactory())
        linux->setResourcePath(path.empty() || path.back() == '/' ? path : path + "/");
}

bool open(VSTGUI::VST3Editor& editor)
{
    setUpLibrary();
    if (hosts().count(&editor))
        return false;
    editor.addRef();
    auto host = std::make_unique<vst3host::EditorHost>(&editor);
    try
    {
        host->open("editor", 1.);
    }
    catch (const std::exception&)
    {
        return false;
    }
    hosts().emplace(&editor, std::move(host));
    return true;
}

void close(VSTGUI::VST3Editor& editor)
{
    hosts().erase(&editor);
}

// Parameter changes reach the official editor's controls at once; only deferred updates wait
// for its idle timer.
void applyPendingParameterChanges(VSTGUI::VST3Editor&)
{
    Steinberg::UpdateHandler::instance()->triggerDeferedUpdates();
}

bool serveUntil(VSTGUI::VST3Editor& editor, const std::function<bool()>& done)
{
    const auto host = hosts().find(&editor);
    return host == hosts().end() ? done()
                                 : host->second->serveUntil(done, kServeTimeoutMilliseconds);
}

bool writePNG(VSTGUI::VST3Editor& editor, const std::string& path)
{
    VSTGUI::CFrame* frame = editor.getFrame();
    if (!frame)
        return false;
    applyPendingParameterChanges(editor);
    const VSTGUI::CRect area = frame->getViewSize();
    auto bitmap = VSTGUI::renderBitmapOffscreen(area.getSize(), frame->getScaleFactor(),
                                                [&](VSTGUI::CDrawContext& context)
                                                { frame->drawRect(&context, area); });
    if (!bitmap)
        return false;
    const auto png = VSTGUI::getPlatformFactory().createBitmapMemoryPNGRepresentation(
        bitmap->getPlatformBitmap());
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return !png.empty() && file.good();
}

} // namespace EditorCapture
