#pragma once
// The bought-range test of register lines: whether the company holds a bought range of the
// line's period that covers its track and number. The company's ranges are read once by one
// statement and every line is tested in memory, with the comparisons SQL makes of the stored
// texts: byte by byte in UTF-8, which is the order of the code points (the columns have no
// collation), a NULL matching nothing.

#include "registers/line_rules.h"

#include <QHash>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace tav::registers {

// What the test compares of a line: the periods its filing kind gives the line's date (begin
// and end), the copies of its format (3 and 2: by track and number; 0: by the period alone),
// its track, and its number padded with blanks to eight.
struct RangeKey {
    QString begin, end;
    int copies = 0;
    QString head, no8;
};

// The periods of a date (begin and end), by the day: many lines share few dates.
using PeriodsByDay = QHash<qint64, std::pair<QString, QString>>;

// `filingKind` "1": two-monthly.
RangeKey rangeKey(const RegisterLine& l, const QString& filingKind, PeriodsByDay* known = nullptr);

class BoughtRanges {
public:
    // The ranges of company `titleno`; nothing when the read failed (`error` says why).
    static std::optional<BoughtRanges> read(const QString& titleno, QString* error = nullptr);
    bool covers(const RangeKey& key) const;

private:
    // A stored text; nothing for NULL.
    using Text = std::optional<QString>;
    struct Range {
        Text begin, end, head3, init3, final3, head2, init2, final2;
    };
    std::vector<Range> m_ranges;
};

// The test for many lines at once (the company's ranges read once); nothing, with the read's
// `error`, when it could not be made.
std::optional<std::vector<bool>> inBoughtRanges(const QString& titleno, const QString& filingKind,
                                                const std::vector<RegisterLine>& lines, QString* error = nullptr);

}  // namespace tav::registers
