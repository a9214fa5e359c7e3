#pragma once

namespace VSTGUI
{
class VST3Editor;
}

namespace Veldrane::Kelmora::Harness
{

// The editor opened and drawn without a window, through our UI layer's editor capture: the one
// place where the checks open editors.
bool openOffscreen(VSTGUI::VST3Editor& editor);
// Draws the open editor's content into an image of the given size; false when it cannot.
bool drawOffscreen(VSTGUI::VST3Editor& editor, int width, int height);
// Closes an editor that openOffscreen opened, as a host removes it.
void closeOffscreen(VSTGUI::VST3Editor& editor);

} // namespace Veldrane::Kelmora::Harness
