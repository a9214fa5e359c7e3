#include "editorcapture.h"
#include "layerimage.h"

#include "vstgui/lib/cframe.h"
#include "vstgui/lib/offscreenimage.h"
#include "vstgui/lib/resourcedirectory.h"
#include "vstgui/plugin-bindings/vst3editor.h"

namespace EditorCapture
{

// Our layer lets the editor open and draw without a window; these entry points are private to
// VST3Editor so that its public face stays the official one.
struct LayerAccess
{
    static bool open(VSTGUI::VST3Editor& editor) { return editor.openOffscreen(); }
    static void applyPending(VSTGUI::VST3Editor& editor) { editor.applyPendingParameterChanges(); }
    static bool draw(VSTGUI::VST3Editor& editor, VSTGUI::OffscreenImage& image)
    {
        return editor.drawContent(image);
    }
};

// Our layer needs no set-up.
void setUpLibrary() {}

void setResourceDirectory(const std::string& path)
{
    VSTGUI::setResourceDirectory(path);
}

bool open(VSTGUI::VST3Editor& editor)
{
    return LayerAccess::open(editor);
}

void close(VSTGUI::VST3Editor& editor)
{
    editor.removed();
}

void applyPendingParameterChanges(VSTGUI::VST3Editor& editor)
{
    LayerAccess::applyPending(editor);
}

bool draw(VSTGUI::VST3Editor& editor, VSTGUI::OffscreenImage& image)
{
    return LayerAccess::draw(editor, image);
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
