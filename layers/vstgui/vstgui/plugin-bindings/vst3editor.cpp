/*
 * Implements the VST3 editor. The constructor parses the UI description and reads the template's
 * size and its limits. attached() opens the platform window on the host's run loop, builds the
 * frame and content, and makes the window's timer apply pending parameter changes; removed() tears
 * this down in reverse order. rect holds the size in host pixels, and the VSTGUI size is rect
 * divided by scaleFactor. As IController, the editor binds controls to ParameterBinding objects by
 * tag and passes their edits to the edit controller.
 */
#include "vst3editor.h"
#include "../lib/cframe.h"
#include "../lib/controls/ccontrol.h"
#include "../lib/platform/linux/platformwindow.h"
#include "../uidescription/uidescription.h"
#include "base/source/updatehandler.h"
#include "parameterbinding.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace VSTGUI
{

using namespace Steinberg;

namespace
{

// X11 windows are limited to 16-bit sizes.
constexpr double kMaxPixels = 32767.;

// Negative sizes are rejected. Zero is allowed and means buildContent takes the size from the
// content.
bool validSize(const CPoint& size)
{
    return size.x >= 0. && size.y >= 0.;
}

} // namespace

VST3Editor::VST3Editor(Vst::EditController* controller, UTF8StringPtr templateName,
                       UTF8StringPtr xmlFile)
    : EditorView(controller), templateName(templateName ? templateName : ""),
      description(makeOwned<UIDescription>(CResourceDescription(xmlFile))),
      delegate(dynamic_cast<VST3EditorDelegate*>(controller))
{
    // Parameters report their changes through the SDK's update handler.
    UpdateHandler::instance();
    // If parsing fails or the template is missing, descriptionLoaded stays false. attached() then
    // refuses to open, and canResize() answers no.
    descriptionLoaded = description->parse();
    const UIAttributes* attributes =
        descriptionLoaded ? description->getViewAttributes(this->templateName.c_str()) : nullptr;
    descriptionLoaded = attributes != nullptr;
    if (!attributes)
        return;
    CPoint size;
    // A missing or negative size becomes 0 x 0.
    if (!attributes->getPointAttribute("size", size) || !validSize(size))
        size = CPoint();
    minSize = maxSize = size;
    CPoint limit;
    // The limits are forced around the template size. For size 400x300, minSize 500x200 gives min
    // 400x200, and maxSize 300x600 gives max 400x600. This keeps min <= max for std::clamp in
    // constrained().
    if (attributes->getPointAttribute("minSize", limit) && validSize(limit))
        minSize = CPoint(std::min(limit.x, size.x), std::min(limit.y, size.y));
    if (attributes->getPointAttribute("maxSize", limit) && validSize(limit))
        maxSize = CPoint(std::max(limit.x, size.x), std::max(limit.y, size.y));
    // At this point rect is in pixels at scale 1, capped at 32767 before rounding.
    rect = ViewRect(0, 0, static_cast<int32>(std::lround(std::min(size.x, kMaxPixels))),
                    static_cast<int32>(std::lround(std::min(size.y, kMaxPixels))));
}

VST3Editor::~VST3Editor()
{
    // Closing through removed() still gives the delegate its willClose and releases the views and
    // the window.
    if (open)
        removed();
}

tresult PLUGIN_API VST3Editor::isPlatformTypeSupported(FIDString type)
{
    // A null type is answered kResultFalse without being passed to strcmp.
    return type && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue
                                                                         : kResultFalse;
}

tresult PLUGIN_API VST3Editor::attached(void* parent, FIDString type)
{
    // A second attach, a null parent, another platform type or an unusable description are all
    // refused.
    if (open || !parent || isPlatformTypeSupported(type) != kResultTrue || !descriptionLoaded)
        return kResultFalse;
    // The run loop is queried from the host's IPlugFrame. A host that does not offer one cannot
    // show the editor.
    FUnknownPtr<Linux::IRunLoop> runLoop(plugFrame);
    if (!runLoop)
        return kResultFalse;
    // The timer callback captures this. The window must not outlive the editor; removed() resets
    // it.
    window = openPlatformWindow(parent, logicalSize(), scaleFactor, runLoop,
                                [this] { applyPendingParameterChanges(); });
    if (!window)
        return kResultFalse;
    if (!buildContent())
    {
        // Dropping the window means a later attach starts from nothing.
        window.reset();
        return kResultFalse;
    }
    // The size is set again because buildContent may have replaced rect with the content's own
    // size.
    window->setSize(logicalSize(), scaleFactor);
    window->setFrame(frame);
    // The base class records the parent, and removed() checks that record through systemWindow.
    EditorView::attached(parent, type);
    open = true;
    if (delegate)
        delegate->didOpen(this);
    // The first paint comes after didOpen, so changes the delegate makes there are shown.
    window->paint();
    return kResultTrue;
}

tresult PLUGIN_API VST3Editor::removed()
{
    if (!open)
        return kResultFalse;
    // willClose comes while the frame and views still exist, so the delegate can still reach them.
    if (delegate)
        delegate->willClose(this);
    // The window lets go of the frame before the frame is closed.
    if (window)
        window->setFrame(nullptr);
    releaseContent();
    window.reset();
    open = false;
    if (systemWindow)
        EditorView::removed();
    return kResultOk;
}

bool VST3Editor::buildContent()
{
    CPoint size = logicalSize();
    // The frame is created at the logical size, which may still be 0 x 0.
    frame = new CFrame(CRect(0, 0, size.x, size.y));
    CView* content = description->createView(templateName.c_str(), this);
    if (!content)
    {
        // Closing the frame releases the views created so far.
        releaseContent();
        return false;
    }
    // For example, content of 500x300 at scale 2 makes rect 1000x600. Setting min = max fixes the
    // size, so canResize() answers no.
    if (size.x <= 0. || size.y <= 0.)
    {
        // The template gave no usable size: the content's own size decides.
        size = content->getViewSize().getSize();
        rect.right =
            rect.left + static_cast<int32>(std::lround(std::min(size.x * scaleFactor, kMaxPixels)));
        rect.bottom =
            rect.top + static_cast<int32>(std::lround(std::min(size.y * scaleFactor, kMaxPixels)));
        minSize = maxSize = size;
        frame->setViewSize(CRect(0, 0, size.x, size.y));
    }
    content->setViewSize(CRect(0, 0, size.x, size.y));
    content->setMouseableArea(CRect(0, 0, size.x, size.y));
    frame->addView(content);
    return true;
}

void VST3Editor::releaseContent()
{
    // Bindings are cleared first, dropping their control references before the frame closes the
    // views.
    bindings.clear();
    if (frame)
        std::exchange(frame, nullptr)->close();
}

bool VST3Editor::exchangeView(UTF8StringPtr newTemplateName)
{
    if (!open || !newTemplateName || !description->getViewAttributes(newTemplateName))
        return false;
    // The old bindings go with the old views. The new template's controls are bound through
    // verifyView while createView builds them.
    bindings.clear();
    frame->removeAll();
    templateName = newTemplateName;
    CView* content = description->createView(templateName.c_str(), this);
    if (!content)
        return false;
    // The current size is kept; the new template's size and limits are not read.
    const CPoint size = logicalSize();
    content->setViewSize(CRect(0, 0, size.x, size.y));
    content->setMouseableArea(CRect(0, 0, size.x, size.y));
    frame->addView(content);
    return true;
}

CPoint VST3Editor::logicalSize() const
{
    // For example, 800x600 pixels at scale 2 gives 400x300.
    return CPoint(rect.getWidth() / scaleFactor, rect.getHeight() / scaleFactor);
}

CPoint VST3Editor::constrained(const CPoint& size) const
{
    // This relies on minSize <= maxSize, which the constructor and buildContent establish.
    return CPoint(std::clamp(size.x, minSize.x, maxSize.x),
                  std::clamp(size.y, minSize.y, maxSize.y));
}

void VST3Editor::resizeContent(const CPoint& size)
{
    // Before attach there is no frame, so only rect changes.
    if (!frame)
        return;
    frame->setViewSize(CRect(0, 0, size.x, size.y));
    // The content is the frame's first child, as added by buildContent or exchangeView.
    if (CView* content = frame->getView(0))
    {
        content->setViewSize(CRect(0, 0, size.x, size.y));
        content->setMouseableArea(CRect(0, 0, size.x, size.y));
    }
    if (window)
        window->setSize(size, scaleFactor);
}

tresult PLUGIN_API VST3Editor::onSize(ViewRect* newSize)
{
    if (!newSize || newSize->getWidth() < 0 || newSize->getHeight() < 0)
        return kInvalidArgument;
    // The base class stores the new pixel rect, which logicalSize() then reads.
    CPluginView::onSize(newSize);
    resizeContent(logicalSize());
    return kResultTrue;
}

tresult PLUGIN_API VST3Editor::canResize()
{
    // A template whose limits equal its size cannot be resized.
    return descriptionLoaded && minSize != maxSize ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VST3Editor::checkSizeConstraint(ViewRect* proposed)
{
    if (!proposed)
        return kInvalidArgument;
    // The proposal is converted to coordinates, clamped and converted back. At scale 1.5, a width
    // of 900 is 600; with max 500 it becomes 500, so the answer is 750.
    const CPoint size = constrained(
        CPoint(proposed->getWidth() / scaleFactor, proposed->getHeight() / scaleFactor));
    proposed->right = proposed->left + static_cast<int32>(std::lround(size.x * scaleFactor));
    proposed->bottom = proposed->top + static_cast<int32>(std::lround(size.y * scaleFactor));
    return kResultTrue;
}

bool VST3Editor::requestResize(const CPoint& newSize)
{
    const CPoint size = constrained(newSize);
    // A size that would pass the 16-bit pixel limit at the current scale is refused.
    if (size.x * scaleFactor > kMaxPixels || size.y * scaleFactor > kMaxPixels)
        return false;
    ViewRect wanted(rect.left, rect.top,
                    rect.left + static_cast<int32>(std::lround(size.x * scaleFactor)),
                    rect.top + static_cast<int32>(std::lround(size.y * scaleFactor)));
    if (plugFrame && systemWindow)
    {
        // The flag stops setContentScaleFactor from calling resizeView while the host is handling
        // this request.
        requestingResize = true;
        const tresult result = plugFrame->resizeView(this, &wanted);
        requestingResize = false;
        if (result != kResultTrue)
            return false;
        // Hosts usually answer with onSize; one that does not has still agreed.
        if (rect.getWidth() != wanted.getWidth() || rect.getHeight() != wanted.getHeight())
            onSize(&wanted);
        return true;
    }
    // Without a host window, the size is applied directly.
    onSize(&wanted);
    return true;
}

tresult PLUGIN_API VST3Editor::setContentScaleFactor(ScaleFactor factor)
{
    // Zero, negative and NaN factors fail the > 0 test; infinity fails isfinite.
    if (!(factor > 0.f) || !std::isfinite(factor))
        return kResultFalse;
    const CPoint size = logicalSize();
    // The logical size is kept and the pixel size scales. For example, 400x300 at factor 2 becomes
    // 800x600.
    if (size.x * factor > kMaxPixels || size.y * factor > kMaxPixels)
        return kResultFalse;
    if (factor == scaleFactor)
        return kResultTrue;
    scaleFactor = factor;
    rect.right = rect.left + static_cast<int32>(std::lround(size.x * scaleFactor));
    rect.bottom = rect.top + static_cast<int32>(std::lround(size.y * scaleFactor));
    if (window)
        window->setSize(size, scaleFactor);
    // The host learns the new pixel size, unless this call came from inside its own resize
    // handling.
    if (plugFrame && window && !requestingResize)
    {
        requestingResize = true;
        ViewRect wanted = rect;
        plugFrame->resizeView(this, &wanted);
        requestingResize = false;
    }
    return kResultTrue;
}

ParameterBinding* VST3Editor::bindingFor(const CControl* control) const
{
    // A negative tag means no parameter.
    if (!control || control->getTag() < 0)
        return nullptr;
    auto it = bindings.find(static_cast<Vst::ParamID>(control->getTag()));
    // The control must be listed in the binding, so a control that merely shares a tag is not
    // treated as bound.
    if (it == bindings.end() || !it->second->hasControl(const_cast<CControl*>(control)))
        return nullptr;
    return it->second;
}

void VST3Editor::bindControl(CControl* control)
{
    if (!controller || control->getTag() < 0)
        return;
    const auto id = static_cast<Vst::ParamID>(control->getTag());
    // Parameters that the delegate marks as private are never bound.
    if (delegate && delegate->isPrivateParameter(id))
        return;
    Vst::Parameter* parameter = controller->getParameterObject(id);
    if (!parameter)
        return;
    // One binding per parameter ID is shared by every control with that tag. owned() takes the new
    // binding's creation reference.
    auto& binding = bindings[id];
    if (!binding)
        binding = Steinberg::owned(new ParameterBinding(controller, parameter));
    binding->addControl(control);
}

void VST3Editor::unbindControl(CControl* control)
{
    if (ParameterBinding* binding = bindingFor(control))
        binding->removeControl(control);
}

void VST3Editor::valueChanged(CControl* control)
{
    ParameterBinding* binding = bindingFor(control);
    if (!binding)
        return;
    const Vst::ParamValue value = control->getValueNormalized();
    // Hosts expect every edit inside a begin/end pair, also a change made without a gesture.
    if (control->isEditing())
        return binding->performEdit(value);
    binding->beginEdit();
    binding->performEdit(value);
    binding->endEdit();
}

void VST3Editor::controlBeginEdit(CControl* control)
{
    if (ParameterBinding* binding = bindingFor(control))
        binding->beginEdit();
}

void VST3Editor::controlEndEdit(CControl* control)
{
    if (ParameterBinding* binding = bindingFor(control))
        binding->endEdit();
}

void VST3Editor::controlTagWillChange(CControl* control)
{
    if (!bindingFor(control))
        return;
    unbindControl(control);
    // Only the control unbound here is bound again in controlTagDidChange, under its new tag.
    controlBeingRetagged = control;
}

void VST3Editor::controlTagDidChange(CControl* control)
{
    if (controlBeingRetagged != control)
        return;
    controlBeingRetagged = nullptr;
    bindControl(control);
}

CView* VST3Editor::createView(const UIAttributes& attributes, const IUIDescription* desc)
{
    const std::string* customViewName = attributes.getAttributeValue("custom-view-name");
    // Without a delegate or a custom-view-name attribute, the description creates the view itself.
    if (!customViewName || !delegate)
        return nullptr;
    return delegate->createCustomView(customViewName->c_str(), attributes, desc, this);
}

CView* VST3Editor::verifyView(CView* view, const UIAttributes& attributes,
                              const IUIDescription* desc)
{
    if (delegate)
        view = delegate->verifyView(view, attributes, desc, this);
    // Only controls whose listener is this editor are bound; controls in sub-controller scopes
    // have another listener.
    if (auto control = dynamic_cast<CControl*>(view); control && control->getListener() == this)
        bindControl(control);
    return view;
}

IController* VST3Editor::createSubController(UTF8StringPtr name, const IUIDescription* desc)
{
    return delegate ? delegate->createSubController(name, desc, this) : nullptr;
}

void VST3Editor::applyPendingParameterChanges()
{
    // This runs on every timer tick of the window, and only bindings marked by update() are
    // applied.
    for (auto& [id, binding] : bindings)
        if (binding->isPending())
            binding->applyValue();
}

} // namespace VSTGUI
