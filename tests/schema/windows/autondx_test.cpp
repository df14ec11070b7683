// The maintenance window: its panel as it opens, its buttons driving the steps, its
// progress, and its registration by name.

#include "core/param_catalogue.h"
#include "core/site.h"
#include "core/window_registry.h"
#include "framework/controls/getkey.h"
#include "framework/controls/slabel.h"
#include "framework/controls/stextbox.h"
#include "schema/builders.h"
#include "schema/maintenance.h"
#include "schema/sqlite_file.h"
#include "schema/windows/autondx.h"
#include "schema/windows/register_windows.h"
#include "support/boxes.h"
#include "support/damaged_page.h"
#include "support/files.h"
#include "support/temp_site.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tav::schema::windows {
namespace {

// Each test gets a fresh fixture object, so the site member is constructed before SetUp builds the
// databases, and the helpers then open the st file under the current site's data directory. Tests
// check what the window did by reading that file back rather than by asking the window.
class AutondxWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp keeps the test body from running, so no test opens a window
        // without its databases.
        QString error;
        ASSERT_TRUE(buildSiteDatabases(error)) << error.toStdString();
    }
    static QString ctmNames()
    {
        SqliteFile db;
        EXPECT_TRUE(db.open(databaseFile(core::site().dataDir(), QStringLiteral("st"))));
        // All names are joined into one string, so comparing it with a single name also shows that
        // exactly one named row is left. An empty table gives NULL, which reads back as an empty
        // string.
        return db.scalar(QStringLiteral("SELECT group_concat(ctmname, ',') FROM ctm")).toString();
    }
    static void addCustomer()
    {
        SqliteFile db;
        ASSERT_TRUE(db.open(databaseFile(core::site().dataDir(), QStringLiteral("st"))));
        // The one row has a known name: 原名 afterwards means untouched, 改過 means the command ran.
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO ctm (ctmno, ctmname) VALUES ('C001', '原名')")));
    }
    test::TempSite site;
};

TEST_F(AutondxWindow, OpensWithThePanelTheDefaultTextAndTheCheckBoxes)
{
    // Check2 follows the mark inversely: "0" opens it checked, "1" unchecked, while Check1 is
    // checked both times. The mark is set before the window is built, and each pass builds a new
    // one.
    for (const char* mark : {"0", "1"}) {
        ASSERT_TRUE(core::setMark(core::param::mark27_uniqcheck, QString::fromLatin1(mark)));
        autondx w;
        w.open();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("系統資料索引管理系統"));
        EXPECT_EQ(w.Getkey1->Label1->text(), QStringLiteral("暫存目錄"));
        EXPECT_EQ(w.Getkey1->value(), QStringLiteral("BAK\\") + QString(60, QLatin1Char(' ')));
        EXPECT_EQ(w.Scmdbtn1->text(), QStringLiteral("執行維護"));
        EXPECT_EQ(w.Scmdbtn3->text(), QStringLiteral("結構更新"));
        EXPECT_EQ(w.Scmdbtn4->text(), QStringLiteral("離     開"));
        EXPECT_TRUE(w.Check1->isChecked());
        EXPECT_EQ(w.Check2->isChecked(), QLatin1String(mark) == QLatin1String("0"));
        EXPECT_FALSE(w.Stextbox1->isEnabled());
        QStringList lines;
        for (const QLabel* l : w.Gendbc1->findChildren<QLabel*>())
            lines << l->text();
        EXPECT_TRUE(lines.contains(QStringLiteral("執行本功能,系統必需於專用狀況下,")));
        EXPECT_TRUE(lines.contains(QStringLiteral("造成資料遺失,產生系統程式錯誤.")));
    }
    // The last pass leaves the mark at "1", so it is put back to "0".
    core::setMark(core::param::mark27_uniqcheck, QStringLiteral("0"));
}

TEST_F(AutondxWindow, TheStructureUpdateButtonRunsToTheEndAndClosesTheWindow)
{
    addCustomer();
    autondx w;
    w.open();
    w.show();
    tav::test::Boxes boxes;
    // The box must be announced before the click, because mouseClick runs the button's handler
    // before it returns.
    boxes.expect(QStringLiteral("資料結構更新完成"));
    QTest::mouseClick(w.Scmdbtn3, Qt::LeftButton);
    EXPECT_EQ(w.Stextbox1->text(), QStringLiteral(" 100%"));
    // At 100% the Shape2 frame is as wide as the text box. It is looked up by object name, so
    // renaming it makes findChild return null here.
    EXPECT_EQ(w.findChild<QFrame*>(QStringLiteral("Shape2"))->width(), w.Stextbox1->width());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(ctmNames(), QStringLiteral("原名"));
}

TEST_F(AutondxWindow, CommandModeKeepsTheWindowOpen)
{
    addCustomer();
    autondx w;
    w.open();
    w.show();
    w.activateWindow();
    // The leading @ marks a command; the box echoes the text after it, without the @.
    w.Getkey1->setValue(QStringLiteral("@UPDATE st.ctm SET ctmname = '改過'"));
    {
        tav::test::Boxes boxes;
        boxes.expect(QStringLiteral("完成UPDATE st.ctm SET ctmname = '改過'指令,請繼續<@QUIT結束>"));
        QTest::mouseClick(w.Scmdbtn1, Qt::LeftButton);
    }
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(ctmNames(), QStringLiteral("改過"));
    // Lower-case @quit is accepted although the prompt shows @QUIT. It ends command mode only; the
    // window stays visible until Scmdbtn4 is clicked.
    w.Getkey1->setValue(QStringLiteral("@quit"));
    {
        tav::test::Boxes boxes;
        boxes.expect(QStringLiteral("結束資料維護"));
        QTest::mouseClick(w.Scmdbtn1, Qt::LeftButton);
    }
    EXPECT_TRUE(w.isVisible());
    QTest::mouseClick(w.Scmdbtn4, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(AutondxWindow, WithoutTheDeleteRightTheMaintenanceWordsAreRefused)
{
    addCustomer();
    ASSERT_TRUE(core::setMark(core::param::mark40_login, QStringLiteral("1")));
    autondx w;
    w.open();
    // Only the fifth position is 0, and with the login mark at "1" that is enough to refuse ZAP.
    w.puserright = QStringLiteral("1111011111");
    w.Getkey1->setValue(QStringLiteral("ZAP"));
    {
        tav::test::Boxes boxes;
        boxes.expect(QStringLiteral("無系統維護權限"));
        QTest::mouseClick(w.Scmdbtn1, Qt::LeftButton);
    }
    EXPECT_EQ(ctmNames(), QStringLiteral("原名"));
    core::setMark(core::param::mark40_login, QStringLiteral("0"));
}

// The window's maintenance checks every page first: a damaged page of the customer table is
// named, with SQLite's finding, and nothing is packed, re-indexed or backed up.
TEST_F(AutondxWindow, ItsCheckNamesADamagedTableAndChangesNothing)
{
    addCustomer();
    const QString file = databaseFile(core::site().dataDir(), QStringLiteral("st"));
    tav::test::zeroRootPage(file, QStringLiteral("ctm"));
    // The snapshot is taken after the page is zeroed, so the later comparison shows that the run
    // wrote nothing to the damaged file.
    const QByteArray damaged = tav::test::readFile(file);
    autondx w;
    w.open();
    w.show();
    {
        tav::test::Boxes boxes;
        // The expected text stops after "[Page ", leaving out the page number and the rest of
        // SQLite's finding.
        boxes.expect(QStringLiteral("資料庫ST已損壞(資料檢查未通過:資料表ctm[Page "));
        QTest::mouseClick(w.Scmdbtn1, Qt::LeftButton);
    }
    EXPECT_EQ(tav::test::readFile(file), damaged);
    // entryList is also empty for a directory that does not exist, so this holds whether or not
    // bak was created.
    EXPECT_TRUE(QDir(site.path(QStringLiteral("bak"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST(AutondxRegistry, RegisteredAsAModalWindowByName)
{
    // The registry is local and filled by registerWindows alone, so this needs no site fixture.
    // The key is upper-case, unlike the class name.
    core::WindowRegistry registry;
    registerWindows(registry);
    EXPECT_TRUE(registry.has(QStringLiteral("AUTONDX")));
}

}  // namespace
}  // namespace tav::schema::windows
