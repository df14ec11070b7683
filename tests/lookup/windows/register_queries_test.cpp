// The register query windows with their result lists: an entry listed once however many of
// its lines match, an entry without lines never; the invoice dates starting at today; the
// click rules of the entry lists (a click then OK, OK alone, a click then cancel); the
// typed entry number winning; the company box's messages; the zero-rate search listing
// lines and handing back the entry and the line chosen.

#include "core/globals.h"
#include "core/init.h"
#include "lookup/windows/register_queries.h"
#include "lookup_site.h"
#include "query_driver.h"
#include "support/boxes.h"

#include <QLineEdit>

using namespace tav;
using namespace tav::lookup::windows;
using framework::QueryWindow;

namespace {

// Pads on the right only, so "T00002" becomes ten characters with four blanks and pad("") is ten
// blanks, the blank hand-back at full width. A text longer than the width is not cut.
QString pad(const char* s, int width = 10) { return QString::fromUtf8(s).leftJustified(width, QLatin1Char(' ')); }
// Dates are typed and compared in the program's own display form, so the expectations follow
// core::dateText rather than a fixed pattern.
QString shown(const QDate& d) { return core::dateText(d); }

// The rows are chosen so that the criteria tell the entries apart: T00002 has three lines of
// company C1, T00001 a single void line of company C9, and T00003 none. The queries hand back
// through shared globals, so a test must blank or preset them, or expect a value that differs from
// the one left before.
class RegisterQueries : public test::LookupSite {
protected:
    void SetUp() override
    {
        LookupSite::SetUp();
        // The default range begins at the current date, so these lines need today's date; a fixed
        // one would drop out of the default search as time passes.
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        exec(QStringLiteral("INSERT INTO ga.company (titleno, titlename) VALUES ('C1', '總公司')"));
        // T00002 goes in before T00001, yet the lists are expected in number order, so insertion
        // order cannot pass for sorting. C9 has no row in ga.company, which the message test
        // needs.
        exec(QStringLiteral("INSERT INTO trecp (billno, titleno, datadate) VALUES ('T00002', 'C1', '2026-04-30'), "
                            "('T00001', 'C9', '2026-05-02'), ('T00003', 'C1', '2026-04-30')"));   // T00003: no lines
        exec(QStringLiteral("INSERT INTO trecitem (billno, line_no, recpfmt, recpno, recpdate, taxno, ctmno, amount) VALUES "
                            "('T00002', 1, '31', 'AB00000001', ?, '1', 'K1', 100), "
                            "('T00002', 2, '31', 'AB00000002', ?, '2', 'K2', 200), "
                            "('T00002', 3, '31', 'AB00000003', '2026-01-03', '2', 'K2', 300), "
                            "('T00001', 1, '33', 'AB00000001', ?, 'F', 'K1', 0)"),
             {today, today, today});
        exec(QStringLiteral("INSERT INTO elsrecp (billno, titleno, datadate) VALUES ('E00001', 'C1', '2026-04-30')"));
        exec(QStringLiteral("INSERT INTO elsritem (billno, line_no, recpfmt, recpno, recpdate, taxno, supno) VALUES "
                            "('E00001', 1, '21', 'CD00000001', ?, '1', 'V1')"),
             {today});
    }

    using Case = test::QueryCase;
    // The declaration is built after SetUp has put in the rows, so opening values read from the
    // tables see them.
    void runCases(RegisterSearch search, const std::vector<Case>& cases) { test::runQueryCases(registerQueryDeclaration(search), cases); }
};

}  // namespace

TEST_F(RegisterQueries, OutputEntriesOnceEachByEveryCriterionGiven)
{
    using test::clickThen;
    using test::pressCancel;
    using test::pressOk;
    // Lies two days before the oldest line, 2026-01-03, so that line falls inside the widened
    // range.
    const QString wideFrom = shown({2026, 1, 1});
    // Row numbers count from 0 in the sorted list, so clickThen(1, ...) lands on T00002. A typed
    // number opens no list and is handed back padded, whatever the other boxes hold. A search that
    // finds nothing still opens an empty list, and OK there hands back ten blanks. Entry dates
    // from 2026-05-01 drop T00002 of 30 April and keep T00001 of 2 May.
    runCases(RegisterSearch::OutputEntries,
             {
                 {"a typed number wins, even when absent", {{"billno", "T09999"}, {"titleno", "C1"}}, pressOk, false, {}, pad("T09999")},
                 {"today's invoices by default; several lines, one row; no lines, never", {}, clickThen(1, pressOk), true,
                  {"T00001", "T00002"}, pad("T00002")},
                 {"OK without a click hands back blanks", {}, pressOk, true, {"T00001", "T00002"}, pad("")},
                 {"a click, then cancel: NOSHOW", {}, clickThen(0, pressCancel), true, {"T00001", "T00002"}, QStringLiteral("NOSHOW")},
                 {"a double click takes the row", {}, test::choose(0), true, {"T00001", "T00002"}, pad("T00001")},
                 {"the invoice dates widened reach older lines", {{"recpdate1", wideFrom}, {"partner", "K2"}},
                  clickThen(0, pressOk), true, {"T00002"}, pad("T00002")},
                 {"the company", {{"titleno", "C9"}}, pressOk, true, {"T00001"}, pad("")},
                 {"tax type F finds the void line", {{"taxno", "F 作廢"}}, pressOk, true, {"T00001"}, pad("")},
                 {"the format as typed", {{"recpfmt", "33"}}, pressOk, true, {"T00001"}, pad("")},
                 {"the invoice number", {{"recpno", "AB00000002"}}, pressOk, true, {"T00002"}, pad("")},
                 {"the entry dates", {{"datadate1", shown({2026, 5, 1})}}, pressOk, true, {"T00001"}, pad("")},
                 {"a criterion is a bound value", {{"recpno", "X' OR '1'='1"}}, pressOk, true, {}, pad("")},
                 {"an empty to date matches nothing", {{"recpdate2", ""}}, pressOk, true, {}, pad("")},
             });
}

TEST_F(RegisterQueries, InputEntriesBySupplierAndTheirCancelValues)
{
    // The partner box is matched against supno here, while for output entries K2 is found in
    // ctmno.
    runCases(RegisterSearch::InputEntries,
             {
                 {"the supplier's lines", {{"partner", "V1"}}, test::clickThen(0, test::pressOk), true, {"E00001"}, pad("E00001")},
                 {"another supplier: nothing", {{"partner", "V2"}}, test::pressOk, true, {}, pad("")},
             });
    // Cancelling the query window itself gives the padded NOSHOW for two of the searches, ten
    // characters, and the bare six for input entries. Cancelling the result list of output entries
    // gives the bare form, so the two ways out must be kept apart.
    const std::pair<RegisterSearch, QString> cancels[] = {{RegisterSearch::OutputEntries, pad("NOSHOW")},
                                                          {RegisterSearch::InputEntries, QStringLiteral("NOSHOW")},
                                                          {RegisterSearch::ZeroRateLines, pad("NOSHOW")}};
    // cBillno is not blanked between rounds. Neighbouring expectations differ in padding, so a
    // value left by the round before would fail.
    for (const auto& [search, value] : cancels) {
        QueryWindow w(registerQueryDeclaration(search));
        w.open();
        w.show();
        w.cancel();
        EXPECT_EQ(core::globals().text(QStringLiteral("cBillno")), value);
    }
}

TEST_F(RegisterQueries, OpeningDates)
{
    // The boxes are read before open(), so the opening dates must already be set when the window
    // is constructed.
    QueryWindow entries(registerQueryDeclaration(RegisterSearch::OutputEntries));
    EXPECT_EQ(entries.controls()->value(QStringLiteral("recpdate1")).toString(), shown(QDate::currentDate()));
    // The entry dates open on the earliest and latest datadate in trecp, 30 April and 2 May.
    EXPECT_EQ(entries.controls()->value(QStringLiteral("datadate1")).toString(), shown({2026, 4, 30}));
    EXPECT_EQ(entries.controls()->value(QStringLiteral("datadate2")).toString(), shown({2026, 5, 2}));
    QueryWindow zero(registerQueryDeclaration(RegisterSearch::ZeroRateLines));
    // Unlike the entry search, this one opens on the oldest matching line, 2026-01-03, not on
    // today.
    EXPECT_EQ(zero.controls()->value(QStringLiteral("recpdate1")).toString(), shown({2026, 1, 3}));
    EXPECT_EQ(zero.controls()->value(QStringLiteral("recpdate2")).toString(), shown(QDate::currentDate()));
    entries.cancel();
    zero.cancel();
}

TEST_F(RegisterQueries, TheNumberAndCompanyBoxesShowWhatTheyFind)
{
    QueryWindow w(registerQueryDeclaration(RegisterSearch::OutputEntries));
    w.open();
    w.show();
    w.activateWindow();
    // Key presses and focus changes reach the boxes reliably only in an active window, so the test
    // stops here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Types as a user would, because the lookups run when a box loses focus. The old text is
    // selected and deleted first, or the new text would be added to it, and Tab then leaves the
    // box.
    auto leave = [&](const char* box, const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(w.controls()->entryWidget(QLatin1String(box)));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    };
    auto value = [&](const char* box) { return w.controls()->value(QLatin1String(box)).toString().trimmed(); };
    test::Boxes boxes;
    // A known number fills the company, its name and both entry dates, which narrow to that
    // entry's own date.
    leave("billno", QStringLiteral("T00002"));
    EXPECT_EQ(value("titleno"), QStringLiteral("C1"));
    EXPECT_EQ(value("titlename"), QStringLiteral("總公司"));
    EXPECT_EQ(value("datadate1"), shown({2026, 4, 30}));
    EXPECT_EQ(value("datadate2"), shown({2026, 4, 30}));
    boxes.expect(QStringLiteral("資料不在檔內"));   // T00001's company C9 is not on file: its name stays
    leave("billno", QStringLiteral("T00001"));
    EXPECT_EQ(value("titleno"), QStringLiteral("C9"));
    EXPECT_EQ(value("titlename"), QStringLiteral("總公司"));
    // Back to the number box: the company box is left, and C9 is said again.
    boxes.expect(QStringLiteral("資料不在檔內")).expect(QStringLiteral("此資料不在檔內"));
    // An unknown number empties the company and date boxes, so nothing of T00001 stays behind.
    leave("billno", QStringLiteral("T00077"));
    EXPECT_EQ(value("titleno"), QString());
    EXPECT_EQ(value("datadate1"), QString());
    leave("titleno", QStringLiteral("C1"));
    EXPECT_EQ(value("titlename"), QStringLiteral("總公司"));
    w.cancel();
}

TEST_F(RegisterQueries, TheZeroRateSearchListsLinesAndHandsBackTheLineChosen)
{
    // One declaration serves both cases; each still gets its own window.
    const framework::QueryDeclaration d = registerQueryDeclaration(RegisterSearch::ZeroRateLines);
    struct Case {
        const char* what;
        std::map<QString, QString> boxes;
        test::ListAction act;
        QStringList keys;
        QString billno;
        double line;
    } cases[] = {
        {"every zero-rate line, never taxable or void ones; a click then OK", {}, test::clickThen(1, test::pressOk),
         {"T00002", "T00002"}, pad("T00002"), 3},
        {"the company box narrows", {{"titleno", "C9"}}, test::pressOk, {}, pad(""), 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The preset -1 is a value no case expects, so the 0 after OK without a choice shows that
        // the line number was written.
        core::globals().set(QStringLiteral("nLine_no"), core::Value::number(-1));
        QueryWindow w(d);
        w.open();
        w.show();
        const test::Listed listed = test::confirmQuery(w, k.boxes, k.act);
        EXPECT_EQ(listed.keys, k.keys);
        EXPECT_EQ(core::globals().text(QStringLiteral("cBillno")), k.billno);
        EXPECT_EQ(core::globals().number(QStringLiteral("nLine_no")), k.line);
    }
}
