/*
 * Relays messages between a plug-in's connection point and another, with a host-supplied observer
 * seeing each message and its answer. connect() records the destination, then connects the source
 * to the proxy, so the source's notify() calls land here and are passed on. disconnect() drops
 * both sides and leaves the proxy unable to connect again.
 */
#include "core/connectionproxy.h"

namespace vst3host
{

using namespace Steinberg;
using namespace Steinberg::Vst;

ConnectionProxy::ConnectionProxy(IConnectionPoint* source, Observer observer)
    : source(source), observer(std::move(observer))
{
}

tresult PLUGIN_API ConnectionProxy::connect(IConnectionPoint* other)
{
    // After disconnect() the source is null, so this also refuses any later connect.
    if (!other || !source)
        return kInvalidArgument;
    // Only one destination at a time; a second connect is refused.
    if (destination)
        return kResultFalse;
    // The destination is set before the source connects, so a message sent during
    // source->connect() already reaches it; a refusal clears it again.
    destination = other;
    const tresult result = source->connect(this);
    if (result != kResultOk)
        destination = nullptr;
    return result;
}

tresult PLUGIN_API ConnectionProxy::disconnect(IConnectionPoint* other)
{
    // Only the current destination can be disconnected.
    if (!other || other != destination)
        return kInvalidArgument;
    disconnect();
    return kResultOk;
}

void ConnectionProxy::disconnect()
{
    // The source is told only when a connection is in place.
    if (source && destination)
        source->disconnect(this);
    destination = nullptr;
    source = nullptr;
}

tresult PLUGIN_API ConnectionProxy::notify(IMessage* message)
{
    // Before connect() and after disconnect() messages are not passed on.
    if (!message || !destination)
        return kResultFalse;
    const tresult answer = destination->notify(message);
    // The observer runs after the destination answered, with that answer.
    if (observer)
        observer(*message, answer);
    return answer;
}

} // namespace vst3host
