// The zero-rate list: pages of ten rows filled with blank rows (23 lines give 30 rows, 20
// give 20, none give none), the totals per way of export over the real rows only, which
// formats each kind lists, the buyer's name (none for a blank buyer ID), the invoice months
// of the headings, and both layouts printed to PDF.

#include "lists_site.h"

#include "framework/bars/prtseter.h"
#include "framework/base/report_handoff.h"
#include "platform/store/cursor.h"
#include "registers/windows/poutrecp0.h"
#include "support/boxes.h"

#include <QPushButton>

using namespace tav;
using registers::windows::Poutrecp0;

namespace {

// Seeds companies, customers and one output entry, lets each test add invoice lines to that entry,
// then fills the window's boxes with choose() and prints. runList() captures the rows and
// variables handed to the report, while the paper test reads the text of the PDF instead. Lines
// hang on entry T1 of company C1 in month 11502, so a list finds them only when that company and
// month are chosen before the print button is clicked.
class Poutrecp0Test : public test::ListsSite {
protected:
    void SetUp() override
    {
        ListsSite::SetUp();
        // The busitypeno of the company decides the heading months: C1 with '1' gets a pair of
        // months, M1 with '2' a single one.
        exec(QStringLiteral("INSERT INTO ga.company (titleno, titlename, idno, busitypeno, president) VALUES "
                            "('C1', '大安電子', '12345676', '1', '王大同'), ('M1', '月報商行', '22222222', '2', '')"));
        // K2 is stored before K1 under the same idno, so stored order and customer number order
        // give different names. K0 has a blank idno and would be the match if a blank buyer ID
        // were looked up.
        exec(QStringLiteral("INSERT INTO st.ctm (ctmno, ctmname, idno) VALUES ('K0', '無統編客戶', ''), ('K2', '後建海外', '33333333'), "
                            "('K1', '海外貿易', '33333333')"));
        outputEntry("T1", "C1", "11502");
    }
    // Zero-rate lines AB00000000 ... of format 31 with amount 100 each.
    static void zeroLines(int count)
    {
        for (int n = 0; n < count; ++n)
            outputLine("T1", n + 1, numberAB(n), "31", "2", 100, 0);
    }
    // Each row handed to the report: its line_no, and its invoice number when it has one.
    struct ListRun {
        QStringList rows;
        QVariantMap variables;
    };
    static ListRun runList(Poutrecp0& w)
    {
        // Clicks the print button, so the boxes must be filled before this call.
        const test::HandedReport handed = test::handedReport(w.printBar()->prtbtn);
        ListRun r{{}, handed.variables};
        // The trim takes off the blank left behind a line number when the row has no invoice
        // number: a filler row reads "4", a real one "3 AB00000022".
        for (const QVariantMap& row : handed.rows)
            r.rows << (QString::number(row.value(QStringLiteral("line_no")).toInt()) + QLatin1Char(' ') +
                       row.value(QStringLiteral("rphead")).toString())
                          .trimmed();
        return r;
    }
    // The company has to be set before monthLeft() runs, because the first and last heading months
    // depend on its filing kind as well as on the month.
    static void choose(Poutrecp0& w, const char* titleno, const char* month, int kind = 1)
    {
        w.criteria()->setValue(QStringLiteral("titleno"), QString::fromUtf8(titleno));
        w.criteria()->setValue(QStringLiteral("kind"), kind);
        w.criteria()->setValue(QStringLiteral("monthno"), QString::fromUtf8(month));
        w.monthLeft();
    }
};

TEST_F(Poutrecp0Test, PagesOfTenRowsFilledWithBlankRows)
{
    // rows counts real and blank rows together, and last is the text of the final row as runList()
    // builds it.
    struct Case {
        int lines;
        int rows;
        QString last;
    };
    // With 23 lines the last row is a filler at position 10 of page three. With 20 lines the
    // second page is exactly full and no blank page follows.
    const Case cases[] = {{23, 30, QStringLiteral("10")}, {20, 20, QStringLiteral("10 AB00000019")}, {0, 0, QString()}};
    for (const Case& c : cases) {
        // Only the lines are cleared. Entry T1 from SetUp() stays and takes the lines of the next
        // case.
        exec(QStringLiteral("DELETE FROM trecitem"));
        zeroLines(c.lines);
        test::Boxes boxes;
        Poutrecp0 w;
        w.show();
        choose(w, "C1", "11502");
        const ListRun r = runList(w);
        // Must stop the test on a mismatch, since the reads by index below would run past a
        // shorter list.
        ASSERT_EQ(r.rows.size(), c.rows) << c.lines;
        if (c.rows == 0)
            continue;
        EXPECT_EQ(r.rows.last(), c.last) << c.lines;
        // Index 10 is the first row of page two, so line_no has started again at 1 while the
        // invoice numbers run on.
        EXPECT_EQ(r.rows.at(10), QStringLiteral("1 AB00000010")) << c.lines;
        if (c.lines == 23) {
            // Index 22 is two full pages plus two rows, hence position 3 and the last real line.
            // The next row is the first filler and keeps counting at 4.
            EXPECT_EQ(r.rows.at(22), QStringLiteral("3 AB00000022"));
            EXPECT_EQ(r.rows.at(23), QStringLiteral("4"));
            EXPECT_EQ(test::pdfPages(site.path(QStringLiteral("printed.pdf"))), 3);   // ten rows a page
        }
    }
}

TEST_F(Poutrecp0Test, TotalsPerWayOfExportOverRealRowsOnly)
{
    zeroLines(3);
    // The three lines get ways 1, 3 and 0, with quantities in tale. Way 2 stays without a line, so
    // its total must come out as zero.
    exec(QStringLiteral("UPDATE trecitem SET outtype = 1, tale = 2 WHERE line_no = 1"));
    exec(QStringLiteral("UPDATE trecitem SET outtype = 3, tale = 1.5, amount = 250 WHERE line_no = 2"));
    // line 3 keeps way 0: counted apart, in no count of a way
    test::Boxes boxes;
    Poutrecp0 w;
    w.show();
    choose(w, "C1", "11502");
    const ListRun r = runList(w);
    // Three real rows and seven fillers; the fillers must add nothing to the totals below.
    EXPECT_EQ(r.rows.size(), 10);
    EXPECT_EQ(r.variables.value(QStringLiteral("noTotAmt")).toDouble(), 100);
    EXPECT_EQ(r.variables.value(QStringLiteral("nuTotAmt")).toDouble(), 250);
    EXPECT_EQ(r.variables.value(QStringLiteral("n0TotAmt")).toDouble(), 100);
    EXPECT_EQ(r.variables.value(QStringLiteral("nTotdqty1")).toDouble(), 2);
    EXPECT_EQ(r.variables.value(QStringLiteral("nTotdqty3")).toDouble(), 1.5);
    EXPECT_EQ(r.variables.value(QStringLiteral("nTotdqty2")).toDouble(), 0);
    EXPECT_EQ(r.variables.value(QStringLiteral("cPresident")).toString(), QStringLiteral("王大同"));
}

TEST_F(Poutrecp0Test, WhichLinesEachKindLists)
{
    // The lines differ in format, tax type or month only, so a number missing from a list points
    // to the one condition that dropped it.
    outputLine("T1", 1, QStringLiteral("AB00000001"), "31", "2", 10, 0);
    outputLine("T1", 2, QStringLiteral("AB00000002"), "35", "2", 10, 0);
    outputLine("T1", 3, QStringLiteral("AB00000003"), "32", "2", 10, 0);
    outputLine("T1", 4, QStringLiteral("AB00000004"), "33", "2", 10, 0);
    outputLine("T1", 5, QStringLiteral("AB00000005"), "36", "2", 10, 0);
    outputLine("T1", 6, QStringLiteral("AB00000006"), "31", "1", 10, 0);   // taxable
    outputEntry("T9", "C1", "11504");
    outputLine("T9", 1, QStringLiteral("AB00000009"), "31", "2", 10, 0);   // another month
    test::Boxes boxes;
    Poutrecp0 w;
    w.show();
    choose(w, "C1", "11502");
    QStringList numbers;
    // The loop keeps the whole temporary ListRun alive, because its range refers to a member of
    // it. The section from field 1 drops the line number and gives an empty text for a filler row.
    for (const QString& row : runList(w).rows)
        numbers << row.section(QLatin1Char(' '), 1);
    EXPECT_EQ(numbers.mid(0, 2), (QStringList{"AB00000001", "AB00000002"}));
    // Two real rows leave eight fillers on the page of ten. Formats 33 and 36 and the taxable line
    // would show up here.
    EXPECT_EQ(numbers.mid(2), QStringList(8, QString()));
    // The same window prints again with the other kind, which takes format 32 alone of the formats
    // entered here.
    choose(w, "C1", "11502", 2);
    numbers.clear();
    for (const QString& row : runList(w).rows)
        numbers << row.section(QLatin1Char(' '), 1);
    EXPECT_EQ(numbers.first(), QStringLiteral("AB00000003"));
    EXPECT_EQ(numbers.mid(1), QStringList(9, QString()));
}

TEST_F(Poutrecp0Test, TheBuyerNameAndBothLayoutsOnPaper)
{
    outputLine("T1", 1, QStringLiteral("AB00000001"), "31", "2", 1200, 0, "33333333");
    outputLine("T1", 2, QStringLiteral("AB00000002"), "31", "2", 800, 0);   // no buyer ID: no name
    test::Boxes boxes;
    Poutrecp0 w;
    w.show();
    choose(w, "C1", "11501");
    // 11501 is the first month of its pair, and the pair is filled all the same: 11501 to 11502.
    EXPECT_EQ(w.criteria()->value(QStringLiteral("bmonth")).toString(), QStringLiteral("11501"));
    EXPECT_EQ(w.criteria()->value(QStringLiteral("emonth")).toString(), QStringLiteral("11502"));
    // Set without monthLeft(), so the heading boxes keep 11501 and 11502 while the lines are now
    // sought in the month of entry T1.
    w.criteria()->setValue(QStringLiteral("monthno"), QStringLiteral("11502"));   // the boxes only head the report
    for (int layout : {1, 2}) {
        w.criteria()->setValue(QStringLiteral("layout"), layout);
        // Each layout prints to its own file, so the text read back cannot come from the round
        // before.
        const QString out = pdf(layout == 1 ? "wide.pdf" : "a4.pdf");
        w.printBar()->prtbtn->click();
        const QString t = printed(out);
        // The first customer of the ID in ID order (equal IDs in stored order).
        EXPECT_TRUE(t.contains(QStringLiteral("後建海外"))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("海外貿易")));
        // The second line has a blank buyer ID and K0 a blank idno; the two must not be joined.
        EXPECT_FALSE(t.contains(QStringLiteral("無統編客戶")));
        EXPECT_TRUE(t.contains(QStringLiteral("發票月份:11501~11502")));
        EXPECT_TRUE(t.contains(QStringLiteral("AB00000002")));
        EXPECT_EQ(test::pdfPages(out), 1);
    }
    // A monthly filer gets the chosen month as both first and last, where C1 would get 11503 to
    // 11504.
    choose(w, "M1", "11504");
    EXPECT_EQ(w.criteria()->value(QStringLiteral("bmonth")).toString(), QStringLiteral("11504"));
    EXPECT_EQ(w.criteria()->value(QStringLiteral("emonth")).toString(), QStringLiteral("11504"));
}

}  // namespace
