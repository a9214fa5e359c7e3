/*
 * Loads a UI description file and builds views from its templates. parse reads the XML tree and
 * rejects any element or attribute outside a fixed vocabulary. It then fills the colour, font and
 * control-tag tables, loads bitmaps, and checks every template's view tree against the view
 * creators; the tree is kept only if all of this succeeds. createView walks one template's nodes,
 * letting the current controller, or a sub-controller that a node names, create or replace each
 * view before the factory does. The lookups view creators call resolve names against the tables,
 * then predefined entries, and pass tags through the controller.
 */
#include "uidescription.h"
#include "../lib/cview.h"
#include "../lib/cviewcontainer.h"
#include "../lib/resourcedirectory.h"
#include "icontroller.h"
#include "uiviewfactory.h"
#include "uixmlnode.h"
#include <filesystem>
#include <set>
#include <utility>

namespace VSTGUI
{

namespace
{

constexpr const char* kRootElement = "vstgui-ui-description";

// Names that getColor falls back to; a colour of the same name in the description takes
// precedence.
const std::map<std::string, CColor>& predefinedColors()
{
    static const std::map<std::string, CColor> colors = {
        {"~ BlackCColor", kBlackCColor},     {"~ WhiteCColor", kWhiteCColor},
        {"~ GreyCColor", kGreyCColor},       {"~ RedCColor", kRedCColor},
        {"~ GreenCColor", kGreenCColor},     {"~ BlueCColor", kBlueCColor},
        {"~ YellowCColor", kYellowCColor},   {"~ CyanCColor", kCyanCColor},
        {"~ MagentaCColor", kMagentaCColor}, {"~ TransparentCColor", kTransparentCColor},
    };
    return colors;
}

// Names that getFont falls back to after the description's own fonts.
const std::map<std::string, CFontRef>& predefinedFonts()
{
    static const std::map<std::string, CFontRef> fonts = {
        {"~ SystemFont", kSystemFont},
        {"~ NormalFontVeryBig", kNormalFontVeryBig},
        {"~ NormalFontBig", kNormalFontBig},
        {"~ NormalFont", kNormalFont},
        {"~ NormalFontSmall", kNormalFontSmall},
        {"~ NormalFontSmaller", kNormalFontSmaller},
        {"~ NormalFontVerySmall", kNormalFontVerySmall},
    };
    return fonts;
}

// A function-local static, shared by every description constructed without a factory.
UIViewFactory& defaultViewFactory()
{
    static UIViewFactory factory;
    return factory;
}

// Used when no view takes a sub-controller. A reference-counted controller is released with
// forget; any other is deleted.
void destroyController(IController* controller)
{
    if (auto counted = dynamic_cast<IReference*>(controller))
        counted->forget();
    else
        delete controller;
}

// Answers -1 for any character that is not a hex digit, so that parseColor can reject the text.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The elements of each resource section and the attributes this library reads from them.
struct ResourceSection
{
    // The only element name allowed inside the section.
    const char* entry;
    std::set<std::string> attributes;
};

const std::map<std::string, ResourceSection>& resourceSections()
{
    static const std::map<std::string, ResourceSection> sections = {
        {"colors", {"color", {"name", "rgba", "rgb"}}},
        {"fonts", {"font", {"name", "font-name", "size", "bold", "italic"}}},
        {"control-tags", {"control-tag", {"name", "tag"}}},
        {"bitmaps", {"bitmap", {"name", "path"}}},
    };
    return sections;
}

// A template's own attributes besides its view's.
bool isTemplateAttribute(const std::string& name)
{
    // checkView skips these names on templates only; on a nested view they must be known to a
    // creator.
    return name == "name" || name == "minSize" || name == "maxSize";
}

// "knob#2x.png" (or "knob_2x.png"; with extension) and "knob#2x" (a bitmap's name) are the
// scale-2 files of "knob". Answers the position of the marker and the factor.
bool scaleFactorInName(const std::string& name, bool hasExtension, size_t& marker, double& factor)
{
    // With an extension, the last "x." is the end of the factor; without one, only a trailing 'x'
    // counts. The marker is then the last '#' or '_' before it, and the text in between must be a
    // positive number: "knob#2x.png" gives marker 4 and the text "2", so the factor is 2.
    // "box.png" has no marker before its "x." and fails.
    const size_t x = hasExtension ? name.rfind("x.") : (name.empty() || name.back() != 'x')
                                                           ? std::string::npos
                                                           : name.size() - 1;
    if (x == std::string::npos)
        return false;
    marker = name.find_last_of("#_", x);
    if (marker == std::string::npos)
        return false;
    return UIAttributes::stringToDouble(name.substr(marker + 1, x - marker - 1), factor) &&
           factor > 0.;
}

} // namespace

// Keeps only the file name; nothing is read until parse. A null factory falls back to the shared
// default.
UIDescription::UIDescription(const CResourceDescription& xmlFile, IViewFactory* viewFactory)
    : filePath(xmlFile.getName()), viewFactory(viewFactory ? viewFactory : &defaultViewFactory())
{
}

UIDescription::~UIDescription() noexcept = default;

bool UIDescription::parse()
{
    // Everything is cleared first, so a second parse starts from empty tables.
    root.reset();
    colors.clear();
    fonts.clear();
    controlTags.clear();
    bitmaps.clear();
    parseError.clear();
    auto tree = readXmlFile(resolveResourcePath(filePath.c_str()), parseError);
    if (!tree)
        return false;
    if (tree->name != kRootElement)
    {
        parseError = "root element is not " + std::string(kRootElement);
        return false;
    }
    // The vocabulary check runs before any table is filled, so the readers below see only known
    // elements and attributes.
    if (!checkElements(*tree))
        return false;
    readResources(*tree);
    for (const auto& section : tree->children)
        if (section->name == "bitmaps" && !readBitmaps(*section))
            return false;
    // Views last: their bitmap attributes must name loaded bitmaps.
    for (const auto& node : tree->children)
        if (node->name == "template" && !checkView(*node, true))
            return false;
    // root is set only after every check passes, so after any failure findTemplate finds nothing.
    root = std::move(tree);
    return true;
}

// Writes "path:line: message" and always answers false, so callers can return its result directly.
bool UIDescription::fail(const UIXmlNode& node, const std::string& message)
{
    parseError =
        resolveResourcePath(filePath.c_str()) + ":" + std::to_string(node.line) + ": " + message;
    return false;
}

// The description may say only what this library reads: a description that relied on
// something else would look different, or broken, on another reading.
bool UIDescription::checkElements(const UIXmlNode& description)
{
    // The root element may carry only "version".
    for (const auto& [name, value] : *description.attributes)
        if (name != "version")
            return fail(description, "unknown attribute \"" + name + "\" of " + kRootElement);
    for (const auto& section : description.children)
    {
        // Templates are checked later by checkView, because their attributes depend on the view
        // creators.
        if (section->name == "template")
            continue;
        auto known = resourceSections().find(section->name);
        if (known == resourceSections().end())
            return fail(*section, "unknown element \"" + section->name + "\"");
        for (const auto& entry : section->children)
        {
            // An entry must be its section's one element name and carry only the listed
            // attributes: a "color" entry with an "alpha" attribute fails.
            if (entry->name != known->second.entry)
                return fail(*entry, "unknown element \"" + entry->name + "\" in " +
                                        section->name);
            for (const auto& [name, value] : *entry->attributes)
                if (!known->second.attributes.count(name))
                    return fail(*entry, "unknown attribute \"" + name + "\" of " + entry->name);
        }
    }
    return true;
}

bool UIDescription::checkView(const UIXmlNode& node, bool isTemplate)
{
    if (!isTemplate && node.name != "view")
        return fail(node, "unknown element \"" + node.name + "\" in a template");
    const std::string* className = node.attributes->getAttributeValue("class");
    if (!className && !isTemplate)
        return fail(node, "view without a class");
    // A template without a class is checked as a CViewContainer, matching what createView gives
    // it; nested views must name a class.
    const std::string viewClass = className ? *className : "CViewContainer";
    const IViewCreator* creator = UIViewFactory::getViewCreator(viewClass.c_str());
    if (!creator)
        return fail(node, "unknown view class \"" + viewClass + "\"");
    for (const auto& [name, value] : *node.attributes)
    {
        if (name == "class" || (isTemplate && isTemplateAttribute(name)))
            continue;
        auto type = IViewCreator::kUnknownType;
        // The walk ends when a creator knows the type, when the base creator is missing, or when a
        // name repeats. visited stops base names that form a cycle, such as A based on B and B on
        // A, from looping forever.
        std::set<std::string> visited;
        for (const IViewCreator* c = creator;
             c && type == IViewCreator::kUnknownType && visited.insert(c->getViewName()).second;
             c = UIViewFactory::getViewCreator(c->getBaseViewName()))
            type = c->getAttributeType(name);
        if (type == IViewCreator::kUnknownType)
            return fail(node, "unknown attribute \"" + name + "\" of " + viewClass);
        // Only bitmap-typed values are checked against a table; colour and font values are not
        // checked here.
        if (type == IViewCreator::kBitmapType && !bitmaps.count(value))
            return fail(node, "attribute \"" + name + "\" names no bitmap of the description: \"" +
                                  value + "\"");
    }
    // Children are checked with isTemplate false, so each nested element must be a "view" with a
    // class.
    for (const auto& child : node.children)
        if (!checkView(*child, false))
            return false;
    return true;
}

// A path is looked up in the resource directory and then, for a description given by an
// absolute path, beside the description.
bool UIDescription::readBitmaps(const UIXmlNode& section)
{
    for (const auto& entry : section.children)
    {
        const std::string* name = entry->attributes->getAttributeValue("name");
        const std::string* path = entry->attributes->getAttributeValue("path");
        if (!name || name->empty() || !path || path->empty())
            return fail(*entry, "a bitmap needs a name and a path");
        // The path is tried first as a resource name.
        auto bitmap = makeOwned<CBitmap>(CResourceDescription(path->c_str()));
        const std::filesystem::path description(filePath);
        // The fallback resolves the path against the description's directory, and only for an
        // absolute description path.
        if (!bitmap->getPlatformBitmap() && description.is_absolute())
            bitmap = makeOwned<CBitmap>(
                CResourceDescription((description.parent_path() / *path).c_str()));
        if (!bitmap->getPlatformBitmap())
            return fail(*entry, "cannot read the PNG file \"" + *path + "\" of bitmap \"" +
                                    *name + "\"");
        size_t marker = 0;
        double factor = 1.;
        // The scale factor comes from the file path, so "knob#2x.png" is loaded at scale 2.
        if (scaleFactorInName(*path, true, marker, factor))
            bitmap->getPlatformBitmap()->setScaleFactor(factor);
        // A later entry of the same name replaces the earlier one.
        bitmaps[*name] = bitmap;
    }
    // A bitmap named like "knob#2x" is added as a further representation of the bitmap named
    // "knob", if that one exists.
    for (const auto& [name, bitmap] : bitmaps)
    {
        size_t marker = 0;
        double factor = 1.;
        if (!scaleFactorInName(name, false, marker, factor))
            continue;
        auto base = bitmaps.find(name.substr(0, marker));
        if (base != bitmaps.end() && base->second != bitmap)
            base->second->addBitmap(bitmap->getPlatformBitmap());
    }
    return true;
}

// Unlike checkElements, this skips an entry silently when its name is missing or empty or its
// value does not parse. Entries of the bitmaps section match no branch here.
void UIDescription::readResources(const UIXmlNode& description)
{
    for (const auto& section : description.children)
    {
        for (const auto& entry : section->children)
        {
            const UIAttributes& attributes = *entry->attributes;
            const std::string* name = attributes.getAttributeValue("name");
            if (!name || name->empty())
                continue;
            if (section->name == "colors" && entry->name == "color")
            {
                // "rgba" takes precedence over "rgb". Both go through parseColor, which accepts
                // seven or nine characters under either name.
                const std::string* rgba = attributes.getAttributeValue("rgba");
                if (!rgba)
                    rgba = attributes.getAttributeValue("rgb");
                CColor color;
                if (rgba && parseColor(*rgba, color))
                    colors[*name] = color;
            }
            else if (section->name == "fonts" && entry->name == "font")
            {
                const std::string* family = attributes.getAttributeValue("font-name");
                // A missing size gives 12; a present size that is non-positive or unparsable drops
                // the font.
                double size = 12.;
                if (attributes.hasAttribute("size") &&
                    !(attributes.getDoubleAttribute("size", size) && size > 0.))
                    continue;
                int32_t style = kNormalFace;
                bool flag = false;
                // Only the exact text "true" sets a style flag; anything else leaves the normal
                // face.
                if (attributes.getBooleanAttribute("bold", flag) && flag)
                    style |= kBoldFace;
                if (attributes.getBooleanAttribute("italic", flag) && flag)
                    style |= kItalicFace;
                // Without "font-name" the family is an empty string.
                fonts[*name] = makeOwned<CFontDesc>(family ? family->c_str() : "", size, style);
            }
            else if (section->name == "control-tags" && entry->name == "control-tag")
            {
                int32_t tag = 0;
                // A tag that is not an int32_t leaves the name out of the table.
                if (attributes.getIntegerAttribute("tag", tag))
                    controlTags[*name] = tag;
            }
        }
    }
}

// Answers null before a successful parse. The first template with a matching name wins.
const UIXmlNode* UIDescription::findTemplate(UTF8StringPtr name) const
{
    if (!root || !name)
        return nullptr;
    for (const auto& node : root->children)
    {
        if (node->name != "template")
            continue;
        const std::string* templateName = node->attributes->getAttributeValue("name");
        if (templateName && *templateName == name)
            return node.get();
    }
    return nullptr;
}

const UIAttributes* UIDescription::getViewAttributes(UTF8StringPtr name) const
{
    const UIXmlNode* node = findTemplate(name);
    return node ? node->attributes.get() : nullptr;
}

// The pointers point into the parsed tree, which the next parse discards.
void UIDescription::collectTemplateViewNames(std::list<const std::string*>& names) const
{
    if (!root)
        return;
    for (const auto& node : root->children)
        if (node->name == "template")
            if (const std::string* name = node->attributes->getAttributeValue("name"))
                names.push_back(name);
}

CView* UIDescription::createView(UTF8StringPtr name, IController* outerController)
{
    const UIXmlNode* node = findTemplate(name);
    if (!node)
        return nullptr;
    SharedPointer<UIAttributes> attributes = node->attributes;
    if (!attributes->hasAttribute("class"))
    {
        // A template without a class is a plain container.
        attributes = makeOwned<UIAttributes>(*node->attributes);
        attributes->setAttribute("class", "CViewContainer");
    }
    // outerController is current for this build only. Restoring the previous one means a
    // createView made during another build hands that build its own controller back.
    IController* previous = std::exchange(controller, outerController);
    CView* view = createViewFromNode(*node, *attributes);
    controller = previous;
    return view;
}

// A view the controller creates still gets every attribute applied by the factory. Null results
// when neither the controller nor the factory makes a view.
CView* UIDescription::buildView(const UIAttributes& attributes)
{
    CView* view = controller ? controller->createView(attributes, this) : nullptr;
    if (view)
        viewFactory->applyAttributeValues(view, attributes, this);
    else
        view = viewFactory->createView(attributes, this);
    return view;
}

CView* UIDescription::createViewFromNode(const UIXmlNode& node, const UIAttributes& attributes)
{
    IController* outer = controller;
    IController* subController = nullptr;
    const std::string* subControllerName = attributes.getAttributeValue("sub-controller");
    // A sub-controller is asked for only when a controller is current. If none is made, the outer
    // controller stays current for this node and its children.
    if (subControllerName && controller)
    {
        subController = controller->createSubController(subControllerName->c_str(), this);
        if (subController)
            controller = subController;
    }

    CView* view = buildView(attributes);
    if (view)
    {
        // Children are built only into containers; a child that yields no view is dropped and its
        // siblings are still built.
        if (auto container = view->asViewContainer())
            for (const auto& child : node.children)
                if (CView* childView = createViewFromNode(*child, *child->attributes))
                    container->addView(childView);
        if (controller)
        {
            // verifyView runs after the children are added, so the controller sees the whole
            // subtree. A null answer releases the view and the node yields nothing.
            CView* verified = controller->verifyView(view, attributes, this);
            if (!verified)
                view->forget();
            view = verified;
        }
    }

    // The outer controller is restored before returning, so siblings of this node do not see the
    // sub-controller.
    controller = outer;
    if (subController)
    {
        // The sub-controller is attached to the view under kCViewControllerAttribute; with no
        // view, nothing else holds it, so it is destroyed.
        if (view)
            view->setAttribute(kCViewControllerAttribute, subController);
        else
            destroyController(subController);
    }
    return view;
}

// Only the description's own bitmaps are searched; there are no predefined ones.
CBitmap* UIDescription::getBitmap(UTF8StringPtr name) const
{
    if (!name)
        return nullptr;
    auto it = bitmaps.find(name);
    return it == bitmaps.end() ? nullptr : it->second.get();
}

CFontRef UIDescription::getFont(UTF8StringPtr name) const
{
    if (!name)
        return nullptr;
    if (auto it = fonts.find(name); it != fonts.end())
        return it->second;
    if (auto it = predefinedFonts().find(name); it != predefinedFonts().end())
        return it->second;
    return nullptr;
}

bool UIDescription::getColor(UTF8StringPtr name, CColor& color) const
{
    if (!name)
        return false;
    if (auto it = colors.find(name); it != colors.end())
    {
        color = it->second;
        return true;
    }
    if (auto it = predefinedColors().find(name); it != predefinedColors().end())
    {
        color = it->second;
        return true;
    }
    // Last, a literal colour is accepted: "#ff000080" is red with alpha 128.
    return parseColor(name, color);
}

int32_t UIDescription::getTagForName(UTF8StringPtr name) const
{
    if (!name)
        return -1;
    auto it = controlTags.find(name);
    const int32_t tag = it == controlTags.end() ? -1 : it->second;
    // An unknown name gives -1 before the controller's say. The controller gets the looked-up tag
    // as registeredTag, and the default IController returns it unchanged.
    return controller ? controller->getTagForName(name, tag) : tag;
}

IControlListener* UIDescription::getControlListener(UTF8StringPtr name) const
{
    return controller ? controller->getControlListener(name) : nullptr;
}

UTF8StringPtr UIDescription::lookupColorName(const CColor& color) const
{
    // Since std::map iterates in key order, the alphabetically first name with an equal value
    // wins. Predefined colours are never answered.
    for (const auto& [name, value] : colors)
        if (value == color)
            return name.c_str();
    return nullptr;
}

UTF8StringPtr UIDescription::lookupFontName(const CFontRef font) const
{
    if (!font)
        return nullptr;
    for (const auto& [name, value] : fonts)
        if (value.get() == font || *value == *font)
            return name.c_str();
    return nullptr;
}

UTF8StringPtr UIDescription::lookupControlTagName(const int32_t tag) const
{
    // Several names sharing a tag yield the alphabetically first.
    for (const auto& [name, value] : controlTags)
        if (value == tag)
            return name.c_str();
    return nullptr;
}

bool UIDescription::parseColor(const std::string& text, CColor& color)
{
    // No blanks are allowed around the text. Seven characters hold r, g and b; nine add alpha.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    uint8_t channels[4] = {0, 0, 0, 255};
    // (size - 1) / 2 gives 3 or 4 channels: "#10ff20" gives 16, 255 and 32, and alpha stays 255.
    for (size_t i = 0; i < (text.size() - 1) / 2; ++i)
    {
        const int high = hexDigit(text[1 + 2 * i]);
        const int low = hexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0)
            return false;
        channels[i] = static_cast<uint8_t>(high * 16 + low);
    }
    color = CColor(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

} // namespace VSTGUI
