#pragma once

#include "best_of_reporter.h"

#include <ostream>

namespace RumbletBench
{

// The targets' ratios and the figures without a target yet, one `name = value` per line.
void printRatios(const BestOfReporter& results, std::ostream& out);

} // namespace RumbletBench
