/*
 * Checks that the processor, once connected to a peer, sends its sample rate with every
 * setupProcessing call, and sends nothing when it was initialized without a host context.
 * RecordingPeer plays the other end of the connection and logs each message's ID with the float
 * stored under kSampleRateValueAttr. The tests connect it, run setup through ProcessorRig or
 * directly, read the log, and then disconnect.
 */
#include "processorrig.h"

#include "plugids.h"

#include "base/source/fobject.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Veldrane::Kelmora;
using namespace Veldrane::Kelmora::Harness;

namespace
{

// Stands in for the controller on the other end of the host's connection.
class RecordingPeer : public FObject, public IConnectionPoint
{
public:
    // One entry per notify, in arrival order, so a test can check both the count and the sequence.
    std::vector<std::pair<std::string, double>> received;

    tresult PLUGIN_API connect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API disconnect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API notify(IMessage* message) override
    {
        // -1 stays in the log when the message carries no attribute list.
        double value = -1;
        if (message->getAttributes())
            message->getAttributes()->getFloat(kSampleRateValueAttr, value);
        received.emplace_back(message->getMessageID(), value);
        return kResultOk;
    }

    OBJ_METHODS(RecordingPeer, FObject)
    DEFINE_INTERFACES
    DEF_INTERFACE(IConnectionPoint)
    END_DEFINE_INTERFACES(FObject)
    REFCOUNT_METHODS(FObject)
};

TEST(ProcessorMessages, EverySetupSendsTheRateItStored)
{
    ProcessorRig h(false);
    auto peer = owned(new RecordingPeer());
    // The peer is connected before either setup, so both setups can reach it.
    ASSERT_EQ(h.processor->connect(peer), kResultOk);
    h.setup(96000);
    h.setup(48000, kSample64); // refused, yet the rate is new
    // There are exactly two entries: the refused 64-bit setup still reports 48000, the rate it
    // stored.
    ASSERT_EQ(peer->received.size(), 2u);
    EXPECT_EQ(peer->received[0], std::make_pair(std::string("SampleRate"), 96000.0));
    EXPECT_EQ(peer->received[1], std::make_pair(std::string("SampleRate"), 48000.0));
    h.processor->disconnect(peer);
}

TEST(ProcessorMessages, WithoutAHostContextNothingIsSent)
{
    auto processor = owned(new PlugProcessor());
    auto peer = owned(new RecordingPeer());
    // With a null context passed to initialize, a setup that succeeds must still leave the peer's
    // log empty.
    processor->initialize(nullptr);
    processor->connect(peer);
    ProcessSetup setup{kRealtime, kSample32, 512, 44100};
    EXPECT_EQ(processor->setupProcessing(setup), kResultOk);
    EXPECT_TRUE(peer->received.empty());
    processor->disconnect(peer);
    processor->terminate();
}

} // namespace
