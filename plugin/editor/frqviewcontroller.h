#pragma once

#include "parameters.h"

#include "vstgui/uidescription/icontroller.h"

#include <cstdint>
#include <memory>

namespace VSTGUI
{

class FrqView;
class VST3Editor;

// The editor's sub-controller for the response view: keeps the latest Low, Mid, High, voicing,
// response and sample rate and hands them all to the view whenever one changes. The view tree owns
// it and may destroy it at any time (the editor closing or exchanging its content, its view failing
// to build), so others reach it only through a link that it clears when it goes. Threads: UI thread
// only.
class FrqViewController : public IController
{
public:
    // Where others find the sub-controller: it enters itself with linkTo and takes itself out
    // when destroyed. Shared, so it stays valid whichever side goes first.
    using Link = std::shared_ptr<FrqViewController*>;

    explicit FrqViewController(VST3Editor* editor);
    ~FrqViewController() override;

    void valueChanged(CControl* control) override;
    CView* verifyView(CView* view, const UIAttributes& attributes,
                      const IUIDescription* description) override;

    // Makes `link` point at this sub-controller until another takes it over or this one goes.
    void linkTo(Link link);

    void updateParams();
    void setLow(float value);
    void setMid(float value);
    void setHigh(float value);
    void setSampleRate(float value);
    // `index` into the voicing table.
    void setVoicing(int32_t index);
    void setResponse(Veldrane::Kelmora::Response value);

private:
    FrqView* frqView = nullptr;
    VST3Editor* editor;
    Link link;
    float low = 0;
    float mid = 0;
    float high = 0;
    float sampleRate = 0;
    int32_t voicing = 0;
    Veldrane::Kelmora::Response response = Veldrane::Kelmora::Response::Classic;
};

} // namespace VSTGUI
