/*
 * Opens, draws and closes an editor without a window through EditorCapture; each draw renders into
 * a new offscreen image of the requested size, which is discarded afterwards.
 */
#include "offscreeneditor.h"

#include "editorcapture.h"
#include "layerimage.h"

#include "vstgui/lib/offscreenimage.h"

namespace Veldrane::Kelmora::Harness
{

bool openOffscreen(VSTGUI::VST3Editor& editor)
{
    return EditorCapture::open(editor);
}

bool drawOffscreen(VSTGUI::VST3Editor& editor, int width, int height)
{
    VSTGUI::OffscreenImage image(width, height);
    return EditorCapture::draw(editor, image);
}

void closeOffscreen(VSTGUI::VST3Editor& editor)
{
    EditorCapture::close(editor);
}

} // namespace Veldrane::Kelmora::Harness
