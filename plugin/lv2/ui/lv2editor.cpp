/*
 * The constructor points VSTGUI at the bundle's resources, initializes the controller, hands it a
 * PortWriter over PortTags as its component handler and creates the view. attach then gives the
 * view a frame on the shared run loop, embeds it in the host's window and finds the X11 window it
 * made. When either step fails, open returns null and the destructor undoes only what happened,
 * going by attached, view and tags. Afterwards port events and host resizes come in through
 * portEvent and resize.
 */
#include "lv2editor.h"

#include "vstgui/lib/resourcedirectory.h"

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace Veldrane::Kelmora::Lv2
{

using namespace Steinberg;

namespace
{

// The curve at a common rate until the host tells its own: below 20 kHz its shape hardly
// depends on the rate.
constexpr float kRateUntilToldOtherwise = 48000.0f;

// The newest child of `parent`: the window the editor just created there.
uint32_t newestChild(uint32_t parent)
{
    // xcb_connect returns a connection object even when it fails, so it is disconnected on every
    // path; the null display name means the DISPLAY environment variable.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    uint32_t child = 0;
    if (!xcb_connection_has_error(connection))
    {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, parent), nullptr);
        // The reply lists children bottom to top in stacking order, so the last is the topmost; a
        // window with no children leaves 0.
        if (tree && xcb_query_tree_children_length(tree) > 0)
            child = xcb_query_tree_children(tree)[xcb_query_tree_children_length(tree) - 1];
        std::free(tree);
    }
    xcb_disconnect(connection);
    return child;
}

} // namespace

std::unique_ptr<Lv2Editor> Lv2Editor::open(const UiHost& host)
{
    if (!host.parent || !host.write)
        return nullptr;
    std::unique_ptr<Lv2Editor> editor(new Lv2Editor(host));
    if (!editor->view || !editor->attach(host.parent))
        return nullptr;
    return editor;
}

Lv2Editor::Lv2Editor(const UiHost& host)
    : host(host), controller(Steinberg::owned(new PlugController)),
      runLoop(Steinberg::owned(new vst3host::RunLoop))
{
    VSTGUI::setResourceDirectory(
        (std::filesystem::path(host.bundlePath) / "resources").lexically_normal().string());
    // On failure tags, writer and view stay null: open then refuses the editor, and the destructor
    // skips terminate.
    if (controller->initialize(nullptr) != kResultOk)
        return;
    tags = std::make_unique<PortTags>(*controller);
    writer = std::make_unique<PortWriter>(*tags, host.write, host.controller, host.touch);
    controller->setComponentHandler(writer.get());
    controller->setSampleRate(host.sampleRate > 0 ? host.sampleRate : kRateUntilToldOtherwise);
    view = Steinberg::owned(controller->createView(Vst::ViewType::kEditor));
}

Lv2Editor::~Lv2Editor() noexcept
{
    // The view leaves the window before losing its frame, while the frame and run loop still
    // exist.
    if (attached)
        view->removed();
    if (view)
    {
        view->setFrame(nullptr);
        view = nullptr;
    }
    plugFrame = nullptr;
    if (tags)
    {
        controller->setComponentHandler(nullptr);
        controller->terminate();
    }
}

// As a VST 3 host embeds an editor on Linux, with the run loop offered through the frame; the
// editor's own size requests reach the host through ui:resize.
bool Lv2Editor::attach(void* parent)
{
    plugFrame = Steinberg::owned(new vst3host::PlugFrame(
        runLoop, [this](int width, int height) { tellHostSize(width, height); }));
    view->setFrame(plugFrame);
    if (view->attached(parent, kPlatformTypeX11EmbedWindowID) != kResultTrue)
        return false;
    attached = true;
    // A window of 0 makes attach fail, so open discards the editor even though the view is
    // attached.
    window = newestChild(uint32_t(reinterpret_cast<uintptr_t>(parent)));
    ViewRect size;
    view->getSize(&size);
    tellHostSize(size.getWidth(), size.getHeight());
    return window != 0;
}

void Lv2Editor::tellHostSize(int width, int height) const
{
    if (host.resize && host.resize->ui_resize)
        host.resize->ui_resize(host.resize->handle, width, height);
}

void Lv2Editor::portEvent(uint32_t port, float value)
{
    const auto control = tags->tagOf(port);
    // Values that are not finite are dropped before any conversion.
    if (!control || !std::isfinite(value) || writer->isEditing(control->second))
        return;
    controller->setParamNormalized(control->second,
                                   normalizedValue(*control->first, value));
}

void Lv2Editor::resize(int width, int height)
{
    ViewRect wanted(0, 0, width, height);
    if (view->canResize() != kResultTrue)
        return;
    view->checkSizeConstraint(&wanted);
    view->onSize(&wanted);
}

} // namespace Veldrane::Kelmora::Lv2
