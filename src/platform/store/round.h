#pragma once
// The one rounding of the system: the value written as a decimal of 15 significant digits,
// that decimal rounded half away from zero to `decimals` places (so 1.005 gives 1.01 and
// -2.675 gives -2.68, as the figures read, not as their binary forms would round).

namespace tav::store {

double round(double value, int decimals);

}  // namespace tav::store
