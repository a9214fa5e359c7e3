// The packaged SDK's EditController refers to IPlugView's identifier without defining it.
// Weak, because the editor layer defines it again with the other view interfaces: whichever
// definition a link pulls in, the value is the same and the link never sees two.
#include "pluginterfaces/gui/iplugview.h"

namespace Steinberg
{
__attribute__((weak)) const FUID IPlugView::iid(IPlugView_iid);
} // namespace Steinberg
