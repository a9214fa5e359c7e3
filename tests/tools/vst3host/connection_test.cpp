/*
 * Hosts the plug-in with a callback that records each message crossing its connection proxies. It
 * checks that nothing is sent before an audio setup, and that each audio session sends the
 * controller one sample-rate message carrying its rate.
 */
#include "hosted_plugin.h"

#include "plugids.h"

#include "core/audiosession.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// One message as seen after delivery: its id, the sample-rate attribute read from it and the
// receiver's answer.
struct Delivered
{
    std::string id;
    double value = 0;
    tresult answer = kResultOk;
};

// Records what crossed the host's connection proxies, after the receiver answered.
class ConnectionTest : public ::testing::Test
{
protected:
    HostedPlugin hosted{
        [this](IMessage& message, tresult answer)
        {
            // A message without an id is recorded with an empty string, since a std::string cannot
            // be built from a null pointer.
            Delivered seen{message.getMessageID() ? message.getMessageID() : "", 0, answer};
            if (IAttributeList* attributes = message.getAttributes())
                attributes->getFloat(Veldrane::Kelmora::kSampleRateValueAttr, seen.value);
            delivered.push_back(seen);
        }};
    std::vector<Delivered> delivered;
};

TEST_F(ConnectionTest, NothingIsSentBeforeTheAudioSetup)
{
    EXPECT_TRUE(delivered.empty());
}

TEST_F(ConnectionTest, EachSetupSendsItsRateToTheController)
{
    // Each session is created and destroyed within one loop pass, so the two setups happen one
    // after the other.
    for (const double rate : {48000.0, 96000.0})
    {
        vst3host::AudioSetup setup;
        setup.sampleRate = rate;
        vst3host::AudioSession session(*hosted.plugin, setup);
    }
    ASSERT_EQ(delivered.size(), 2u);
    for (size_t i = 0; i < delivered.size(); ++i)
    {
        EXPECT_EQ(delivered[i].id, Veldrane::Kelmora::kSampleRateMessageId);
        // The controller took it; its base class answers false for any message but its own.
        EXPECT_EQ(delivered[i].answer, kResultFalse);
    }
    // Delivery order follows the order of the setups.
    EXPECT_EQ(delivered[0].value, 48000.0);
    EXPECT_EQ(delivered[1].value, 96000.0);
}

} // namespace
