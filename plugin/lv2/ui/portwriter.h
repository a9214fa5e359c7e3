#pragma once

#include "porttags.h"

#include <lv2/ui/ui.h>

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <set>

namespace Veldrane::Kelmora::Lv2
{

// The edit controller's host, as an LV2 UI sees it: an edit of a parameter writes the value its
// control port declares (ports.h's mapping) through the host's write_function, and a gesture's
// begin and end reach the host's ui:touch when it offers one.
// Threads: the host's UI thread only, as every LV2 UI call.
class PortWriter : public Steinberg::Vst::IComponentHandler
{
public:
    // touch may be null.
    PortWriter(const PortTags& tags, LV2UI_Write_Function write, LV2UI_Controller host,
               const LV2UI_Touch* touch);
    virtual ~PortWriter() = default;
    PortWriter(const PortWriter&) = delete;
    PortWriter& operator=(const PortWriter&) = delete;

    // Between a gesture's begin and end the control follows the pointer, not the host.
    bool isEditing(Steinberg::Vst::ParamID tag) const { return editing.count(tag) > 0; }

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID tag) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID tag,
                                              Steinberg::Vst::ParamValue normalized) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID tag) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32) override;

    // Owned by the UI instance: references are not counted.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    void touch(Steinberg::Vst::ParamID tag, bool grabbed) const;

    const PortTags& tags;
    LV2UI_Write_Function write;
    LV2UI_Controller host;
    const LV2UI_Touch* touchFeature;
    std::multiset<Steinberg::Vst::ParamID> editing;
};

} // namespace Veldrane::Kelmora::Lv2
