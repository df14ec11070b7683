// The bought-range test made in memory over the company's ranges read once, beside the same
// test made by SQL over the table, on the edge cases of the stored texts (the table's columns
// are NOT NULL: a blank is the empty range).

#include "registers/bought_ranges.h"

#include "platform/store/database.h"
#include "support/temp_site.h"

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::registers;

namespace {

// Returns void because ASSERT_TRUE needs that. A failure ends this helper alone: the test is
// marked failed but goes on.
void exec(const QString& sql, const QVariantList& params = {})
{
    ASSERT_TRUE(store::connection().exec(sql, params)) << store::connection().lastError().toStdString();
}

// A key's text as bound: never NULL.
QString text(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// The test as one SQL statement over `recpseq` for a line's key.
bool bySql(const QString& titleno, const RangeKey& k)
{
    // ?4 picks the columns: 3 compares the three-copy track and bounds, 2 the two-copy ones, and
    // any other value is covered by the period alone. The bounds are compared as text. The keys
    // pass through text() because a comparison with NULL is never true, and a blank period would
    // then miss the row that stores ''.
    return store::connection()
               .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM recpseq WHERE titleno = ?1 AND brecpmoth = ?2 AND erecpmoth = ?3 "
                                      "AND CASE ?4 WHEN 3 THEN rphead3 = ?5 AND init3 <= ?6 AND final3 >= ?6 "
                                      "WHEN 2 THEN rphead2 = ?5 AND init2 <= ?6 AND final2 >= ?6 ELSE 1 END)"),
                       {titleno, text(k.begin), text(k.end), k.copies, text(k.head), text(k.no8)})
               .toInt() == 1;
}

// filingKind sets the period looked up: 10 April 2026 falls in 11503 to 11504 under "1" and in
// 11504 to 11504 under "2" (2026 is year 115 of the Republic of China).
struct Case {
    const char* what;
    const char* format;
    QDate date;
    const char* head;
    const char* number;
    const char* filingKind;
    bool covered;
};

// An invalid date is passed on as it is and ends up as a blank period, which the row R9 stores.
RegisterLine lineOf(const Case& c)
{
    RegisterLine l;
    l.recpfmt = QString::fromUtf8(c.format);
    l.recpdate = c.date;
    l.recphead = QString::fromUtf8(c.head);
    l.recpno3 = QString::fromUtf8(c.number);
    return l;
}

}  // namespace

TEST(BoughtRanges, TheTestInMemoryAgreesWithTheTestBySql)
{
    test::TempSite site;
    ASSERT_TRUE(site.openData());
    // Several rows are there to be missed: R4 would cover if the company were ignored, R5 and R6
    // leave a gap from 11 to 19, and R7 lies inside the period of R1 but counts for monthly filing
    // alone.
    exec(QStringLiteral(
        "INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth, rphead3, init3, final3, rphead2, init2, final2) VALUES "
        "('R1', 'C1', '11503', '11504', 'AB', '12345600', '12345699', 'CD', '00000000', '00000500'),"
        "('R2', 'C1', '11505', '11506', 'EF', '1', '2', '', '', ''),"
        "('R3', 'C1', '11507', '11508', '', '', '', '', '', ''),"
        "('R4', 'C2', '11509', '11510', 'AB', '00000000', '99999999', 'AB', '00000000', '99999999'),"
        "('R5', 'C1', '11509', '11510', 'GH', '00000000', '00000010', '', '', ''),"
        "('R6', 'C1', '11509', '11510', 'GH', '00000020', '00000030', '', '', ''),"
        "('R7', 'C1', '11504', '11504', 'AB', '00000000', '00000009', '', '', ''),"
        "('R8', 'C1', '11511', '11512', '甲', 'A', 'z', '', '', ''),"
        "('R9', 'C1', '', '', 'ZZ', '0', '9', '', '', ''),"
        "('RA', 'C1', '11601', '11602', 'QQ', 'A', '\uFF5A', '', '', '')"));
    // Numbers compare as text padded with blanks: 15 lies between the bounds 1 and 2, and a blank
    // number sorts below 1 because a space comes before the digits. The last row tells byte order
    // from QString order: U+1F600 begins with byte F0, above the EF of the bound U+FF5A, but its
    // first UTF-16 unit D83D is below FF5A, so comparing QStrings would cover it.
    const Case cases[] = {
        {"three-copy inside", "31", QDate(2026, 4, 10), "AB", "12345601", "1", true},
        {"three-copy at the lower bound", "35", QDate(2026, 3, 1), "AB", "12345600", "1", true},
        {"three-copy at the upper bound", "33", QDate(2026, 4, 30), "AB", "12345699", "1", true},
        {"three-copy above", "31", QDate(2026, 4, 10), "AB", "12345700", "1", false},
        {"three-copy of the two-copy track", "31", QDate(2026, 4, 10), "CD", "00000001", "1", false},
        {"two-copy inside", "32", QDate(2026, 4, 10), "CD", "00000500", "1", true},
        {"two-copy of the three-copy track", "34", QDate(2026, 4, 10), "AB", "12345601", "1", false},
        {"other format by the period alone", "36", QDate(2026, 4, 10), "XY", "", "1", true},
        {"other format outside every period", "36", QDate(2027, 3, 10), "AB", "12345601", "1", false},
        {"a short number padded with blanks", "31", QDate(2026, 5, 10), "EF", "15", "1", true},
        {"a blank number padded sorts below", "31", QDate(2026, 5, 10), "EF", "", "1", false},
        {"blank columns match no track", "31", QDate(2026, 7, 10), "AB", "00000001", "1", false},
        {"blank columns and the period alone", "37", QDate(2026, 7, 10), "", "", "1", true},
        {"blank two-copy columns", "32", QDate(2026, 5, 10), "EF", "15", "1", false},
        {"blank two-copy bounds hold no number", "32", QDate(2026, 9, 10), "", "", "1", false},
        {"another company's range", "31", QDate(2026, 9, 10), "AB", "00000001", "1", false},
        {"the second of several ranges", "31", QDate(2026, 10, 10), "GH", "00000025", "1", true},
        {"between two ranges", "31", QDate(2026, 10, 10), "GH", "00000015", "1", false},
        {"monthly filing: the month alone", "31", QDate(2026, 4, 10), "AB", "00000005", "2", true},
        {"monthly filing: not the two-month range", "31", QDate(2026, 4, 10), "AB", "12345601", "2", false},
        {"bytes of UTF-8: a track of Chinese", "31", QDate(2026, 12, 1), "甲", "a", "1", true},
        {"bytes of UTF-8: lower case above upper", "31", QDate(2026, 12, 1), "甲", "za", "1", false},
        {"bytes of UTF-8: another Chinese track", "31", QDate(2026, 12, 1), "乙", "a", "1", false},
        {"no date: blank periods", "31", QDate(), "ZZ", "5", "1", true},
        {"a character below the fullwidth bound", "31", QDate(2027, 1, 10), "QQ", "B", "1", true},
        {"a code point above U+FFFF sorts after every other", "31", QDate(2027, 1, 10), "QQ", "\U0001F600", "1", false},
    };
    // Gathers the rows of filing kind "1" for the batch call after the loop, which takes one
    // filing kind for all its lines. Both vectors grow together, so position i of one belongs to
    // position i of the other.
    std::vector<RegisterLine> twoMonthly;
    std::vector<bool> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RegisterLine l = lineOf(c);
        const std::optional<BoughtRanges> ranges = BoughtRanges::read(QStringLiteral("C1"));
        ASSERT_TRUE(ranges);
        const RangeKey key = rangeKey(l, QString::fromLatin1(c.filingKind));
        // Both tests are held against the written expectation and not against each other, so an
        // error they share would still show.
        EXPECT_EQ(bySql(QStringLiteral("C1"), key), c.covered);
        EXPECT_EQ(ranges->covers(key), c.covered);
        if (QLatin1String(c.filingKind) == QLatin1String("1")) {
            twoMonthly.push_back(l);
            expected.push_back(c.covered);
        }
    }
    EXPECT_EQ(inBoughtRanges(QStringLiteral("C1"), QStringLiteral("1"), twoMonthly), expected);
    // A company without ranges is a proper answer, with one false for each line.
    EXPECT_EQ(inBoughtRanges(QStringLiteral("C9"), QStringLiteral("1"), twoMonthly), std::vector<bool>(twoMonthly.size(), false));
    // With the table gone the read fails, and the result is empty instead of all false, so a
    // caller can tell a failed read from lines that are not covered. It comes last because nothing
    // can read the ranges after it.
    exec(QStringLiteral("ALTER TABLE recpseq RENAME TO gone"));
    EXPECT_FALSE(inBoughtRanges(QStringLiteral("C1"), QStringLiteral("1"), twoMonthly).has_value());
}
