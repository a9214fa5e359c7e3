// The LV2 UI's descriptor: the host's features read, the calls handed to the editor.

#include "lv2editor.h"
#include "uris.h"

#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cstring>

using namespace Veldrane::Kelmora::Lv2;

namespace
{

// The feature list ends at its first null entry; a null list or a URI the host does not offer
// yields null.
const void* feature(const LV2_Feature* const* features, const char* uri)
{
    for (auto* f = features; f && *f; ++f)
        if (std::strcmp((*f)->URI, uri) == 0)
            return (*f)->data;
    return nullptr;
}

// The host's sample rate among its options, when it tells one as a float.
float sampleRateOf(const LV2_Feature* const* features)
{
    const auto* map = static_cast<const LV2_URID_Map*>(feature(features, LV2_URID__map));
    const auto* options =
        static_cast<const LV2_Options_Option*>(feature(features, LV2_OPTIONS__options));
    if (!map || !options)
        return 0;
    const LV2_URID rate = map->map(map->handle, LV2_PARAMETERS__sampleRate);
    const LV2_URID floatType = map->map(map->handle, LV2_ATOM__Float);
    // The options array ends at a key of 0; a rate of another type or size is passed over, and 0
    // leaves the editor on its own default rate.
    for (auto* option = options; option->key != 0; ++option)
        if (option->key == rate && option->type == floatType && option->size == sizeof(float))
            return *static_cast<const float*>(option->value);
    return 0;
}

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char* pluginUri, const char* bundlePath,
                         LV2UI_Write_Function write, LV2UI_Controller controller,
                         LV2UI_Widget* widget, const LV2_Feature* const* features)
{
    // Another plug-in's URI or no place to return the widget refuses the instance before anything
    // is built.
    if (!pluginUri || std::strcmp(pluginUri, RUMBLET_LV2_URI) != 0 || !widget)
        return nullptr;
    UiHost host;
    host.bundlePath = bundlePath ? bundlePath : "";
    // ui:parent carries the window id in the pointer's value.
    host.parent = const_cast<void*>(feature(features, LV2_UI__parent));
    host.write = write;
    host.controller = controller;
    host.resize = static_cast<const LV2UI_Resize*>(feature(features, LV2_UI__resize));
    host.touch = static_cast<const LV2UI_Touch*>(feature(features, LV2_UI__touch));
    host.sampleRate = sampleRateOf(features);
    // open returns null without a parent window or write function, or when the editor fails to
    // embed.
    auto editor = Lv2Editor::open(host);
    if (!editor)
        return nullptr;
    *widget = editor->widget();
    // The host now owns the editor and hands it back to cleanup for deletion.
    return editor.release();
}

void cleanup(LV2UI_Handle ui)
{
    delete static_cast<Lv2Editor*>(ui);
}

// Control ports carry floats (format 0); other formats are not this plug-in's.
void portEvent(LV2UI_Handle ui, uint32_t port, uint32_t size, uint32_t format, const void* buffer)
{
    // Anything but a single float is ignored, so the editor's portEvent never reads past the
    // buffer.
    if (format == 0 && size == sizeof(float) && buffer)
        static_cast<Lv2Editor*>(ui)->portEvent(port, *static_cast<const float*>(buffer));
}

int idle(LV2UI_Handle ui)
{
    static_cast<Lv2Editor*>(ui)->idle();
    // Returning 0 tells the host the UI is still open.
    return 0;
}

int resize(LV2UI_Feature_Handle ui, int width, int height)
{
    static_cast<Lv2Editor*>(ui)->resize(width, height);
    return 0;
}

const void* extensionData(const char* uri)
{
    static const LV2UI_Idle_Interface idleInterface{idle};
    // The handle stays null: resize treats the handle it is called with as the editor instance.
    static const LV2UI_Resize resizeInterface{nullptr, resize};
    if (std::strcmp(uri, LV2_UI__idleInterface) == 0)
        return &idleInterface;
    if (std::strcmp(uri, LV2_UI__resize) == 0)
        return &resizeInterface;
    return nullptr;
}

} // namespace

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index)
{
    static const LV2UI_Descriptor descriptor{kUiUri, instantiate, cleanup, portEvent,
                                             extensionData};
    // The module offers a single UI, at index 0.
    return index == 0 ? &descriptor : nullptr;
}
