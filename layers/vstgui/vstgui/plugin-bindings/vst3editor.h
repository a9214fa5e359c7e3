#pragma once

#include "../lib/cpoint.h"
#include "../uidescription/icontroller.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "public.sdk/source/vst/vsteditcontroller.h"
#include <map>
#include <memory>
#include <string>

namespace VSTGUI
{

class ParameterBinding;
class PlatformWindow;
class UIDescription;

// Hooks of the edit controller into its editor; the editor finds them by a dynamic cast of the
// controller. Threading: called on the UI thread only.
class VST3EditorDelegate
{
public:
    virtual ~VST3EditorDelegate() noexcept = default;

    virtual CView* createCustomView(UTF8StringPtr, const UIAttributes&, const IUIDescription*,
                                    VST3Editor*)
    {
        return nullptr;
    }
    virtual CView* verifyView(CView* view, const UIAttributes&, const IUIDescription*, VST3Editor*)
    {
        return view;
    }
    virtual bool findParameter(const CPoint&, Steinberg::Vst::ParamID&, VST3Editor*)
    {
        return false;
    }
    virtual bool isPrivateParameter(const Steinberg::Vst::ParamID) { return false; }
    virtual void didOpen(VST3Editor*) {}
    virtual void willClose(VST3Editor*) {}
    virtual IController* createSubController(UTF8StringPtr, const IUIDescription*, VST3Editor*)
    {
        return nullptr;
    }
    virtual COptionMenu* createContextMenu(const CPoint&, VST3Editor*) { return nullptr; }
};

// A plug-in editor built from a template of a UI description file. On Linux the host attaches
// it to an X11 window (kPlatformTypeX11EmbedWindowID) and must offer Linux::IRunLoop through its
// IPlugFrame: events, timers and repaints run on that loop; attached to the platform layer's
// windowlessParent(), it has no window and is drawn through its frame into an image. Controls
// outside sub-controller scopes are bound to the edit controller's parameters by tag.
// Opening: the views are built (sub-controllers requested on the way), the window is shown,
// then the delegate's didOpen. Closing: the delegate's willClose, then the views and their
// sub-controllers are released, then the window goes.
// Threading: UI thread only; it starts no thread.
class VST3Editor : public Steinberg::Vst::EditorView,
                   public IController,
                   public Steinberg::IPlugViewContentScaleSupport
{
public:
    // xmlFile: absolute, or relative to the plug-in's resource directory.
    VST3Editor(Steinberg::Vst::EditController* controller, UTF8StringPtr templateName,
               UTF8StringPtr xmlFile);
    ~VST3Editor() override;

    // IPlugView
    Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API removed() override;
    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API canResize() override;
    Steinberg::tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* rect) override;
    // IPlugViewContentScaleSupport
    Steinberg::tresult PLUGIN_API setContentScaleFactor(ScaleFactor factor) override;

    // IController
    void valueChanged(CControl* control) override;
    void controlBeginEdit(CControl* control) override;
    void controlEndEdit(CControl* control) override;
    void controlTagWillChange(CControl* control) override;
    void controlTagDidChange(CControl* control) override;
    CView* createView(const UIAttributes& attributes, const IUIDescription* description) override;
    CView* verifyView(CView* view, const UIAttributes& attributes,
                      const IUIDescription* description) override;
    IController* createSubController(UTF8StringPtr name,
                                     const IUIDescription* description) override;

    // Replaces the content with another template of the same description while open.
    bool exchangeView(UTF8StringPtr templateName);
    // Asks the host for a new size (VSTGUI coordinates), within the template's limits.
    bool requestResize(const CPoint& newSize);
    CFrame* getFrame() const { return frame; }
    UIDescription* getUIDescription() const { return description.get(); }
    double getContentScaleFactor() const { return scaleFactor; }

    OBJ_METHODS(VST3Editor, Steinberg::Vst::EditorView)
    DEFINE_INTERFACES
    DEF_INTERFACE(Steinberg::IPlugViewContentScaleSupport)
    END_DEFINE_INTERFACES(Steinberg::Vst::EditorView)
    REFCOUNT_METHODS(Steinberg::Vst::EditorView)

private:
    // Shows on the controls the parameter changes that arrived since the last timer tick.
    void applyPendingParameterChanges();
    bool buildContent();
    void releaseContent();
    ParameterBinding* bindingFor(const CControl* control) const;
    void bindControl(CControl* control);
    void unbindControl(CControl* control);
    CPoint logicalSize() const;
    CPoint constrained(const CPoint& size) const;
    void resizeContent(const CPoint& size);

    std::string templateName;
    SharedPointer<UIDescription> description;
    VST3EditorDelegate* delegate;
    bool descriptionLoaded{false};
    CPoint minSize;
    CPoint maxSize;
    double scaleFactor{1.};
    CFrame* frame{nullptr};
    std::unique_ptr<PlatformWindow> window;
    std::map<Steinberg::Vst::ParamID, Steinberg::IPtr<ParameterBinding>> bindings;
    CControl* controlBeingRetagged{nullptr};
    bool open{false};
    bool requestingResize{false};
};

} // namespace VSTGUI
