// The browses of the customer, supplier, company and goods masters through their real browse
// windows: the rows typed from the catalogue, so that Chinese names sort in BIG5 order and
// the quick search lands by it; the chosen row comes back to the master; a browse left without
// a choice shows the first record. The customer window's audit rows log the key on screen.

#include "../../core/set_mark.h"
#include "core/audit_log.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/controls/getkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/grids/showgrid.h"
#include "framework/patterns/browse_window.h"
#include "lookup/windows/register_windows.h"
#include "master/windows/company.h"
#include "master/windows/ctm_sup.h"
#include "master/windows/goods.h"
#include "master_site.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace tav;

namespace {

struct Master {
    const char* table;
    const char* key;
    const char* name;
    const char* sortByName;
    const char* keyBox = "fgetkey1";
};

struct PartnerBrowseTest : test::MasterSite {
    void SetUp() override
    {
        MasterSite::SetUp();
        lookup::windows::registerWindows(core::windowRegistry());
    }

    // Three records whose codes, code points and BIG5 order of names all differ.
    static void fill(const Master& m)
    {
        for (const char* row : {"('K1', '李四')", "('K2', '張三')", "('K3', '王五')"})
            ASSERT_TRUE(exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES %4")
                                 .arg(QLatin1String(m.table), QLatin1String(m.key), QLatin1String(m.name), QString::fromUtf8(row))
                                 .toUtf8()
                                 .constData()));
    }

    // Opens the browse of `w`, sorts it by name, reads the names, quick-searches `search`,
    // then picks the current row (or cancels with `choose` false).
    static QStringList browseByName(framework::RecordWindow* w, const Master& m, const QString& search, bool choose)
    {
        QStringList names;
        whileModal<framework::BrowseWindow>([&] { w->navigator()->browbtn->click(); },
                                            [&](framework::BrowseWindow* b) {
                                                b->Combo1->setCurrentText(QString::fromUtf8(m.sortByName));
                                                for (int r = 0; r < b->Showgrid1->model()->rowCount(); ++r)
                                                    names << b->Showgrid1->model()->text(r, 1).trimmed();
                                                b->activateWindow();
                                                EXPECT_TRUE(QTest::qWaitFor([b] { return QApplication::activeWindow() == b; }));
                                                b->GETKEY1->Text1->setFocus();
                                                b->GETKEY1->Text1->setText(search);
                                                b->Showgrid1->Grid1->setFocus();   // the search runs as the box is left
                                                QTest::mouseClick(choose ? b->Showgrid1->Command1 : b->Showgrid1->Command2,
                                                                  Qt::LeftButton);
                                            });
        return names;
    }
};

template <class W>
void browseOf(PartnerBrowseTest& t, const Master& m)
{
    SCOPED_TRACE(m.table);
    PartnerBrowseTest::fill(m);
    auto w = PartnerBrowseTest::show<W>();
    auto key = [&] { return w->controls()->value(QString::fromLatin1(m.keyBox)).toString().trimmed(); };
    w->navigator()->endbtn->click();
    EXPECT_EQ(PartnerBrowseTest::browseByName(w.get(), m, QStringLiteral("李"), true),
              (QStringList{QStringLiteral("王五"), QStringLiteral("李四"), QStringLiteral("張三")}));
    EXPECT_EQ(key(), QStringLiteral("K1"));   // 李四, landed on by the quick search
    w->navigator()->endbtn->click();
    PartnerBrowseTest::browseByName(w.get(), m, QString(), false);
    EXPECT_EQ(key(), QStringLiteral("K1"));   // left without a choice: the first record
}

TEST_F(PartnerBrowseTest, NamesSortInBig5OrderAndTheQuickSearchLandsByIt)
{
    browseOf<master::windows::ctm>(*this, {"ctm", "ctmno", "ctmname", "客戶名稱"});
    browseOf<master::windows::sup>(*this, {"sup", "supno", "supname", "廠商名稱"});
    browseOf<master::windows::company>(*this, {"company", "titleno", "titlename", "公司名稱"});
    browseOf<master::windows::Goods>(*this, {"goods", "goodno", "goodname", "貨品名稱", "goodno"});
}

// The customer window's key box stands in its scroll pane and is reached there: Undo and Exit
// write the code on screen into their audit rows.
TEST_F(PartnerBrowseTest, UndoAndExitLogTheKeyOnScreen)
{
    test::setMark(104, QStringLiteral("1"));
    ASSERT_TRUE(core::Crtkvlog());
    ASSERT_TRUE(exec("INSERT INTO ctm (ctmno, ctmname) VALUES ('K7', '李四')"));
    auto w = show<master::windows::ctm>();
    w->toolbar()->click(framework::cmdmenu::Edit);
    w->toolbar()->click(framework::cmdmenu::Abort);
    w->toolbar()->click(framework::cmdmenu::Close);
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("auditreader"));
        db.setDatabaseName(core::auditLogPath());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT cmdname, tradeno FROM syskvlog WHERE sysname = '客戶基本資料管理系統' ORDER BY _rid"));
        while (q.next())
            rows << q.value(0).toString().trimmed() + QLatin1Char(':') + q.value(1).toString().trimmed();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("auditreader"));
    EXPECT_TRUE(rows.contains(QStringLiteral("放棄:K7"))) << rows.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(rows.size() >= 2 ? rows.last().section(QLatin1Char(':'), 1) : QString(), QStringLiteral("K7"))
        << rows.join(QLatin1Char(' ')).toStdString();
}

}  // namespace
