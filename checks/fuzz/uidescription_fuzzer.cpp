// The UI-description loader: any bytes as the bundle's plug.uidesc, opened by the plug-in's
// controller as a host opens its editor, without a window. Whatever the description holds
// (unknown classes, sub-controllers on views that fail to build, several templates) the editor
// opens or refuses, follows rate messages, states, automation and edits, exchanges its view for
// every template, draws and closes, and none of it touches freed memory.

#include "offscreeneditor.h"
#include "processorrig.h"
#include "savedstate.h"
#include "scratchfile.h"

#include "plugcontroller.h"
#include "plugids.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "vstgui/lib/resourcedirectory.h"
#include "vstgui/plugin-bindings/vst3editor.h"
#include "vstgui/uidescription/uidescription.h"

#include <list>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Veldrane::Kelmora;
using namespace Veldrane::Kelmora::Harness;

namespace
{

const ScratchFile& descriptionFile()
{
    static const ScratchFile file("plug.uidesc");
    return file;
}

// Everything that reaches the response display from the controller's side.
void moveEverything(PlugController& controller, double value)
{
    auto message = Steinberg::owned(new HostMessage());
    message->setMessageID(kSampleRateMessageId);
    message->getAttributes()->setFloat(kSampleRateValueAttr, 96000.0);
    controller.notify(message);
    const std::vector<uint8_t> state = defaultStateBytes();
    controller.setComponentState(readOnlyStream(state));
    for (ParamID tag : {kLowId, kMidId, kHighId, kGainId, kVoicingId})
    {
        controller.setParamNormalized(tag, value);
        controller.performEdit(tag, 1.0 - value);
    }
}

std::vector<std::string> templateNames(VSTGUI::VST3Editor& editor)
{
    std::list<const std::string*> names;
    if (VSTGUI::UIDescription* description = editor.getUIDescription())
        description->collectTemplateViewNames(names);
    std::vector<std::string> copies;
    for (const std::string* name : names)
        copies.push_back(*name);
    return copies;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    VSTGUI::setResourceDirectory(descriptionFile().folder().string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    descriptionFile().write({data, size});
    HostApplication host;
    auto controller = Steinberg::owned(new PlugController());
    controller->initialize(&host);
    IPlugView* view = controller->createView(ViewType::kEditor);
    auto* editor = dynamic_cast<VSTGUI::VST3Editor*>(view);
    if (editor && openOffscreen(*editor))
    {
        moveEverything(*controller, 0.8);
        // Exchanging drops the old view tree, and its sub-controller with it.
        for (const std::string& name : templateNames(*editor))
        {
            editor->exchangeView(name.c_str());
            moveEverything(*controller, 0.3);
        }
        drawOffscreen(*editor, 160, 100);
        closeOffscreen(*editor);
    }
    moveEverything(*controller, 0.6);
    if (view)
        view->release();
    controller->terminate();
    return 0;
}
