/*
 * Tests how the controller takes the sample rate from notify messages and how it reports a second
 * initialize. The fixture initializes a controller against a host application in SetUp and
 * terminates it in TearDown. Its send helper builds a host message, stores the rate as a float
 * attribute under kSampleRateValueAttr and returns what notify answers. A subclass only opens up
 * the protected sampleRate field so the tests can read what was stored. A hand-made message type
 * covers a message whose attribute list is missing.
 */
#include "plugcontroller.h"
#include "plugids.h"

#include "base/source/fobject.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Veldrane::Kelmora;

namespace
{

// Adds no behaviour, so every test still exercises PlugController itself.
class InspectableController : public PlugController
{
public:
    using PlugController::sampleRate;
};

// A message without an attribute list, as a careless sender's might be.
class BareMessage : public FObject, public IMessage
{
public:
    FIDString PLUGIN_API getMessageID() override { return id.c_str(); }
    // A null id is kept as an empty string, so getMessageID always has a string to point at.
    void PLUGIN_API setMessageID(FIDString newId) override { id = newId ? newId : ""; }
    // Returning null is the reason for this type: notify must handle a message that has no
    // attribute list at all.
    IAttributeList* PLUGIN_API getAttributes() override { return nullptr; }

    OBJ_METHODS(BareMessage, FObject)
    DEFINE_INTERFACES
    DEF_INTERFACE(IMessage)
    END_DEFINE_INTERFACES(FObject)
    REFCOUNT_METHODS(FObject)

private:
    std::string id;
};

class ControllerMessages : public testing::Test
{
protected:
    void SetUp() override { controller->initialize(host.get()); }
    void TearDown() override { controller->terminate(); }

    tresult send(const char* id, double rate)
    {
        HostMessage message;
        message.setMessageID(id);
        message.getAttributes()->setFloat(kSampleRateValueAttr, rate);
        return controller->notify(&message);
    }

    std::unique_ptr<HostApplication> host = std::make_unique<HostApplication>();
    IPtr<InspectableController> controller = Steinberg::owned(new InspectableController());
};

TEST_F(ControllerMessages, TheRateIsKeptInSinglePrecisionAndStillAnsweredFalse)
{
    EXPECT_EQ(controller->sampleRate, 0.0f);
    // The rate is stored, yet notify still answers false.
    EXPECT_EQ(send("SampleRate", 48000.0), kResultFalse);
    EXPECT_EQ(controller->sampleRate, 48000.0f);
    // 44100.000000001 is closer to 44100 than a float's step there, so it is stored as exactly
    // 44100.0f.
    send("SampleRate", 44100.000000001);
    EXPECT_EQ(controller->sampleRate, 44100.0f);
}

TEST_F(ControllerMessages, OtherIdentifiersAndMissingValuesChangeNothing)
{
    send("SampleRate", 96000.0);
    // Only the exact, case-sensitive id is taken; each of these leaves the earlier 96000 in place.
    for (const char* id : {"samplerate", "SAMPLERATE", "SampleRate ", "Rate"})
    {
        EXPECT_EQ(send(id, 22050.0), kResultFalse) << id;
        EXPECT_EQ(controller->sampleRate, 96000.0f) << id;
    }
    BareMessage bare;
    bare.setMessageID("SampleRate");
    EXPECT_EQ(controller->notify(&bare), kResultFalse);
    // A host message that has an attribute list but no rate value in it.
    HostMessage empty;
    empty.setMessageID("SampleRate");
    EXPECT_EQ(controller->notify(&empty), kResultFalse);
    EXPECT_EQ(controller->sampleRate, 96000.0f);
    // A null message is told apart from an ignored one by kInvalidArgument.
    EXPECT_EQ(controller->notify(nullptr), kInvalidArgument);
}

// A second initialization fails in the base, and the host must hear of it.
TEST(ControllerInitialize, ABaseFailureIsPassedOn)
{
    auto host = std::make_unique<HostApplication>();
    IPtr<PlugController> controller = Steinberg::owned(new PlugController());
    EXPECT_EQ(controller->initialize(host.get()), kResultOk);
    // Counted so the test can show the failed second initialize registers no extra parameters.
    const int32 parameters = controller->getParameterCount();
    EXPECT_NE(controller->initialize(host.get()), kResultOk);
    EXPECT_EQ(controller->getParameterCount(), parameters);
    controller->terminate();
}

} // namespace
