// The register entry prints: the caller's lines in order with their counterparts (empty
// fields for a missing one), the input lines once each in stored order with the first
// supplier in code order for a business ID, the same report twice, and the register window
// left as it was.

#include "lists_site.h"

#include "core/globals.h"
#include "framework/bars/prtseter.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "registers/windows/elsrecp.h"
#include "registers/windows/entry_prints.h"
#include "registers/windows/trecp.h"
#include "support/boxes.h"

#include <QPushButton>

using namespace tav;
using namespace tav::registers::windows;

namespace {

// Stores one output entry, T1, and one input entry, E1, whose lines cover a counterpart that is
// found, one that is unknown and, on the input side, a blank one. The tests hand them to the print
// windows and compare the rows, the variables and the printed text.
class EntryPrintsTest : public test::ListsSite {
protected:
    void SetUp() override
    {
        ListsSite::SetUp();
        exec(QStringLiteral("INSERT INTO st.ctm (ctmno, ctmname, tel1) VALUES ('K1', '台北客戶', '02-1234')"));
        // S2 goes in before S1 under the same idno, so taking the first stored row instead of the
        // lowest code would give the wrong name. S9 has a blank idno, which a plain match on idno
        // would pair with E1's blank line.
        exec(QStringLiteral("INSERT INTO st.sup (supno, supname, idno) VALUES ('S2', '後碼五金', '12345676'), ('S1', '前碼五金', '12345676'), "
                            "('S9', '無統編廠商', '')"));
        outputEntry("T1", "C1", "11502");
        outputLine("T1", 2, QStringLiteral("AB00000002"), "31", "1", 200, 10);
        outputLine("T1", 1, QStringLiteral("AB00000001"), "31", "1", 100, 5);
        exec(QStringLiteral("UPDATE trecitem SET ctmno = 'K1' WHERE line_no = 1"));
        exec(QStringLiteral("UPDATE trecitem SET ctmno = 'KX' WHERE line_no = 2"));   // no such customer
        exec(QStringLiteral("INSERT INTO elsrecp (billno, titleno, monthno, datadate) VALUES ('E1', 'C1', '11502', '2026-02-11')"));
        // Stored as 3, 1, 2, and the input report is expected to keep that order. The three IDs
        // are, in turn, shared by two suppliers, blank, and held by no supplier.
        exec(QStringLiteral("INSERT INTO elsritem (billno, line_no, recpno, recpfmt, idno, amount) VALUES "
                            "('E1', 3, 'CD00000003', '21', '12345676', 300), ('E1', 1, 'CD00000001', '21', '', 100), "
                            "('E1', 2, 'CD00000002', '21', '99999999', 200)"));
    }
    // Joins the named fields of each row with a bar. A missing or null field becomes empty text,
    // so a line without a customer ends in two bars: "2|AB00000002||".
    static QStringList rowsOf(const test::HandedReport& r, const QStringList& fields)
    {
        QStringList out;
        for (const QVariantMap& row : r.rows) {
            QStringList cells;
            for (const QString& f : fields)
                cells << row.value(f).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_F(EntryPrintsTest, TheOutputEntryWithEachLinesCustomer)
{
    test::Boxes boxes;
    Trecp caller;
    caller.show();
    store::Cursor* lines = caller.session().cursor(QStringLiteral("trecitem_v"));
    ASSERT_NE(lines, nullptr);
    // The caller is put on its second line first, so that a print which moved the caller's cursor
    // and left it there would show in the recno check at the end.
    lines->goTo(2);
    const int state = caller.pcondflag;
    // Built while the register window is open, which is what makes it print from the caller.
    Ptrecp w;
    EXPECT_TRUE(w.printsFromCaller());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("銷項發票資料列印"));
    QString first;
    // The second run uses the same print window, so it would differ if the first had used up or
    // changed the rows.
    for (int run = 0; run < 2; ++run) {
        const test::HandedReport r = test::handedReport(w.printBar()->prtbtn);
        EXPECT_EQ(r.report, QStringLiteral("rptrecp"));
        EXPECT_EQ(rowsOf(r, {"line_no", "recpno", "ctmname", "tel1"}),
                  (QStringList{"1|AB00000001|台北客戶|02-1234", "2|AB00000002||"}));
        EXPECT_EQ(r.variables.value(QStringLiteral("cBillno")).toString(), QStringLiteral("T1"));
        EXPECT_EQ(r.variables.value(QStringLiteral("cMonthno")).toString(), QStringLiteral("11502"));
        EXPECT_EQ(r.variables.value(QStringLiteral("dDatadate")).toDate(), QDate(2026, 2, 10));
        const QString text = printed(site.path(QStringLiteral("printed.pdf")));
        EXPECT_TRUE(text.contains(QStringLiteral("台北客戶")));
        if (run == 0)
            first = text;
        else
            EXPECT_EQ(text, first);   // the same report again
    }
    EXPECT_EQ(lines->recno(), 2);   // the register window as it was
    EXPECT_EQ(caller.pcondflag, state);
    // The selected cursor is checked as well as the record position, since printing could change
    // either one without the other.
    EXPECT_EQ(caller.session().selected(), caller.header());
    EXPECT_EQ(caller.header()->value(QStringLiteral("billno")).toString(), QStringLiteral("T1"));
}

TEST_F(EntryPrintsTest, TheInputEntryOnceALineInStoredOrder)
{
    test::Boxes boxes;
    Elsrecp caller;
    caller.show();
    Pelsrecp w;
    EXPECT_TRUE(w.printsFromCaller());
    // Run twice for the same reason as the output side: the rows and variables must not depend on
    // an earlier print.
    for (int run = 0; run < 2; ++run) {
        const test::HandedReport r = test::handedReport(w.printBar()->prtbtn);
        EXPECT_EQ(r.report, QStringLiteral("rpelsrecp"));
        // A business ID two suppliers share names the first in code order; a blank ID or
        // one no supplier has, none.
        EXPECT_EQ(rowsOf(r, {"recpno", "supname"}), (QStringList{"CD00000003|前碼五金", "CD00000001|", "CD00000002|"}));
        EXPECT_EQ(r.variables.value(QStringLiteral("cBillno")).toString(), QStringLiteral("E1"));
        EXPECT_EQ(r.variables.value(QStringLiteral("cAmodec")).toString(), QStringLiteral("0"));
    }
    EXPECT_TRUE(printed(site.path(QStringLiteral("printed.pdf"))).contains(QStringLiteral("前碼五金")));
    EXPECT_EQ(caller.header()->value(QStringLiteral("billno")).toString(), QStringLiteral("E1"));
}

TEST_F(EntryPrintsTest, WithoutARegisterWindowTheStoredEntryOfTheSerial)
{
    test::Boxes boxes;
    // With no register window open, the entry is chosen by the global cBillno, so it has to be set
    // before the print window is built.
    core::globals().setText(QStringLiteral("cBillno"), QStringLiteral("T1"));
    Ptrecp out;
    EXPECT_FALSE(out.printsFromCaller());
    EXPECT_EQ(rowsOf(test::handedReport(out.printBar()->prtbtn), {"recpno"}), (QStringList{"AB00000001", "AB00000002"}));
    core::globals().setText(QStringLiteral("cBillno"), QStringLiteral("E9"));   // no such entry: a report without rows
    Pelsrecp in;
    const test::HandedReport r = test::handedReport(in.printBar()->prtbtn);
    // An unknown serial still hands over one report, so an empty result has to be told by its
    // rows, not by the run count.
    EXPECT_EQ(r.runs, 1);
    EXPECT_TRUE(r.rows.isEmpty());
}

}  // namespace
