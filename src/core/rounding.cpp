#include "core/rounding.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tav::core {

double round(double value, int decimals)
{
    if (!std::isfinite(value) || value == 0)
        return value;
    // d.dddddddddddddde+XX: 15 significant digits and the decimal exponent.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string digits;
    digits += buf[0];
    digits.append(buf + 2, 14);
    const int exponent = std::atoi(buf + 17);
    // Digits kept: those before the point (exponent + 1) and `decimals` after it.
    const int kept = exponent + 1 + decimals;
    if (kept >= 15)
        return value;
    if (kept < 0)
        return 0;
    std::string head = digits.substr(0, kept);
    int scale = exponent;   // exponent of the first digit of `head`
    if (digits[kept] >= '5') {
        int i = kept - 1;
        for (; i >= 0 && head[i] == '9'; --i)
            head[i] = '0';
        if (i >= 0)
            ++head[i];
        else {
            head.insert(head.begin(), '1');
            ++scale;
        }
    }
    if (head.empty())
        return 0;
    const std::string text = head + "e" + std::to_string(scale - static_cast<int>(head.size()) + 1);
    const double r = std::strtod(text.c_str(), nullptr);
    return value < 0 ? -r : r;
}

}  // namespace tav::core
