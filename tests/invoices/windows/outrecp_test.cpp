// The sales invoice window on a real site, offscreen: New through a scripted number window
// (preview, cancel, used-up range), the recompute paths of the line cells and the buttons
// "計算" and "讀入資料" for each copy and tax type, the pull, the save through the toolbar
// with its continue question, the void rules of Edit and Delete, and Search; its header whole
// when maximised on a 1280 x 800 display, the calendar button beside the date box.

#include "invoices/windows/outrecp.h"

#include "../sales_site.h"
#include "outrecp_site.h"
#include "core/globals.h"
#include "core/window_registry.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/base/focus_controller.h"
#include "framework/base/pick_call.h"
#include "framework/controls/bgetkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/stdpage.h"
#include "framework/grids/xbrowse.h"
#include "framework/rules/entry_rule.h"
#include "invoices/shipment_pull.h"
#include "invoices/windows/register_windows.h"
#include "platform/store/cursor.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"
#include "support/every_window.h"
#include "support/temp_site.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tav;
using namespace tav::invoices;
using namespace tav::invoices::windows;
using test::numberAnswer;
using test::script;
using test::sqlExec;
using test::sqlValue;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

class OutrecpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(site.openData());
        test::seedSales();
        test::addShipment(S("S1"), 2);
        core::Init(2);
        core::windowRegistry() = core::WindowRegistry();
        registerWindows(core::windowRegistry());
        script(S("recpseqform"), numberAnswer());
        w = std::make_unique<Outrecp>();
        w->open();
        w->show();
    }
    void TearDown() override
    {
        w.reset();
        core::windowRegistry() = core::WindowRegistry();
    }

    store::Cursor* cursor(const char* alias) { return w->session().cursor(QString::fromLatin1(alias)); }
    QVariant head(const char* field) { return w->header()->value(QString::fromLatin1(field)); }
    // Types into a cell of grid `g` (row 0-based, column 0-based), as the grid's editor would.
    void cell(int g, int row, int column, const QVariant& v)
    {
        w->grid(g)->prepareEntry();
        framework::GridModel* m = w->grid(g)->model();
        ASSERT_TRUE(m->setData(m->index(row, column), v)) << m->lastError().toStdString();
        QCoreApplication::processEvents();   // the line's rules run as the typed value is written
    }
    void newWithLines()
    {
        w->toolbar()->click(framework::cmdmenu::New);
        ASSERT_EQ(w->pcondflag, framework::COND_NEW);
        store::Cursor* p = cursor("outritem2_v");
        p->appendRow({});
        p->replace(S("line_no"), 1);
        p->replace(S("goodname"), S("螺絲"));
        w->grid(1)->model()->reload();
    }

    test::TempSite site;
    test::Boxes boxes;
    std::unique_ptr<Outrecp> w;
};

TEST_F(OutrecpTest, NewShowsThePreviewOrStopsWithNothingAppended)
{
    w->toolbar()->click(framework::cmdmenu::New);
    EXPECT_EQ(w->pcondflag, framework::COND_NEW);
    EXPECT_EQ(head("recpno").toString(), S("AB00000100"));
    EXPECT_EQ(head("tradeno").toString(), S("R1"));
    EXPECT_EQ(head("titleno").toString(), S("C1"));
    EXPECT_EQ(head("recpdate").toDate(), QDate(2026, 4, 5));
    EXPECT_EQ(head("ttype2").toInt(), 1);
    w->toolbar()->click(framework::cmdmenu::Abort);

    struct Case {
        QString answer;
        const char* arrange;
        QString message;
    };
    const Case cases[] = {
        {S("NOSHOW"), "", QString()},
        {numberAnswer(), "UPDATE recpseq SET nowcount3 = '00000149'", S("找不到此發票資料，或發票號碼已用完")},
        {numberAnswer(), "UPDATE recpseq SET nowcount3 = '', rphead3 = ''", S("找不到此發票資料，或發票號碼已用完")},
    };
    for (const Case& c : cases) {
        script(S("recpseqform"), c.answer);
        if (*c.arrange)
            sqlExec(QString::fromLatin1(c.arrange));
        if (!c.message.isEmpty())
            boxes.expect(c.message);
        w->toolbar()->click(framework::cmdmenu::New);
        EXPECT_EQ(w->pcondflag, framework::COND_IDLE) << c.answer.toStdString();
        EXPECT_EQ(w->header()->rowState(), store::RowState::Unchanged);
        EXPECT_TRUE(w->toolbar()->newbtn->isEnabled());
    }
}

TEST_F(OutrecpTest, LineCellsAndButtonsRecomputeByCopyAndTaxType)
{
    test::setMark(201, S("020"));   // quantities 0, prices 2, amounts 0 decimals
    w = std::make_unique<Outrecp>();
    w->open();
    newWithLines();
    // A printed line's quantity and price: the amount always, then the header with 5% tax.
    cell(1, 0, 2, 3);
    cell(1, 0, 4, 33.336);
    EXPECT_DOUBLE_EQ(cursor("outritem2_v")->value(S("amount")).toDouble(), 100);
    EXPECT_DOUBLE_EQ(head("tax").toDouble(), 5);
    EXPECT_DOUBLE_EQ(head("tamount").toDouble(), 105);

    // Zero rate and exempt carry no tax on this path; two-copy neither.
    for (const int taxType : {2, 3}) {
        w->header()->replace(S("taxmark"), taxType);
        cell(1, 0, 2, 4);
        EXPECT_DOUBLE_EQ(head("tax").toDouble(), 0) << taxType;
        EXPECT_DOUBLE_EQ(head("tamount").toDouble(), 133);
    }
    w->header()->replace(S("taxmark"), 1);
    w->header()->replace(S("recptype"), 2);
    cell(1, 0, 2, 3);
    EXPECT_DOUBLE_EQ(head("tax").toDouble(), 0);

    // "計算" on a three-copy invoice whose tax shows 0 asks; Yes keeps 0, No gives 5%.
    w->header()->replace(S("recptype"), 1);
    w->header()->replace(S("tax"), 0);
    boxes.expect(S("是否為三聯式非營業人發票?"), ui::IDYES);
    w->computeHeader();
    EXPECT_DOUBLE_EQ(head("tax").toDouble(), 0);
    boxes.expect(S("是否為三聯式非營業人發票?"), ui::IDNO);
    w->computeHeader();
    EXPECT_DOUBLE_EQ(head("tax").toDouble(), 5);
    w->header()->replace(S("taxmark"), 2);   // zero rate: no question, no tax
    w->header()->replace(S("tax"), 0);
    w->computeHeader();
    EXPECT_DOUBLE_EQ(head("tax").toDouble(), 0);
}

TEST_F(OutrecpTest, GoodsAmountIsComputedOnlyWhileZeroAndLoadBuildsPrintedLines)
{
    newWithLines();
    store::Cursor* g = cursor("outritem_v");
    g->appendRow({});
    g->replace(S("line_no"), 1);
    g->replace(S("goodno"), S("A01"));
    g->replace(S("goodname"), S("舊名"));
    w->grid(0)->model()->reload();
    cell(0, 0, 3, 10);
    cell(0, 0, 5, 101);
    EXPECT_DOUBLE_EQ(g->value(S("amount")).toDouble(), 1010);
    cell(0, 0, 6, 999);   // typed
    cell(0, 0, 3, 20);
    EXPECT_DOUBLE_EQ(g->value(S("amount")).toDouble(), 999);
    // A change on another row recomputes that row alone; its goods code fills its blank name.
    g->appendRow({});
    g->replace(S("line_no"), 2);
    w->grid(0)->model()->reload();
    cell(0, 1, 1, S("A02"));
    EXPECT_EQ(g->value(S("goodname")).toString(), S("螺帽"));
    cell(0, 1, 1, S("Q99"));   // not in the master: accepted, the name stays
    EXPECT_EQ(g->value(S("goodno")).toString(), S("Q99"));
    EXPECT_EQ(g->value(S("goodname")).toString(), S("螺帽"));
    cell(0, 1, 3, 3);
    cell(0, 1, 5, 33.336);
    ASSERT_TRUE(g->goTop());
    EXPECT_DOUBLE_EQ(g->value(S("amount")).toDouble(), 999);
    ASSERT_TRUE(g->skip(1));
    EXPECT_DOUBLE_EQ(g->value(S("amount")).toDouble(), 100);   // 3 x 33.34 = 100.02, amounts whole
    g->remove();
    g->goTop();

    // Parameter 214 "1", names "代貨號" + "代品名": the line from the goods line, tax of 1010 = 51.
    test::setMark(214, S("1"));
    w->header()->replace(S("ttype"), 1);
    w->loadPrintedLines();
    store::Cursor* p = cursor("outritem2_v");
    EXPECT_EQ(p->rowCount(), 1);
    EXPECT_EQ(p->value(S("goodname")).toString(), S("A01螺絲"));
    EXPECT_DOUBLE_EQ(head("amount").toDouble(), 2020);
    EXPECT_DOUBLE_EQ(head("tax").toDouble(), 101);
    // Zero rate: the load gives no tax.
    w->header()->replace(S("taxmark"), 2);
    w->loadPrintedLines();
    EXPECT_DOUBLE_EQ(head("tax").toDouble(), 0);
    // Parameter 214 "0": one total line named by parameter 237.
    test::setMark(214, S("0"));
    test::setMark(237, S("貨品一批").leftJustified(20));
    w->header()->replace(S("taxmark"), 1);
    w->loadPrintedLines();
    EXPECT_EQ(p->value(S("goodname")).toString(), S("貨品一批"));
    EXPECT_DOUBLE_EQ(p->value(S("tradeqty")).toDouble(), 1);
}

TEST_F(OutrecpTest, PullReplacesTheGoodsLinesAndTheSaveLinksThem)
{
    newWithLines();
    w->header()->replace(S("ctmno"), S("K1"));
    const ShipmentCriteria all{QString(), S("ZZ"), QString(), S("ZZ"), QDate(2026, 1, 1), QDate(2026, 12, 31), QString(), QString()};
    script(S("outrecpform"), shipmentAnswer(all));
    w->pullShipments();
    w->pullShipments();   // a re-pull replaces
    EXPECT_EQ(cursor("outritem_v")->rowCount(), 2);
    EXPECT_DOUBLE_EQ(cursor("outritem_v")->value(S("amount")).toDouble(), 21);
    w->header()->replace(S("taxmark"), 3);   // exempt: nothing offered
    boxes.expect(S("沒有資料"));
    w->pullShipments();
    EXPECT_EQ(cursor("outritem_v")->rowCount(), 2);
    w->header()->replace(S("taxmark"), 1);

    boxes.expect(S("存檔完成,是否繼續"), ui::IDNO);
    w->toolbar()->click(framework::cmdmenu::Save);
    EXPECT_EQ(w->pcondflag, framework::COND_IDLE);
    EXPECT_EQ(test::stockHolder(S("S1"), 1), S("AB00000100"));
    EXPECT_EQ(test::stockHolder(S("S1"), 2), S("AB00000100"));
    EXPECT_EQ(sqlValue(S("SELECT nowcount3 FROM recpseq")).toString(), S("00000100"));

    // A void invoice is neither edited nor deleted while parameter 351 is "0".
    sqlExec(S("UPDATE outrecp SET outmark = 1, pmark = 1"));
    w->session().requery(S("outrecp_v"));
    boxes.expect(S("此資料已勾選作廢，不可修改"));
    w->toolbar()->click(framework::cmdmenu::Edit);
    EXPECT_EQ(w->pcondflag, framework::COND_IDLE);
    boxes.expect(S("此資料已勾選作廢，不可刪除"));
    w->toolbar()->click(framework::cmdmenu::Delete);
    test::setMark(351, S("1"));
    boxes.expect(S("確定刪除本筆資料"), ui::IDYES);
    w->toolbar()->click(framework::cmdmenu::Delete);
    EXPECT_EQ(sqlValue(S("SELECT count(*) FROM outrecp")).toInt(), 0);
    EXPECT_EQ(test::stockHolder(S("S1"), 1), QString());
}

TEST_F(OutrecpTest, SearchGoesToTheNumberHandedBackOrTheFirstInvoice)
{
    for (const char* n : {"AB00000101", "AB00000102"})
        sqlExec(S("INSERT INTO outrecp (recpno) VALUES (?)"), {S(n)});
    w->session().requery(S("outrecp_v"));
    struct Case {
        QString handed;
        QString lands;
    };
    const Case cases[] = {{S("AB00000102"), S("AB00000102")}, {S("NOSHOW    "), S("AB00000102")},
                          {S("AB00000999"), S("AB00000101")}, {QString(10, QLatin1Char(' ')), S("AB00000101")}};
    for (const Case& c : cases) {
        core::windowRegistry().add(S("outrecpsfmt"), core::WindowMode::Modeless, [c](const core::WindowArgs&) {
            core::globals().setText(S("cRecpno"), c.handed);
            return nullptr;
        });
        w->toolbar()->click(framework::cmdmenu::Search);
        EXPECT_EQ(head("recpno").toString(), c.lands) << c.handed.toStdString();
    }
}

}  // namespace

namespace {

TEST_F(OutrecpTest, CustomerLookUpCalendarAndTheFixedTrackOfATwoCopyInvoice)
{
    sqlExec(S("UPDATE recpseq SET rfixmark = 1"));
    script(S("recpseqform"), numberAnswer("2"));
    w->toolbar()->click(framework::cmdmenu::New);
    EXPECT_EQ(head("recpno").toString(), S("AB00000100"));   // the three-copy track
    EXPECT_EQ(head("recptype").toInt(), 2);
    auto* types = w->controls()->control<framework::opkey>(S("opkey2"));
    EXPECT_FALSE(types->option(1)->isEnabled());
    EXPECT_TRUE(types->option(2)->isEnabled());
    EXPECT_FALSE(types->option(3)->isEnabled());

    core::windowRegistry().add(S("ctmsfmt"), core::WindowMode::Modeless, [](const core::WindowArgs&) {
        core::globals().setText(S("cCtmno"), S("K1"));
        return nullptr;
    });
    w->lookUpCustomer();
    EXPECT_EQ(head("ctmname").toString(), S("客戶一"));
    EXPECT_EQ(head("idno").toString(), S("12345676"));
    EXPECT_TRUE(head("ctmno").toString().isEmpty());   // the code box itself is not changed

    script(S("kvcalendar"), core::dateText(QDate(2026, 4, 9)));
    w->pickDate(S("getkey1"));
    EXPECT_EQ(head("recpdate").toDate(), QDate(2026, 4, 9));

    w->toolbar()->click(framework::cmdmenu::Abort);
    EXPECT_TRUE(types->option(1)->isEnabled() && types->option(3)->isEnabled());
}

TEST_F(OutrecpTest, PrintAndBrowseHandTheNumberThroughCRecpno)
{
    for (const char* n : {"AB00000101", "AB00000102"})
        sqlExec(S("INSERT INTO outrecp (recpno) VALUES (?)"), {S(n)});
    w->session().requery(S("outrecp_v"));
    w->header()->goTop();
    w->refreshForm();
    QString printed;
    core::windowRegistry().add(S("poutrecp"), core::WindowMode::Modeless, [&printed](const core::WindowArgs&) {
        printed = core::globals().text(S("cRecpno"));
        return nullptr;
    });
    w->toolbar()->click(framework::cmdmenu::Print);
    EXPECT_EQ(printed, S("AB00000101"));
    core::windowRegistry().add(S("lookoutrbrs"), core::WindowMode::Modeless, [](const core::WindowArgs&) {
        core::globals().setText(S("cRecpno"), S("AB00000102"));
        return nullptr;
    });
    w->browseInvoices();
    EXPECT_EQ(head("recpno").toString(), S("AB00000102"));
}

}  // namespace

namespace {

TEST_F(OutrecpTest, RefusedSaveKeepsTheWindowInNewAndTheAmountBoxFollowsParameter215)
{
    w->toolbar()->click(framework::cmdmenu::New);
    boxes.expect(S("沒有產生發票資料，不能存檔"));
    w->toolbar()->click(framework::cmdmenu::Save);
    EXPECT_EQ(w->pcondflag, framework::COND_NEW);
    EXPECT_EQ(sqlValue(S("SELECT nowcount3 FROM recpseq")).toString(), S("00000099"));
    EXPECT_EQ(sqlValue(S("SELECT count(*) FROM outrecp")).toInt(), 0);

    struct Case {
        const char* mark215;
        double taxBefore;
        double taxAfter;
    };
    for (const Case& c : {Case{"0", 0, 100}, Case{"0", 7, 7}, Case{"1", 7, 100}}) {
        test::setMark(215, S(c.mark215));
        w->header()->replace(S("tax"), c.taxBefore);
        w->controls()->setValue(S("getkey5"), S("2000"));
        w->amountLeft();
        EXPECT_DOUBLE_EQ(head("tax").toDouble(), c.taxAfter) << c.mark215 << " " << c.taxBefore;
        if (c.taxAfter == 100)
            EXPECT_DOUBLE_EQ(head("tamount").toDouble(), 2100);
    }
    w->header()->replace(S("taxmark"), 3);   // exempt: no tax from the amount box either
    w->header()->replace(S("tax"), 0);
    w->amountLeft();
    EXPECT_DOUBLE_EQ(head("tax").toDouble(), 0);
}

}  // namespace

namespace {

TEST_F(OutrecpTest, DateLockAndSerialBoxFollowTheirParameters)
{
    struct Case {
        const char* dateLock;   // string 2 position 184
        const char* showSeq;    // position 216
    };
    for (const Case& c : {Case{"1", "0"}, Case{"0", "1"}}) {
        test::setMark(184, S(c.dateLock), S("_xsysmark2"));
        test::setMark(216, S(c.showSeq));
        w = std::make_unique<Outrecp>();
        w->open();
        w->show();
        w->toolbar()->click(framework::cmdmenu::New);
        const bool locked = *c.dateLock == '1';
        EXPECT_EQ(framework::focusController().mayEnter(w->controls()->entryWidget(S("getkey1"))), !locked);
        EXPECT_EQ(w->findChild<QPushButton*>(S("Scmdbtn2"))->isEnabled(), !locked);
        EXPECT_EQ(w->controls()->control(S("fgetkey4"))->isHidden(), *c.showSeq != '1');
        EXPECT_FALSE(framework::focusController().mayEnter(w->controls()->entryWidget(S("fgetkey1"))));
        EXPECT_TRUE(framework::focusController().mayEnter(w->controls()->entryWidget(S("getkey2"))));
        w->toolbar()->click(framework::cmdmenu::Abort);
    }
}

}  // namespace

namespace {

TEST_F(OutrecpTest, TypedNumberAtNewMustLieInTheRangeAndBeNew)
{
    test::setMark(350, S("1"));
    sqlExec(S("INSERT INTO outrecp (recpno) VALUES ('AB00000120')"));
    struct Case {
        const char* typed;
        QString message;
    };
    const Case cases[] = {
        {"CD00000120", S("沒有此[ CD00000120 ]發票的資料(發票購買設定內[R1])，請重新輸入正確的號碼")},
        {"AB00000150", S("沒有此[ AB00000150 ]發票的資料(發票購買設定內[R1])，請重新輸入正確的號碼")},
        {"AB00000120", S("此[ AB00000120 ]發票的資料，已存在，請查明")},
        {"AB00000149", QString()},
    };
    for (const Case& c : cases) {
        script(S("recpseqform"), numberAnswer("1", S(c.typed)));
        if (!c.message.isEmpty())
            boxes.expect(c.message);
        w->toolbar()->click(framework::cmdmenu::New);
        EXPECT_EQ(w->pcondflag, c.message.isEmpty() ? framework::COND_NEW : framework::COND_IDLE) << c.typed;
    }
    EXPECT_EQ(head("recpno").toString(), S("AB00000149"));
}

}  // namespace

TEST_F(OutrecpTest, TheLinesStandOnTwoPagesWithTheirButtonsAndTheColumnsTakeTheDecimalMasks)
{
    test::setMark(201, S("020"));   // quantities 0, prices 2, amounts 0 decimals
    w = std::make_unique<Outrecp>();
    w->open();
    w->show();
    framework::stdpage* pages = w->pageFrame();
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(0), S("貨品明細"));
    EXPECT_EQ(pages->tabText(1), S("發票明細"));
    const auto onPage = [&](QWidget* widget, int page) { return widget && pages->page(page)->isAncestorOf(widget); };
    EXPECT_TRUE(onPage(w->grid(0), 1));
    EXPECT_TRUE(onPage(w->grid(1), 2));
    for (const char* name : {"computebtn", "loadbtn"})
        EXPECT_TRUE(onPage(w->findChild<QPushButton*>(S(name)), 2)) << name;
    for (const char* name : {"ttype", "ttype2", "ttype3"})
        EXPECT_TRUE(onPage(w->controls()->control(S(name)), 2)) << name;
    // The window's own buttons are found by their names before the grids' line buttons.
    EXPECT_FALSE(pages->isAncestorOf(w->findChild<QPushButton*>(S("Scmdbtn2"))));
    EXPECT_FALSE(pages->isAncestorOf(w->findChild<QPushButton*>(S("Scmdbtn1"))));

    const QString qty(13, QLatin1Char('9'));
    const QString price = QString(11, QLatin1Char('9')) + S(".99");
    const QString amount(14, QLatin1Char('9'));
    struct Column {
        int grid, column;
        QString mask;
    };
    const Column columns[] = {{0, 3, qty}, {0, 5, price}, {0, 6, amount}, {0, 2, QString()},
                              {1, 2, qty}, {1, 4, price}, {1, 5, amount}, {1, 1, QString()}};
    for (const Column& c : columns)
        EXPECT_EQ(w->grid(c.grid)->model()->mask(c.column), c.mask) << c.grid << "/" << c.column;

    // A pulled price of more decimals shows rounded to the price decimals; the amount whole.
    newWithLines();
    store::Cursor* p = cursor("outritem2_v");
    p->replace(S("saleprice"), 33.336);
    p->replace(S("amount"), 100);
    w->grid(1)->model()->reload();
    EXPECT_EQ(w->grid(1)->model()->text(0, 4), S("33.34"));
    EXPECT_EQ(w->grid(1)->model()->text(0, 5), S("100"));
}

namespace {

// The copy button of each grid: the copy takes the next key of the grid's own counter, which
// is raised with it, and the number after the last line's; the other lines keep theirs.
TEST_F(OutrecpTest, ACopiedLineTakesTheNextKeyOfItsCounterAndTheNumberAfterTheLast)
{
    newWithLines();
    struct Grid {
        int grid;
        const char* view;
        const char* counter;
    };
    for (const Grid& g : {Grid{0, "outritem_v", "imaxnop"}, Grid{1, "outritem2_v", "imaxnor"}}) {
        SCOPED_TRACE(g.view);
        store::Cursor* c = cursor(g.view);
        while (c->goTop() && !c->eof())
            c->remove();
        for (const auto& [line, key] : {std::pair{1, 2}, std::pair{4, 5}}) {
            c->appendRow({});
            c->replace(S("line_no"), line);
            c->replace(S("pkno"), key);
            c->replace(S("goodname"), S("螺絲%1").arg(line));
        }
        w->header()->replace(QString::fromLatin1(g.counter), 7);
        w->grid(g.grid)->model()->reload();
        ASSERT_TRUE(c->goTop());   // the first line is copied
        w->grid(g.grid)->model()->reload();
        QTest::mouseClick(w->grid(g.grid)->Scmdbtn3, Qt::LeftButton);

        QStringList lines;
        for (bool more = c->goTop(); more && !c->eof(); more = c->skip(1))
            lines << QStringLiteral("%1:%2:%3").arg(c->value(S("line_no")).toInt()).arg(c->value(S("pkno")).toInt()).arg(c->value(S("goodname")).toString());
        EXPECT_EQ(lines, (QStringList{S("1:2:螺絲1"), S("4:5:螺絲4"), S("5:8:螺絲1")}));
        EXPECT_EQ(head(g.counter).toInt(), 8);
    }
}

}  // namespace

namespace {

// A printed invoice is voided by one click on its box "作廢" in Edit, and saved so.
TEST_F(OutrecpTest, OneClickOnTheVoidBoxVoidsAPrintedInvoice)
{
    newWithLines();
    boxes.expect(S("存檔完成,是否繼續"), ui::IDNO);
    w->toolbar()->click(framework::cmdmenu::Save);
    sqlExec(S("UPDATE outrecp SET pmark = 1"));
    w->navigator()->topbtn->click();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));

    QTest::mouseClick(w->toolbar()->editbtn, Qt::LeftButton);
    ASSERT_EQ(w->pcondflag, framework::COND_EDIT);
    auto* voided = w->controls()->control<QCheckBox>(S("chkbox1"));
    ASSERT_NE(voided, nullptr);
    // From the customer box, whose leave fills the customer's fields and shows the record again.
    QWidget* customer = w->controls()->entryWidget(S("fgetkey3"));
    QTest::mouseClick(customer, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), customer);
    QTest::mouseClick(voided, Qt::LeftButton, {}, QPoint(6, voided->height() / 2));
    EXPECT_TRUE(voided->isChecked()) << "the first click ticks the box";
    QTest::mouseClick(w->toolbar()->savebtn, Qt::LeftButton);
    EXPECT_EQ(w->pcondflag, framework::COND_IDLE);
    EXPECT_EQ(sqlValue(S("SELECT outmark FROM outrecp")).toInt(), 1);
}

}  // namespace

namespace {

// Keys to whatever has the focus (the active window when nothing has), as a user types them.
QWidget* keyTarget()
{
    QWidget* at = QApplication::focusWidget();
    return at ? at : QApplication::activeWindow();
}
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QWidget* at = keyTarget())
        QTest::keyClick(at, key, modifiers);
}
void typeKeys(const QString& text)
{
    for (QChar c : text)   // each key to the widget that has the focus then (a cell's box opens on the first)
        if (QWidget* at = keyTarget())
            QTest::keyClicks(at, QString(c));
}
bool focusIn(const QWidget* w)
{
    const QWidget* f = QApplication::focusWidget();
    return f && w && (f == w || w->isAncestorOf(f));
}
// Tab until the focus is in `w`, at most `most` times; false when it never got there.
bool tabTo(const QWidget* w, int most = 80)
{
    for (int i = 0; i < most && !focusIn(w); ++i)
        press(Qt::Key_Tab);
    return focusIn(w);
}

// One whole sales invoice by the keyboard alone, through the real number window: the
// company and the date there, the customer, two goods lines through the grid (Tab cell to
// cell, Down for the second line), the printed lines read in on the second page, F3 to save.
TEST_F(OutrecpTest, AWholeInvoiceIsEnteredByTheKeyboardAlone)
{
    registerWindows(core::windowRegistry());   // the real number window
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->toolbar()->editbtn->setFocus();   // where the window starts

    bool numbered = false;
    QTimer::singleShot(0, [&] {
        QWidget* number = QApplication::activeModalWidget();
        ASSERT_NE(number, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([number] { return QApplication::activeWindow() == number; }));
        typeKeys(S("C1"));              // the company, chosen in its list by its code
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);             // over the copy type (three-copy)
        while (QApplication::focusWidget() && QApplication::focusWidget()->objectName() != QLatin1String("Text1"))
            press(Qt::Key_Tab);
        // The months, then the date: typed over, each box left by Enter.
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(box, nullptr);
        for (int i = 0; i < 3; ++i) {
            box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(box, nullptr);
            box->selectAll();
            typeKeys(i == 0 ? S("11503") : i == 1 ? S("11504") : core::dateText(QDate(2026, 4, 5)));
            press(Qt::Key_Return);
        }
        // On to the OK button, pressed by Enter.
        for (int i = 0; i < 10 && QApplication::focusWidget() && QApplication::focusWidget()->objectName() != QLatin1String("Command1"); ++i)
            press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget()->objectName(), S("Command1"));
        numbered = true;
        press(Qt::Key_Return);
    });
    ASSERT_TRUE(tabTo(w->toolbar()->newbtn));
    press(Qt::Key_Space);   // 新增
    ASSERT_TRUE(numbered);
    ASSERT_EQ(w->pcondflag, framework::COND_NEW);
    EXPECT_EQ(head("recpno").toString().trimmed(), S("AB00000100"));

    // The customer: its code typed, the box left by Tab fills the title.
    w->activateWindow();   // as the window manager gives the window back its activation
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ASSERT_TRUE(tabTo(w->controls()->entryWidget(S("fgetkey3"))));
    typeKeys(S("K1"));
    press(Qt::Key_Tab);
    EXPECT_EQ(head("ctmname").toString().trimmed(), S("客戶一"));

    // The goods lines through the grid of the first page.
    framework::xbrowse* goodsGrid = w->grid(0);
    ASSERT_TRUE(tabTo(goodsGrid->Grid1));
    auto line = [&](const char* code, const char* qty, const char* price) {
        // From the line's first cell: the code, the name filled in, the quantity, over the
        // unit, the price; the amount follows.
        press(Qt::Key_Tab);
        typeKeys(S(code));
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        typeKeys(S(qty));
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        typeKeys(S(price));
        press(Qt::Key_Tab);
    };
    line("A01", "3", "10");
    press(Qt::Key_Down);                 // a second line below the last
    press(Qt::Key_Home);
    line("A02", "2", "5");
    store::Cursor* g = cursor("outritem_v");
    ASSERT_EQ(g->rowCount(), 2);
    // Tab on the last cell leaves the grid for the window's next control, not the toolbar.
    press(Qt::Key_Tab);   // over the shipment number and line to the last cell
    press(Qt::Key_Tab);
    ASSERT_TRUE(focusIn(goodsGrid));
    press(Qt::Key_Tab);
    EXPECT_FALSE(focusIn(goodsGrid)) << "Tab on the last cell stays in the grid";
    EXPECT_FALSE(focusIn(w->toolbar())) << "the toolbar took the focus";

    // The printed lines: the second page, its load button by the space bar.
    ASSERT_TRUE(tabTo(w->pageFrame()));
    press(Qt::Key_Right);
    auto* load = w->findChild<QPushButton*>(S("loadbtn"));
    ASSERT_TRUE(tabTo(load));
    press(Qt::Key_Space);
    EXPECT_GE(cursor("outritem2_v")->rowCount(), 1);

    // F3 in the page's next box saves.
    ASSERT_TRUE(tabTo(w->controls()->entryWidget(S("ttype"))));
    boxes.expect(S("存檔完成,是否繼續"), ui::IDNO);
    press(Qt::Key_F3);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->pcondflag, framework::COND_IDLE);
    EXPECT_EQ(sqlValue(S("SELECT ctmno FROM outrecp WHERE recpno = 'AB00000100'")).toString().trimmed(), S("K1"));
    EXPECT_EQ(sqlValue(S("SELECT group_concat(goodno || ':' || tradeqty || ':' || amount, ',') FROM "
                         "(SELECT * FROM outritem WHERE recpno = 'AB00000100' ORDER BY line_no)")).toString(),
              S("A01:3:30,A02:2:10"));
}

}  // namespace

namespace {

// Tab follows the layout, row by row: the customer box, the look-up button the window puts
// beside it, then the title box of the next row.
TEST_F(OutrecpTest, TabGoesThroughTheBoxesInTheOrderTheyAreLaidOut)
{
    newWithLines();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ASSERT_TRUE(framework::focusController().moveFocusTo(w->controls()->entryWidget(S("fgetkey3"))));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->findChild<QPushButton*>(S("Scmdbtn3")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->controls()->entryWidget(S("getkey2")));
}

}  // namespace

TEST_F(OutrecpTest, AGoodsCodeTypedIntoABlankUnitLineGivesItTheMastersUnitForThePrintedLines)
{
    newWithLines();
    store::Cursor* g = cursor("outritem_v");
    g->appendRow({});
    g->replace(S("line_no"), 1);
    g->appendRow({});
    g->replace(S("line_no"), 2);
    g->replace(S("unit"), S("箱"));
    w->grid(0)->model()->reload();
    cell(0, 0, 1, S("A01"));
    cell(0, 1, 1, S("A02"));   // a unit of its own stays
    ASSERT_TRUE(g->goTop());
    EXPECT_EQ(g->value(S("unit")).toString(), S("支"));
    ASSERT_TRUE(g->skip(1));
    EXPECT_EQ(g->value(S("unit")).toString(), S("箱"));
    test::setMark(214, S("1"));
    w->loadPrintedLines();
    store::Cursor* p = cursor("outritem2_v");
    ASSERT_TRUE(p->goTop());
    EXPECT_EQ(p->value(S("unit")).toString(), S("支"));
}

TEST_F(OutrecpTest, TheGoodsCodeCellIsTheGoodsKeyBoxThatTakesACodeTheMasterLacks)
{
    newWithLines();
    store::Cursor* g = cursor("outritem_v");
    g->appendRow({});
    g->replace(S("line_no"), 1);
    framework::xbrowse* grid = w->grid(0);
    grid->model()->reload();
    w->pageFrame()->setCurrentIndex(0);
    grid->prepareEntry();
    const QModelIndex at = grid->model()->index(0, 1);
    grid->Grid1->setCurrentIndex(at);
    grid->Grid1->edit(at);
    auto* box = grid->Grid1->findChild<framework::bgetkey*>(S("bgetkey1"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->pshowform, S("seekgood"));
    EXPECT_EQ(box->pshowselect, S("goods"));
    EXPECT_EQ(box->pshowkey, S("goodno"));
    EXPECT_TRUE(box->pexitcond) << "a code the goods master lacks is accepted";
}

namespace {

// The number box takes no input here, so after New and Edit the focus goes on to the first
// box that does, the date box: typing starts in the record.
TEST_F(OutrecpTest, NewAndEditLeaveTheFocusInTheFirstBoxThatTakesInput)
{
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QWidget* date = w->controls()->entryWidget(S("getkey1"));
    newWithLines();
    // The number window has closed; the focus given meanwhile comes with the window's return.
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([date] { return QApplication::focusWidget() == date; })) << "after New";
    boxes.expect(S("存檔完成,是否繼續"), ui::IDNO);
    w->toolbar()->click(framework::cmdmenu::Save);
    ASSERT_EQ(w->pcondflag, framework::COND_IDLE);
    w->toolbar()->click(framework::cmdmenu::Edit);
    ASSERT_EQ(w->pcondflag, framework::COND_EDIT);
    EXPECT_TRUE(QTest::qWaitFor([date] { return QApplication::focusWidget() == date; })) << "after Edit";
}

}  // namespace

// In a main window of 1280 x 800 the invoice, maximised, shows its whole header without
// scrolling, and the calendar button stands right beside the date box, on its row.
TEST(OutrecpLayout, MaximisedAt1280By800TheHeaderShowsWholeAndTheCalendarStandsBesideTheDate)
{
    test::TempSite site;
    ASSERT_TRUE(site.openData());
    test::seedSales();
    core::Init(2);
    test::ProgramMainWindow main(QSize(1280, 800));
    const core::Opened o = core::windowRegistry().open(S("outrecp"), {1, 1, {}});
    auto* w = qobject_cast<Outrecp*>(o.window);
    ASSERT_NE(w, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->showMaximized();
    QCoreApplication::processEvents();

    auto* pane = w->findChild<QScrollArea*>(S("controlpane"));
    ASSERT_NE(pane, nullptr);
    EXPECT_FALSE(pane->verticalScrollBar()->isVisible()) << "the header scrolls";
    EXPECT_FALSE(pane->horizontalScrollBar()->isVisible()) << "the header scrolls sideways";
    EXPECT_LE(pane->widget()->height(), pane->viewport()->height());

    const QWidget* date = w->controls()->entryWidget(S("getkey1"));
    const QWidget* calendar = w->findChild<QWidget*>(S("Scmdbtn2"));
    ASSERT_NE(calendar, nullptr);
    const QRect box(date->mapTo(w, QPoint(0, 0)), date->size());
    const QRect button(calendar->mapTo(w, QPoint(0, 0)), calendar->size());
    EXPECT_GE(button.left(), box.right()) << "right of the box";
    EXPECT_LT(button.left() - box.right(), 16) << "and next to it";
    EXPECT_TRUE(button.top() <= box.center().y() && box.center().y() <= button.bottom()) << "on the box's row";
    w->release();
}
