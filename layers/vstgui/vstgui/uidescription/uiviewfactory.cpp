/*
 * Keeps one process-wide map from view class name to creator, filled with the built-in creators on
 * first use and changed by the static register and unregister calls. createView finds the creator
 * named by the "class" attribute, lets it construct the view and then walks the chain of base
 * names so that each creator applies the attributes it knows. The two apply methods run the same
 * walk on an existing view, starting either from the class attribute or from a given base name.
 * Any lookup with a null name answers null.
 */
#include "uiviewfactory.h"
#include "../lib/cview.h"
#include "uiattributes.h"
#include "viewcreator/builtinviewcreators.h"
#include <map>
#include <set>
#include <string>

namespace VSTGUI
{

namespace
{

// Function-local, so that plug-ins may register from their static initialisers in any order.
std::map<std::string, const IViewCreator*>& creators()
{
    // The lambda runs once, on the first call to creators(), so the built-ins are in the map
    // before any registration; a later registerViewCreator with a built-in's name overwrites that
    // entry.
    static std::map<std::string, const IViewCreator*> registry = []
    {
        std::map<std::string, const IViewCreator*> builtins;
        forEachBuiltinViewCreator([&](const IViewCreator& creator)
                                  { builtins[creator.getViewName()] = &creator; });
        return builtins;
    }();
    return registry;
}

// Applies the creator and then its bases until one answers false. A chain that names a class
// twice (a creator naming itself as base) ends there.
bool applyChain(const IViewCreator* creator, CView* view, const UIAttributes& attributes,
                const IUIDescription* description)
{
    std::set<std::string> visited;
    // insert(...).second is false once a name repeats, so a cycle such as A based on B based on A
    // stops after B instead of looping; a base name with no registered creator ends the walk too,
    // since getViewCreator then answers null.
    while (creator && visited.insert(creator->getViewName()).second)
    {
        // The walk runs from the most derived class outwards: for CTextLabel it runs CTextLabel,
        // then CParamDisplay, then CControl, so a base's setter runs after a derived creator's.
        if (!creator->apply(view, attributes, description))
            break;
        creator = UIViewFactory::getViewCreator(creator->getBaseViewName());
    }
    return true;
}

const IViewCreator* creatorForClass(const UIAttributes& attributes)
{
    const std::string* className = attributes.getAttributeValue("class");
    return className ? UIViewFactory::getViewCreator(className->c_str()) : nullptr;
}

} // namespace

void UIViewFactory::registerViewCreator(const IViewCreator& viewCreator)
{
    if (IdStringPtr name = viewCreator.getViewName())
        creators()[name] = &viewCreator;
}

void UIViewFactory::unregisterViewCreator(const IViewCreator& viewCreator)
{
    IdStringPtr name = viewCreator.getViewName();
    if (!name)
        return;
    auto it = creators().find(name);
    // Erases only when the entry is this very creator, so unregistering one that a later creator
    // of the same name replaced leaves the newer one in place.
    if (it != creators().end() && it->second == &viewCreator)
        creators().erase(it);
}

const IViewCreator* UIViewFactory::getViewCreator(IdStringPtr viewName)
{
    if (!viewName)
        return nullptr;
    auto it = creators().find(viewName);
    return it == creators().end() ? nullptr : it->second;
}

CView* UIViewFactory::createView(const UIAttributes& attributes,
                                 const IUIDescription* description) const
{
    const IViewCreator* creator = creatorForClass(attributes);
    if (!creator)
        return nullptr;
    CView* view = creator->create(attributes, description);
    // Attributes are applied only when create gave a view; a null from create goes back to the
    // caller unchanged.
    if (view)
        applyChain(creator, view, attributes, description);
    return view;
}

bool UIViewFactory::applyAttributeValues(CView* view, const UIAttributes& attributes,
                                         const IUIDescription* description) const
{
    const IViewCreator* creator = creatorForClass(attributes);
    // False when the view is null or the class attribute is missing or names no registered
    // creator.
    return view && creator && applyChain(creator, view, attributes, description);
}

bool UIViewFactory::applyCustomViewAttributeValues(CView* customView, IdStringPtr baseViewName,
                                                   const UIAttributes& attributes,
                                                   const IUIDescription* description) const
{
    const IViewCreator* creator = getViewCreator(baseViewName);
    return customView && creator && applyChain(creator, customView, attributes, description);
}

} // namespace VSTGUI
