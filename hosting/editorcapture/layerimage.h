#pragma once

namespace VSTGUI
{
class OffscreenImage;
class VST3Editor;
} // namespace VSTGUI

// Drawing into our layer's own image type, which the official library does not have: for the
// layer's tests and benchmarks.
namespace EditorCapture
{

// Draws the open editor's content at its current size and scale, after the pending parameter
// changes.
bool draw(VSTGUI::VST3Editor& editor, VSTGUI::OffscreenImage& image);

} // namespace EditorCapture
