#pragma once

#include <functional>
#include <string>

namespace VSTGUI
{
class VST3Editor;
}

// Opens, drives and saves a plug-in editor outside a host, for tests, benchmarks and tools,
// over either UI library: on our VSTGUI layer the editor opens without a window; on the
// official VSTGUI it is attached to a window on $DISPLAY whose run loop is served as a host
// serves it.
// Threading: UI thread only.
namespace EditorCapture
{

// Sets the UI library up in a program that links it itself, as a plug-in's module entry would;
// the other calls here do it too. Drawing without them (a view into a context) needs it first.
void setUpLibrary();

// Where the editor looks for a UI description given by a relative name; empty for the
// plug-in bundle's own resources.
void setResourceDirectory(const std::string& path);

// Opens the editor as a host would for drawing; false if it does not open.
bool open(VSTGUI::VST3Editor& editor);
// Closes an editor that open() opened: it is removed as a host removes it.
void close(VSTGUI::VST3Editor& editor);

// Shows on the controls the parameter changes that reached the controller since the editor
// last looked, as the editor's own timer does.
void applyPendingParameterChanges(VSTGUI::VST3Editor& editor);

// Serves the open editor's events and timers, as a host's run loop does between a user's
// actions, until `done` holds or a few seconds pass; true if `done` held. Our layer runs
// nothing later: there it only asks.
bool serveUntil(VSTGUI::VST3Editor& editor, const std::function<bool()>& done);

// Draws the open editor at its size and content scale into a PNG file.
bool writePNG(VSTGUI::VST3Editor& editor, const std::string& path);

} // namespace EditorCapture
