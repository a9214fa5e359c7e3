#pragma once

#include "base/source/fobject.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <functional>

namespace vst3host
{

// Stands between two connection points, as hosts do, so that neither side holds the other
// directly and the host sees every message that passes.
// Threads: messages pass on the host's UI thread only, like every connection call.
class ConnectionProxy : public Steinberg::FObject, public Steinberg::Vst::IConnectionPoint
{
public:
    // Called with each message after the destination answered it.
    using Observer =
        std::function<void(Steinberg::Vst::IMessage& message, Steinberg::tresult answer)>;

    ConnectionProxy(Steinberg::Vst::IConnectionPoint* source, Observer observer);

    // Connects the source to this proxy and this proxy to `destination`.
    Steinberg::tresult PLUGIN_API connect(Steinberg::Vst::IConnectionPoint* destination)
        SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API disconnect(Steinberg::Vst::IConnectionPoint* other) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* message) SMTG_OVERRIDE;

    // Undoes connect(): the source forgets the proxy, the proxy forgets both sides.
    void disconnect();

    OBJ_METHODS(ConnectionProxy, FObject)
    REFCOUNT_METHODS(FObject)
    DEFINE_INTERFACES
    DEF_INTERFACE(Steinberg::Vst::IConnectionPoint)
    END_DEFINE_INTERFACES(FObject)

private:
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> source;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> destination;
    Observer observer;
};

} // namespace vst3host
