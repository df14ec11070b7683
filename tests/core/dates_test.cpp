/*
 * Checks the date helpers: core::getdate, which turns a date or its text into another form and can
 * replace the year, month or day on the way, and getdtoym, capdate and GetMmaxday. The results of
 * getdate depend on mark 31, where "0" means ROC years and "1" to "3" mean western years. The
 * fixture's style() sets that mark, so a test must call it before the first getdate whose result
 * depends on it. The other helpers take all they need as arguments and use no fixture.
 */
#include "core/dates.h"

#include "set_mark.h"
#include "support/boxes.h"
#include "support/temp_site.h"

#include <gtest/gtest.h>

using namespace tav;
using core::Value;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

Value getdate(const char* type, const Value& v, const char* y, const char* m, const char* d, const char* r)
{
    return core::getdate(S(type), v, S(y), S(m), S(d), S(r));
}

class Dates : public ::testing::Test {
protected:
    test::TempSite site;
    void style(const char* s) { test::setMark(31, S(s)); }
};

}  // namespace

TEST_F(Dates, TextOfADateInEveryStyle)
{
    const Value mar15 = Value::date(QDate(2024, 3, 15));
    style("0");
    // A ROC year is the western year less 1911, written in four digits: 2024 gives 0113.
    EXPECT_EQ(getdate("D", mar15, "0", "0", "0", "CYMD").toText(), S("01130315"));
    for (const char* s : {"1", "2", "3"}) {
        style(s);
        // Small letters work as well as capitals, both for the kind of input and for the form of
        // the result.
        EXPECT_EQ(getdate("d", mar15, "0", "0", "0", "cymd").toText(), S("20240315")) << s;
        EXPECT_EQ(getdate("D", mar15, "0", "0", "0", "YM").toText(), S("202403")) << s;
        EXPECT_EQ(getdate("D", mar15, "0", "0", "0", "Y").toText(), S("2024")) << s;
        EXPECT_EQ(getdate("D", mar15, "0", "0", "0", "M").toText(), S("03")) << s;
        EXPECT_EQ(getdate("D", mar15, "0", "0", "0", "D").toText(), S("15")) << s;
    }
}

TEST_F(Dates, ReplacedDayIsClampedToTheMonthInEveryStyle)
{
    const Value mar15 = Value::date(QDate(2024, 3, 15));
    for (const char* s : {"0", "1", "2", "3"}) {
        style(s);
        EXPECT_EQ(getdate("D", mar15, "0", "0", "31", "DYMD").toDate(), QDate(2024, 3, 31)) << s;
        // "0" keeps a part of the date and any other text replaces it. Here March becomes April,
        // which has no 31st, so the day drops to 30.
        EXPECT_EQ(getdate("D", mar15, "0", "04", "31", "YMD").toDate(), QDate(2024, 4, 30)) << s;
        EXPECT_EQ(getdate("D", mar15, "0", "4", "5", "DYMD").toDate(), QDate(2024, 4, 5)) << s;
        // The text form keeps the replacements at two positions filled with a blank, not a zero:
        // "4" and "5" give " 4 5".
        EXPECT_EQ(getdate("D", mar15, "0", "4", "5", "CYMD").toText().right(4), S(" 4 5")) << s;
    }
    for (const char* s : {"1", "2", "3"}) {
        style(s);
        EXPECT_EQ(getdate("C", Value::text(S("20240101")), "0", "02", "30", "DYMD").toDate(), QDate(2024, 2, 29)) << s;
        EXPECT_EQ(getdate("C", Value::text(S("20230101")), "0", "02", "29", "DYMD").toDate(), QDate(2023, 2, 28)) << s;
        // 1900 is not a leap year, as a century counts only when it divides by 400; that is why
        // 2000 below gives the 29th.
        EXPECT_EQ(getdate("C", Value::text(S("19000101")), "0", "02", "29", "DYMD").toDate(), QDate(1900, 2, 28)) << s;
        EXPECT_EQ(getdate("C", Value::text(S("20000101")), "0", "02", "31", "DYMD").toDate(), QDate(2000, 2, 29)) << s;
        EXPECT_EQ(getdate("C", Value::text(S("20240101")), "0", "09", "31", "DYMD").toDate(), QDate(2024, 9, 30)) << s;
    }
}

TEST_F(Dates, RocYearsAcrossTheYear100Boundary)
{
    style("0");
    EXPECT_EQ(getdate("C", Value::text(S("01120101")), "0", "02", "31", "DYMD").toDate(), QDate(2023, 2, 28));
    // The day is fitted to the new year, not the old one: ROC 112 is 2023 with 28 days in
    // February, but the replacement 0113 is 2024 with 29.
    EXPECT_EQ(getdate("C", Value::text(S("01120101")), "0113", "02", "31", "DYMD").toDate(), QDate(2024, 2, 29));
    // ROC 99 is 2010, ROC 100 is 2011, ROC 101 (2012) is a leap year.
    EXPECT_EQ(getdate("D", Value::date(QDate(2010, 12, 31)), "0", "0", "0", "CYMD").toText(), S("00991231"));
    EXPECT_EQ(getdate("D", Value::date(QDate(2011, 1, 1)), "0", "0", "0", "CYMD").toText(), S("01000101"));
    EXPECT_EQ(getdate("C", Value::text(S("01000101")), "0", "02", "29", "DYMD").toDate(), QDate(2011, 2, 28));
    EXPECT_EQ(getdate("C", Value::text(S("01010101")), "0", "02", "29", "DYMD").toDate(), QDate(2012, 2, 29));
    // Only the year is replaced; "0" for month and day keeps December 31.
    EXPECT_EQ(getdate("C", Value::text(S("00991231")), "0100", "0", "0", "DYMD").toDate(), QDate(2011, 12, 31));
}

TEST_F(Dates, KeptImpossibleDayGivesTheEmptyDate)
{
    style("2");
    // Only a replaced day is fitted to its month. February 30 comes from the text itself here, so
    // it is not moved to the 28th.
    const Value v = getdate("C", Value::text(S("20230230")), "0", "0", "0", "DYMD");
    // The answer is still of type Date, only empty, unlike the unset value that an argument error
    // gives.
    ASSERT_EQ(v.type(), Value::Type::Date);
    EXPECT_FALSE(v.toDate().isValid());
}

TEST_F(Dates, ArgumentErrorsShowTheNoticeAndGiveNoValue)
{
    style("0");
    const Value mar15 = Value::date(QDate(2024, 3, 15));
    // Single "0" means keep, so it is no error, but "00" is read as a month below 1 and refused.
    struct Case {
        const char* type;
        const char* month;
        const char* day;
        const char* message;
    } cases[] = {
        {"X", "0", "0", "程式錯誤getdate.prg(日期型態沒有輸入)"},
        {"D", "13", "0", "程式錯誤getdate.prg(日期月份輸入錯誤<1 or >12)"},
        {"D", "00", "0", "程式錯誤getdate.prg(日期月份輸入錯誤<1 or >12)"},
        {"D", "0", "32", "程式錯誤getdate.prg(日期天數輸入錯誤<1 or >31)"},
        {"D", "0", "-1", "程式錯誤getdate.prg(日期天數輸入錯誤<1 or >31)"},
    };
    for (const auto& c : cases) {
        // A new set of boxes for each case makes the list compared below hold that case's message
        // alone.
        test::Boxes boxes;
        boxes.expect(S(c.message));
        EXPECT_FALSE(getdate(c.type, mar15, "0", c.month, c.day, "DYMD").isSet()) << c.message;
        EXPECT_EQ(boxes.shown(), QStringList{S(c.message)});
    }
}

TEST(Getdtoym, PeriodsOfEveryKind)
{
    // Month kind 9 gives the even month that closes a two-month period, 0 the odd month that opens
    // it and 1 the month itself: December 2011 gives 12, 11 and 12. Year kind 9 writes the whole
    // ROC year with at least two digits, so 1916 is 05 and 2011 is 100, while kind 4 keeps the
    // last two digits, so 2011 is 00.
    struct Case {
        QDate date;
        int yearKind, monthKind;
        const char* text;
    } cases[] = {
        {QDate(2024, 1, 15), 9, 9, "11302"}, {QDate(2024, 1, 15), 9, 0, "11301"},
        {QDate(2024, 1, 15), 9, 1, "11301"}, {QDate(2024, 1, 15), 4, 1, "1301"},
        {QDate(2011, 12, 31), 9, 9, "10012"}, {QDate(2011, 12, 31), 4, 1, "0012"},
        {QDate(2011, 12, 31), 9, 0, "10011"}, {QDate(2010, 11, 1), 9, 9, "9912"},
        {QDate(2016, 2, 29), 9, 9, "10502"}, {QDate(1916, 7, 4), 9, 9, "0508"},
        {QDate(2024, 6, 30), 9, 9, "11306"}, {QDate(2024, 5, 1), 9, 0, "11305"},
        {QDate(2024, 5, 1), 9, 5, "11300"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::getdtoym(c.date, c.yearKind, c.monthKind), S(c.text))
            << c.date.toString(Qt::ISODate).toStdString() << " " << c.yearKind << "," << c.monthKind;
    // An invalid date gives an empty string.
    EXPECT_EQ(core::getdtoym(QDate(), 9, 9), QString());
}

TEST(Capdate, EnglishDateText)
{
    EXPECT_EQ(core::capdate(QDate(2024, 3, 5)), S("MAR. 5 ,2024"));
    // MAY is already the whole word and takes no full stop. A day below ten, as in the line above,
    // is not padded.
    EXPECT_EQ(core::capdate(QDate(2024, 5, 31)), S("MAY 31 ,2024"));
    EXPECT_EQ(core::capdate(QDate(2011, 12, 1)), S("DEC. 1 ,2011"));
}

TEST(GetMmaxday, DaysOfTheMonth)
{
    // The first argument is the date style as text, and it decides how the year is read: western
    // here, ROC for "0".
    EXPECT_EQ(core::GetMmaxday(S("2"), S("2024"), S("02")), 29);
    EXPECT_EQ(core::GetMmaxday(S("2"), S("2023"), S("12")), 31);
    EXPECT_EQ(core::GetMmaxday(S("1"), S("2023"), S("02")), 28);
    EXPECT_EQ(core::GetMmaxday(S("3"), S("2024"), S("04")), 30);
    EXPECT_EQ(core::GetMmaxday(S("0"), S("0113"), S("02")), 29);   // ROC 113 = 2024
    EXPECT_EQ(core::GetMmaxday(S("0"), S("0100"), S("02")), 28);   // ROC 100 = 2011
    EXPECT_EQ(core::GetMmaxday(S("9"), S("0101"), S("02")), 29);   // other styles count as "0"
}
