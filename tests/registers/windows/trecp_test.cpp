// The output register window: the serial shown at New against the one taken at save, the
// closing lock on Edit and Delete, a save the rules stop, and the "計算" button.

#include "registers/windows/trecp.h"

#include "../../core/set_mark.h"
#include "core/init.h"
#include "framework/bars/cmdmenu.h"
#include "framework/base/stdforms.h"
#include "framework/controls/fgetkey.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"
#include "support/temp_site.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace tav;
using framework::cmdmenu;
using registers::windows::Trecp;

namespace {

void exec(const QString& sql)
{
    ASSERT_TRUE(store::connection().exec(sql)) << store::connection().lastError().toStdString();
}

// The tests work on the window's cursors and controls directly. The company, track and range set
// up here are what an entry of 11504 needs to pass the save rules, so a test that wants a refusal
// has to break one of them itself.
class TrecpWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(site.openData());
        test::setMark(31, QStringLiteral("0"));
        test::setMark(306, QStringLiteral("0"));
        test::setMark(307, QStringLiteral("T"));
        test::setMark(113, QStringLiteral("1"));   // no "go on?" question after a save
        core::Init(2);
        // clsdate1 closes C1 up to March 2026: period 11503 is locked and 11504 is the first open
        // one.
        exec(QStringLiteral("INSERT INTO ga.company (titleno, clsdate1, busitypeno) VALUES ('C1', '2026-03-31', '1')"));
        exec(QStringLiteral("INSERT INTO rphitem (monthno, taxtype, recphead) VALUES ('11504', '3', 'AB')"));
        // The range covers all eight-digit numbers of track AB, so the numbers addLine makes up
        // lie within it.
        exec(QStringLiteral("INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth, rphead3, init3, final3) "
                            "VALUES ('R1', 'C1', '11503', '11504', 'AB', '00000000', '99999999')"));
    }
    store::Cursor* lines(Trecp& w) { return w.session().cursor(QStringLiteral("trecitem_v")); }
    // Adds a complete line that differs between calls in number, buyer and amounts; an empty idno
    // means a line without a buyer.
    void addLine(Trecp& w, const char* idno, double amount, double tax)
    {
        store::Cursor* l = lines(w);
        ASSERT_TRUE(l->append());
        // append has already added the row, so the count is the new line's number: 1 for the
        // first.
        l->replace(QStringLiteral("line_no"), l->rowCount());
        l->replace(QStringLiteral("recpfmt"), QStringLiteral("31"));
        l->replace(QStringLiteral("recpdate"), QDate(2026, 4, 10));
        l->replace(QStringLiteral("recphead"), QStringLiteral("AB"));
        // The row count becomes the last digit, 12345671 and then 12345672. This gives distinct
        // eight-digit numbers for up to nine lines.
        l->replace(QStringLiteral("recpno3"), QStringLiteral("1234567%1").arg(l->rowCount()));
        l->replace(QStringLiteral("taxno"), QStringLiteral("1"));
        l->replace(QStringLiteral("idno"), QString::fromLatin1(idno));
        l->replace(QStringLiteral("amount"), amount);
        l->replace(QStringLiteral("tax"), tax);
    }
    test::TempSite site;
};

}  // namespace

TEST_F(TrecpWindow, NewShowsThePreviewAndSaveTakesTheNumberThen)
{
    Trecp w;
    test::Boxes boxes;
    w.toolbar()->click(cmdmenu::New);
    auto* number = w.controls()->control<framework::fgetkey>(QStringLiteral("fgetkey1"));
    // With no entries yet, the preview is the first number. The box is disabled, so the user
    // cannot type another.
    EXPECT_EQ(w.header()->value(QStringLiteral("billno")).toString(), QStringLiteral("T00001"));
    EXPECT_FALSE(number->Text1->isEnabled());
    const QDate today = QDate::currentDate();
    // The period starts as the current month with the year counted from 1911: April 2026 gives 115
    // and 04, so 11504.
    EXPECT_EQ(w.header()->value(QStringLiteral("monthno")).toString(),
              QString::number(today.year() - 1911) + QString::number(today.month()).rightJustified(2, QLatin1Char('0')));
    w.header()->replace(QStringLiteral("titleno"), QStringLiteral("C1"));
    w.header()->replace(QStringLiteral("monthno"), QStringLiteral("11504"));
    w.refreshForm();   // the boxes show what the header holds, as if typed
    addLine(w, "12345676", 1000, 50);
    exec(QStringLiteral("INSERT INTO seqno (outpseqno) VALUES ('T00003')"));   // another workstation took numbers
    w.toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(w.pcondflag, framework::COND_IDLE);
    // The preview said T00001, but the counter stood at T00003 when Save ran, so the entry is
    // stored as T00004.
    EXPECT_EQ(store::connection().scalar(QStringLiteral("SELECT group_concat(billno) FROM trecp")).toString(), QStringLiteral("T00004"));
    // The line must carry the number taken at save and not the previewed one.
    EXPECT_EQ(store::connection().scalar(QStringLiteral("SELECT count(*) FROM trecitem WHERE billno = 'T00004'")).toInt(), 1);
}

TEST_F(TrecpWindow, ARuleStopKeepsTheEditStateAndClosedEntriesRefuseEditAndDelete)
{
    // March 2026 is a closed period, so this entry can be shown but not changed.
    exec(QStringLiteral("INSERT INTO trecp (billno, titleno, monthno) VALUES ('T00009', 'C1', '11503')"));
    Trecp w;
    test::Boxes boxes;
    boxes.expect(QStringLiteral("此公司的關帳日期為115.03.31，不可修改此資料"));
    w.toolbar()->click(cmdmenu::Edit);
    EXPECT_EQ(w.pcondflag, framework::COND_IDLE);
    boxes.expect(QStringLiteral("此公司的關帳日期為115.03.31，不可刪除此資料"));
    w.toolbar()->click(cmdmenu::Delete);
    EXPECT_EQ(store::connection().scalar(QStringLiteral("SELECT count(*) FROM trecp")).toInt(), 1);

    w.toolbar()->click(cmdmenu::New);
    w.header()->replace(QStringLiteral("titleno"), QStringLiteral("C1"));
    w.header()->replace(QStringLiteral("monthno"), QStringLiteral("11504"));
    w.refreshForm();   // the boxes show what the header holds, as if typed
    // 11111111 fails the check sum of the company number: with weights 1 2 1 2 1 2 4 1 it adds up
    // to 14. The 12345676 used elsewhere adds up to 40, a multiple of 10, and passes.
    addLine(w, "11111111", 1000, 50);
    boxes.expect(QStringLiteral("項次 [          1 ] 統一編號有錯誤"));
    w.toolbar()->click(cmdmenu::Save);
    // The stopped save leaves the window in New with the entry still on screen, and the table
    // holds just T00009.
    EXPECT_EQ(w.pcondflag, framework::COND_NEW);
    EXPECT_EQ(store::connection().scalar(QStringLiteral("SELECT count(*) FROM trecp")).toInt(), 1);
    w.toolbar()->click(cmdmenu::Abort);
}

TEST_F(TrecpWindow, MergeTaxTakesTheTaxOfLinesWithoutABuyer)
{
    Trecp w;
    test::Boxes boxes;
    EXPECT_EQ(w.mergeTax(), 0);   // idle: does nothing
    w.toolbar()->click(cmdmenu::New);
    // Two lines with equal amounts, one without a buyer and one with, so the buyer alone decides
    // which is changed.
    addLine(w, "", 600, 30);
    addLine(w, "12345676", 600, 30);
    // The first box is a question and needs its Yes for the work to go ahead; the second reports
    // the count that mergeTax also returns.
    boxes.expect(QStringLiteral("此功能會搜尋"), ui::IDYES).expect(QStringLiteral("執行完畢，共處理 [ 1 ] 筆資料"));
    EXPECT_EQ(w.mergeTax(), 1);
    store::Cursor* l = lines(w);
    l->goTop();
    // The tax is folded into the amount: 600 plus 30 gives 630, and the tax becomes 0. The line
    // with a buyer keeps its 600.
    EXPECT_EQ(l->value(QStringLiteral("amount")).toDouble(), 630);
    EXPECT_EQ(l->value(QStringLiteral("tax")).toDouble(), 0);
    l->skip(1);
    EXPECT_EQ(l->value(QStringLiteral("amount")).toDouble(), 600);
    w.toolbar()->click(cmdmenu::Abort);
}

TEST_F(TrecpWindow, PeriodAndCompanyBoxesApplyTheClosingLock)
{
    Trecp w;
    test::Boxes boxes;
    w.toolbar()->click(cmdmenu::New);
    w.controls()->setValue(QStringLiteral("fgetkey2"), QStringLiteral("C1"));
    // The closing month itself is refused, since the period has to be later than 11503; 11504
    // passes.
    w.controls()->setValue(QStringLiteral("monthno"), QStringLiteral("11503"));
    boxes.expect(QStringLiteral("此公司的關帳日期為115.03.31，要比關帳年月大"));
    EXPECT_FALSE(w.periodLeft());
    w.controls()->setValue(QStringLiteral("monthno"), QStringLiteral("11504"));
    EXPECT_TRUE(w.periodLeft());
    // 11412 is December 2025, before the closing date. Here the check runs from the company box.
    w.controls()->setValue(QStringLiteral("monthno"), QStringLiteral("11412"));
    boxes.expect(QStringLiteral("此公司的關帳日期為115.03.31，請修正申報日期"));
    // Unlike periodLeft, this lets the user go on after the message, but it empties the period so
    // that a new one has to be entered.
    EXPECT_TRUE(w.companyLeft());
    EXPECT_EQ(w.controls()->value(QStringLiteral("monthno")).toString().trimmed(), QString());
    w.toolbar()->click(cmdmenu::Abort);
}
