#include "platform/report/page_range.h"

namespace tav::report {

namespace {

// The numeric value of a text: leading blanks skipped, the digits up to the first other
// character read; no digits give 0. Absurdly long digit runs stop growing.
int leadingNumber(const QString& text)
{
    int i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    long long n = 0;
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i)
        if (n < 1000000000)
            n = n * 10 + (text.at(i).unicode() - '0');
    return int(std::min<long long>(n, 1000000000));
}

}  // namespace

PageRange pageRangeFromScope(const QString& scope)
{
    const int dash = scope.indexOf(QLatin1Char('-'));
    if (scope.trimmed().isEmpty() || dash < 0)
        return PageRange{};
    PageRange r{leadingNumber(scope.left(dash)), leadingNumber(scope.mid(dash + 1))};
    if (r.first == 0)
        r.first = 1;
    if (r.last == 0)
        r.last = r.first;
    if (r.last < r.first)
        std::swap(r.first, r.last);
    return r;
}

}  // namespace tav::report
