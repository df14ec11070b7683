// The invoice-use list printed to PDF and read back: the states of a range's numbers and
// their counts, the tax-included split made on the total, which formats each kind takes,
// the invoice months filled from the declaration month, and the refusals.

#include "lists_site.h"

#include "framework/bars/prtseter.h"
#include "framework/base/focus_controller.h"
#include "registers/invoice_use.h"
#include "registers/windows/precpno.h"
#include "support/boxes.h"
#include "support/printed_list.h"

#include <QLineEdit>
#include <QTest>
#include <QPushButton>

using namespace tav;
using registers::windows::Precpno;

namespace {

// Sets up a two-monthly company C1, a monthly one M1 and a range of fifty numbers, then checks
// which state each number gets from the output lines entered. Some tests call invoiceUseList()
// directly and read its rows and totals; others fill the window with choose() and print, reading
// the PDF or the rows handed to the report. Both ways need the range, the entry and its lines
// stored first. In the states, 1, 2 and 3 follow the tax type, 4 is a void number and 5 an unused
// one.
class PrecpnoTest : public test::ListsSite {
protected:
    void SetUp() override
    {
        ListsSite::SetUp();
        exec(QStringLiteral("INSERT INTO ga.company (titleno, titlename, idno, taxno, busitypeno) VALUES "
                            "('C1', '大安電子', '12345676', '987654321', '1'), ('M1', '月報商行', '22222222', '', '2')"));
        // Range R1 holds AB00000000 to AB00000049 in the columns ending in 3, which the list of
        // kind 1 reads. Its current number of 5 does not decide where the unused numbers begin;
        // the highest number entered does.
        exec(QStringLiteral("INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth, rphead3, init3, final3, nowcount3) "
                            "VALUES ('R1', 'C1', '11501', '11502', 'AB', '00000000', '00000049', '00000005')"));
    }
    // Stands for a user who picks the company and kind and then leaves the month box. monthLeft()
    // comes last because it works out the invoice months from the company and month already set.
    void choose(Precpno& w, const char* titleno, const char* month, int kind = 1)
    {
        w.criteria()->setValue(QStringLiteral("titleno"), QString::fromUtf8(titleno));
        w.criteria()->setValue(QStringLiteral("kind"), kind);
        w.criteria()->setValue(QStringLiteral("monthno"), QString::fromUtf8(month));
        w.monthLeft();
    }
    // The invoice-use list's states by number, read from the list itself.
    static QString states(const registers::InvoiceUseList& list)
    {
        // Each state is one character here, so the position in the text is the row's place in the
        // range: the character at 30 belongs to number 00000030 of R1.
        QString s;
        for (const registers::InvoiceUseRow& r : list.rows)
            s += r.taxmark;
        return s;
    }
};

TEST_F(PrecpnoTest, TheWorkedRangeInStatesAndCountsOnPaper)
{
    outputEntry("T1", "C1", "11502");
    // Eleven lines, numbers 00 to 10, each with tax 5. Number 11 is left out on purpose of the gap
    // check below.
    for (int n = 0; n <= 10; ++n)
        outputLine("T1", n + 1, numberAB(n), "31", "1", 100, 5);
    // A void line at 12 is the highest number entered, so the missing 11 below it counts as void
    // and 13 onwards as unused.
    outputLine("T1", 12, QStringLiteral("AB00000012"), "31", "F", 0, 0);

    test::Boxes boxes;
    Precpno w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("營業人使用統一發票明細表"));
    choose(w, "C1", "11502");
    EXPECT_EQ(w.criteria()->value(QStringLiteral("bmonth")).toString(), QStringLiteral("11501"));
    EXPECT_EQ(w.criteria()->value(QStringLiteral("emonth")).toString(), QStringLiteral("11502"));
    // The output file has to be set before the click that prints to it.
    const QString out = pdf("use.pdf");
    w.printBar()->prtbtn->click();
    const QString t = printed(out);
    EXPECT_TRUE(t.contains(QStringLiteral("大安電子")));
    EXPECT_TRUE(t.contains(QStringLiteral("所屬年月:115年 01-02月")));
    // Each number under 發票號碼, its state under 狀態.
    const test::PrintedList list(out, QStringLiteral("發票號碼"));
    // The numbers stand on both sides of each change of state: the last taxable one, the gap, the
    // void line, the first unused and the end of the range. The first element names the pair type
    // for the braced ones after it.
    for (const auto& [number, state] : {std::pair{"AB00000010", "1"}, {"AB00000011", "4"}, {"AB00000012", "4"},
                                        {"AB00000013", "5"}, {"AB00000049", "5"}})
        EXPECT_EQ(list.rowWith(QStringLiteral("發票號碼"), QString::fromLatin1(number)).value(QStringLiteral("狀態")),
                  QString::fromLatin1(state))
            << number;
    // The counts cover the range once: 11 taxable, 2 void (11 and 12) and 37 unused (13 to 49)
    // make 50.
    EXPECT_TRUE(t.contains(QStringLiteral("應稅張數:11 零稅率張數:0 免稅張數:0 作廢張數:2 空白未使用張數:37"))) << t.toStdString();
    // Eleven lines at tax 5 make 55; the void line adds nothing.
    EXPECT_TRUE(t.contains(QStringLiteral("應稅稅額:55")));
}

TEST_F(PrecpnoTest, StatesOfEveryKindOfLine)
{
    // Each case: the lines of the declaration month by number (two digits, format, tax
    // type), the list's states of numbers 00 to 49 as one text.
    struct Case {
        const char* name;
        std::vector<std::tuple<int, const char*, const char*>> lines;
        QString states;
    };
    // The whole range of fifty numbers as unused, the result when no line of the list touches it.
    const QString fives = QString(50, QLatin1Char('5'));
    // The highest entered number splits the range. With only number 30 entered, 00 to 29 turn void
    // (30 characters), 30 shows its tax type, and 31 to 49 stay unused (19 characters).
    const std::vector<Case> cases = {
        {"no line: every number unused", {}, fives},
        {"the last number void: no unused row", {{49, "31", "F"}}, QString(49, QLatin1Char('4')) + QLatin1Char('4')},
        {"zero rate and exempt, a used number without a state",
         {{0, "31", "2"}, {1, "35", "3"}, {2, "31", "D"}},
         QStringLiteral("23D") + QString(47, QLatin1Char('5'))},
        {"above the range's current number", {{30, "31", "1"}}, QString(30, QLatin1Char('4')) + QLatin1Char('1') + QString(19, QLatin1Char('5'))},
        {"formats of other lists never count", {{0, "32", "1"}, {1, "33", "1"}, {2, "36", "1"}}, fives},
    };
    for (const Case& c : cases) {
        // Lines and entries are both cleared, as each case enters T1 and T2 again.
        exec(QStringLiteral("DELETE FROM trecitem"));
        exec(QStringLiteral("DELETE FROM trecp"));
        outputEntry("T1", "C1", "11502");
        outputEntry("T2", "C1", "11504");   // another declaration month
        // If the line of the other month were counted, number 40 would be the highest entered and
        // 00 to 39 would turn void in the cases that expect unused numbers.
        outputLine("T2", 1, QStringLiteral("AB00000040"), "31", "1", 10, 1);
        int line = 0;
        for (const auto& [n, fmt, taxno] : c.lines)
            outputLine("T1", ++line, numberAB(n), fmt, taxno, 10, 1);
        // The arguments are the kind, the company, the declaration month that selects lines, and
        // the first and last invoice month that select ranges.
        const registers::InvoiceUseList list =
            registers::invoiceUseList({1, QStringLiteral("C1"), QStringLiteral("11502"), QStringLiteral("11501"), QStringLiteral("11502")});
        EXPECT_EQ(list.status, registers::InvoiceUseStatus::Listed) << c.name;
        EXPECT_EQ(states(list), c.states) << c.name;
    }
}

TEST_F(PrecpnoTest, TaxIncludedSalesSplitOnTheirTotal)
{
    outputEntry("T1", "C1", "11502");
    // Two lines without a buyer, 52 each with the tax inside. Split one by one, 52 / 1.05 rounds
    // to 50 with tax 2, which would add up to 100 and 4 instead of the 99 and 5 expected below.
    outputLine("T1", 1, QStringLiteral("AB00000000"), "31", "1", 52, 0);
    outputLine("T1", 2, QStringLiteral("AB00000001"), "31", "1", 52, 0);
    outputLine("T1", 3, QStringLiteral("AB00000002"), "31", "1", 1000, 50, "12345676");   // with a buyer: not tax-included
    outputLine("T1", 4, QStringLiteral("AB00000003"), "35", "1", 300, 15);                // format 35 counts with or without one
    outputLine("T1", 5, QStringLiteral("AB00000004"), "31", "2", 700, 0);
    const registers::InvoiceUseList list =
        registers::invoiceUseList({1, QStringLiteral("C1"), QStringLiteral("11502"), QStringLiteral("11501"), QStringLiteral("11502")});
    EXPECT_EQ(list.totals.tamo21, 104);
    // 104 / 1.05 is 99.05, rounded to 99, and the tax is what remains of the 104.
    EXPECT_EQ(list.totals.amo21, 99);
    EXPECT_EQ(list.totals.tax21, 5);
    // 1000 and 300 from the lines whose tax is stated apart, with their taxes 50 and 15 in the
    // next total. The zero-rate 700 goes to a total of its own.
    EXPECT_EQ(list.totals.amo31, 1300);
    EXPECT_EQ(list.totals.tax31, 65);
    EXPECT_EQ(list.totals.amount2, 700);

    test::Boxes boxes;
    Precpno w;
    w.show();
    choose(w, "C1", "11502");
    const QString out = pdf("split.pdf");
    w.printBar()->prtbtn->click();
    // The print must show the same split as the list computed above, not one made again by line.
    EXPECT_TRUE(printed(out).contains(QStringLiteral("含稅銷售額:104 銷售額:99 稅額:5")));
}

TEST_F(PrecpnoTest, TaxIncludedTotalsSplitAsTheRegistersSplitThem)
{
    // The tax-included total T: amount T / 1.05 rounded once, tax the rest.
    struct Case {
        double total, amount, tax;
    };
    // Totals where taking 5 percent of the rounded amount would go wrong: 31 gives 30, whose 5
    // percent is 1.5 and rounds to 2, one more than the total allows. Taking the tax as the rest
    // keeps amount plus tax equal to the total.
    for (const Case& c : {Case{10, 10, 0}, Case{31, 30, 1}, Case{52, 50, 2}}) {
        // Every round enters T1 and the same invoice number afresh, so both tables are emptied
        // first.
        exec(QStringLiteral("DELETE FROM trecitem"));
        exec(QStringLiteral("DELETE FROM trecp"));
        outputEntry("T1", "C1", "11502");
        outputLine("T1", 1, QStringLiteral("AB00000000"), "31", "1", c.total, 0);
        const registers::InvoiceUseList list =
            registers::invoiceUseList({1, QStringLiteral("C1"), QStringLiteral("11502"), QStringLiteral("11501"), QStringLiteral("11502")});
        EXPECT_EQ(list.totals.tamo21, c.total);
        EXPECT_EQ(list.totals.amo21, c.amount) << c.total;
        EXPECT_EQ(list.totals.tax21, c.tax) << c.total;
    }
}

TEST_F(PrecpnoTest, TheTwoCopyListTakesFormat32Only)
{
    // The range of the two-copy list sits in the columns ending in 2, for the same company and
    // months as R1. The kind therefore chooses which range is read.
    exec(QStringLiteral("INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth, rphead2, init2, final2) "
                        "VALUES ('R2', 'C1', '11501', '11502', 'CD', '00000050', '00000099')"));
    outputEntry("T1", "C1", "11502");
    outputLine("T1", 1, QStringLiteral("CD00000050"), "32", "1", 105, 0);
    // A three-copy format on a two-copy number: it does not count as use, so the number stays
    // unused in the list of kind 2.
    outputLine("T1", 2, QStringLiteral("CD00000051"), "31", "1", 210, 0);
    outputLine("T1", 3, QStringLiteral("AB00000000"), "32", "1", 210, 0);   // a two-copy invoice on the three-copy track
    const registers::InvoiceUseList two =
        registers::invoiceUseList({2, QStringLiteral("C1"), QStringLiteral("11502"), QStringLiteral("11501"), QStringLiteral("11502")});
    // CD00000050 to CD00000099 are fifty numbers, so row 0 is number 50 and row 1 number 51.
    ASSERT_EQ(two.rows.size(), 50);
    EXPECT_EQ(two.rows.at(0).recpno, QStringLiteral("00000050"));
    EXPECT_EQ(two.rows.at(0).taxmark, QStringLiteral("1"));
    EXPECT_EQ(two.rows.at(1).taxmark, QStringLiteral("5"));
    // Only the first line counts. The line of format 32 on track AB would raise this to 315.
    EXPECT_EQ(two.totals.tamo21, 105);
    const registers::InvoiceUseList three =
        registers::invoiceUseList({1, QStringLiteral("C1"), QStringLiteral("11502"), QStringLiteral("11501"), QStringLiteral("11502")});
    // AB00000000 was entered in format 32, which the three-copy list does not take, so the number
    // is still unused there.
    EXPECT_EQ(three.rows.at(0).taxmark, QStringLiteral("5"));

    test::Boxes boxes;
    Precpno w;
    w.show();
    choose(w, "C1", "11502", 2);
    const QString out = pdf("two.pdf");
    w.printBar()->prtbtn->click();
    const QString t = printed(out);
    EXPECT_TRUE(t.contains(QStringLiteral("二聯式")));
    EXPECT_EQ(test::PrintedList(out, QStringLiteral("發票號碼")).rowWith(QStringLiteral("發票號碼"), QStringLiteral("CD00000050")).value(QStringLiteral("狀態")),
              QStringLiteral("1"));
    EXPECT_FALSE(t.contains(QStringLiteral("AB00000000")));
}

TEST_F(PrecpnoTest, OverlappingRangesListTheSharedNumbersTwiceSideBySide)
{
    // R0 runs from 40 to 59 and R1 from 00 to 49 on the same track, so numbers 40 to 49 lie in
    // both.
    exec(QStringLiteral("INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth, rphead3, init3, final3) "
                        "VALUES ('R0', 'C1', '11501', '11502', 'AB', '00000040', '00000059')"));
    outputEntry("T1", "C1", "11502");
    outputLine("T1", 1, QStringLiteral("AB00000045"), "31", "1", 10, 1);
    test::Boxes boxes;
    Precpno w;
    w.show();
    choose(w, "C1", "11502");
    const test::HandedReport r = test::handedReport(w.printBar()->prtbtn);
    // 50 rows of R1 and 20 of R0, with the ten shared numbers not merged.
    ASSERT_EQ(r.rows.size(), 70);
    QStringList around;
    // Comparing as text is enough, because the track is the same and the digits have a fixed
    // length.
    for (const QVariantMap& row : r.rows)   // the rows of 00000044 to 00000046, in list order
        if (const QString n = row.value(QStringLiteral("recpno10")).toString();
            n >= QLatin1String("AB00000044") && n <= QLatin1String("AB00000046"))
            around << n + QLatin1Char(' ') + row.value(QStringLiteral("taxmark")).toString();
    EXPECT_EQ(around, (QStringList{"AB00000044 4", "AB00000044 4", "AB00000045 1", "AB00000045 1", "AB00000046 5", "AB00000046 5"}));
    // The count goes by rows, so the one invoice at 45 counts twice.
    EXPECT_EQ(r.variables.value(QStringLiteral("lnTaxtype1")).toDouble(), 2);
}

TEST_F(PrecpnoTest, TheCompanysNameShowsWhenTheListIsLeft)
{
    test::Boxes boxes;
    Precpno w;
    w.show();
    w.activateWindow();
    // Focus can move only in an active window, so the test stops here if the window does not
    // become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QWidget* list = w.criteria()->entryWidget(QStringLiteral("titleno"));
    // The focus must first be on the company box, otherwise moving to the month box would not
    // leave it and no name would be filled.
    ASSERT_TRUE(framework::focusController().moveFocusTo(list));
    w.criteria()->setValue(QStringLiteral("titleno"), QStringLiteral("C1"));
    framework::focusController().moveFocusTo(w.criteria()->entryWidget(QStringLiteral("monthno")));
    EXPECT_EQ(w.criteria()->value(QStringLiteral("titlename")).toString(), QStringLiteral("大安電子"));
    // The name box only displays: the focus controller refuses entry to it.
    EXPECT_FALSE(framework::focusController().mayEnter(w.criteria()->entryWidget(QStringLiteral("titlename"))));
}

TEST_F(PrecpnoTest, InvoiceMonthsByFilingKindAndDateStyle)
{
    // typed is the declaration month in the given date style; first and last are the invoice
    // months expected after it.
    struct Case {
        const char* style;
        const char* titleno;
        const char* typed;
        const char* first;
        const char* last;
    };
    // In the Gregorian case 2026 less 1911 gives year 115, so 202602 fills the same months as
    // 11502.
    const Case cases[] = {
        {"0", "C1", "11502", "11501", "11502"},   // two-monthly
        {"0", "C1", "11504", "11503", "11504"},
        {"2", "C1", "202602", "11501", "11502"},  // Gregorian year typed, ROC year filled
        {"0", "M1", "11504", "11504", "11504"},   // monthly
        {"0", "C1", "11513", "keep", "keep"},     // no month: the boxes keep their contents
        {"0", "XX", "11502", "keep", "keep"},     // no such company
    };
    for (const Case& c : cases) {
        // The date style is set before the window is built, anew for each case.
        test::setMark(31, QString::fromLatin1(c.style));
        test::Boxes boxes;
        Precpno w;
        // A text that is no month shows whether a refused month left the boxes alone or emptied
        // them.
        w.criteria()->setValue(QStringLiteral("bmonth"), QStringLiteral("keep"));
        w.criteria()->setValue(QStringLiteral("emonth"), QStringLiteral("keep"));
        // The window is never shown; monthLeft() is called directly and needs no focus to move.
        choose(w, c.titleno, c.typed);
        EXPECT_EQ(w.criteria()->value(QStringLiteral("bmonth")).toString(), QString::fromLatin1(c.first)) << c.typed;
        EXPECT_EQ(w.criteria()->value(QStringLiteral("emonth")).toString(), QString::fromLatin1(c.last)) << c.typed;
    }
}

TEST_F(PrecpnoTest, ARangeTooLongToBeBoughtIsRefusedNotWalked)
{
    // The range spans one hundred million numbers. The usable range R1 is found for the same
    // company and months, but the refusal covers the whole print.
    exec(QStringLiteral("INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth, rphead3, init3, final3) "
                        "VALUES ('R9', 'C1', '11501', '11502', 'ZZ', '00000000', '99999999')"));
    test::Boxes boxes;
    Precpno w;
    w.show();
    choose(w, "C1", "11502");
    const QString out = pdf("long.pdf");
    // The message must be announced before the click that raises it. It names the track and both
    // ends of the range.
    boxes.expect(QStringLiteral("發票號碼範圍過大:ZZ00000000~99999999"));
    w.printBar()->prtbtn->click();
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(PrecpnoTest, MissingMonthsOrNoRangePrintNothing)
{
    Precpno w;
    w.show();
    const QString out = pdf("none.pdf");
    {
        // Nothing has been chosen yet, so the months are blank. Each block has its own Boxes, so
        // each message is tied to its own click.
        test::Boxes boxes;
        boxes.expect(QStringLiteral("申報年月或發票月份起迄沒有輸入"));
        w.printBar()->prtbtn->click();
    }
    choose(w, "C1", "11506");   // no range of months 11505-11506
    {
        test::Boxes boxes;
        boxes.expect(QStringLiteral("發票購買設定中找不到資料"));
        w.printBar()->prtbtn->click();
    }
    // Checked after both clicks, so neither refusal may have written the file.
    EXPECT_FALSE(QFile::exists(out));
}

}  // namespace
