/*
 * Checks the rules for setting up a number range: its first and last numbers, the months, the
 * sub-ranges of clerks and the serial given to a new range. Most rules are plain functions that
 * return the refusal text, empty when the input is accepted, and the first rule broken decides the
 * text. Only the serials need stored data, so only their test uses the fixture with a range site.
 */
#include "invoices/range_rules.h"

#include "../core/set_mark.h"
#include "range_site.h"
#include "support/boxes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tav;
using invoices::RangeNumbers;
using invoices::RangeRow;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The current numbers are filled with "x" so that the test for missing ones passes and the other
// rules can be reached; tests of that rule clear them again. The two-copy row is blank unless
// given.
RangeNumbers range(const char* init3, const char* final3, const char* init2 = "", const char* final2 = "",
                   bool fixed = false)
{
    RangeNumbers r;
    r.three = {S(init3), S(final3), S("x")};
    r.two = {S(init2), S(final2), S("x")};
    r.fixed = fixed;
    return r;
}

}  // namespace

TEST(RangeRules, SaveTestsInTheirOrder)
{
    // Numbers come in blocks of fifty: the accepted first numbers end in 00 or 50 and the accepted
    // last ones in 49 or 99. A range may span several blocks, as 12345600 to 12345699 does. The
    // three-copy row is tested before the two-copy row.
    struct Case {
        RangeNumbers range;
        const char* refusal;
    } cases[] = {
        {range("12345600", "12345649"), ""},
        {range("12345650", "12345699"), ""},
        {range("12345600", "12345699", "22345650", "22345749"), ""},
        {range("12345651", "12345699"), "W三聯式發票啟始號碼不對"},
        {range("12345600", "12345650"), "W三聯式發票終止號碼不對"},
        {range("12345600", "12345649", "22345601", "22345649"), "W二聯式發票啟始號碼不對"},
        {range("12345600", "12345649", "22345600", "22345648"), "W二聯式發票終止號碼不對"},
        {range("12345600", "12345549"), "W發票終止號碼不可小於啟始號碼"},
        {range("", "12345649"), ""},                        // no first number: no bounds tests
        {range("12345651", "12345650"), "W發票終止號碼不可小於啟始號碼"},   // order before bounds
        {range("12345651", "12345699", "22345600", "22345650"), "W三聯式發票啟始號碼不對"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(invoices::rangeSaveRefusal(c.range), S(c.refusal))
            << c.range.three.init.toStdString() << "/" << c.range.three.final.toStdString();
}

TEST(RangeRules, CurrentNumbersAreRequiredByTheRowsInUse)
{
    RangeNumbers fixed = range("12345600", "12345649", "", "", true);
    // With the fixed mark on, only the three-copy current number is required, and blanks count as
    // missing. With it off both rows are in use, and one missing number is enough for a refusal.
    fixed.two.current.clear();
    EXPECT_EQ(invoices::rangeSaveRefusal(fixed), QString());   // the two-copy row is not used
    fixed.three.current = S("  ");
    EXPECT_EQ(invoices::rangeSaveRefusal(fixed), S("S 發票三聯目前號碼未輸入,請檢查"));
    RangeNumbers own = range("12345600", "12345649");
    own.two.current.clear();
    EXPECT_EQ(invoices::rangeSaveRefusal(own), S("S 發票三聯或二聯目前號碼未輸入,請檢查"));
}

TEST(RangeRules, EndMonthIsAMonthOfTheFilingPeriodOrEmpty)
{
    // Kind "1" must begin in an odd month and ends in the next one, so 9009 gives 9010 while 9010
    // and 9012 give nothing. Kind "2" ends in the month it begins. A company not found, a text
    // without a month and month 13 also give nothing.
    struct Case {
        const char* begin;
        bool found;
        const char* busitypeno;
        const char* end;
    } cases[] = {
        {"9009", true, "1", "9010"},  {"10011", true, "1", "10012"}, {"9009", true, "2", "9009"},
        {"9012", true, "2", "9012"},  {"9009", false, "1", ""},      {"9012", true, "1", ""},
        {"9010", true, "1", ""},      {"", true, "1", ""},           {"90", true, "2", ""},
        {"9013", true, "2", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(invoices::endMonthFor(S(c.begin), c.found, S(c.busitypeno)), S(c.end)) << c.begin << " " << c.busitypeno;
}

TEST(RangeRules, DefaultLastIssueDateIsTheFirstOfTheBeginMonth)
{
    // Year 90 is 2001, counted from 1911; the month is the last two digits, so the five-digit
    // 10011 reads as year 100, month 11.
    EXPECT_EQ(invoices::firstDayOfBeginMonth(S("9010")), QDate(2001, 10, 1));
    EXPECT_EQ(invoices::firstDayOfBeginMonth(S("10011")), QDate(2011, 11, 1));
    EXPECT_FALSE(invoices::firstDayOfBeginMonth(QString()).isValid());
    EXPECT_FALSE(invoices::firstDayOfBeginMonth(S("9013")).isValid());
}

TEST(RangeRules, SubRangesLieInsideTheirRow)
{
    const RangeNumbers r = range("12345600", "12345699", "", "", true);
    using invoices::SubRange;
    // Both ends of the row belong to it: 12345600 to 12345699 passes, while one number beyond
    // either end is refused. A reversed pair has its own message even when both numbers lie
    // inside. The last case has a good first row, so the test must go on to the second.
    struct Case {
        QList<SubRange> rows;
        const char* refusal;
    } cases[] = {
        {{{S("3"), S("12345600"), S("12345699")}}, ""},
        {{{S("3"), S("12345650"), S("12345660")}}, ""},
        {{{S("3"), S("12345600"), S("12345700")}}, "W範圍超過"},
        {{{S("3"), S("12345599"), S("12345610")}}, "W範圍超過"},
        {{{S("3"), S("12345660"), S("12345650")}}, "W起迄號碼有誤"},
        {{{S("2"), S("22345600"), S("22345610")}}, "W範圍超過"},   // the two-copy row is blank
        {{{S("2"), S(""), S("")}}, ""},
        {{{S(""), S("99"), S("11")}}, ""},   // no class: not tested
        {{{S("3"), S("12345600"), S("12345610")}, {S("3"), S("12345620"), S("12345610")}}, "W起迄號碼有誤"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(invoices::subRangeSaveRefusal(c.rows, r), S(c.refusal)) << c.rows.first().brecpno.toStdString();
}

class RangeStore : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(test::buildRangeSite(dir.path(), &error)) << error.toStdString();
    }
    void TearDown() override { store::connection().close(); }
    // The table name goes into the SQL text, as it cannot be bound; pass only fixed names.
    int count(const char* table)
    {
        return store::connection().scalar(S("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt();
    }
};

TEST_F(RangeStore, SerialModes)
{
    // Mark 31 decides how the year is written in mode "2": "0" gives 0096 for 2007, and "1" gives
    // 2007 itself.
    test::setMark(31, S("0"));
    const QDate d(2007, 2, 28);
    // The last argument tells a take from a look: the look gives K00001, the take gets the same
    // serial, and the next look is already at K00002.
    EXPECT_EQ(invoices::rangeSerial(S("0"), S("K"), d, false), S("K00001"));
    EXPECT_EQ(invoices::rangeSerial(S("0"), S("K"), d, true), S("K00001"));
    EXPECT_EQ(invoices::rangeSerial(S("0"), S("K"), d, false), S("K00002"));
    EXPECT_EQ(invoices::rangeSerial(S("1"), S("K"), d, true), QString());
    // Year, month, day and a two-digit count within the day.
    EXPECT_EQ(invoices::rangeSerial(S("2"), S(""), d, true), S("0096022801"));
    EXPECT_EQ(invoices::rangeSerial(S("2"), S(""), d, false), S("0096022802"));
    EXPECT_EQ(invoices::rangeSerial(S("3"), S(""), d, true), S("A96020001"));
    // Modes "3" and "5" count on together: after 0001 from mode "3", mode "5" gets 0002 of the
    // same month.
    EXPECT_EQ(invoices::rangeSerial(S("5"), S(""), d, true), S("A96020002"));
    test::setMark(31, S("1"));
    // The count starts at 01 again although the date is the same, because the serial now begins
    // with another year text.
    EXPECT_EQ(invoices::rangeSerial(S("2"), S(""), d, true), S("2007022801"));
    test::Boxes boxes;
    // Both modes build the serial from the date, so without a date each call shows the box and
    // returns an empty serial.
    boxes.expect(S("建檔日期未輸入")).expect(S("建檔日期未輸入"));
    EXPECT_EQ(invoices::rangeSerial(S("2"), S(""), QDate(), true), QString());
    EXPECT_EQ(invoices::rangeSerial(S("3"), S(""), QDate(), true), QString());
    EXPECT_EQ(count("oseqno"), 3);   // nothing taken for the refused ones
}
