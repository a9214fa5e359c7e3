#pragma once

#include "../cview.h"
#include "icontrollistener.h"

namespace VSTGUI
{

// A view with a value between a minimum and a maximum, a tag and a listener that hears of value
// changes and of the begin and end of every edit gesture. Threading: UI thread only.
class CControl : public CView
{
public:
    CControl(const CRect& size, IControlListener* listener = nullptr, int32_t tag = 0,
             CBitmap* pBackground = nullptr);
    CControl(const CControl& c);
    ~CControl() noexcept override;

    // Values outside the range are clamped.
    virtual void setValue(float val);
    virtual float getValue() const { return value; }
    virtual void setValueNormalized(float val);
    virtual float getValueNormalized() const;
    virtual void setMin(float val) { vmin = val; }
    virtual float getMin() const { return vmin; }
    virtual void setMax(float val) { vmax = val; }
    virtual float getMax() const { return vmax; }
    float getRange() const { return vmax - vmin; }
    virtual void setDefaultValue(float val) { defaultValue = val; }
    virtual float getDefaultValue() const { return defaultValue; }
    virtual void setWheelInc(float val) { wheelInc = val; }
    virtual float getWheelInc() const { return wheelInc; }
    virtual void bounceValue();

    virtual void setTag(int32_t val);
    virtual int32_t getTag() const { return tag; }
    virtual void setListener(IControlListener* l) { listener = l; }
    IControlListener* getListener() const { return listener; }

    // A gesture: beginEdit, any number of valueChanged, endEdit. Nested calls are counted and
    // only the outermost pair reaches the listener.
    virtual void beginEdit();
    virtual void endEdit();
    bool isEditing() const { return editing > 0; }
    virtual void valueChanged();

    // Control-click with the left button (and no other modifier) sets the default value, as a
    // complete gesture unless the value is the default already; true for such a click.
    virtual bool checkDefaultValue(CButtonState button);
    CMouseEventResult onMouseCancel() override;

    CView* newCopy() const override { return new CControl(*this); }

protected:
    float value{0.f};
    float vmin{0.f};
    float vmax{1.f};
    float defaultValue{0.5f};
    float wheelInc{0.1f};
    int32_t tag;
    IControlListener* listener;

private:
    int32_t editing{0};
};

} // namespace VSTGUI
