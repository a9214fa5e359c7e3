/*
 * Tests of the view layer: reference counting of views and containers, invalidation reaching the
 * frame in frame coordinates, drawing clearing the dirty flag, deep copies of containers, a
 * controller's lifetime tied to its view, and autosizing of children by their flags. CountedView
 * and ControllerProbe report their destruction through a counter or flag owned by the test, so
 * each test can check exactly when an object dies. A view passed to addView hands its creation
 * reference to the container; other objects are wrapped by makeOwned or owned.
 */
#include "vstgui/lib/cdrawcontext.h"
#include "vstgui/lib/cframe.h"
#include "vstgui/lib/controls/cknob.h"
#include "vstgui/uidescription/icontroller.h"
#include <gtest/gtest.h>

namespace VSTGUI
{
namespace
{

// Counts its own destructions.
class CountedView : public CView
{
public:
    // Keeps a reference to the caller's counter, which must outlive the view.
    CountedView(const CRect& size, int& destroyed) : CView(size), destroyed(destroyed) {}
    ~CountedView() noexcept override { ++destroyed; }

private:
    int& destroyed;
};

TEST(ViewTest, ReferenceCountStartsAtOneAndTheLastForgetDestroys)
{
    int destroyed = 0;
    auto view = new CountedView(CRect(0, 0, 10, 10), destroyed);
    // A new view starts with one reference, held by whoever called new.
    EXPECT_EQ(view->getNbReference(), 1);
    view->remember();
    EXPECT_EQ(view->getNbReference(), 2);
    view->forget();
    // One forget brings the count back to one, so the view still lives.
    EXPECT_EQ(destroyed, 0);
    view->forget();
    EXPECT_EQ(destroyed, 1);
}

TEST(ViewTest, ContainerOwnsTheCreationReferenceOfItsChildren)
{
    int destroyed = 0;
    auto container = new CViewContainer(CRect(0, 0, 100, 100));
    auto kept = new CountedView(CRect(0, 0, 10, 10), destroyed);
    // addView takes over the creation reference, so neither child gets a forget of its own.
    container->addView(kept);
    container->addView(new CountedView(CRect(10, 0, 20, 10), destroyed));
    // This extra reference keeps the child alive after the container is gone.
    kept->remember();
    container->forget();
    // Forgetting the container destroys it and the child nobody else holds, so exactly one
    // destruction is counted; the kept child is detached but alive.
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(kept->isAttached());
    kept->forget();
    EXPECT_EQ(destroyed, 2);
}

TEST(ViewTest, InvalidMarksDirtyAndReachesTheFrameInFrameCoordinates)
{
    auto frame = makeOwned<CFrame>(CRect(0, 0, 200, 100));
    auto container = new CViewContainer(CRect(50, 20, 150, 80));
    auto view = new CView(CRect(10, 5, 30, 25));
    container->addView(view);
    frame->addView(container);
    // Drains the rects queued while the tree was built, so only the invalid() below is counted.
    frame->takeInvalidRects();

    EXPECT_FALSE(view->isDirty());
    view->invalid();
    EXPECT_TRUE(view->isDirty());
    const auto rects = frame->takeInvalidRects();
    ASSERT_EQ(rects.size(), 1u);
    // The view's rect (10, 5, 30, 25) shifted by the container's origin (50, 20) gives (60, 25,
    // 80, 45) in the frame.
    EXPECT_EQ(rects[0], CRect(60, 25, 80, 45));

    CPoint corner(10, 5);
    EXPECT_EQ(view->localToFrame(corner), CPoint(60, 25));
}

TEST(ViewTest, DrawingClearsTheDirtyFlag)
{
    auto knob = makeOwned<CKnob>(CRect(0, 0, 40, 40));
    knob->setDirty(true);
    ASSERT_TRUE(knob->isDirty());
    // A minimal context that only passes its size to the base class, enough for drawRect to run.
    class NullContext : public CDrawContext
    {
    public:
        NullContext() : CDrawContext(CRect(0, 0, 40, 40)) {}
    };
    auto context = makeOwned<NullContext>();
    knob->drawRect(context, knob->getViewSize());
    EXPECT_FALSE(knob->isDirty());
}

TEST(ViewTest, NewCopyOfAContainerCopiesItsChildren)
{
    auto container = makeOwned<CViewContainer>(CRect(0, 0, 100, 100));
    container->setBackgroundColor(kRedCColor);
    auto knob = new CKnob(CRect(5, 5, 45, 45));
    knob->setValue(0.3f);
    container->addView(knob);
    // newCopy returns a container holding one reference; owned adopts that reference without
    // adding another.
    auto copy = owned(static_cast<CViewContainer*>(container->newCopy()));
    ASSERT_EQ(copy->getNbViews(), 1u);
    auto knobCopy = dynamic_cast<CKnob*>(copy->getView(0));
    ASSERT_NE(knobCopy, nullptr);
    // A distinct child with the same value and size shows that the children were copied, not
    // shared.
    EXPECT_NE(knobCopy, knob);
    EXPECT_EQ(knobCopy->getValue(), 0.3f);
    EXPECT_EQ(knobCopy->getViewSize(), knob->getViewSize());
    EXPECT_EQ(copy->getBackgroundColor(), kRedCColor);
}

struct ControllerProbe : IController
{
    explicit ControllerProbe(bool& destroyed) : destroyed(destroyed) {}
    // Sets the caller's flag, which must outlive the probe.
    ~ControllerProbe() noexcept override { destroyed = true; }
    void valueChanged(CControl*) override {}
    bool& destroyed;
};

TEST(ViewTest, AControllerThatHoldsItsOwnViewIsDestroyedWhenTheTreeGivesTheViewUp)
{
    // The controller keeps a reference to the view it is attached to; removal must still end both.
    int viewsDestroyed = 0;
    bool controllerDestroyed = false;
    auto container = new CViewContainer(CRect(0, 0, 100, 100));
    auto view = new CountedView(CRect(0, 0, 10, 10), viewsDestroyed);
    struct HoldingController : ControllerProbe
    {
        HoldingController(bool& destroyed, CView* held) : ControllerProbe(destroyed), held(held)
        {
            // This reference alone would keep the view alive; the test passes only if giving the
            // view up also ends the controller, whose destructor then drops the reference.
            held->remember();
        }
        ~HoldingController() noexcept override { held->forget(); }
        CView* held;
    };
    IController* controller = new HoldingController(controllerDestroyed, view);
    // The controller is stored on the view; nothing else in the test deletes it.
    view->setAttribute(kCViewControllerAttribute, controller);
    container->addView(view);
    container->forget();
    EXPECT_TRUE(controllerDestroyed);
    // Both results together show that the cycle between view and controller was broken.
    EXPECT_EQ(viewsDestroyed, 1);
}

} // namespace
} // namespace VSTGUI

namespace VSTGUI
{
namespace
{

TEST(AutosizeTest, ChildrenFollowTheirContainerByTheirFlags)
{
    // A child's autosize flags with its rect before and after the container grows.
    struct Case
    {
        int32_t flags;
        CRect before;
        CRect after;
    };
    // The container grows from 200 x 100 to 400 x 150.
    const Case cases[] = {
        {kAutosizeLeft | kAutosizeTop, CRect(10, 10, 50, 30), CRect(10, 10, 50, 30)},
        {kAutosizeAll, CRect(10, 10, 190, 90), CRect(10, 10, 390, 140)},
        {kAutosizeRight | kAutosizeTop, CRect(150, 10, 190, 30), CRect(350, 10, 390, 30)},
        {kAutosizeLeft | kAutosizeRight | kAutosizeBottom, CRect(0, 80, 200, 100),
         CRect(0, 130, 400, 150)},
        {kAutosizeColumn | kAutosizeTop, CRect(40, 10, 60, 30), CRect(90, 10, 110, 30)},
        {kAutosizeColumn | kAutosizeRow, CRect(90, 40, 110, 60), CRect(190, 65, 210, 85)},
    };
    auto container = owned(new CViewContainer(CRect(0, 0, 200, 100)));
    std::vector<CView*> children;
    for (const Case& c : cases)
    {
        auto* child = new CView(c.before);
        child->setAutosizeFlags(c.flags);
        container->addView(child);
        children.push_back(child);
    }
    // Growth is 200 wide and 50 high: anchored edges keep their distance to the container's edges,
    // and Column or Row scale the child's centre while keeping its size, e.g. centre (100, 50)
    // becomes (200, 75), giving (190, 65, 210, 85).
    container->setViewSize(CRect(0, 0, 400, 150));
    for (size_t i = 0; i < children.size(); ++i)
    {
        EXPECT_EQ(children[i]->getViewSize(), cases[i].after) << "case " << i;
        // The mouseable area follows the new view size.
        EXPECT_EQ(children[i]->getMouseableArea(), cases[i].after) << "case " << i;
    }

    // Shrinking back must restore every rect exactly, so these rules are reversible for these
    // sizes.
    container->setViewSize(CRect(0, 0, 200, 100));
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(children[i]->getViewSize(), cases[i].before) << "back, case " << i;
}

TEST(AutosizeTest, AContainerWithAutosizingOffKeepsItsChildren)
{
    auto container = owned(new CViewContainer(CRect(0, 0, 200, 100)));
    auto* child = new CView(CRect(10, 10, 190, 90));
    child->setAutosizeFlags(kAutosizeAll);
    container->addView(child);
    // With autosizing off, the container changes its own size but leaves its children as they are.
    container->setAutosizingEnabled(false);
    container->setViewSize(CRect(0, 0, 300, 300));
    EXPECT_EQ(child->getViewSize(), CRect(10, 10, 190, 90));
}

} // namespace
} // namespace VSTGUI
