#pragma once

namespace tav::core {

// Rounds to `decimals` places, halves away from zero, on the value as it reads in 15
// significant digits: 1.005 gives 1.01 and 8.325 gives 8.33 although their binary
// doubles lie just below. Negative `decimals` round to tens, hundreds, ...
double round(double value, int decimals);

}  // namespace tav::core
