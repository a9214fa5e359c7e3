/*
 * beginEdit and endEdit track each gesture's tag and tell the host through ui:touch, while
 * performEdit converts the normalized value into the port's own value with portValue and writes it
 * as a float (format 0). Tags that PortTags maps to no control port are neither written nor
 * touched.
 */
#include "portwriter.h"

namespace Veldrane::Kelmora::Lv2
{

using namespace Steinberg;
using namespace Steinberg::Vst;

PortWriter::PortWriter(const PortTags& tags, LV2UI_Write_Function write, LV2UI_Controller host,
                       const LV2UI_Touch* touch)
    : tags(tags), write(write), host(host), touchFeature(touch)
{
}

tresult PLUGIN_API PortWriter::beginEdit(ParamID tag)
{
    // A multiset counts nested gestures on one tag, so isEditing stays true until each has ended.
    editing.insert(tag);
    touch(tag, true);
    return kResultOk;
}

tresult PLUGIN_API PortWriter::performEdit(ParamID tag, ParamValue normalized)
{
    const ControlPort* control = tags.controlOf(tag);
    if (!control || !write)
        return kResultFalse;
    const float value = portValue(*control, normalized);
    write(host, control->port, sizeof value, 0, &value);
    return kResultOk;
}

tresult PLUGIN_API PortWriter::endEdit(ParamID tag)
{
    const auto open = editing.find(tag);
    // Only one occurrence is erased; an end without a begin changes nothing.
    if (open != editing.end())
        editing.erase(open);
    touch(tag, false);
    return kResultOk;
}

// Nothing the controller can restart is the host's business here: latency and ports are fixed.
tresult PLUGIN_API PortWriter::restartComponent(int32)
{
    return kResultOk;
}

tresult PLUGIN_API PortWriter::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IComponentHandler)
    QUERY_INTERFACE(iid, obj, IComponentHandler::iid, IComponentHandler)
    *obj = nullptr;
    return kNoInterface;
}

void PortWriter::touch(ParamID tag, bool grabbed) const
{
    const ControlPort* control = tags.controlOf(tag);
    if (control && touchFeature && touchFeature->touch)
        touchFeature->touch(touchFeature->handle, control->port, grabbed);
}

} // namespace Veldrane::Kelmora::Lv2
