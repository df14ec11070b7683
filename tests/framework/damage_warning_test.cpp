// A damaged page of a table (its catalogue intact) met by a window's reads: the warning once
// per window, and no save into the damaged database.

#include "framework/window_test.h"
#include "record_window.h"
#include "support/boxes.h"
#include "support/damaged_page.h"
#include "support/every_window.h"

#include "core/init.h"
#include "core/site.h"
#include "core/window_registry.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "platform/ui/msgbox.h"

#include <QCoreApplication>
#include <QDate>
#include <QPushButton>
#include <QTest>

using namespace tav;
using namespace tav::framework;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kWarning = S("資料庫TAX已損壞(資料內容損毀),請先執行資料庫維護");

QString taxFile() { return core::site().dataDir() + QStringLiteral("/tax.db"); }

int count(const char* table) { return store::connection().scalar(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table)).toInt(); }

// The warning comes once the event at hand is done.
void eventsDone() { QCoreApplication::processEvents(); }

struct DamageWarning : test::BareSite {
    // Three invoices of two lines each, then the lines' table damaged while the connection
    // is closed.
    void SetUp() override
    {
        ASSERT_TRUE(test::openInvoiceStore(core::site().dataDir())) << store::connection().lastError().toStdString();
        for (int n = 1; n <= 3; ++n) {
            const QString recpno = QStringLiteral("AB0000000%1").arg(n);
            ASSERT_TRUE(store::connection().exec(QStringLiteral("INSERT INTO outrecp (recpno, ctmname) VALUES (?, ?)"),
                                                 {recpno, S("客戶")}));
            for (int i = 1; i <= 2; ++i)
                ASSERT_TRUE(store::connection().exec(
                    QStringLiteral("INSERT INTO outritem (recpno, line_no, pkno, goodno) VALUES (?, ?, ?, 'G1')"), {recpno, i, i}));
        }
        store::connection().close();
        tav::test::zeroRootPage(taxFile(), QStringLiteral("outritem"));
        store::ConnectOptions o;
        o.dataDir = core::site().dataDir();
        ASSERT_TRUE(store::connection().open(o));
    }
    void TearDown() override { store::connection().close(); }

    std::unique_ptr<test::RecordWindow> openWindow()
    {
        auto w = std::make_unique<test::RecordWindow>();
        w->open({1, 1});
        test::showWindow(*w);
        return w;
    }
};

TEST_F(DamageWarning, EachWindowWarnsOnceAndSavesNothingIntoTheDamagedDatabase)
{
    std::unique_ptr<test::RecordWindow> first;
    {
        tav::test::Boxes boxes;
        boxes.expect(kWarning);
        first = openWindow();   // the lines of the first invoice are read
        eventsDone();
    }
    {
        tav::test::Boxes boxes;   // the next invoice's lines meet the damage again: no box
        QTest::mouseClick(first->nav->nextbtn, Qt::LeftButton);
        eventsDone();
        EXPECT_FALSE(store::connection().exec(QStringLiteral("SELECT * FROM outritem")));
        eventsDone();
    }
    {
        tav::test::Boxes boxes;
        boxes.expect(kWarning);
        auto second = openWindow();
        eventsDone();
    }

    // The header alone would write only outrecp, a sound table of the damaged database.
    QTest::mouseClick(first->toolbar->editbtn, Qt::LeftButton);
    ASSERT_EQ(first->pcondflag, COND_EDIT);
    first->header()->replace(QStringLiteral("ctmname"), S("新客戶"));
    {
        tav::test::Boxes boxes;
        boxes.expect(S("存檔不成功!請檢查及重新輸入!(01111111111)(資料庫已損壞)"));
        QTest::mouseClick(first->toolbar->savebtn, Qt::LeftButton);
        eventsDone();
    }
    EXPECT_EQ(store::connection().scalar(QStringLiteral("SELECT count(*) FROM outrecp WHERE ctmname = ?"), {S("新客戶")}).toInt(), 0);
    // A delete is a save too.
    QTest::mouseClick(first->toolbar->abortbtn, Qt::LeftButton);
    {
        tav::test::Boxes boxes;
        boxes.expect(S("是否確定刪除?"), ui::IDYES);
        boxes.expect(S("存檔不成功!請重存!(資料庫已損壞)"));
        QTest::mouseClick(first->toolbar->delbtn, Qt::LeftButton);
        eventsDone();
    }
    EXPECT_EQ(count("outrecp"), 3);
}

// The real sales invoice window, opened by name as the menu opens it, over a site whose
// invoice lines' table has a damaged page.
struct SalesInvoiceDamage : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(site.openData());
        ASSERT_TRUE(store::connection().exec(QStringLiteral("INSERT INTO ga.company (titleno, titlename, recpform) VALUES ('C1', ?, 1)"),
                                             {S("公司")}));
        for (int n = 1; n <= 3; ++n) {
            const QString recpno = QStringLiteral("AB0000000%1").arg(n);
            ASSERT_TRUE(store::connection().exec(
                QStringLiteral("INSERT INTO outrecp (recpno, titleno, ctmname, recpdate) VALUES (?, 'C1', ?, ?)"),
                {recpno, S("客戶"), QDate(2026, 4, n)}));
            for (int i = 1; i <= 2; ++i) {
                ASSERT_TRUE(store::connection().exec(
                    QStringLiteral("INSERT INTO outritem (recpno, line_no, pkno, goodno) VALUES (?, ?, ?, 'G1')"), {recpno, i, i}));
                ASSERT_TRUE(store::connection().exec(
                    QStringLiteral("INSERT INTO outritem2 (recpno, line_no, pkno, goodname) VALUES (?, ?, ?, ?)"),
                    {recpno, i, i, S("螺絲")}));
            }
        }
        store::connection().close();
        tav::test::zeroRootPage(taxFile(), QStringLiteral("outritem"));
        ASSERT_TRUE(site.openData());
        core::Init(2);
    }
    void TearDown() override { store::connection().close(); }

    tav::test::TempSite site;
};

TEST_F(SalesInvoiceDamage, TheWindowWarnsOnceAndNoSaveGoesIntoTheDamagedDatabase)
{
    tav::test::ProgramMainWindow program(QSize(1024, 768));
    stdforms* w = nullptr;
    {
        tav::test::Boxes boxes;
        boxes.expect(kWarning);
        const core::Opened opened = program.registry().open(QStringLiteral("outrecp"), {1, 1});
        ASSERT_TRUE(opened.ok);
        w = opened.window->findChild<stdforms*>();
        if (!w)
            w = qobject_cast<stdforms*>(opened.window);
        ASSERT_TRUE(w);
        eventsDone();
    }
    auto* nav = qobject_cast<fpointer*>(w->resolve(QStringLiteral("fpointer1")));
    auto* toolbar = qobject_cast<cmdmenu*>(w->resolve(QStringLiteral("cmdmenu1")));
    ASSERT_TRUE(nav && toolbar);
    {
        tav::test::Boxes boxes;   // the next invoice's lines meet the damage again: no second box
        QTest::mouseClick(nav->nextbtn, Qt::LeftButton);
        eventsDone();
    }
    // The invoice's header changed and saved: the save goes nowhere into the damaged database.
    QTest::mouseClick(toolbar->editbtn, Qt::LeftButton);
    ASSERT_EQ(w->pcondflag, COND_EDIT);
    store::Cursor* header = w->session().cursor(QStringLiteral("outrecp_v"));
    ASSERT_TRUE(header);
    const QString recpno = header->value(QStringLiteral("recpno")).toString();
    ASSERT_TRUE(header->replace(QStringLiteral("ctmname"), S("新客戶")));
    {
        tav::test::Boxes boxes;
        boxes.expect(S("存檔不成功"));
        QTest::mouseClick(toolbar->savebtn, Qt::LeftButton);
        eventsDone();
    }
    EXPECT_EQ(store::connection().scalar(QStringLiteral("SELECT ctmname FROM outrecp WHERE recpno = ?"), {recpno}).toString(), S("客戶"));
}

}  // namespace
