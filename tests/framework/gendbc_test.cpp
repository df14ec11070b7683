// The maintenance panel on a real window over the real databases: its globals, the in-use
// test, command mode, emptying tables after a question and a dated backup, the structure
// update's backup made anew, the exit releasing the globals.

#include "core/globals.h"
#include "framework/base/stdforms.h"
#include "framework/base/window_access.h"
#include "framework/controls/getkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/slabel.h"
#include "platform/ui/msgbox.h"
#include "framework/controls/stextbox.h"
#include "framework/framework_site.h"
#include "framework/panels/gendbc.h"
#include "platform/store/data_session.h"
#include "support/boxes.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QVBoxLayout>

using namespace tav;
using namespace tav::framework;

namespace {

// A panel over two tables of the tax database.
class TwoTables : public gendbc {
public:
    explicit TwoTables(QWidget* parent) : gendbc(parent, 2) {}
    // The table list travels through process-wide globals: the database in cDbcname, the tables in
    // cTable1 and cTable2. Their numbering starts at 1 and has to agree with the count of 2 given
    // to the constructor.
    void ptablelist() override
    {
        core::globals().setText(QStringLiteral("cDbcname"), QStringLiteral("tax"));
        core::globals().setText(QStringLiteral("cTable1"), QStringLiteral("phrase"));
        core::globals().setText(QStringLiteral("cTable2"), QStringLiteral("helpkv"));
    }
};

// A template, so that the plain panel without tables and TwoTables run in the same kind of window.
template <class Panel>
class PanelWindow : public stdforms {
public:
    PanelWindow() : stdforms(QStringLiteral("testgendbc"))
    {
        panel = new Panel(this);
        (new QVBoxLayout(this))->addWidget(panel);
    }
    Panel* panel;
};

class GendbcTest : public test::FrameworkSite {
protected:
    void SetUp() override
    {
        // The base builds and opens the databases, so it has to run before the two inserts.
        FrameworkSite::SetUp();
        exec(QStringLiteral("INSERT INTO phrase (phraseno, phrasename) VALUES ('001', '現金')"));
        exec(QStringLiteral("INSERT INTO helpkv (helpno, topic) VALUES ('H1', '說明')"));
    }
    // The table name is put into the statement's text because SQL parameters stand for values, not
    // for names.
    int rows(const char* table) { return scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt(); }
    // Counts folders only, so a file such as bak/tax.db does not add to it; a bak folder that does
    // not exist counts as 0.
    int datedBackups() { return int(QDir(site.path(QStringLiteral("bak"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }
};

TEST_F(GendbcTest, WithoutTablesOnlyTheDatabaseNameIsGlobal)
{
    // Globals outlive a test, and a cTable1 left by an earlier one in the same process would spoil
    // the check below.
    core::globals().remove(QStringLiteral("cTable1"));
    PanelWindow<gendbc> w;
    EXPECT_EQ(w.panel->ptablecount, 0);
    EXPECT_TRUE(core::globals().exists(QStringLiteral("cDbcname")));
    EXPECT_FALSE(core::globals().exists(QStringLiteral("cTable1")));
    // The default folder comes back padded: 4 characters and 60 blanks make 64.
    EXPECT_EQ(w.panel->Getkey1->value(), QStringLiteral("BAK\\") + QString(60, QLatin1Char(' ')));
    EXPECT_EQ(w.panel->Getkey1->Label1->text(), QStringLiteral("暫存目錄"));
    EXPECT_EQ(w.panel->pcheckdbf(), QStringLiteral("0"));
    {
        test::Boxes boxes;   // the default walks no table
        boxes.expect(QStringLiteral("資料索引完成"));
        w.panel->maintain();
    }
    EXPECT_EQ(rows("phrase"), 1);
    EXPECT_EQ(w.panel->Stextbox1->text(), QStringLiteral(" 100%"));
    // The window has to be visible before the click, otherwise the last check would hold without
    // the exit button closing anything.
    w.show();
    QTest::mouseClick(w.panel->Scmdbtn4, Qt::LeftButton);
    EXPECT_FALSE(core::globals().exists(QStringLiteral("cDbcname")));
    EXPECT_FALSE(w.isVisible());
}

TEST_F(GendbcTest, ATableOpenInTheWindowStopsBothActions)
{
    PanelWindow<TwoTables> w;
    EXPECT_TRUE(core::globals().exists(QStringLiteral("cTable2")));
    // Opened in the window's own session, which is enough for the panel to count the table as in
    // use.
    ASSERT_TRUE(sessionOf(&w).openTable(QStringLiteral("phrase")));
    w.panel->Getkey1->setValue(QStringLiteral("ZAP"));
    test::Boxes boxes;
    // The in-use message is the only one expected although ZAP is entered: the test for use comes
    // before the question about emptying.
    boxes.expect(QStringLiteral("本系統目前有使用使用中,請使用者離線後,再執行"));
    w.panel->maintain();
    boxes.expect(QStringLiteral("本系統目前有使用使用中,請使用者離線後,再執行"));
    w.panel->updateStructure();
    EXPECT_EQ(rows("phrase"), 1);
    EXPECT_EQ(datedBackups(), 0);
}

// A text starting with @ is taken as a command in either letter case. One panel serves all the
// cases, so after @quit it still answers the next command, and a text outside the known commands,
// such as the DROP, is turned down with the row still there.
TEST_F(GendbcTest, CommandMode)
{
    PanelWindow<TwoTables> w;
    struct Case {
        const char* text;
        const char* box;
    } cases[] = {{"@quit", "結束資料維護"},
                 {"@PACK", "完成PACK指令,請繼續<@QUIT結束>"},
                 {"@reindex", "完成reindex指令"},
                 {"@DROP TABLE phrase", "無此維護指令"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        w.panel->Getkey1->setValue(QString::fromLatin1(k.text));
        test::Boxes boxes;
        boxes.expect(QString::fromUtf8(k.box));
        w.panel->maintain();
    }
    EXPECT_EQ(rows("phrase"), 1);
}

TEST_F(GendbcTest, ZapAsksFirstBacksUpAndKeepsTheHelpTexts)
{
    PanelWindow<TwoTables> w;
    w.panel->Getkey1->setValue(QStringLiteral("ZAP"));
    {
        test::Boxes boxes;
        // Answering No ends the action before the backup, so neither the rows nor the bak folder
        // change.
        boxes.expect(QStringLiteral("將清除資料表的全部資料"), ui::IDNO);
        w.panel->maintain();
    }
    EXPECT_EQ(rows("phrase"), 1);
    EXPECT_EQ(datedBackups(), 0);
    {
        test::Boxes boxes;
        boxes.expect(QStringLiteral("將清除資料表的全部資料"), ui::IDYES);
        boxes.expect(QStringLiteral("資料索引完成"));
        w.panel->maintain();
    }
    EXPECT_EQ(rows("phrase"), 0);
    // helpkv is in the panel's list like phrase, yet a plain ZAP leaves its row alone.
    EXPECT_EQ(rows("helpkv"), 1);
    EXPECT_EQ(datedBackups(), 1);   // the rows as they were
    EXPECT_EQ(w.panel->Stextbox1->text(), QStringLiteral(" 100%"));
}

TEST_F(GendbcTest, ATableCommandEmptiesThatTableAlone)
{
    exec(QStringLiteral("INSERT INTO phrase (phraseno, phrasename) VALUES ('002', '月結')"));
    PanelWindow<TwoTables> w;
    // The table's name stands between # and @. Named this way helpkv is emptied, although the
    // plain ZAP spares it, and both rows of phrase stay.
    w.panel->Getkey1->setValue(QStringLiteral("#helpkv@ZAP"));
    test::Boxes boxes;
    boxes.expect(QStringLiteral("將清除資料表的全部資料"), ui::IDYES);
    boxes.expect(QStringLiteral("資料索引完成"));
    w.panel->maintain();
    EXPECT_EQ(rows("helpkv"), 0);
    EXPECT_EQ(rows("phrase"), 2);
}

TEST_F(GendbcTest, TheStructureUpdateRefillsFromTheNewBackupInEitherCase)
{
    PanelWindow<TwoTables> w;
    // The folder is typed in small letters here, while the panel's default is BAK in capitals; the
    // backup must be found again either way.
    w.panel->Getkey1->setValue(QStringLiteral("bak\\"));
    test::Boxes boxes;
    boxes.expect(QStringLiteral("資料整理中"));
    boxes.expect(QStringLiteral("資料回覆中"));
    boxes.expect(QStringLiteral("資料結構更新完成"));
    w.panel->updateStructure();
    EXPECT_TRUE(QFileInfo::exists(site.path(QStringLiteral("bak/tax.db"))));
    // The row counts below run on the process's connection, so the update has to leave it open.
    ASSERT_TRUE(store::connection().isOpen());
    EXPECT_EQ(rows("phrase"), 1);   // every table's rows come back, the listed and the others
    EXPECT_EQ(rows("helpkv"), 1);
}

}  // namespace
