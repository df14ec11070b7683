// What the register grids' cells work out: the tracks offered by format and period, the
// number after the line above (none after 99999999), the customs default, the partner of a
// business number.

#include "registers/cell_rules.h"

#include "../core/set_mark.h"
#include "platform/store/database.h"
#include "support/temp_site.h"

#include <gtest/gtest.h>

using namespace tav;
using namespace tav::registers;

namespace {

// A failed ASSERT inside a helper returns from the helper alone: the failure is recorded, but the
// calling test goes on to its next line.
void exec(const QString& sql)
{
    ASSERT_TRUE(store::connection().exec(sql)) << store::connection().lastError().toStdString();
}

class CellRules : public ::testing::Test {
protected:
    // A fatal failure here keeps GoogleTest from running the test body, so no case runs against a
    // site that did not open.
    void SetUp() override
    {
        ASSERT_TRUE(site.openData());
        // Two tracks per tax type, one of the tested period and one older: AB and CD are type 3,
        // EF and GH type 2. An expected list therefore shows both which tax type and which periods
        // a format admits.
        exec(QStringLiteral("INSERT INTO rphitem (monthno, taxtype, recphead, rem) VALUES ('11504', '3', 'AB', '三聯'), "
                            "('11502', '3', 'CD', '上期'), ('11504', '2', 'EF', '二聯'), ('11406', '2', 'GH', '去年')"));
    }
    test::TempSite site;
};

// Takes the first column of each row and keeps the row order, so the comparisons below check the
// order of the tracks too.
QStringList letters(const QList<QStringList>& rows)
{
    QStringList out;
    for (const QStringList& r : rows)
        out << r.value(0);
    return out;
}

}  // namespace

TEST_F(CellRules, TracksOfferedByFormatAndPeriod)
{
    // 2026 less 1911 is year 115, and April is month 04.
    const QDate april(2026, 4, 10);   // period 11504
    struct Case {
        Register side;
        const char* format;
        // Format 31 gives only the type 3 track of 11504, 33 adds the older CD, and 36 takes both
        // types from the current and the older periods.
        QStringList tracks;
    } cases[] = {
        {Register::Output, "31", {"AB"}},          {Register::Output, "35", {"AB"}},
        {Register::Output, "32", {"EF"}},          {Register::Output, "33", {"AB", "CD"}},
        {Register::Output, "34", {"EF", "GH"}},    {Register::Output, "36", {"AB", "CD", "EF", "GH"}},
        {Register::Input, "21", {"AB"}},           {Register::Input, "22", {"EF"}},
        {Register::Input, "26", {"AB", "CD"}},     {Register::Input, "27", {"EF", "GH"}},
        {Register::Input, "28", {"AB", "CD", "EF", "GH"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.format);
        const std::optional<TrackChoice> choice = trackChoice(k.side, QString::fromLatin1(k.format));
        // Stops the test before the optional is dereferenced below, which would be undefined if it
        // were empty.
        ASSERT_TRUE(choice);
        EXPECT_EQ(letters(trackRows(*choice, april)), k.tracks);
    }
    EXPECT_FALSE(trackChoice(Register::Output, QString()));   // the window keeps the last choice
    EXPECT_FALSE(trackChoice(Register::Output, QStringLiteral("99")));
    // Column 1 of a row carries the track's rem text. The call to front() relies on the list not
    // being empty, which the format 31 case above has checked.
    EXPECT_EQ(trackRows(*trackChoice(Register::Output, QStringLiteral("31")), april).front().value(1), QStringLiteral("三聯"));
}

TEST_F(CellRules, TheNumberAfterTheLineAbove)
{
    // The result keeps eight digits with leading zeros, and a carry runs through the nines:
    // 12345699 gives 12345700. After the highest number the optional is empty, not a wrapped
    // 00000000.
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"12345678", QStringLiteral("12345679")}, {"00000009", QStringLiteral("00000010")},
        {"12345699", QStringLiteral("12345700")}, {"99999998", QStringLiteral("99999999")},
        {"99999999", std::nullopt},               {"", QStringLiteral("00000001")},
    };
    for (const auto& [above, next] : cases)
        EXPECT_EQ(nextInvoiceNumber(QString::fromLatin1(above)), next) << above;
    EXPECT_TRUE(noNextNumberMessage().startsWith(QLatin1Char('W')));
}

TEST_F(CellRules, CustomsDefaultAndThePartnerOfABusinessNumber)
{
    struct Case {
        const char* mark;
        int smoke;
        const char* taxno;
        int expected;
    } cases[] = {{"0", 0, "2", 0}, {"1", 0, "2", 1}, {"2", 0, "2", 2}, {"2", 0, "1", 0}, {"2", 1, "2", 1}};
    for (const Case& k : cases) {
        // customsDefault is not handed the mark, so it is set before each call and overwrites the
        // one left by the previous case.
        test::setMark(187, QString::fromLatin1(k.mark), QStringLiteral("_xsysmark2"));
        // With smoke 0 and taxno 2 the mark itself is the result; taxno 1 gives 0 under the same
        // mark 2, and smoke 1 stays 1.
        EXPECT_EQ(customsDefault(k.smoke, QString::fromLatin1(k.taxno)), k.expected) << k.mark << k.taxno;
    }
    exec(QStringLiteral("INSERT INTO st.ctm (ctmno, idno) VALUES ('K0', ''), ('K1', '12345676')"));
    exec(QStringLiteral("INSERT INTO st.sup (supno, idno) VALUES ('V0', ''), ('V1', '12345676')"));
    EXPECT_EQ(partnerById(Register::Output, QStringLiteral("12345676")), QStringLiteral("K1"));
    EXPECT_EQ(partnerById(Register::Input, QStringLiteral("12345676")), QStringLiteral("V1"));
    // A number that no partner holds gives an empty text, not an error.
    EXPECT_EQ(partnerById(Register::Output, QStringLiteral("04595257")), QString());
    EXPECT_EQ(partnerById(Register::Input, QString()), QString());
    // A blank number finds a partner only when the third argument is true; without it the search
    // gives nothing.
    EXPECT_EQ(partnerById(Register::Output, QString(), true), QStringLiteral("K0"));
}
