/*
 * Tests the plug-in factory through the bundle's raw exports. It covers the vendor info, both
 * registered classes in each of the three class-info structures, the factory's reference counting,
 * which interfaces createInstance hands out, and the processor's link to its controller class.
 * Every test runs inside one ModuleEntry and ModuleExit pair from the FactoryTest fixture. That
 * fixture also holds one factory reference, which TearDown releases. The parameterized
 * CreateInstanceTest reuses the fixture with a table of class and interface pairs.
 */
#include "loaded_bundle.h"

#include "plugids.h"
#include "rumblet_product.h"

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cstring>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;
using Veldrane::Kelmora::MyControllerUID;
using Veldrane::Kelmora::MyProcessorUID;

namespace
{

// The module stays entered for the whole test, as a host keeps it.
class FactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ModuleEntry must succeed before the factory is asked for; a failed ASSERT here skips the
        // test body.
        ASSERT_TRUE(bundle.moduleEntry());
        factory = bundle.getPluginFactory();
        ASSERT_NE(factory, nullptr);
    }
    void TearDown() override
    {
        // Tests may swap the pointer for a new factory; whatever reference is held is released
        // before the module is exited.
        if (factory)
            factory->release();
        bundle.moduleExit();
    }

    LoadedBundle bundle;
    IPluginFactory* factory = nullptr;
};

struct ExpectedClass
{
    // A reference, so each table entry refers to the FUID objects from plugids.h.
    const FUID& cid;
    const char* category;
    const char* name;
    const char* subCategories;
    uint32 classFlags;
};

// Order matters: index 0 must be the processor and index 1 the controller, as the factory lists
// them.
const ExpectedClass kExpectedClasses[] = {
    {MyProcessorUID, "Audio Module Class", RUMBLET_PRODUCT_NAME, "Fx", kDistributable},
    {MyControllerUID, "Component Controller Class", RUMBLET_CONTROLLER_NAME, "", 0},
};

std::u16string wide(const char16* text)
{
    // Reinterprets the SDK's char16 buffer as char16_t, so gtest can compare and print it as a
    // std::u16string; reading stops at the first null.
    return std::u16string(reinterpret_cast<const char16_t*>(text));
}

TEST_F(FactoryTest, DescribesTheVendorWithUnicodeClassInfos)
{
    PFactoryInfo info;
    ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, RUMBLET_VENDOR);
    EXPECT_STREQ(info.url, RUMBLET_URL);
    EXPECT_STREQ(info.email, "mailto:" RUMBLET_EMAIL);
    // Only the Unicode flag is expected, so any other flag bit set fails the test.
    EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
}

TEST_F(FactoryTest, ListsProcessorThenControllerInEveryInfoVersion)
{
    FUnknownPtr<IPluginFactory3> factory3(factory);
    ASSERT_TRUE(factory3);
    ASSERT_EQ(factory->countClasses(), 2);
    for (int32 index = 0; index < 2; ++index)
    {
        SCOPED_TRACE(index);
        const ExpectedClass& expected = kExpectedClasses[index];
        PClassInfo2 info;
        ASSERT_EQ(factory3->getClassInfo2(index, &info), kResultOk);
        // Each index is checked in all three info versions, which must agree on the cid and the
        // name.
        EXPECT_EQ(FUID::fromTUID(info.cid), expected.cid);
        EXPECT_EQ(info.cardinality, PClassInfo::kManyInstances);
        EXPECT_STREQ(info.category, expected.category);
        EXPECT_STREQ(info.name, expected.name);
        EXPECT_EQ(info.classFlags, expected.classFlags);
        EXPECT_STREQ(info.subCategories, expected.subCategories);
        EXPECT_STREQ(info.vendor, "");
        EXPECT_STREQ(info.version, RUMBLET_VERSION_STRING);
        EXPECT_STREQ(info.sdkVersion, "VST 3.7.0");

        PClassInfo info1;
        ASSERT_EQ(factory->getClassInfo(index, &info1), kResultOk);
        EXPECT_EQ(std::memcmp(info1.cid, info.cid, sizeof(TUID)), 0);
        EXPECT_STREQ(info1.name, expected.name);

        PClassInfoW infoW;
        ASSERT_EQ(factory3->getClassInfoUnicode(index, &infoW), kResultOk);
        EXPECT_EQ(std::memcmp(infoW.cid, info.cid, sizeof(TUID)), 0);
        EXPECT_EQ(wide(infoW.name),
                  std::u16string(expected.name, expected.name + std::strlen(expected.name)));
        EXPECT_EQ(wide(infoW.version), u"" RUMBLET_VERSION_STRING);
        EXPECT_EQ(wide(infoW.sdkVersion), u"VST 3.7.0");
        EXPECT_STREQ(infoW.subCategories, expected.subCategories);
        EXPECT_EQ(infoW.classFlags, expected.classFlags);
    }
    // An index beyond the classes is a bad argument, as the official SDK answers it.
    PClassInfo beyond;
    PClassInfo2 beyond2;
    PClassInfoW beyondW;
    EXPECT_EQ(factory3->getClassInfo(2, &beyond), kInvalidArgument);
    EXPECT_EQ(factory3->getClassInfo2(2, &beyond2), kInvalidArgument);
    // A negative index is refused as well, here in the Unicode variant.
    EXPECT_EQ(factory3->getClassInfoUnicode(-1, &beyondW), kInvalidArgument);
}

TEST_F(FactoryTest, EveryCallHandsOutTheOneFactoryWithItsOwnReference)
{
    IPluginFactory* second = bundle.getPluginFactory();
    // There is one factory object, so the second call returns the same pointer carrying one more
    // reference.
    EXPECT_EQ(second, factory);
    // Two references now: addRef reports the count it reached.
    EXPECT_EQ(factory->addRef(), 3u);
    EXPECT_EQ(factory->release(), 2u);
    EXPECT_EQ(second->release(), 1u);
}

TEST_F(FactoryTest, AfterTheLastReleaseANewFactoryIsBuilt)
{
    // The fixture's reference was the only one, so this release reports 0 and the next call has to
    // build a new factory.
    EXPECT_EQ(factory->release(), 0u);
    factory = bundle.getPluginFactory();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->addRef(), 2u) << "a fresh factory carries only its creation reference";
    // Undoes the test's addRef, so TearDown's release is the last one.
    factory->release();
    // The rebuilt factory still lists both classes and names index 1 as the controller.
    EXPECT_EQ(factory->countClasses(), 2);
    PClassInfo info;
    ASSERT_EQ(factory->getClassInfo(1, &info), kResultOk);
    EXPECT_STREQ(info.name, RUMBLET_CONTROLLER_NAME);
}

struct CreateCase
{
    const char* name;
    const FUID& cid;
    const FUID& iid;
    bool created;

    // ctest lists cases by name, not as raw bytes.
    friend void PrintTo(const CreateCase& c, std::ostream* os) { *os << c.name; }
};

class CreateInstanceTest : public FactoryTest, public ::testing::WithParamInterface<CreateCase>
{
};

TEST_P(CreateInstanceTest, HandsOutOnlyOfferedInterfacesOfRegisteredClasses)
{
    const CreateCase& c = GetParam();
    // A non-null sentinel, so a refused call is seen to write nullptr instead of leaving the
    // pointer as it was.
    void* object = reinterpret_cast<void*>(0x1);
    const tresult result = factory->createInstance(c.cid, c.iid, &object);
    if (!c.created)
    {
        EXPECT_EQ(result, kNoInterface);
        EXPECT_EQ(object, nullptr);
        return;
    }
    ASSERT_EQ(result, kResultOk);
    ASSERT_NE(object, nullptr);
    // The caller's reference is the only one: the next release ends the object.
    auto* unknown = static_cast<FUnknown*>(object);
    EXPECT_EQ(unknown->addRef(), 2u);
    unknown->release();
    // addRef reached 2 and one release brought the count back to 1, so this release must report 0.
    EXPECT_EQ(unknown->release(), 0u);
}

// A class id that no registered class has, so creation must answer kNoInterface.
const FUID kUnregisteredUID(0x01234567, 0x89ABCDEF, 0x01234567, 0x89ABCDEF);

INSTANTIATE_TEST_SUITE_P(
    Classes, CreateInstanceTest,
    ::testing::Values(
        CreateCase{"ProcessorAsComponent", MyProcessorUID, IComponent::iid, true},
        CreateCase{"ProcessorAsAudioProcessor", MyProcessorUID, IAudioProcessor::iid, true},
        CreateCase{"ProcessorAsEditController", MyProcessorUID, IEditController::iid, false},
        CreateCase{"ControllerAsEditController", MyControllerUID, IEditController::iid, true},
        CreateCase{"ControllerAsComponent", MyControllerUID, IComponent::iid, false},
        CreateCase{"UnregisteredClass", kUnregisteredUID, IComponent::iid, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FactoryTest, ProcessorNamesTheControllerClass)
{
    void* object = nullptr;
    ASSERT_EQ(factory->createInstance(MyProcessorUID, IComponent::iid, &object), kResultOk);
    // owned() adopts the reference createInstance returned, so the IPtr releases it at scope end
    // without adding one.
    IPtr<IComponent> component = owned(static_cast<IComponent*>(object));
    TUID controllerClass;
    ASSERT_EQ(component->getControllerClassId(controllerClass), kResultOk);

    PClassInfo info;
    ASSERT_EQ(factory->getClassInfo(1, &info), kResultOk);
    // The processor must name exactly the class at index 1, both as raw bytes and as the FUID from
    // plugids.h.
    EXPECT_EQ(std::memcmp(controllerClass, info.cid, sizeof(TUID)), 0);
    EXPECT_EQ(FUID::fromTUID(controllerClass), MyControllerUID);
}

} // namespace
