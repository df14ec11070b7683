/*
 * Tests register lines against the ranges stored in recpseq for one company. inBoughtRanges has
 * BoughtRanges::read load the rows once, makes a RangeKey of each line and asks covers whether a
 * stored row matches it. The results stand in the order of the lines, and a failed read gives no
 * result at all.
 */
#include "registers/bought_ranges.h"

#include "core/dates.h"
#include "platform/store/database.h"

#include <algorithm>

namespace tav::registers {

namespace {

QString given(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// A UTF-16 unit moved so that the units compare in the order of the code points (as UTF-8
// bytes do): the surrogates, which stand for the code points above U+FFFF, after the rest.
char16_t inCodePointOrder(char16_t u)
{
    // The surrogates move up to F800-FFFF and E000-FFFF down to D800-F7FF. So U+1F600, whose first
    // unit D83D becomes F83D, sorts after U+FF5E, which becomes F75E; the raw units would compare
    // the other way round.
    return u >= 0xD800 && u <= 0xDFFF ? char16_t(u + 0x2000) : u >= 0xE000 ? char16_t(u - 0x800) : u;
}

// a <=> b as SQLite's BINARY collation compares their UTF-8.
int compareAsUtf8(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        if (x != y)
            return inCodePointOrder(x) < inCodePointOrder(y) ? -1 : 1;
    }
    // With no difference in the common part the shorter text comes first, as "AB" before "ABC".
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool equal(const std::optional<QString>& stored, const QString& v) { return stored && *stored == v; }

// The line's number within the stored bounds, compared as SQL compares texts.
bool within(const std::optional<QString>& init, const std::optional<QString>& final, const QString& no)
{
    // Both ends belong to the range: 00001000 to 00001049 holds 00001049 but not 00001050. The
    // texts order like numbers only while they have the same width.
    return init && final && compareAsUtf8(*init, no) <= 0 && compareAsUtf8(*final, no) >= 0;
}

}  // namespace

RangeKey rangeKey(const RegisterLine& l, const QString& filingKind, PeriodsByDay* known)
{
    RangeKey r;
    // The day alone is the key of `known`, so one map must serve a single filing kind; a map
    // shared between kinds would return the wrong periods.
    const auto found = known ? known->constFind(l.recpdate.toJulianDay()) : PeriodsByDay::const_iterator();
    if (known && found != known->cend()) {
        r.begin = found->first;
        r.end = found->second;
    } else {
        const bool twoMonthly = filingKind == QLatin1String("1");
        r.begin = given(core::getdtoym(l.recpdate, 9, twoMonthly ? 0 : 1));
        r.end = twoMonthly ? given(core::getdtoym(l.recpdate, 9, 9)) : r.begin;
        if (known)
            known->insert(l.recpdate.toJulianDay(), {r.begin, r.end});
    }
    const QString& f = l.recpfmt;
    r.copies = f == QLatin1String("31") || f == QLatin1String("33") || f == QLatin1String("35") ? 3
               : f == QLatin1String("32") || f == QLatin1String("34")                           ? 2
                                                                                                : 0;
    r.head = given(l.recphead);
    // Padding never cuts: "1234567" gets one blank at the end, while a number longer than eight
    // stays whole.
    r.no8 = l.recpno3.leftJustified(8, QLatin1Char(' '));
    return r;
}

std::optional<BoughtRanges> BoughtRanges::read(const QString& titleno, QString* error)
{
    store::Statement q = store::connection().statement(
        QStringLiteral("SELECT brecpmoth, erecpmoth, rphead3, init3, final3, rphead2, init2, final2 FROM recpseq WHERE titleno = ?"));
    if (!q.bind({titleno}) || !q.exec()) {
        if (error)
            *error = q.lastError();
        return std::nullopt;
    }
    BoughtRanges out;
    const auto text = [&q](int column) -> Text {
        if (q.isNull(column))
            return std::nullopt;
        return q.value(column).toString();
    };
    while (q.next())
        out.m_ranges.push_back({text(0), text(1), text(2), text(3), text(4), text(5), text(6), text(7)});
    // The loop ends alike on the last row and on a failed read; the error tells them apart, so a
    // partial list is not returned.
    if (!q.lastError().isEmpty()) {
        if (error)
            *error = q.lastError();
        return std::nullopt;
    }
    return out;
}

// Both period ends must be equal; overlapping is not enough. A row of the right period with
// another track or number does not end the search, as a later row may still match. With copies 0
// the first row of the period decides.
bool BoughtRanges::covers(const RangeKey& k) const
{
    for (const Range& r : m_ranges) {
        if (!equal(r.begin, k.begin) || !equal(r.end, k.end))
            continue;
        if (k.copies == 3 ? equal(r.head3, k.head) && within(r.init3, r.final3, k.no8)
            : k.copies == 2 ? equal(r.head2, k.head) && within(r.init2, r.final2, k.no8)
                            : true)
            return true;
    }
    return false;
}

std::optional<std::vector<bool>> inBoughtRanges(const QString& titleno, const QString& filingKind,
                                                const std::vector<RegisterLine>& lines, QString* error)
{
    const std::optional<BoughtRanges> ranges = BoughtRanges::read(titleno, error);
    if (!ranges)
        return std::nullopt;
    std::vector<bool> out;
    out.reserve(lines.size());
    PeriodsByDay periods;
    for (const RegisterLine& l : lines)
        out.push_back(ranges->covers(rangeKey(l, filingKind, &periods)));
    return out;
}

}  // namespace tav::registers
