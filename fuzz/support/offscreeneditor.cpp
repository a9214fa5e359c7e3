/*
 * Thin wrappers that let a VST3Editor run without a window. openOffscreen prepares it,
 * drawOffscreen renders its whole content into an image of the given size, and closeOffscreen
 * removes it, called in the order open, any number of draws, close.
 */
#include "offscreeneditor.h"

#include "vstgui/lib/offscreenimage.h"
#include "vstgui/plugin-bindings/vst3editor.h"

namespace Veldrane::Kelmora::Fuzzing
{

bool openOffscreen(VSTGUI::VST3Editor& editor)
{
    return editor.openOffscreen();
}

bool drawOffscreen(VSTGUI::VST3Editor& editor, int width, int height)
{
    // A fresh image is made on each call, so nothing drawn carries over from one call to the next.
    VSTGUI::OffscreenImage image(width, height);
    return editor.drawContent(image);
}

void closeOffscreen(VSTGUI::VST3Editor& editor)
{
    editor.removed();
}

} // namespace Veldrane::Kelmora::Fuzzing
