// The packaged SDK's EditController refers to IPlugView's identifier without defining it.
#include "pluginterfaces/gui/iplugview.h"

namespace Steinberg
{
DEF_CLASS_IID(IPlugView)
} // namespace Steinberg
