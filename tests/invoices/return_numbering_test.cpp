// The numbers of the return and allowance documents: the modes of both sides, the Republic
// calendar, previews that take nothing, the take under the counter's lock, and two
// workstations taking serials at once.

#include "../core/set_mark.h"
#include "../core/windows/usermark_site.h"
#include "core/globals.h"
#include "core/param_catalogue.h"
#include "core/settings_file.h"
#include "invoices/return_numbering.h"
#include "support/boxes.h"
#include "support/child_process.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tav;
using invoices::ReturnMode;
using invoices::ReturnSide;

namespace {

// Exercises invoices::returnNumber on a site set up anew in each test, passing false to preview a
// number and true to take one. setSide picks the mode and prefix of one side through the
// parameters, returnNumber works from them, and stored reads the counter tables back to show what
// a call left behind. Modes 2 and 3 count in tobseqno (sales) and ibseqno (purchase), the serial
// mode in tseqno and seqno. The last two tests belong together: one runs the other in two child
// processes and compares the numbers they took.
QString S(const char* s) { return QString::fromUtf8(s); }

// The default prefix "B" shows only in serial numbers such as B00042; the numbers of modes 2 and 3
// are expected without it.
void setSide(ReturnSide side, const char* mode, const char* prefix = "B")
{
    core::setMark(side == ReturnSide::Sales ? core::param::mark302_salesretmode : core::param::mark304_purretmode,
                  S(mode));
    core::setMark(side == ReturnSide::Sales ? core::param::mark303_salesretprefix : core::param::mark305_purretprefix,
                  S(prefix));
}

QString stored(const char* sql) { return store::connection().scalar(S(sql)).toString(); }

// 2007 is Republic year 96 (2007 - 1911), which the expected numbers under parameter 31 "0" carry.
const QDate kJan31(2007, 1, 31);

}  // namespace

TEST(ReturnNumbering, ModesOfBothSidesByCalendar)
{
    test::AdminSite site;
    struct Case {
        const char* mode;
        const char* datefmt;   // parameter 31
        // Mode 2 gives a four-digit year, month, day and two-digit serial: 2007 01 31 01, or 0096
        // 01 31 01 by the Republic calendar. Mode 3 gives "A", a two-digit year, month and
        // four-digit serial: A 07 01 0001.
        const char* first;
    } cases[] = {
        {"2", "2", "2007013101"}, {"2", "0", "0096013101"}, {"3", "2", "A07010001"}, {"3", "0", "A96010001"},
    };
    for (ReturnSide side : {ReturnSide::Sales, ReturnSide::Purchase}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.mode) + " " + c.datefmt);
            // Both counters are emptied for each case: stored could otherwise read a row of an
            // earlier case, and rows left by the sales side would break the purchase side's check
            // that the other table is empty.
            ASSERT_TRUE(store::connection().exec(S("DELETE FROM tobseqno")) &&
                        store::connection().exec(S("DELETE FROM ibseqno")));
            setSide(side, c.mode);
            core::setMark(core::param::mark31_datefmt, S(c.datefmt));
            EXPECT_EQ(invoices::returnNumber(side, kJan31, false), S(c.first));
            EXPECT_EQ(invoices::returnNumber(side, kJan31, false), S(c.first)) << "a preview takes nothing";
            EXPECT_EQ(invoices::returnNumber(side, kJan31, true), S(c.first));
            QString second = S(c.first);
            // Replacing one digit is enough because the first numbers all end in 1: 2007013101
            // becomes 2007013102.
            second.replace(second.size() - 1, 1, QLatin1Char('2'));
            EXPECT_EQ(invoices::returnNumber(side, kJan31, true), second);
            // The other side's counter is untouched; the stored value carries no "A".
            const char* mine = side == ReturnSide::Sales ? "SELECT seqno FROM tobseqno" : "SELECT seqno FROM ibseqno";
            const char* other = side == ReturnSide::Sales ? "SELECT count(*) FROM ibseqno" : "SELECT count(*) FROM tobseqno";
            EXPECT_EQ(stored(mine), second.startsWith(QLatin1Char('A')) ? second.mid(1) : second);
            EXPECT_EQ(stored(other), S("0"));
        }
    }
}

TEST(ReturnNumbering, SerialModeAndBlankModeRunFromTheCounter)
{
    test::AdminSite site;
    ASSERT_TRUE(store::connection().exec(S("INSERT INTO tseqno (outpbseqno) VALUES ('B00041')")));
    for (const char* mode : {"0", " "}) {
        SCOPED_TRACE(mode);
        setSide(ReturnSide::Sales, mode);
        EXPECT_EQ(invoices::returnMode(ReturnSide::Sales), ReturnMode::Serial);
        // The serial holds no date, so a null one is accepted. Both rounds expect B00042 because a
        // preview leaves the counter at B00041.
        EXPECT_EQ(invoices::returnNumber(ReturnSide::Sales, QDate(), false), S("B00042"));
    }
    EXPECT_EQ(invoices::returnNumber(ReturnSide::Sales, QDate(), true), S("B00042"));
    EXPECT_EQ(stored("SELECT outpbseqno FROM tseqno"), S("B00042"));
    // A changed prefix keeps the serial running; a fresh purchase counter starts at 00001.
    setSide(ReturnSide::Sales, "0", "C");
    // Only the digits count on: the stored B00042 gives 43, written with the new prefix.
    EXPECT_EQ(invoices::returnNumber(ReturnSide::Sales, QDate(), true), S("C00043"));
    setSide(ReturnSide::Purchase, "0", "P");
    EXPECT_EQ(invoices::returnNumber(ReturnSide::Purchase, QDate(), true), S("P00001"));
    EXPECT_EQ(stored("SELECT inpbseqno FROM seqno"), S("P00001"));
}

TEST(ReturnNumbering, TypedModeAndEmptyDateGiveNoNumber)
{
    test::AdminSite site;
    setSide(ReturnSide::Purchase, "1");
    EXPECT_EQ(invoices::returnNumber(ReturnSide::Purchase, kJan31, true), QString());
    setSide(ReturnSide::Purchase, "3");
    EXPECT_EQ(invoices::returnNumber(ReturnSide::Purchase, QDate(), true), QString());
    // Mode 1 refuses even with a valid date and mode 3 refuses without one; neither take may leave
    // a counter row.
    EXPECT_EQ(stored("SELECT count(*) FROM ibseqno"), S("0"));
    EXPECT_EQ(invoices::emptyDateMessage(ReturnSide::Sales), S("X建檔日期未輸入"));
    EXPECT_EQ(invoices::emptyDateMessage(ReturnSide::Purchase), S("X日期未輸入"));
}

TEST(ReturnNumbering, DaysAndMonthsCountApart)
{
    test::AdminSite site;
    core::setMark(core::param::mark31_datefmt, S("2"));
    setSide(ReturnSide::Sales, "2");
    EXPECT_EQ(invoices::returnNumber(ReturnSide::Sales, kJan31, true), S("2007013101"));
    EXPECT_EQ(invoices::returnNumber(ReturnSide::Sales, QDate(2007, 2, 1), true), S("2007020101"));
    // Back on 31 January the serial continues at 02, so the number taken for 1 February did not
    // reset the earlier day.
    EXPECT_EQ(invoices::returnNumber(ReturnSide::Sales, kJan31, true), S("2007013102"));
    setSide(ReturnSide::Sales, "3");
    // Mode 3 starts at 0001 although mode 2 has already counted 2007020101 in the same month.
    EXPECT_EQ(invoices::returnNumber(ReturnSide::Sales, QDate(2007, 2, 1), true), S("A07020001"));
    EXPECT_EQ(invoices::returnNumber(ReturnSide::Sales, QDate(2007, 2, 28), true), S("A07020002"));
}

TEST(ReturnNumbering, SerialPastItsWidthIsRefused)
{
    test::AdminSite site;
    test::Boxes boxes;
    boxes.expect(S("序號已用完"));
    setSide(ReturnSide::Sales, "0");
    ASSERT_TRUE(store::connection().exec(S("INSERT INTO tseqno (outpbseqno) VALUES ('B99999')")));
    // 99999 + 1 needs a sixth digit, so the take gives an empty number and the counter stays where
    // it was.
    EXPECT_EQ(invoices::returnNumber(ReturnSide::Sales, QDate(), true), QString());
    EXPECT_EQ(stored("SELECT outpbseqno FROM tseqno"), S("B99999"));
}

// Two workstations in New at once in the serial mode: both preview the same number and
// their saves take two consecutive ones.
TEST(ReturnNumbering, TwoWorkstationsTakeConsecutiveSerials)
{
    test::AdminSite site;
    setSide(ReturnSide::Sales, "0");
    ASSERT_TRUE(store::connection().exec(S("INSERT INTO tseqno (outpbseqno) VALUES ('B00041')")));
    // The globals live in this process's memory; writing them out lets the children work with the
    // same settings.
    ASSERT_TRUE(core::writeSettings(core::globals()));
    store::connection().close();
    const QString barrier = site.site.path(S("barrier"));
    QDir().mkpath(barrier);
    test::ChildProcess a(S("ReturnNumberingChild.PreviewThenTake"), {site.site.root(), barrier, S("a")});
    test::ChildProcess b(S("ReturnNumberingChild.PreviewThenTake"), {site.site.root(), barrier, S("b")});
    // Both children must be started before either is waited for, because their barriers need two
    // arrivals.
    ASSERT_TRUE(a.start());
    ASSERT_TRUE(b.start());
    QStringList taken;
    for (test::ChildProcess* c : {&a, &b}) {
        ASSERT_TRUE(c->waitForFinished());
        ASSERT_EQ(c->exitCode(), 0) << c->output().toStdString();
        EXPECT_TRUE(c->lines().contains(S("preview B00042"))) << c->output().toStdString();
        for (const QString& line : c->lines())
            if (line.startsWith(S("taken ")))
                taken << line.mid(6);
    }
    // Either child may get the lock first, so the order of the two numbers is not fixed.
    taken.sort();
    EXPECT_EQ(taken, (QStringList{S("B00042"), S("B00043")}));
    test::AdminSite::open();
    EXPECT_EQ(stored("SELECT outpbseqno FROM tseqno"), S("B00043"));
}

// Child: args site folder, barrier folder, own name.
TEST(ReturnNumberingChild, PreviewThenTake)
{
    const auto args = test::childArgs();
    // In a plain run of the suite there are no child arguments, and the test passes without doing
    // anything.
    if (!args)
        return;
    ASSERT_TRUE(test::openSite(args->at(0)));
    ui::Answerer boxes;   // only the lock message may come
    const QString preview = invoices::returnNumber(ReturnSide::Sales, QDate(), false);
    // Neither child goes on before both have previewed; otherwise one could take B00042 first and
    // the other would preview B00043.
    test::FileBarrier previewed(args->at(1), S("previewed"), 2);
    ASSERT_TRUE(previewed.arriveAndWait(args->at(2)));
    test::childSay(S("preview ") + preview);
    // The second barrier releases both takes together, so that they compete for the counter.
    test::FileBarrier go(args->at(1), S("take"), 2);
    ASSERT_TRUE(go.arriveAndWait(args->at(2)));
    test::childSay(S("taken ") + invoices::returnNumber(ReturnSide::Sales, QDate(), true));
    for (const QString& shown : boxes.shown())
        EXPECT_EQ(shown, S("S目前檔案被鎖定,請重試"));
    store::connection().close();
}
