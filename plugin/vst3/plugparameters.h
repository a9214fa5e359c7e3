#pragma once

#include "public.sdk/source/vst/vstparameters.h"

namespace Veldrane::Kelmora
{

// Registers the seven parameters of kParams, in its order, each with the texts a musician reads
// and types: Gain in dB, Low, Mid and High on a 0 to 10 dial, the switches and the voicing as
// words.
void addPlugParameters(Steinberg::Vst::ParameterContainer& parameters);

} // namespace Veldrane::Kelmora
