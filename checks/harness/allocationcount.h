#pragma once

namespace Veldrane::Kelmora::Harness
{

// How many heap allocations this program has made so far. Linking harness_allocations replaces
// the global operator new with one that counts, so a test can prove a region makes none.
long allocationCount();

} // namespace Veldrane::Kelmora::Harness
