/*
 * Checks how UIDescription builds a view tree through controllers and view creators: which
 * controller is asked to create and verify each view, how a sub-controller scope is attached and
 * then destroyed, and how a creator's chain of bases applies attributes. Three creators register
 * themselves in their constructors, and their global instances do this during static
 * initialisation, so the classes ProbeView, Refusing and SelfBased are known before any test
 * parses a description. Views and controllers all log to gLog, which SetUp clears, and each test
 * compares the log with an expected order.
 */
#include "support/tempdirectory.h"
#include "vstgui/lib/controls/cknob.h"
#include "vstgui/lib/cviewcontainer.h"
#include "vstgui/uidescription/icontroller.h"
#include "vstgui/uidescription/uidescription.h"
#include "vstgui/uidescription/uiviewfactory.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace VSTGUI
{
namespace
{

// Shared by ProbeView and LoggingController so that their construction, calls and destruction
// appear in one order.
std::vector<std::string> gLog;

// A control class of the test, registered like a plug-in's custom view.
class ProbeView : public CControl
{
public:
    ProbeView() : CControl(CRect(0, 0, 0, 0)) { gLog.push_back("create ProbeView"); }
    ~ProbeView() noexcept override { gLog.push_back("destroy ProbeView"); }
};

class ProbeViewCreator : public ViewCreatorAdapter
{
public:
    // Registering in the constructor makes the global instance below add the class to the factory
    // before any test runs.
    ProbeViewCreator() { UIViewFactory::registerViewCreator(*this); }
    IdStringPtr getViewName() const override { return "ProbeView"; }
    IdStringPtr getBaseViewName() const override { return "CControl"; }
    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        return new ProbeView;
    }
    bool apply(CView* view, const UIAttributes&, const IUIDescription*) const override
    {
        // Accepts its own views, so building goes on to the CControl base and applies its
        // attributes, such as origin, size, tag and default value.
        return dynamic_cast<ProbeView*>(view) != nullptr;
    }
};
ProbeViewCreator gProbeViewCreator;

// A creator that accepts nothing: the base attributes must not be applied.
class RefusingCreator : public ViewCreatorAdapter
{
public:
    RefusingCreator() { UIViewFactory::registerViewCreator(*this); }
    IdStringPtr getViewName() const override { return "Refusing"; }
    IdStringPtr getBaseViewName() const override { return "CControl"; }
    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        // A plain CControl, so the test can see whether base attributes such as origin and tag
        // were applied to it.
        return new CControl(CRect(0, 0, 0, 0));
    }
    // Returning false stops the chain: the test expects the size and tag to stay at their
    // defaults.
    bool apply(CView*, const UIAttributes&, const IUIDescription*) const override { return false; }
};
RefusingCreator gRefusingCreator;

// A creator that names itself as its base.
class SelfBasedCreator : public ViewCreatorAdapter
{
public:
    SelfBasedCreator() { UIViewFactory::registerViewCreator(*this); }
    IdStringPtr getViewName() const override { return "SelfBased"; }
    // The base names the class itself; the test expects building to end instead of looping, with
    // the view still created.
    IdStringPtr getBaseViewName() const override { return "SelfBased"; }
    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        return new CView(CRect(0, 0, 0, 0));
    }
};
SelfBasedCreator gSelfBasedCreator;

// Logs what VSTGUI asks of a controller; the sub-controller keeps a reference to its probe view.
class LoggingController : public IController
{
public:
    explicit LoggingController(std::string name) : name(std::move(name)) {}
    // The probe is held with remember() in verifyView and released here, so it outlives the rest
    // of the tree until its sub-controller is destroyed; this is why "destroy Own" comes before
    // "destroy ProbeView".
    ~LoggingController() noexcept override
    {
        gLog.push_back("destroy " + name);
        if (probe)
            probe->forget();
    }
    void valueChanged(CControl*) override { gLog.push_back(name + " valueChanged"); }
    CView* createView(const UIAttributes& attributes, const IUIDescription*) override
    {
        gLog.push_back(name + " createView " + *attributes.getAttributeValue("class"));
        // Returning nullptr leaves creation to the view factory, which is why each createView
        // entry is followed by the factory building the view.
        return nullptr;
    }
    CView* verifyView(CView* view, const UIAttributes& attributes, const IUIDescription*) override
    {
        gLog.push_back(name + " verifyView " + *attributes.getAttributeValue("class"));
        // Only the first ProbeView is kept, so each remember() is matched by exactly one forget()
        // in the destructor.
        if (auto found = dynamic_cast<ProbeView*>(view); found && !probe)
        {
            probe = found;
            probe->remember();
        }
        return view;
    }
    IController* createSubController(UTF8StringPtr subName, const IUIDescription*) override
    {
        gLog.push_back(name + " createSubController " + subName);
        // The view tree destroys the returned controller when it goes, as the second test shows;
        // subControllers keeps raw pointers for inspection only, valid while the tree lives.
        auto sub = new LoggingController(subName);
        subControllers.push_back(sub);
        return sub;
    }

    std::string name;
    ProbeView* probe{nullptr};
    std::vector<LoggingController*> subControllers;
};

class SubControllerTest : public testing::Test
{
protected:
    void SetUp() override { gLog.clear(); }

    // Wraps the body in a 300×200 container template with the control tag Mid = 103, writes it to
    // a file, parses it and builds it with top as the controller; owned() adopts the created
    // view's reference.
    SharedPointer<CView> build(const std::string& templateBody)
    {
        const std::string xml = R"(<vstgui-ui-description version="1">
            <control-tags><control-tag name="Mid" tag="103"/></control-tags>
            <template name="view" size="300, 200" class="CViewContainer">)" +
                                templateBody + "</template></vstgui-ui-description>";
        auto description = makeOwned<UIDescription>(directory.write("sub.uidesc", xml).c_str());
        EXPECT_TRUE(description->parse()) << description->getParseError();
        return owned(description->createView("view", &top));
    }

    VSTGUI::Test::TempDirectory directory;
    // top belongs to the fixture and is not destroyed with the view tree, which is why the
    // destruction log never names it.
    LoggingController top{"top"};
};

TEST_F(SubControllerTest, ScopeControllerIsAskedFirstAndVerifiesEveryViewInItsScope)
{
    auto root = build(R"(
        <view class="CViewContainer" origin="0, 0" size="200, 100" sub-controller="Display">
          <view class="ProbeView" origin="10, 10" size="50, 20"/>
          <view class="CKnob" origin="70, 10" size="30, 30" control-tag="Mid"/>
        </view>
        <view class="CKnob" origin="210, 10" size="30, 30" control-tag="Mid"/>)");
    ASSERT_TRUE(root);
    // The container that declares sub-controller is created through top but verified by Display;
    // inside the scope Display is asked for each view and verifies each child before its
    // container; views after the scope go back to top.
    const std::vector<std::string> expected = {
        "top createView CViewContainer",
        "top createSubController Display",
        "Display createView CViewContainer",
        "Display createView ProbeView",
        "create ProbeView",
        "Display verifyView ProbeView",
        "Display createView CKnob",
        "Display verifyView CKnob",
        "Display verifyView CViewContainer",
        "top createView CKnob",
        "top verifyView CKnob",
        "top verifyView CViewContainer",
    };
    EXPECT_EQ(gLog, expected);

    ASSERT_EQ(top.subControllers.size(), 1u);
    LoggingController* display = top.subControllers[0];
    auto scope = root->asViewContainer()->getView(0)->asViewContainer();
    auto knobInScope = dynamic_cast<CKnob*>(scope->getView(1));
    auto knobOutside = dynamic_cast<CKnob*>(root->asViewContainer()->getView(1));
    // Controls inside the scope report to Display and the one outside reports to top; the tag name
    // Mid resolves to 103 in both.
    EXPECT_EQ(knobInScope->getListener(), display);
    EXPECT_EQ(knobInScope->getTag(), 103);
    EXPECT_EQ(knobOutside->getListener(), &top);
    EXPECT_EQ(display->probe, scope->getView(0));
    IController* attached = nullptr;
    // The scope container keeps its sub-controller under kCViewControllerAttribute.
    EXPECT_TRUE(scope->getAttribute(kCViewControllerAttribute, attached));
    EXPECT_EQ(attached, display);
}

TEST_F(SubControllerTest, TheViewTreeDestroysTheSubControllerAndItsHeldView)
{
    {
        auto root = build(
            R"(<view class="ProbeView" origin="10, 10" size="50, 20" sub-controller="Own"/>)");
        ASSERT_TRUE(root);
        // Cleared after building, so only the order of destruction remains.
        gLog.clear();
    }
    EXPECT_EQ(gLog, (std::vector<std::string>{"destroy Own", "destroy ProbeView"}));
}

TEST_F(SubControllerTest, CreatorChainsApplyBaseAttributesUntilACreatorRefuses)
{
    auto root = build(R"(
        <view class="ProbeView" origin="10, 20" size="50, 30" control-tag="Mid" default-value="0.2"/>
        <view class="Refusing" origin="10, 20" size="50, 30" control-tag="Mid"/>
        <view class="SelfBased"/>)");
    ASSERT_TRUE(root);
    auto container = root->asViewContainer();
    ASSERT_EQ(container->getNbViews(), 3u);
    auto probe = dynamic_cast<CControl*>(container->getView(0));
    // Origin 10, 20 with size 50, 30 gives the rectangle 10, 20, 60, 50.
    EXPECT_EQ(probe->getViewSize(), CRect(10, 20, 60, 50));
    EXPECT_EQ(probe->getTag(), 103);
    EXPECT_EQ(probe->getDefaultValue(), 0.2f);
    auto refused = dynamic_cast<CControl*>(container->getView(1));
    EXPECT_EQ(refused->getViewSize(), CRect(0, 0, 0, 0));
    EXPECT_EQ(refused->getTag(), 0);
    EXPECT_NE(container->getView(2), nullptr) << "the chain ends at the loop";
}

} // namespace
} // namespace VSTGUI
