// The backup and restore windows (their folder boxes showing whole paths), the data-link
// switch and the about window.

#include "core/globals.h"
#include "core/param_catalogue.h"
#include "core/search_path.h"
#include "core/site.h"
#include "core/window_registry.h"
#include "framework/controls/getkey.h"
#include "framework/controls/slabel.h"
#include "master/data_link.h"
#include "master/windows/delst.h"
#include "master/windows/pbackup.h"
#include "master/windows/versview.h"
#include "platform/store/database.h"
#include "platform/ui/msgbox.h"
#include "schema/builders.h"
#include "schema/maintenance_backup.h"
#include "schema/sqlite_file.h"
#include "support/site_files.h"
#include "support/boxes.h"
#include "support/every_window.h"
#include "support/files.h"
#include "support/temp_site.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <tuple>
#include <gtest/gtest.h>

namespace tav::master::windows::test {
namespace {

using tav::test::fingerprint;
using tav::test::marks;
using tav::test::writeMarks;

// Turns a UTF-8 literal into a QString, so the Chinese captions and messages can be compared with
// what the windows show.
QString S(const char* s) { return QString::fromUtf8(s); }

const QString kConfirm = S("請確定其他人員已離開系統");

// Each test gets its own temporary site with the databases open and marked, so a test can copy,
// erase or overwrite them without touching another's. The link parameters are put back separately
// in TearDown.
class UtilityWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(site.openData());
        // The mark "L" goes into the databases of the data folder. Reading it back with marks()
        // later tells which copy a file came from: "tax=L,st=-,ga=-" means tax still carries L
        // while st and ga are gone.
        writeMarks(data(), S("L"));
    }
    void TearDown() override
    {
        // Every parameter that a test or linkFolders() sets goes back to its default, so a link
        // switched on in one test is not still on in the next.
        for (const core::Param* p : {&core::param::mark213_erpstock, &core::param::mark333_erpgl,
                                     &core::param::mark257_erpstockdir, &core::param::mark334_erpgldir,
                                     &core::param::mark2_1_erpstockdir2, &core::param::mark2_16_erpgldir2})
            core::setMark(*p, core::markDefault(*p));
    }
    // The linked folders "stock" and "ledger" of the site in the parameters.
    static void linkFolders()
    {
        // The folders are given by bare name; the tests create them under the site folder with
        // makeLinkedFolder() or mkpath.
        core::setMark(core::param::mark257_erpstockdir, S("stock"));
        core::setMark(core::param::mark334_erpgldir, S("ledger"));
        core::setMark(core::param::mark2_1_erpstockdir2, QString());
        core::setMark(core::param::mark2_16_erpgldir2, QString());
    }
    QString data() const { return core::site().dataDir(); }
    QString bak() const { return core::site().path(S("bak")); }
    // Picks the subfolders whose names start with eight digits, an underscore and six digits, such
    // as 12345678_123456. The pattern is not tied to the end of the name, so a folder with
    // something after the digits counts too. Files lying directly in `dir` are left out.
    QStringList datedIn(const QString& dir) const
    {
        return QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot).filter(QRegularExpression(S(R"(^\d{8}_\d{6})")));
    }
    // A linked product's data folder in the site holding copies of `databases`.
    void makeLinkedFolder(const QString& name, const QStringList& databases)
    {
        // A failed ASSERT here leaves only this helper; the calling test records the failure but
        // runs on.
        ASSERT_TRUE(QDir().mkpath(site.path(name)));
        for (const QString& d : databases) {
            QString error;
            ASSERT_TRUE(schema::copyDatabase(schema::databaseFile(data(), d), schema::databaseFile(site.path(name), d), &error))
                << error.toStdString();
        }
    }

    tav::test::TempSite site;
};

// Backup and restore are one class told apart by FolderCopyKind. The restore shows the same two
// folders with their roles exchanged: it reads from BAK and writes to DATA.
TEST_F(UtilityWindows, TheBackupAndRestoreWindowsOpenWithTheirFoldersAndNotes)
{
    pbackup b;
    b.open();
    EXPECT_EQ(b.windowTitle(), S("資料庫備份"));
    EXPECT_EQ(b.Getkey1->Label1->text(), S("資料庫來源"));
    EXPECT_EQ(b.Getkey2->Label1->text(), S("資料存放目錄"));
    EXPECT_EQ(b.Getkey1->value().trimmed(), QDir(site.root()).absolutePath() + S("/DATA/"));
    EXPECT_EQ(b.Getkey2->value().trimmed(), QDir(site.root()).absolutePath() + S("/BAK/"));
    EXPECT_EQ(b.Scmdbtn3->text(), S("瀏覽"));
    // The note is looked for among all labels of the window, so its position and its label's name
    // do not matter.
    QStringList notes;
    for (const QLabel* l : b.findChildren<QLabel*>())
        notes << l->text();
    EXPECT_TRUE(notes.contains(S("2.請確認無其他使用者，以免造成資料的流失")));

    pbackup r(FolderCopyKind::Restore);
    r.open();
    EXPECT_EQ(r.windowTitle(), S("資料庫還原"));
    EXPECT_EQ(r.Getkey1->Label1->text(), S("資料存放目錄"));
    EXPECT_EQ(r.Getkey2->Label1->text(), S("資料還原目錄"));
    EXPECT_EQ(r.Getkey1->value().trimmed(), QDir(site.root()).absolutePath() + S("/BAK/"));
    EXPECT_EQ(r.Getkey2->value().trimmed(), QDir(site.root()).absolutePath() + S("/DATA/"));

    // OK and close are pictures without a caption, told by their tooltips.
    for (const pbackup* w : {&b, &r}) {
        SCOPED_TRACE(w->name().toStdString());
        for (const auto& [button, picture, tip] : {std::tuple{w->Scmdbtn1, "kvsure.bmp", "確定"},
                                                   std::tuple{w->Scmdbtn2, "kvclose2.bmp", "離開"}}) {
            EXPECT_EQ(button->text(), QString()) << picture;
            EXPECT_EQ(button->property("picture").toString(), S(picture));
            EXPECT_EQ(button->toolTip(), S(tip));
        }
    }
}

// Opened through the registry as the menu opens them, both windows show each folder box's
// path whole, at its opening and after a folder is chosen; neither window grows off screen.
TEST_F(UtilityWindows, TheBackupAndRestoreFolderBoxesShowTheirWholePath)
{
    // A site folder of a long path, as an office keeps it on a share.
    const QString deep = site.root() + S("/辦公室資料/二〇二六年度/統一發票與營業稅申報");
    // The folder is really created, so the path handed back by the folder box below is one that
    // exists.
    ASSERT_TRUE(QDir().mkpath(deep));
    tav::test::ProgramMainWindow main(QSize(800, 523));
    for (const char* name : {"pbackup", "preduce"}) {
        SCOPED_TRACE(name);
        bool seen = false;
        // Queued before open(), because the modal window keeps open() from returning; the lambda
        // then runs inside the window's own event loop. It has to end with release(), or open()
        // would go on waiting. An ASSERT that fails in here leaves only the lambda, which is why
        // `seen` is checked afterwards.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<pbackup*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            seen = true;
            // Whole means three things: the text fits the edit's inner rectangle with 4 pixels to
            // spare (296 pixels of text at most in a 300 pixel rectangle), no part of the box is
            // covered or clipped, and the box lies inside the window.
            auto whole = [w](const framework::getkey* box) {
                const QLineEdit* e = box->Text1;
                QStyleOptionFrame o;
                o.initFrom(e);
                const QRect text = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e);
                return e->fontMetrics().horizontalAdvance(e->text()) <= text.width() - 4 && e->visibleRegion().boundingRect() == e->rect()
                       && w->rect().contains(QRect(e->mapTo(w, QPoint(0, 0)), e->size()));
            };
            for (const framework::getkey* box : {w->Getkey1, w->Getkey2})
                EXPECT_TRUE(whole(box)) << box->objectName().toStdString() << ": " << box->value().toStdString();
            {
                tav::test::Boxes boxes;
                boxes.expect(S("請選擇一磁碟目錄"), deep);
                w->Scmdbtn4->click();
            }
            // Lets pending layout and resize events run, so the box is measured at the size it
            // takes for the new path.
            QCoreApplication::processEvents();
            EXPECT_EQ(w->Getkey2->value().trimmed(), deep);
            EXPECT_TRUE(whole(w->Getkey2)) << w->Getkey2->value().toStdString();
            if (const QScreen* s = w->screen())
                EXPECT_LE(w->frameGeometry().width(), s->availableGeometry().width());
            w->release();
        });
        core::windowRegistry().open(S(name), {10, 9, {}});
        EXPECT_TRUE(seen);
    }
}

// "Nothing" means the files: the site's fingerprint stays the same throughout, though the
// cancelled browse does empty the source box.
TEST_F(UtilityWindows, NoToTheConfirmationAndACancelledBrowseChangeNothing)
{
    pbackup w;
    w.open();
    const auto before = fingerprint(site.root());
    {
        tav::test::Boxes boxes;
        boxes.expect(kConfirm, ui::IDNO);
        w.Scmdbtn1->click();
    }
    EXPECT_EQ(fingerprint(site.root()), before);
    {
        tav::test::Boxes boxes;
        // The empty answer stands for a cancelled folder choice.
        boxes.expect(S("請選擇一磁碟目錄"), QString());
        w.Scmdbtn3->click();
        EXPECT_TRUE(w.Getkey1->value().trimmed().isEmpty());
        // The confirmation comes first and the check for an empty folder only after Yes, so both
        // boxes are expected, in that order.
        boxes.expect(kConfirm, ui::IDYES).expect(S("目錄不可為空白，請輸入"));
        w.Scmdbtn1->click();
    }
    EXPECT_EQ(fingerprint(site.root()), before);
}

TEST_F(UtilityWindows, ABackupKeepsTheProgramGoingAndARestoreEndsIt)
{
    int ended = 0;
    pbackup b;
    // The hook counts the calls instead of ending the test's own process. Both windows share the
    // counter, so it must still be 0 after the backup and exactly 1 after the restore.
    b.endProgram = [&] { ++ended; };
    b.open();
    {
        tav::test::Boxes boxes;
        boxes.expect(kConfirm, ui::IDYES).expect(S("資料庫備份完成，請重新進入系統"));
        b.Scmdbtn1->click();
    }
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(marks(bak()), S("tax=L,st=L,ga=L"));
    // The live databases are changed after the backup, so finding L again at the end proves that
    // the restore brought the copies back.
    writeMarks(data(), S("N"));

    pbackup r(FolderCopyKind::Restore);
    r.endProgram = [&] { ++ended; };
    r.open();
    {
        tav::test::Boxes boxes;
        boxes.expect(kConfirm, ui::IDYES).expect(S("資料庫還原成功，請重新進入系統"));
        r.Scmdbtn1->click();
    }
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(marks(data()), S("tax=L,st=L,ga=L"));
}

// The switch with the links off, the ledger link alone and the stock link: what it copies
// into bak and what it erases.
TEST_F(UtilityWindows, TheDataLinkErasesWhatTheLinksReplace)
{
    // The first two fields are the stock and ledger switches; `left` is what marks() must read in
    // the data folder after the switch.
    struct Case {
        const char* stock;
        const char* ledger;
        const char* left;
    };
    // The ledger link alone erases ga. The stock link erases both st and ga, so adding the ledger
    // link to it changes nothing. The tax database stays in all four cases.
    const Case cases[] = {
        {"0", "0", "tax=L,st=L,ga=L"},
        {"0", "1", "tax=L,st=L,ga=-"},
        {"1", "0", "tax=L,st=-,ga=-"},
        {"1", "1", "tax=L,st=-,ga=-"},
    };
    // The linked folders must hold the databases they replace, since a link to a folder without
    // them stops the switch.
    makeLinkedFolder(S("stock"), {S("st"), S("ga")});
    makeLinkedFolder(S("ledger"), {S("ga")});
    const QString data0 = site.path(S("data0"));
    // An untouched copy of the data folder, from which each case is rebuilt after the one before
    // has erased its databases.
    ASSERT_TRUE(schema::copyDataFolder(data(), data0, nullptr));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stock) + c.ledger);
        // The connection is closed before the database files are replaced beneath it, and
        // openData() opens it again on the fresh copies.
        store::connection().close();
        // Emptied for each case, so the single dated folder expected below can only come from this
        // case's switch.
        QDir(bak()).removeRecursively();
        QDir().mkpath(bak());
        for (const QString& d : {S("tax"), S("st"), S("ga")}) {
            QFile::remove(schema::databaseFile(data(), d));
            ASSERT_TRUE(schema::copyDatabase(schema::databaseFile(data0, d), schema::databaseFile(data(), d), nullptr));
        }
        ASSERT_TRUE(site.openData());
        core::setMark(core::param::mark213_erpstock, S(c.stock));
        core::setMark(core::param::mark333_erpgl, S(c.ledger));
        linkFolders();
        int ended = 0;
        delst w;
        w.endProgram = [&] { ++ended; };
        w.open();
        {
            tav::test::Boxes boxes;
            boxes.expect(S("資料連結完成, 請重新進入系統"));
            w.Command1->click();
        }
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(marks(data()), S(c.left));
        // All three databases are copied whatever the links are, both into bak itself and into its
        // dated folder, so an erased one still has two copies.
        EXPECT_EQ(marks(bak()), S("tax=L,st=L,ga=L"));
        ASSERT_EQ(datedIn(bak()).size(), 1);
        EXPECT_EQ(marks(bak() + S("/") + datedIn(bak())[0]), S("tax=L,st=L,ga=L"));
        EXPECT_FALSE(store::connection().isOpen());
    }
}

// Run 0 marks all three databases 0, copies them and erases st and ga. Run 1 can mark only tax,
// and its copy replaces just that file in bak, leaving tax=1, st=0, ga=0. Each run adds a dated
// folder of its own.
TEST_F(UtilityWindows, ASecondSwitchKeepsTheFirstCopiesOfWhatItErased)
{
    makeLinkedFolder(S("stock"), {S("st"), S("ga")});
    core::setMark(core::param::mark213_erpstock, S("1"));
    linkFolders();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // The second run finds only tax in the data folder.
        writeMarks(data(), QString::number(run));
        tav::test::Boxes boxes;
        boxes.expect(S("資料連結完成"));
        EXPECT_TRUE(switchDataLink());
    }
    // tax comes from the second run, st and ga (erased by the first) from the first.
    EXPECT_EQ(marks(bak()), S("tax=1,st=0,ga=0"));
    EXPECT_EQ(datedIn(bak()).size(), 2);
}

TEST_F(UtilityWindows, ALinkedFolderWithoutTheDatabasesErasesNothing)
{
    ASSERT_TRUE(QDir().mkpath(site.path(S("stock"))));
    core::setMark(core::param::mark213_erpstock, S("1"));
    linkFolders();
    // Taken after the folder and the parameters are set up, so any difference later comes from the
    // switch. It covers the whole site, bak included: the refusal must come before anything is
    // copied.
    const auto before = fingerprint(site.root());
    delst w;
    int ended = 0;
    w.endProgram = [&] { ++ended; };
    w.open();
    {
        tav::test::Boxes boxes;
        boxes.expect(S("中沒有資料庫ST"));
        w.Command1->click();
    }
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(fingerprint(site.root()), before);
    // A refused switch leaves the connection open and the program running, unlike a completed one,
    // which closes the connection and calls endProgram.
    EXPECT_TRUE(store::connection().isOpen());
}

TEST_F(UtilityWindows, TheAboutWindowShowsVersionTitleAndTheAdjustButtonOnlyWithTheMarker)
{
    core::globals().setText(S("_xtitle"), S("台 北 商 行"));
    {
        versview w;
        w.open();
        // The title is stored with spaces between its characters and shown without them.
        EXPECT_EQ(w.Label7->text(), S("台北商行"));
        EXPECT_EQ(w.Label6->text(), S("Ver ") + core::globals().text(S("_xverno")));
        EXPECT_TRUE(w.Adjbtn->isHidden());
    }
    // An empty marker file is enough. The window is built anew because the first one was opened
    // before the marker existed.
    tav::test::writeFile(site.path(S("sysinit.set")), "");
    versview w;
    w.open();
    EXPECT_FALSE(w.Adjbtn->isHidden());
    EXPECT_TRUE(w.adjustProgramPath().endsWith(S("prg/scr_versview.js")));
    tav::test::Boxes boxes;
    boxes.expect(S("欄位名稱調整檔(") + w.adjustProgramPath() + S("),不存在"));
    w.Adjbtn->click();
    // Reporting the missing program must not create it.
    EXPECT_FALSE(QFileInfo::exists(w.adjustProgramPath()));
}

TEST_F(UtilityWindows, TheAboutWindowsLinksReportTheirFailures)
{
    versview w;
    w.open();
    const QString folder = QDir::currentPath();
    tav::test::Boxes boxes;
    // The answer false makes the launch fail, which brings up the message that follows; the mail
    // link goes the same way.
    boxes.expect(versview::webAddress, false).expect(S("網路無法連接或網路未設定完成,請洽硬體管理人員"));
    w.visitSite();
    boxes.expect(S("xdg-email"), false).expect(S("電子郵件服務程式未安裝完整,請洽硬體資訊人員"));
    w.writeMail();
    EXPECT_EQ(QDir::currentPath(), folder);
}

TEST_F(UtilityWindows, TheAdjustProgramIsEditedThenCompiledAndAFaultIsReported)
{
    tav::test::writeFile(site.path(S("sysinit.set")), "");
    QDir().mkpath(site.path(S("prg")));
    versview w;
    w.open();
    const QString path = w.adjustProgramPath();
    // The program must exist before the click, or the button only reports it missing.
    tav::test::writeFile(path, "var a = 1;\n");
    {
        tav::test::Boxes boxes;
        // The first answer is the text as edited, which is saved to the file before the compile
        // prompt. This text is valid, so no fault box is expected.
        boxes.expect(path, S("var a = 2;\n")).expect(S("請按確定鈕開始編譯程式!"));
        w.Adjbtn->click();
    }
    EXPECT_EQ(tav::test::readFile(path), "var a = 2;\n");
    {
        tav::test::Boxes boxes;
        boxes.expect(path, S("var a = 2;\nvar = ;\n")).expect(S("請按確定鈕開始編譯程式!")).expect(S("第 2 行"));
        w.Adjbtn->click();
    }
}

}  // namespace
}  // namespace tav::master::windows::test
