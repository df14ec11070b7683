// The sales invoice window's save where another workstation or the disk gets in the way:
// two clerks typing one number (a real second workstation saving between this one's checks
// and its write), and a tax database that is full.

#include "invoices/windows/outrecp.h"

#include "../full_disk.h"
#include "../sales_site.h"
#include "core/audit_log.h"
#include "core/globals.h"
#include "core/window_registry.h"
#include "framework/bars/cmdmenu.h"
#include "framework/grids/xbrowse.h"
#include "invoices/windows/register_windows.h"
#include "outrecp_site.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/store/transaction.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/temp_site.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

using namespace tav;
using namespace tav::invoices;
using namespace tav::invoices::windows;
using test::sqlExec;
using test::sqlValue;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

bool waitForFile(const QString& path, int timeoutMs = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(path) && t.elapsed() < timeoutMs)
        QThread::msleep(10);
    return QFileInfo::exists(path);
}

// Stands in for the connection's busy timeout while it lives: the first time a statement
// meets another workstation's lock `firstWait` runs (and may wait for that workstation);
// every time the statement then tries again, for a minute at most. The busy timeout is put
// back at the end.
class OnBusy {
public:
    explicit OnBusy(std::function<void()> firstWait) : m_firstWait(std::move(firstWait))
    {
        sqlite3_busy_handler(store::connection().handle(), &OnBusy::call, this);
    }
    ~OnBusy() { sqlite3_busy_timeout(store::connection().handle(), store::connection().options().busyTimeoutMs); }
    bool waited() const { return m_waited; }

private:
    static int call(void* self, int attempts)
    {
        auto* me = static_cast<OnBusy*>(self);
        if (!me->m_waited) {
            me->m_waited = true;
            me->m_firstWait();
        } else {
            QThread::msleep(5);
        }
        return attempts < 12000 ? 1 : 0;
    }
    std::function<void()> m_firstWait;
    bool m_waited = false;
};

// The sales invoice window's audit rows for the invoice `number`, as "mark/note" each (the
// note as the log keeps it, after the working date), in order.
QStringList auditRows(const QString& number)
{
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outrecpaudit"));
        db.setDatabaseName(core::auditLogPath());
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT okmark, transnote FROM syskvlog WHERE sysname = ? AND tradeno = ? ORDER BY _rid"));
        q.addBindValue(S("銷貨發票管理系統"));
        q.addBindValue(number);
        EXPECT_TRUE(q.exec());
        while (q.next())
            rows << q.value(0).toString().trimmed() + QLatin1Char('/') + q.value(1).toString().section(QLatin1Char('/'), 1);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("outrecpaudit"));
    return rows;
}

// The window on a sales site, its number window answering range R1 with the number `typed`
// (empty: automatic numbering), parameter 104 on.
std::unique_ptr<Outrecp> openWindow(const QString& typed = QString())
{
    test::setMark(104, S("1"));
    test::setMark(350, typed.isEmpty() ? S("0") : S("1"));
    core::Init(2);
    core::windowRegistry() = core::WindowRegistry();
    registerWindows(core::windowRegistry());
    test::script(S("recpseqform"), test::numberAnswer("1", typed));
    auto w = std::make_unique<Outrecp>();
    w->open();
    w->show();
    return w;
}

// New, then one typed goods line of goods `goodno` (or, with `longLines`, that many goods
// lines of a long name and no code) and one printed line, as the clerk leaves them on screen.
void newInvoice(Outrecp& w, const QString& goodno, int longLines = 0)
{
    w.toolbar()->click(framework::cmdmenu::New);
    ASSERT_EQ(w.pcondflag, framework::COND_NEW);
    store::Cursor* goods = w.session().cursor(S("outritem_v"));
    if (longLines > 0) {
        test::appendLongLines(*goods, longLines);
    } else {
        ASSERT_TRUE(goods->appendRow({}));
        goods->replace(S("line_no"), 1);
        goods->replace(S("goodno"), goodno);
        goods->replace(S("goodname"), S("螺絲"));
    }
    store::Cursor* printed = w.session().cursor(S("outritem2_v"));
    ASSERT_TRUE(printed->appendRow({}));
    printed->replace(S("line_no"), 1);
    printed->replace(S("goodname"), S("螺絲"));
    w.grid(0)->model()->reload();
    w.grid(1)->model()->reload();
    w.refreshForm();
}

const QString kTyped = QStringLiteral("AB00000140");

// Child: args site folder, signal folder. The other clerk: the same typed number, a line of
// goods A02. It takes the write lock of the invoices ("held") and keeps it until the file
// "go" appears, then saves through its window and leaves the file "saved".
TEST(OutrecpSaveChild, SaveTypedNumber)
{
    const auto args = test::childArgs();
    if (!args)
        return;
    ASSERT_TRUE(test::openSite(args->at(0)));
    const QString signalDir = args->at(1);
    ui::Answerer boxes;
    std::unique_ptr<Outrecp> w = openWindow(kTyped);
    newInvoice(*w, S("A02"));
    {
        store::Transaction hold({S("tax")});
        ASSERT_TRUE(hold.ok()) << hold.lastError().toStdString();
        test::childSay(S("held"));
        ASSERT_TRUE(waitForFile(signalDir + S("/go")));
    }
    boxes.expect(S("存檔完成,是否繼續"), ui::IDNO);
    w->toolbar()->click(framework::cmdmenu::Save);
    EXPECT_EQ(w->pcondflag, framework::COND_IDLE) << boxes.shown().join(S(" | ")).toStdString();
    EXPECT_TRUE(boxes.pending().isEmpty() && boxes.unexpected().isEmpty()) << boxes.shown().join(S(" | ")).toStdString();
    test::writeFile(signalDir + S("/saved"), "saved");
    w.reset();
    store::connection().close();
}

class OutrecpSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(site.openData());
        test::seedSales();
        ASSERT_TRUE(core::Crtkvlog());
    }
    void TearDown() override
    {
        w.reset();
        core::windowRegistry() = core::WindowRegistry();
    }
    QVariant head(const char* field) { return w->header()->value(QString::fromLatin1(field)); }
    int rows(const char* alias) { return w->session().cursor(QString::fromLatin1(alias))->rowCount(); }

    test::TempSite site;
    std::unique_ptr<Outrecp> w;
};

// Both clerks type AB00000140 and save. The other workstation saves after this window's
// checks have found the number free and before its write: this window is told the number is
// issued, the refusal is audited, and what was typed stays on screen, so that a Save after
// changing the number stores it.
TEST_F(OutrecpSave, TwoClerksTypingOneNumberTheLaterIsToldItIsIssuedAndKeepsWhatWasTyped)
{
    w = openWindow(kTyped);
    newInvoice(*w, S("A01"));
    ASSERT_EQ(head("recpno").toString(), kTyped);

    const QString signalDir = site.path(S("signalDir"));
    QDir().mkpath(signalDir);
    test::ChildProcess other(S("OutrecpSaveChild.SaveTypedNumber"), {site.root(), signalDir});
    ASSERT_TRUE(other.start());
    ASSERT_TRUE(other.waitForLine(S("held"))) << other.output().toStdString();
    {
        test::Boxes boxes;
        boxes.expect(S("此[ AB00000140 ]發票的資料，已存在，請查明"));
        // This save waits for the other's lock only once its checks have passed; the other
        // saves then, and this one goes on when the other's invoice is stored.
        OnBusy onBusy([&] {
            test::writeFile(signalDir + S("/go"), "go");
            EXPECT_TRUE(waitForFile(signalDir + S("/saved")));
        });
        w->toolbar()->click(framework::cmdmenu::Save);
        EXPECT_TRUE(onBusy.waited()) << "the save never met the other workstation's lock";
    }
    ASSERT_TRUE(other.waitForFinished());
    EXPECT_EQ(other.exitCode(), 0) << other.output().toStdString();

    // One invoice of that number, the other clerk's, with its line alone.
    EXPECT_EQ(sqlValue(S("SELECT count(*) FROM outrecp")).toInt(), 1);
    EXPECT_EQ(sqlValue(S("SELECT group_concat(goodno) FROM outritem WHERE recpno = ?"), {kTyped}).toString(), S("A02"));
    EXPECT_EQ(sqlValue(S("SELECT count(*) FROM outritem2")).toInt(), 1);
    // Audited as a refusal, never as a failed write (the other clerk's rows are there too).
    const QStringList audited = auditRows(kTyped);
    const QStringList refusals = audited.filter(QRegularExpression(S("^ABORT/")));
    ASSERT_EQ(refusals.size(), 1) << audited.join(S(" | ")).toStdString();
    EXPECT_TRUE(refusals[0].startsWith(S("ABORT/此[ AB"))) << refusals[0].toStdString();
    EXPECT_TRUE(audited.filter(QRegularExpression(S("^REVERT/"))).isEmpty()) << audited.join(S(" | ")).toStdString();

    // What was typed is still on screen, in the edit state.
    EXPECT_EQ(w->pcondflag, framework::COND_NEW);
    EXPECT_EQ(w->controls()->value(S("fgetkey1")).toString().trimmed(), kTyped);
    EXPECT_EQ(head("titleno").toString(), S("C1"));
    EXPECT_EQ(rows("outritem_v"), 1);
    EXPECT_EQ(rows("outritem2_v"), 1);
    EXPECT_EQ(w->session().cursor(S("outritem_v"))->value(S("goodno")).toString(), S("A01"));
    EXPECT_EQ(w->grid(0)->model()->rowCount(), 1);

    // Another number, and the Save stores this clerk's invoice with its lines.
    w->header()->replace(S("recpno"), S("AB00000141"));
    w->refreshForm();
    test::Boxes boxes;
    boxes.expect(S("存檔完成,是否繼續"), ui::IDNO);
    w->toolbar()->click(framework::cmdmenu::Save);
    EXPECT_EQ(w->pcondflag, framework::COND_IDLE);
    EXPECT_EQ(sqlValue(S("SELECT count(*) FROM outrecp")).toInt(), 2);
    EXPECT_EQ(sqlValue(S("SELECT group_concat(goodno) FROM outritem WHERE recpno = 'AB00000141'")).toString(), S("A01"));
    EXPECT_EQ(sqlValue(S("SELECT count(*) FROM outritem2 WHERE recpno = 'AB00000141'")).toInt(), 1);
    EXPECT_EQ(sqlValue(S("SELECT nowcount3 FROM recpseq")).toString(), S("00000099"));   // typed numbers take none
}

// The tax database full (SQLite's own size limit, a page above what it holds): the invoice's
// lines do not fit. The clerk is told the cause, that the invoice was not saved and that the
// number taken stays used; nothing of the invoice is stored and the range's counter stays
// past the number, so the next invoice takes the one after it.
TEST_F(OutrecpSave, AFullDiskNamesItsCauseAndTheTakenNumberAndStoresNothingOfTheInvoice)
{
    w = openWindow();
    newInvoice(*w, S("A01"), 120);
    ASSERT_EQ(head("recpno").toString(), S("AB00000100"));
    test::limitTaxDatabase();
    {
        test::Boxes boxes;
        boxes.expect(S("存檔不成功,請重存!(磁碟或資料夾已滿,發票未存檔,已取的號碼 AB00000100 不再使用)"));
        w->toolbar()->click(framework::cmdmenu::Save);
        EXPECT_EQ(boxes.shown().value(0), S("S存檔不成功,請重存!(磁碟或資料夾已滿,發票未存檔,已取的號碼 AB00000100 不再使用)"));
    }
    EXPECT_EQ(w->pcondflag, framework::COND_IDLE);
    EXPECT_EQ(sqlValue(S("SELECT count(*) FROM outrecp")).toInt(), 0);
    EXPECT_EQ(sqlValue(S("SELECT count(*) FROM outritem")).toInt(), 0);
    EXPECT_EQ(sqlValue(S("SELECT count(*) FROM outritem2")).toInt(), 0);
    EXPECT_EQ(sqlValue(S("SELECT nowcount3 || '/' || rpdate3 FROM recpseq")).toString(), S("00000100/2026-04-05"));
    const QStringList audited = auditRows(S("AB00000100"));
    ASSERT_FALSE(audited.isEmpty());
    EXPECT_TRUE(audited.last().startsWith(S("REVERT/"))) << audited.join(S(" | ")).toStdString();

    // Room again: the next invoice takes the number after the one the failed save used.
    test::liftTaxLimit();
    newInvoice(*w, S("A01"), 120);
    test::Boxes boxes;
    boxes.expect(S("存檔完成,是否繼續"), ui::IDNO);
    w->toolbar()->click(framework::cmdmenu::Save);
    EXPECT_EQ(sqlValue(S("SELECT group_concat(recpno) FROM outrecp")).toString(), S("AB00000101"));
    EXPECT_EQ(sqlValue(S("SELECT count(*) FROM outritem WHERE recpno = 'AB00000101'")).toInt(), 120);
}

}  // namespace
