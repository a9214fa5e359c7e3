#pragma once

#include "../lib/cbitmap.h"
#include "../lib/ccolor.h"
#include "../lib/cfont.h"
#include "../lib/cresourcedescription.h"
#include "iuidescription.h"
#include "uiattributes.h"
#include <list>
#include <map>
#include <memory>
#include <string>

namespace VSTGUI
{

struct UIXmlNode;

// A UI description file: named colours, fonts, control tags and view templates, from which it
// builds view trees. While a template is built, the controller of the current scope may create
// and verify each view; an element with a "sub-controller" attribute asks that controller for a
// sub-controller, which then rules the element and everything inside it and is attached to the
// element's view, which owns it from then on. Threading: UI thread only.
class UIDescription : public IUIDescription, public NonAtomicReferenceCounted
{
public:
    // A null view factory means the UIViewFactory of all registered creators.
    explicit UIDescription(const CResourceDescription& xmlFile,
                           IViewFactory* viewFactory = nullptr);
    ~UIDescription() noexcept override;

    // Reads the file: false when it is missing, not well-formed or no UI description, or when it
    // says something this library does not read (an unknown element, view class or attribute,
    // a bitmap that cannot be loaded); getParseError() then names the file, line and attribute.
    virtual bool parse();
    // Builds a template with controller as the outermost controller; null when there is no
    // such template or its root view cannot be created. The caller gets the view's reference.
    CView* createView(UTF8StringPtr name, IController* controller);
    // The attributes of a template (size, minSize, maxSize, class, ...) or null.
    const UIAttributes* getViewAttributes(UTF8StringPtr name) const;
    void collectTemplateViewNames(std::list<const std::string*>& names) const;
    void setController(IController* controller) { this->controller = controller; }

    const std::string& getFilePath() const { return filePath; }
    const std::string& getParseError() const { return parseError; }

    CBitmap* getBitmap(UTF8StringPtr name) const override;
    CFontRef getFont(UTF8StringPtr name) const override;
    bool getColor(UTF8StringPtr name, CColor& color) const override;
    int32_t getTagForName(UTF8StringPtr name) const override;
    IControlListener* getControlListener(UTF8StringPtr name) const override;
    IController* getController() const override { return controller; }
    const IViewFactory* getViewFactory() const override { return viewFactory; }
    UTF8StringPtr lookupColorName(const CColor& color) const override;
    UTF8StringPtr lookupFontName(const CFontRef font) const override;
    UTF8StringPtr lookupControlTagName(const int32_t tag) const override;

    // "#rrggbb" or "#rrggbbaa".
    static bool parseColor(const std::string& text, CColor& color);

private:
    void readResources(const UIXmlNode& root);
    // Loads the bitmaps and adds each "#2x" file to the bitmap of the same name without it.
    bool readBitmaps(const UIXmlNode& section);
    bool checkElements(const UIXmlNode& root);
    bool checkView(const UIXmlNode& node, bool isTemplate);
    bool fail(const UIXmlNode& node, const std::string& message);
    const UIXmlNode* findTemplate(UTF8StringPtr name) const;
    CView* createViewFromNode(const UIXmlNode& node, const UIAttributes& attributes);
    // The current controller's view, or else the factory's, with the attributes applied.
    CView* buildView(const UIAttributes& attributes);

    std::string filePath;
    std::string parseError;
    IViewFactory* viewFactory;
    IController* controller{nullptr};
    std::unique_ptr<UIXmlNode> root;
    std::map<std::string, CColor> colors;
    std::map<std::string, SharedPointer<CFontDesc>> fonts;
    std::map<std::string, int32_t> controlTags;
    std::map<std::string, SharedPointer<CBitmap>> bitmaps;
};

} // namespace VSTGUI
