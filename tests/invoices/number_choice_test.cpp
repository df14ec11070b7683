/*
 * Checks how a number range is picked for a company, month pair and copy kind, and when the chosen
 * number, date or serial is refused. The fixture builds a fresh range site in a temporary folder;
 * its tests add ranges, bend single columns with SQL and then ask the routines, which read the
 * same rows through the shared store connection. The tests without the fixture work on plain
 * values or on parameter marks. An empty answer means that no range fits or that nothing is
 * refused, depending on the routine.
 */
#include "invoices/number_choice.h"

#include "core/init.h"
#include "invoices/number_taking.h"
#include "../core/set_mark.h"
#include "range_site.h"
#include "support/boxes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tav;
using invoices::NumberChoice;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The store connection is shared by the whole process, so TearDown closes it. That runs before the
// fixture's members are destroyed, so the database is closed by the time the temporary folder is
// removed.
class NumberChoiceTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(test::buildRangeSite(dir.path(), &error)) << error.toStdString();
    }
    void TearDown() override { store::connection().close(); }
    // A failed assertion here returns from this helper only: the test is marked failed, but its
    // body goes on with the next line.
    void exec(const char* sql, const QVariantList& params = {})
    {
        ASSERT_TRUE(store::connection().exec(S(sql), params)) << store::connection().lastError().toStdString();
    }
};

}  // namespace

TEST(NumberChoiceMonths, TwoMonthlyAndMonthlyFilers)
{
    QString b, e;
    // Years count from 1911, so 2007 is 96. Kind "1" files for two months, an odd one and the even
    // one after it, so February falls in 9601/9602; kind "2" files for the single month.
    invoices::periodMonths(QDate(2007, 2, 28), S("1"), b, e);
    EXPECT_EQ(b + S("/") + e, S("9601/9602"));
    invoices::periodMonths(QDate(2007, 2, 28), S("2"), b, e);
    EXPECT_EQ(b + S("/") + e, S("9602/9602"));
    // 2011 is year 100, which makes the month text five digits long: code that cuts it at fixed
    // places must allow for both lengths.
    invoices::periodMonths(QDate(2011, 11, 3), S("1"), b, e);
    EXPECT_EQ(b + S("/") + e, S("10011/10012"));
}

TEST_F(NumberChoiceTest, DerivedExampleTakesTheLastNumberThenNoData)
{
    // The current number is the last one issued, not the next one: 12345648 under the final
    // 12345649 leaves exactly one to take.
    ASSERT_TRUE(test::addRange(S("R1"), S("AB"), S("12345600"), S("12345649"), S("12345648")));
    EXPECT_EQ(invoices::chooseRange(S("T1"), S("9601"), S("9602"), S("1"), false, QString()), S("R1"));
    auto getrecp = [](const char* mode) {
        return invoices::getrecp(S("recpseq"), S("nowcount3"), S("rphead3"), S(mode), QString(), 1, S("R1"));
    };
    EXPECT_EQ(getrecp("1"), S("AB12345649"));
    // Used up: the window offers it no more, a take answers NODATA, a peek goes on.
    EXPECT_EQ(invoices::chooseRange(S("T1"), S("9601"), S("9602"), S("1"), false, QString()), QString());
    EXPECT_EQ(getrecp("1"), S("NODATA"));
    // The refused take has left the row alone. The query needs no serial because the table holds
    // just this one range.
    EXPECT_EQ(store::connection().scalar(S("SELECT nowcount3 FROM recpseq")).toString(), S("12345649"));
    // A peek adds one without looking at the final number, so its answer is no promise that the
    // number can be issued.
    EXPECT_EQ(getrecp("0"), S("AB12345650"));
}

TEST_F(NumberChoiceTest, FirstRangeWithNumbersLeftOfTheCompanyAndMonths)
{
    ASSERT_TRUE(test::addRange(S("R3"), S("AB"), S("10000000"), S("10000049"), S("10000010")));
    ASSERT_TRUE(test::addRange(S("R1"), S("AB"), S("10000050"), S("10000099"), S("10000099")));   // used up
    ASSERT_TRUE(test::addRange(S("R0"), S("AB"), S("10000100"), S("10000149"), S("10000100"), S("T2")));
    ASSERT_TRUE(test::addRange(S("R2"), S("AB"), S("10000150"), S("10000199"), S("10000150"), S("T1"), S("9603"), S("9604")));
    // R3 is the only row that passes every test: R1 is used up, R0 belongs to company T2 and R2 to
    // the months 9603/9604.
    EXPECT_EQ(invoices::chooseRange(S("T1"), S("9601"), S("9602"), S("1"), false, QString()), S("R3"));
    // Two-copy invoices use the two-copy row (blank, or used up here) unless the range draws
    // on its three-copy row; a blank current number is below any final number.
    exec("UPDATE recpseq SET final2 = '20000049', nowcount2 = '20000049' WHERE tradeno = 'R3'");
    EXPECT_EQ(invoices::chooseRange(S("T1"), S("9601"), S("9602"), S("2"), false, QString()), QString());
    exec("UPDATE recpseq SET rfixmark = 1 WHERE tradeno = 'R3'");
    EXPECT_EQ(invoices::chooseRange(S("T1"), S("9601"), S("9602"), S("2"), false, QString()), S("R3"));
    // R1 now has two-copy numbers left and wins over R3, which still qualifies. R3 was added
    // first, so the choice goes by serial and not by the order of entry.
    exec("UPDATE recpseq SET final2 = '20000099' WHERE tradeno = 'R1'");
    EXPECT_EQ(invoices::chooseRange(S("T1"), S("9601"), S("9602"), S("2"), false, QString()), S("R1"));
}

TEST_F(NumberChoiceTest, ClerkFilterOffersRangesWithTheClerksSubRange)
{
    ASSERT_TRUE(test::addRange(S("R1"), S("AB"), S("10000000"), S("10000049"), S("10000010")));
    ASSERT_TRUE(test::addRange(S("R2"), S("AB"), S("10000050"), S("10000099"), S("10000060")));
    // A clerk is tied to a range by a row in recpitem. R2 gets its row first, so the answers below
    // cannot come from the order of these inserts.
    exec("INSERT INTO recpitem (tradeno, taxno, wakerno) VALUES ('R2', '3', 'W2')");
    exec("INSERT INTO recpitem (tradeno, taxno, wakerno) VALUES ('R1', '3', 'W1')");
    EXPECT_EQ(invoices::chooseRange(S("T1"), S("9601"), S("9602"), S("1"), true, S("W2")), S("R2"));
    EXPECT_EQ(invoices::chooseRange(S("T1"), S("9601"), S("9602"), S("1"), true, S("W1")), S("R1"));
    EXPECT_EQ(invoices::chooseRange(S("T1"), S("9601"), S("9602"), S("1"), true, S("W3")), QString());
    EXPECT_EQ(invoices::chooseRange(S("T1"), S("9601"), S("9602"), S("1"), true, QString()), S("R1"));   // nobody logged in
    EXPECT_EQ(invoices::chooseRange(S("T1"), S("9601"), S("9602"), S("1"), false, S("W3")), S("R1"));
}

TEST(NumberChoiceClerks, ParametersTwoHundredSeventeenAndThirtyBothOn)
{
    // One parameter alone is not enough, and a blank mark counts as off just as "0" does.
    for (const auto& [p217, p30, on] : {std::tuple{"1", "1", true}, {"1", "0", false}, {"0", "1", false}, {" ", " ", false}}) {
        test::setMark(217, S(p217));
        test::setMark(30, S(p30));
        EXPECT_EQ(invoices::numbersByClerk(), on) << p217 << p30;
    }
    test::setMark(217, S(" "));
    test::setMark(30, S(" "));
}

TEST_F(NumberChoiceTest, DateBeforeTheLastIssueIsRefused)
{
    ASSERT_TRUE(test::addRange(S("R1"), S("AB"), S("10000000"), S("10000049"), S("10000010")));
    // The two copy kinds keep separate last dates: kind "1" is held against rpdate3 and kind "2"
    // against rpdate2. The last date itself is still accepted, the day before it is not. With an
    // unknown or empty serial there is no date to compare, so any date passes.
    exec("UPDATE recpseq SET rpdate3 = '2007-02-10', rpdate2 = '2007-02-20'");
    EXPECT_TRUE(invoices::acceptsIssueDate(S("R1"), S("1"), QDate(2007, 2, 10)));
    EXPECT_TRUE(invoices::acceptsIssueDate(S("R1"), S("2"), QDate(2007, 2, 20)));
    EXPECT_TRUE(invoices::acceptsIssueDate(S("NOSUCH"), S("1"), QDate(2000, 1, 1)));
    EXPECT_TRUE(invoices::acceptsIssueDate(S(""), S("1"), QDate(2000, 1, 1)));
    test::Boxes boxes;
    boxes.expect(S("此日期小於此發票最後日期!!")).expect(S("此日期小於此發票最後日期!!"));
    EXPECT_FALSE(invoices::acceptsIssueDate(S("R1"), S("1"), QDate(2007, 2, 9)));
    EXPECT_FALSE(invoices::acceptsIssueDate(S("R1"), S("2"), QDate(2007, 2, 19)));
}

TEST(NumberChoiceOk, ChecksInTheirOrderAndTheHandBack)
{
    // Most cases below spoil two fields at once, and the message shows which test comes first.
    // With number and serial both empty, for instance, the flags decide: manual asks for the
    // number, need asks for the serial.
    NumberChoice full{S("T1"), S("2"), S("9601"), S("9602"), QDate(2007, 2, 28), S("AB12345678"), S("R1")};
    struct Case {
        void (*change)(NumberChoice&);
        bool manual, need;
        const char* refusal;
    } cases[] = {
        {[](NumberChoice&) {}, false, false, ""},
        {[](NumberChoice& c) { c.typedNumber.clear(); c.tradeno.clear(); }, true, false, "W發票號碼沒有輸入"},
        {[](NumberChoice& c) { c.typedNumber.clear(); c.tradeno.clear(); }, false, true, "W發票設定序號沒有輸入"},
        {[](NumberChoice& c) { c.typedNumber.clear(); c.date = QDate(); }, false, true, "W發票號碼要輸入"},
        {[](NumberChoice& c) { c.date = QDate(); c.titleno.clear(); }, false, false, "W發票日期沒有輸入"},
        {[](NumberChoice& c) { c.titleno = S("  "); c.end.clear(); }, false, false, "S公司代號沒有輸入"},
        {[](NumberChoice& c) { c.end.clear(); }, false, false, "S發票月份沒有輸入"},
    };
    for (const Case& k : cases) {
        // Each case starts from a fresh copy, so the changes of one do not carry over into the
        // next.
        NumberChoice c = full;
        k.change(c);
        EXPECT_EQ(invoices::numberChoiceRefusal(c, k.manual, k.need), S(k.refusal)) << k.refusal;
    }
    const QString text = invoices::numberChoiceText(full);
    // The hand-back is fixed-width text: company 10, months 6 and 6, date 10, copy kind 1, number
    // 10, serial 10, together 53. The date therefore starts at 22 and the copy kind at 32.
    ASSERT_EQ(text.size(), 53);
    EXPECT_EQ(text.left(22), S("T1        9601  9602  "));
    EXPECT_EQ(text.mid(22, 10).trimmed(), core::dateText(full.date).trimmed());
    EXPECT_EQ(text.mid(32), S("2AB12345678R1        "));
}
