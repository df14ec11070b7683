// The query windows of the invoice documents with their result lists: a typed number that
// wins even when absent; the date range and the partner bound as values; the opening dates
// (the purchase query's too: the earliest and latest, whatever the stored order); the number
// box filling and emptying the other boxes; the cancel values; a click followed by cancel in
// the returns' lists handing back no document; the amount in the decimals of parameter 203.

#include "../../core/set_mark.h"
#include "core/globals.h"
#include "core/init.h"
#include "lookup/windows/document_queries.h"
#include "lookup_site.h"
#include "query_driver.h"
#include "support/boxes.h"

#include <QLineEdit>

using namespace tav;
using namespace tav::lookup::windows;
using framework::QueryWindow;

namespace {

// Pads but does not cut: leftJustified leaves a longer text whole. pad("") is ten blanks and
// pad("NOSHOW") ends in four, so exact comparisons tell a padded answer from a bare one.
QString pad(const char* s, int width = 10) { return QString::fromUtf8(s).leftJustified(width, QLatin1Char(' ')); }
QString shown(const QDate& d) { return core::dateText(d); }

// The expected keys, dates and amounts below are worked out from these rows, so changing one means
// reworking those tests.
class DocumentQueries : public test::LookupSite {
protected:
    void SetUp() override
    {
        LookupSite::SetUp();
        // K1's master name differs from the one stored on AB00000002 (甲公司 against 甲公司抬頭), so the
        // number box test can tell which was read.
        exec(QStringLiteral("INSERT INTO st.ctm (ctmno, ctmname) VALUES ('K1', '甲公司'), ('K2', '乙公司')"));
        exec(QStringLiteral("INSERT INTO st.sup (supno, supname) VALUES ('V1', '丙廠商')"));
        // Stored, number and date order all differ here, and titleno holds both C1 and C2, so a
        // query kept to one company would lose a row.
        exec(QStringLiteral("INSERT INTO outrecp (recpno, recpdate, ctmno, ctmname, titleno, tamount) VALUES "
                            "('AB00000002', '2026-04-02', 'K1', '甲公司抬頭', 'C1', 1050), "
                            "('AB00000001', '2026-04-05', 'K2', '乙', 'C2', 210.5), "
                            "('AB00000003', '2026-03-01', 'K1', '甲', 'C1', 10)"));
        // Stored neither in number nor in date order.
        exec(QStringLiteral("INSERT INTO inprecp (recpno, recpdate, supno, supname, tamount) VALUES "
                            "('CD00000002', '2026-02-10', 'V1', '丙', 5), ('CD00000001', '2026-01-03', 'V1', '丙', 6), "
                            "('CD00000003', '2026-05-20', 'V1', '丙', 7)"));
        // No purchase return is added; the opening date test needs that for its fall back to
        // today.
        exec(QStringLiteral("INSERT INTO obrecp (billno, datadate, ctmno, ctmname, tamount) VALUES "
                            "('B00002', '2026-04-01', 'K1', '甲', 100), ('B00001', '2026-04-03', 'K2', '乙', 200)"));
    }

    using Case = test::QueryCase;
    // A case holds a label, the boxes to fill, the act in the list, whether a list opens, its keys
    // in order and the exact text handed back.
    void runCases(Document doc, const std::vector<Case>& cases) { test::runQueryCases(documentQueryDeclaration(doc), cases); }
};

}  // namespace

TEST_F(DocumentQueries, SalesInvoicesByNumberOrByDatesAndCustomer)
{
    using test::pressCancel;
    using test::pressOk;
    // Untouched dates stand at 2026-03-01 to 2026-04-05. K1 then leaves numbers 2 and 3, and
    // choose(1), counting from zero, takes AB00000003. The range 04-02 to 04-04 drops 03-01 and
    // 04-05. With no from date and 04-02 as the end, number 2 stays, so the upper bound is
    // inclusive. A from date of 05-01 lies past the untouched end and finds nothing. The first
    // case empties date2, which alone would match nothing, yet the number comes back without a
    // list.
    runCases(Document::SalesInvoice,
             {
                 {"a typed number wins over the customer and dates, even when absent",
                  {{"number", "ZZ99999999"}, {"partner", "K1"}, {"date2", ""}}, pressOk, false, {}, pad("ZZ99999999")},
                 {"the opening range covers every company; the customer's invoices by number",
                  {{"partner", "K1"}}, test::choose(1), true, {"AB00000002", "AB00000003"}, pad("AB00000003")},
                 {"no customer: every invoice of the range", {}, pressOk, true, {"AB00000001", "AB00000002", "AB00000003"},
                  pad("AB00000001")},
                 {"the list's cancel leaves ten blanks", {}, pressCancel, true, {"AB00000001", "AB00000002", "AB00000003"}, pad("")},
                 {"both dates count", {{"date1", shown({2026, 4, 2})}, {"date2", shown({2026, 4, 4})}}, pressOk, true, {"AB00000002"},
                  pad("AB00000002")},
                 {"an empty from date sets no lower bound", {{"date1", ""}, {"date2", shown({2026, 4, 2})}}, pressOk, true,
                  {"AB00000002", "AB00000003"}, pad("AB00000002")},
                 {"an empty to date matches nothing; OK on the empty list hands back blanks", {{"date2", ""}}, pressOk, true, {}, pad("")},
                 {"a from date after the to date matches nothing", {{"date1", shown({2026, 5, 1})}}, pressOk, true, {}, pad("")},
                 {"a quote in the customer is the text it says", {{"partner", "K1' OR '1'='1"}}, pressOk, true, {}, pad("")},
             });
}

TEST_F(DocumentQueries, OpeningDatesAreTheEarliestAndLatestOnFileOrToday)
{
    struct Case {
        Document doc;
        QDate first, last;
    } cases[] = {
        {Document::SalesInvoice, {2026, 3, 1}, {2026, 4, 5}},
        // Not the first and last stored purchase invoice: the earliest and the latest date.
        {Document::PurchaseInvoice, {2026, 1, 3}, {2026, 5, 20}},
        {Document::SalesReturn, {2026, 4, 1}, {2026, 4, 3}},
        {Document::PurchaseReturn, QDate::currentDate(), QDate::currentDate()},   // none on file
    };
    for (const Case& k : cases) {
        // The window is neither opened nor shown: the dates must be in the boxes once it is
        // constructed. The first stored purchase invoice is dated 02-10, so relying on stored
        // order would miss 01-03.
        QueryWindow w(documentQueryDeclaration(k.doc));
        SCOPED_TRACE(w.windowTitle().toStdString());
        EXPECT_EQ(w.controls()->value(QStringLiteral("date1")).toString(), shown(k.first));
        EXPECT_EQ(w.controls()->value(QStringLiteral("date2")).toString(), shown(k.last));
        w.cancel();
    }
}

TEST_F(DocumentQueries, CancelValuesOfTheFourQueries)
{
    // The sales return query hands back the six bare letters, the other three the word padded to
    // ten.
    const std::pair<Document, QString> cases[] = {{Document::SalesInvoice, pad("NOSHOW")},
                                                  {Document::PurchaseInvoice, pad("NOSHOW")},
                                                  {Document::SalesReturn, QStringLiteral("NOSHOW")},
                                                  {Document::PurchaseReturn, pad("NOSHOW")}};
    for (const auto& [doc, value] : cases) {
        const framework::QueryDeclaration d = documentQueryDeclaration(doc);
        // Emptied before each window, so that only this cancel can supply the value checked, not
        // an earlier case.
        core::globals().setText(d.handBack, QString());
        QueryWindow w(d);
        w.open();
        w.show();
        QTest::mouseClick(w.Command2, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(core::globals().text(d.handBack), value) << d.caption.toStdString();
    }
}

TEST_F(DocumentQueries, TheNumberBoxShowsTheDocumentOrEmptiesTheBoxesAndSwitchesThemOff)
{
    QueryWindow w(documentQueryDeclaration(Document::SalesInvoice));
    w.open();
    w.show();
    w.activateWindow();
    // The lookup runs when the number box loses focus, and focus moves reliably only in an active
    // window, so the test stops here without one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* number = qobject_cast<QLineEdit*>(w.controls()->entryWidget(QStringLiteral("number")));
    QWidget* partner = w.controls()->control(QStringLiteral("partner"));
    QWidget* dateTo = w.controls()->control(QStringLiteral("date2"));
    // Selecting all makes the new keys replace the old number. An empty text sends no keys, so
    // Backspace has to delete the selection instead. Tab then takes the focus out of the box,
    // which sets off the lookup.
    auto leaveNumberTyping = [&](const QString& text) {
        number->setFocus();
        number->selectAll();
        QTest::keyClicks(number, text);
        if (text.isEmpty())
            QTest::keyClick(number, Qt::Key_Backspace);
        QTest::keyClick(number, Qt::Key_Tab);
    };
    test::Boxes boxes;
    leaveNumberTyping(QStringLiteral("AB00000002"));
    EXPECT_EQ(w.controls()->value(QStringLiteral("partner")).toString().trimmed(), QStringLiteral("K1"));
    EXPECT_EQ(w.controls()->value(QStringLiteral("partnername")).toString().trimmed(), QStringLiteral("甲公司"));   // from the master
    EXPECT_EQ(w.controls()->value(QStringLiteral("date1")).toString(), shown({2026, 4, 2}));
    EXPECT_EQ(w.controls()->value(QStringLiteral("date2")).toString(), shown({2026, 4, 2}));
    EXPECT_FALSE(partner->isEnabled());
    EXPECT_FALSE(dateTo->isEnabled());

    // Announced before the typing, because the message comes up while Tab is still being handled.
    boxes.expect(QStringLiteral("此資料不在檔內"));
    leaveNumberTyping(QStringLiteral("ZZ00000000"));
    EXPECT_EQ(w.controls()->value(QStringLiteral("partner")).toString().trimmed(), QString());
    EXPECT_EQ(w.controls()->value(QStringLiteral("date1")).toString(), QString());

    leaveNumberTyping(QString());   // cleared: the boxes come back; with no dates nothing is listed
    EXPECT_TRUE(partner->isEnabled());
    EXPECT_TRUE(dateTo->isEnabled());
    // The unknown number emptied the dates and clearing it does not refill them, so OK meets an
    // empty list. Emptying the global first shows that this OK wrote the ten blanks.
    core::globals().setText(QStringLiteral("cRecpno"), QString());
    const test::Listed listed = test::confirmQuery(w, {}, test::pressOk);
    EXPECT_TRUE(listed.opened);
    EXPECT_TRUE(listed.keys.isEmpty());
    EXPECT_EQ(core::globals().text(QStringLiteral("cRecpno")), pad(""));
}

TEST_F(DocumentQueries, AClickThenCancelInTheReturnsListHandsBackNoDocument)
{
    // Cancel inside the list gives ten blanks, unlike cancel in the query window, which gives
    // NOSHOW. The clicked row, B00002, counts only when OK follows.
    runCases(Document::SalesReturn,
             {
                 {"a click, then cancel: no document", {}, test::clickThen(1, test::pressCancel), true, {"B00001", "B00002"}, pad("")},
                 {"a click, then OK: the row clicked", {}, test::clickThen(1, test::pressOk), true, {"B00001", "B00002"}, pad("B00002")},
             });
}

TEST_F(DocumentQueries, TheAmountShowsTheDecimalsOfParameter203)
{
    // The mark and the emptied camopic are in place before the declaration is built, so the window
    // is made under them.
    test::setMark(203, QStringLiteral("2"));
    core::globals().setText(QStringLiteral("camopic"), QString());
    const framework::QueryDeclaration d = documentQueryDeclaration(Document::SalesInvoice);
    QueryWindow w(d);
    w.open();
    w.show();
    QStringList amounts;
    test::confirmQuery(w, {}, [&](framework::PickWindow& list) {
        for (int r = 0; r < list.Showgrid1->model()->rowCount(); ++r)
            amounts << list.Showgrid1->model()->text(r, 4).trimmed();
        test::pressCancel(list);
    });
    // Rows come by number, not as stored: 210.5 gains one zero, while 1050 and 10 gain two.
    EXPECT_EQ(amounts, (QStringList{"210.50", "1050.00", "10.00"}));
}
