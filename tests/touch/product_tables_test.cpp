// The server source on tables the point-of-sale product made itself: only the fields the
// ordering classes know of, no column of this program's, read and written over the SQL
// pass-through connection.

#include "core/globals.h"
#include "core/sql_pass.h"
#include "ordering_fixture.h"
#include "support/boxes.h"
#include "platform/ui/msgbox.h"
#include "table_plan_fixture.h"
#include "touch/ordering_lists.h"
#include "touch/table_plan.h"

#include <QSqlError>

using namespace tav;
using namespace tav::touch;
using test::S;

namespace {

// Runs the ordering window and the table plan on server tables made by plain SQL instead of by
// createTables. SetUp opens the site, connects, creates and fills the tables under their server
// names and only then makes the source; the tests use that source under the short table names. One
// test pages through menus, kinds and goods, the other opens a table and moves a dining party,
// reading the rows back to see what was written. TearDown takes the connection down in the
// opposite order.
class ProductTables : public ::testing::TestWithParam<test::Tables> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(site.openData());
        QString error;
        handle = server.connect(&error);
        ASSERT_GT(handle, 0) << error.toStdString();
        // Run one by one in this order, tables before their rows; the first that fails ends the
        // set-up with the server's message. Goods and tables are inserted out of line order, so a
        // list in the right order must have been sorted by the query.
        for (const char* sql : {
                 "CREATE TABLE ts_tsmenu (tsmno CHAR(10), tsmname VARCHAR(40), tsmcolor INT, tsmbcolor INT, tsmfont VARCHAR(40))",
                 "CREATE TABLE ts_tsmmk (tsmno CHAR(10), pkno INT, line_no INT, mkdname VARCHAR(40), tskcolor INT, tskbcolor INT,"
                 " tskfont VARCHAR(40), tstqty INT)",
                 "CREATE TABLE ts_tsmmg (tsmno CHAR(10), kpkno INT, pkno INT, line_no INT, goodno CHAR(20), goodname2 VARCHAR(60),"
                 " mkdname VARCHAR(40), listprice NUMERIC(14,4), cost NUMERIC(14,4), tsgcolor INT, tsgbcolor INT,"
                 " tsgfont VARCHAR(40), pakmark INT, tstqty INT, sizeqty INT, pakqty INT, stopmark INT)",
                 "CREATE TABLE st_goods (goodno CHAR(20), listprice NUMERIC(14,4))",
                 "CREATE TABLE st_tstable (areano CHAR(10), pkno INT, line_no NUMERIC(6,1), tableno CHAR(20), tablename VARCHAR(40),"
                 " tbtype INT, tbpamt NUMERIC(14,4), tbcolor INT, tbfont VARCHAR(40), tbtop NUMERIC(14,4), tbleft NUMERIC(14,4),"
                 " tbwidth NUMERIC(14,4), tbHeight NUMERIC(14,4), acttop NUMERIC(14,4), actleft NUMERIC(14,4),"
                 " actWidth NUMERIC(14,4), actheight NUMERIC(14,4), mpkno INT, mtableno CHAR(20), sonmark INT, kvmark INT,"
                 " tablebind INT, usetime INT, nowcond CHAR(6), intime CHAR(5), inpeople INT, Tamount NUMERIC(14,4),"
                 " prncond INT, btableno CHAR(20), savemark INT, opmark INT, opuser VARCHAR(40))",
                 "CREATE TABLE st_toutp (deskno CHAR(20), tradeno CHAR(20))",
                 // Seeded as the product leaves them: nulls in the fields it never set.
                 "INSERT INTO ts_tsmenu (tsmno, tsmname) VALUES ('M1', '午餐')",
                 "INSERT INTO ts_tsmmk (tsmno, pkno, line_no, mkdname) VALUES ('M1', 1, 1, '麵類')",
                 "INSERT INTO ts_tsmmg (tsmno, kpkno, pkno, line_no, goodno, goodname2, listprice) VALUES"
                 " ('M1', 1, 2, 2, 'G2', '湯麵', 60), ('M1', 1, 1, 1, 'G1', '炒麵', 70), ('M1', 1, 3, 3, 'G3', '涼麵', 80)",
                 "INSERT INTO st_goods VALUES ('G1', 75)",
                 "INSERT INTO st_tstable (areano, pkno, line_no, tableno, tbwidth, tbHeight, usetime) VALUES"
                 " ('A', 2, 2, '2', 80, 60, 120), ('A', 1, 1, '1', 80, 60, 120)",
                 "INSERT INTO st_tstable (areano, pkno, line_no, tableno, tbwidth, nowcond, intime, inpeople, Tamount, usetime) VALUES"
                 " ('A', 3, 3, '3', 80, '用餐中', '12:00', 4, 800, 120)",
                 "INSERT INTO st_toutp VALUES ('3', 'T300')"}) {
            ASSERT_TRUE(test::runStatements(handle, S(sql), &error)) << error.toStdString();
        }
        // Made last: serverSource() is handed no connection, so one must be open by now.
        source = serverSource();
    }
    // Members are destroyed only after TearDown, so the source is released here by hand; otherwise
    // it would outlive its connection. The global connection number outlives the fixture and is
    // set back to 0 so that it does not go on naming a closed handle.
    void TearDown() override
    {
        source.reset();
        core::sqlDisconnect(handle);
        core::globals().set(QStringLiteral("_xconnectionid"), core::Value::number(0));
    }
    QStringList captions(const ButtonRow& row)
    {
        QStringList out;
        for (const TouchButton& b : row.buttons)
            out << (b.visible ? b.caption : QStringLiteral("-"));
        return out;
    }

    // Declared first and so destroyed last, which keeps it in place for the whole test, set-up and
    // clean-up included.
    test::Boxes unexpectedBoxes;
    test::TempSite site{true};
    test::ServerDatabase server{test::backendOf(GetParam())};
    int handle = 0;
    std::unique_ptr<OrderingSource> source;
};

TEST_P(ProductTables, MenusKindsAndGoodsPageInLineOrder)
{
    const TouchSettings s = test::testSettings();
    // One menu and one kind fit two places without a pager. Three goods in three places do not:
    // two make a page and the third comes with the turn.
    OrderingWindow w(2, 2, 3);
    ASSERT_TRUE(showMenus(w, *source, s));
    EXPECT_EQ(captions(w.menus), (QStringList{S("午餐"), "-"}));
    ASSERT_TRUE(touchMenu(w, *source, s, 1));
    EXPECT_EQ(captions(w.kinds), (QStringList{S("麵類"), "-"}));
    EXPECT_EQ(captions(w.goods), (QStringList{S("炒麵"), S("湯麵"), "-"}));
    EXPECT_EQ(w.goods.buttons[0].pprice, 75);   // the master's price
    EXPECT_EQ(w.goods.buttons[1].pprice, 60);   // none in the master: the entry's
    EXPECT_EQ(w.goodsPages.total, 2);
    ASSERT_TRUE(turnOrderingPage(w, *source, s, 3, true));
    EXPECT_EQ(captions(w.goods), (QStringList{S("涼麵"), "-", "-"}));
}

TEST_P(ProductTables, TheTablePlanOpensAndChangesTables)
{
    TablePlan plan;
    plan.pNowareano = QStringLiteral("A");
    const TablePlanSettings settings = test::planSettings();
    // A fixed time, because the time bar depends on it: table 3 was taken at 12:00, so at 13:48 it
    // has used 108 of its 120 minutes.
    const QDateTime now(QDate(2026, 12, 26), QTime(13, 48));
    ASSERT_TRUE(placeTables(plan, *source, settings, now));
    ASSERT_EQ(plan.buttons.size(), 3u);
    EXPECT_EQ(plan.button(3)->tbinpno, S("4人"));
    // 108 / 120 = 0.9 of the table's width of 80, which is 72.
    EXPECT_NEAR(plan.button(3)->timebarWidth, 0.9 * 80, 1e-9);

    // Opening table 1, never marked by the product (its mark is null), marks it for this workstation.
    TablePlanHost host;
    host.workstation = QStringLiteral("POS1");
    host.now = [&] { return now; };
    int orders = 0;
    host.order = [&](const OrderingCall&) { ++orders; };
    // A copy, so that only the opening of table 1 asks for the verification and the later touches
    // go by the unchanged settings.
    TablePlanSettings verified = settings;
    verified.verifyOpening = true;
    host.verify = [](const QString&) { return Verification{QStringLiteral("S01"), QString()}; };
    EXPECT_TRUE(touchTable(plan, 1, *source, verified, host));
    EXPECT_EQ(orders, 1);
    // Read back through the source and not from the plan, so the mark is known to have reached the
    // table. The update has to meet a row whose mark is null, not 0.
    const auto marked = source->first({QStringLiteral("tstable"), {{QStringLiteral("pkno"), 1}}});
    ASSERT_TRUE(marked);
    EXPECT_EQ(number(*marked, "opmark"), 1);
    EXPECT_EQ(text(*marked, "opuser"), QStringLiteral("POS1"));

    // The dining table 3 moves to the free table 2, in the connection's own transaction.
    plan.pcmdtype = TABLECMD_CHANGE;
    // A change takes two touches, and the plan remembers the first: this one names the table to
    // leave, the next the table to go to. No box is expected yet.
    EXPECT_TRUE(touchTable(plan, 3, *source, settings, host));
    {
        test::Boxes boxes;
        // The boxes come in this order: the question, answered with yes, then the notice that the
        // change is done. The question names the target table, 2.
        boxes.expect(S("確定換桌至2?"), ui::IDYES).expect(S("換桌完成!"));
        EXPECT_TRUE(touchTable(plan, 2, *source, settings, host));
    }
    // The open order was seeded for table 3 and must follow the guests; otherwise table 2 would be
    // taken without its order.
    EXPECT_EQ(text(*source->first({QStringLiteral("toutp")}), "deskno"), QStringLiteral("2"));
    const auto moved = source->first({QStringLiteral("tstable"), {{QStringLiteral("pkno"), 2}}});
    EXPECT_EQ(text(*moved, "nowcond"), S("用餐中"));
    EXPECT_EQ(number(*moved, "inpeople"), 4);
    // The table left behind must be blank again, or it would still count as dining.
    EXPECT_EQ(text(*source->first({QStringLiteral("tstable"), {{QStringLiteral("pkno"), 3}}}), "nowcond"), QString());
}

// Servers only, since the tables are made by SQL over a connection.
INSTANTIATE_TEST_SUITE_P(Servers, ProductTables, ::testing::ValuesIn(test::serverSources()), test::tablesName);

}  // namespace
