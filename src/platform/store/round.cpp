#include "platform/store/round.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tav::store {

namespace {

constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The decimal route: 15 significant digits, then the digit string rounded by hand. Kept out
// of line so that the fast route below sets up no room for its buffers.
[[gnu::noinline]] double roundDecimal(double value, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", value);   // d.dddddddddddddde±x
    const bool negative = buf[0] == '-';
    const char* p = buf + (negative ? 1 : 0);
    char digits[16];
    int n = 0;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits[n++] = *p;
    const int exponent = std::atoi(p + 1);
    // digits[0] stands for 10^exponent; keep those down to 10^-decimals.
    const int keep = exponent + decimals + 1;
    if (keep < 0)
        return 0.0;
    if (keep >= n)   // no digit beyond the places kept: the 15-digit value is the result
        return std::strtod(buf, nullptr);
    char out[40];
    int len = 0;
    bool carry = keep < n && digits[keep] >= '5';
    for (int i = 0; i < keep; ++i)
        out[len++] = digits[i];
    for (int i = len - 1; carry && i >= 0; --i) {
        if (out[i] == '9') {
            out[i] = '0';
        } else {
            ++out[i];
            carry = false;
        }
    }
    char text[64];
    int t = 0;
    if (negative)
        text[t++] = '-';
    if (carry)
        text[t++] = '1';
    if (len == 0 && !carry)
        text[t++] = '0';
    std::memcpy(text + t, out, static_cast<size_t>(len));
    t += len;
    std::snprintf(text + t, sizeof text - static_cast<size_t>(t), "e-%d", decimals);   // out holds the value times 10^decimals
    const double r = std::strtod(text, nullptr);
    return r == 0 ? 0.0 : r;
}

}  // namespace

double round(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    if (decimals < 0)
        decimals = 0;
    if (decimals <= 15) {
        // Fast route for values that already sit on a step of 10^-decimals (most amounts):
        // below 1e13 steps the 15-digit decimal lies within 0.06 of a step, so it rounds to
        // that same step, and the result is the nearest double to it either way.
        const double scaled = value * kPowers[decimals];
        // The nearest whole number as nearbyint() gives it (in the current rounding mode): below
        // 2^52 adding and taking away 1.5 * 2^52 leaves no fraction and rounds only once.
        constexpr double kShift = 6755399441055744.0;   // 1.5 * 2^52
        const double whole = std::fabs(scaled) < 1e13 ? (scaled + kShift) - kShift : std::nearbyint(scaled);
        if (std::fabs(whole) < 1e13 && std::fabs(scaled - whole) <= 1e-6) {
            const double r = whole / kPowers[decimals];
            return r == 0 ? 0.0 : r;
        }
    }
    return roundDecimal(value, decimals);
}

}  // namespace tav::store
