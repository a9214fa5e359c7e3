/*
 * Tests a controller that passes a sample rate and three tone knobs to a response view it adopts
 * in verifyView, and tests the view creator registered as "FrequencyView". Values set before any
 * view exists are only stored, and the first accepted view gets all of them at once. After that,
 * each setter goes straight through to the view. The controller holds one reference to the view it
 * feeds and gives it up when a new view arrives or when the controller is destroyed. It clears a
 * shared link slot only while that slot still points at it.
 */
#include "frqview.h"
#include "frqviewcontroller.h"
#include "frqviewcreator.h"
#include "inspectable_frqview.h"

#include "vstgui/uidescription/uiattributes.h"
#include "vstgui/uidescription/uiviewfactory.h"

#include <gtest/gtest.h>

using namespace VSTGUI;
using Veldrane::Kelmora::FrqViewCreator;
using Veldrane::Kelmora::Testing::InspectableFrqView;

namespace
{

// An empty attribute set, passed wherever attributes are required; nothing here depends on any
// attribute.
const UIAttributes kNoAttributes;

// Reads the coefficient set through the filter member that InspectableFrqView makes public, so a
// test sees what the view was last given.
const Veldrane::Kelmora::Filter::FilterCoefficients& designOf(InspectableFrqView& view)
{
    return view.filter->coefficients;
}

TEST(FrqViewController, SettersBeforeAViewOnlyStoreAndTheViewGetsAllFourAtOnce)
{
    // Allocated on the heap so it can be deleted before the view's own reference is released at
    // the end.
    auto* controller = new FrqViewController(nullptr);
    controller->setSampleRate(48000);
    controller->setLow(0.1f);
    controller->setMid(0.2f);
    controller->setHigh(0.3f);
    // There is no view yet, so this only stores the values; the checks after verifyView show they
    // were kept.
    controller->updateParams();

    auto* view = new InspectableFrqView(CRect(0, 0, 300, 200));
    // verifyView hands back the view it was given, and the stored rate and all three knobs reach
    // the view's coefficients in that one call.
    EXPECT_EQ(controller->verifyView(view, kNoAttributes, nullptr), view);
    const auto& c = designOf(*view);
    EXPECT_EQ(c.sampleRate, 48000.0f);
    EXPECT_EQ(c.lastLow, 0.1f);
    EXPECT_EQ(c.lastMid, 0.2f);
    EXPECT_EQ(c.lastHigh, 0.3f);

    // Once a view is attached, a single setter updates it at once; lastLow staying at 0.1 shows
    // the other knobs are passed through unchanged.
    controller->setHigh(0.9f);
    EXPECT_EQ(c.lastHigh, 0.9f);
    EXPECT_EQ(c.lastLow, 0.1f);
    delete controller;
    view->forget();
}

TEST(FrqViewController, OnlyResponseViewsAreKept)
{
    FrqViewController controller(nullptr);
    auto* other = new CView(CRect(0, 0, 10, 10));
    // A plain CView is returned as it is but not retained, so its count stays at the 1 it got from
    // new.
    EXPECT_EQ(controller.verifyView(other, kNoAttributes, nullptr), other);
    EXPECT_EQ(other->getNbReference(), 1);
    EXPECT_EQ(controller.verifyView(nullptr, kNoAttributes, nullptr), nullptr);
    other->forget();
}

TEST(FrqViewController, HoldsExactlyOneReferenceToTheViewItFeeds)
{
    auto* first = new InspectableFrqView(CRect(0, 0, 300, 200));
    auto* second = new InspectableFrqView(CRect(0, 0, 300, 200));
    {
        FrqViewController controller(nullptr);
        controller.setSampleRate(44100);
        controller.verifyView(first, kNoAttributes, nullptr);
        // A count of 2 means one reference from new and one held by the controller.
        EXPECT_EQ(first->getNbReference(), 2);
        controller.verifyView(second, kNoAttributes, nullptr);
        // Adopting the second view releases the first one.
        EXPECT_EQ(first->getNbReference(), 1);
        EXPECT_EQ(second->getNbReference(), 2);
        controller.setLow(0.7f);
        EXPECT_EQ(designOf(*second).lastLow, 0.7f);
        // Only the view held now receives updates; the released one keeps its old design.
        EXPECT_NE(designOf(*first).lastLow, 0.7f);
    }
    // Leaving the scope destroys the controller, which gives up its reference to the second view.
    EXPECT_EQ(second->getNbReference(), 1);
    first->forget();
    second->forget();
    delete new FrqViewController(nullptr); // never saw a view: gives nothing back
}

TEST(FrqViewController, ARejectedValueIsStoredAndHoldsTheCurveUntilReplaced)
{
    FrqViewController controller(nullptr);
    auto* view = new InspectableFrqView(CRect(0, 0, 300, 200));
    controller.setSampleRate(44100);
    controller.setLow(0.5f);
    controller.setMid(0.5f);
    controller.setHigh(0.5f);
    controller.verifyView(view, kNoAttributes, nullptr);
    // The negative Low is stored, but the design keeps the curve it had before.
    controller.setLow(-0.5f);
    controller.setMid(0.9f); // passes the stored negative Low again: still rejected
    EXPECT_EQ(designOf(*view).lastMid, 0.5f);
    // Once Low is valid again, the redesign uses every stored value, so the Mid of 0.9 set during
    // the rejection shows up as well.
    controller.setLow(0.2f);
    EXPECT_EQ(designOf(*view).lastLow, 0.2f);
    EXPECT_EQ(designOf(*view).lastMid, 0.9f);
    view->forget();
}

// Its holder may outlive it (the view tree destroys it at any time) or go first.
TEST(FrqViewController, ClearsTheLinkWhileItPointsAtIt)
{
    // A shared slot holding a controller pointer; each controller that links to it writes itself
    // into the slot, and the last one to link wins.
    auto link = std::make_shared<FrqViewController*>(nullptr);
    auto* first = new FrqViewController(nullptr);
    first->linkTo(link);
    EXPECT_EQ(*link, first);
    auto* second = new FrqViewController(nullptr);
    second->linkTo(link);
    EXPECT_EQ(*link, second);
    delete first; // taken over: leaves the link alone
    EXPECT_EQ(*link, second);
    delete second;
    // Deleting the controller the slot points at resets the slot to null.
    EXPECT_EQ(*link, nullptr);

    auto* outliving = new FrqViewController(nullptr);
    outliving->linkTo(link);
    // Drops the holder's shared pointer before the controller is deleted, so the case of the
    // holder going first is exercised.
    link.reset();
    delete outliving;
}

// The module's own creator, registered while the plug-in loads.
TEST(FrqViewCreator, DescribesAndBuildsTheResponseView)
{
#if RUMBLET_OFFICIAL_VSTGUI
    GTEST_SKIP() << "the official UIViewFactory has no look-up of a registered creator";
#else
    // Looks up the creator by view name; the dynamic_cast checks that it is this module's
    // FrqViewCreator and not another creator under the same name.
    const IViewCreator* registered = UIViewFactory::getViewCreator("FrequencyView");
    ASSERT_NE(dynamic_cast<const FrqViewCreator*>(registered), nullptr);
    const IViewCreator& creator = *registered;
    EXPECT_STREQ(creator.getViewName(), "FrequencyView");
    EXPECT_STREQ(creator.getBaseViewName(), "CControl");
    EXPECT_STREQ(creator.getDisplayName(), "Frequency View");

    CView* view = creator.create(kNoAttributes, nullptr);
    ASSERT_NE(dynamic_cast<FrqView*>(view), nullptr);
    // create applies no size, so the rect is empty; origin and size come through the factory
    // chain, as the next test shows.
    EXPECT_EQ(view->getViewSize(), CRect(0, 0, 0, 0));
    // apply accepts only a FrqView and returns false for a plain CView or null.
    EXPECT_TRUE(creator.apply(view, kNoAttributes, nullptr));
    auto* other = new CView(CRect(0, 0, 1, 1));
    EXPECT_FALSE(creator.apply(other, kNoAttributes, nullptr));
    EXPECT_FALSE(creator.apply(nullptr, kNoAttributes, nullptr));
    other->forget();
    view->forget();

    // getAttributeNames appends to the list, so the entry already there stays in front of "font".
    IViewCreator::StringList names{"kept"};
    EXPECT_TRUE(creator.getAttributeNames(names));
    EXPECT_EQ(names, (IViewCreator::StringList{"kept", "font"}));
    EXPECT_EQ(creator.getAttributeType("font"), IViewCreator::kFontType);
    // Only "font" has a type here; origin, control-tag and unknown names all report kUnknownType
    // from this creator.
    for (const char* name : {"origin", "control-tag", "anything"})
        EXPECT_EQ(creator.getAttributeType(name), IViewCreator::kUnknownType) << name;
#endif
}

// The standard attributes reach the view through the creator chain.
TEST(FrqViewCreator, TheFactoryPlacesAResponseViewByName)
{
    UIAttributes attributes;
    attributes.setAttribute("class", "FrequencyView");
    attributes.setAttribute("origin", "30, 40");
    attributes.setAttribute("size", "300, 150");
    UIViewFactory factory;
    CView* view = factory.createView(attributes, nullptr);
    ASSERT_NE(dynamic_cast<FrqView*>(view), nullptr);
    // An origin of 30, 40 plus a size of 300, 150 gives the rect 30, 40, 330, 190.
    EXPECT_EQ(view->getViewSize(), CRect(30, 40, 330, 190));
    view->forget();
}

} // namespace
