// The media windows opened by name: their boxes and starting values, the confirm button
// writing the file and showing its name while the window stays open, the key box refusing
// an unknown company before anything is written, and the quit button.
#include "../../core/set_mark.h"
#include "core/window_registry.h"
#include "filing/windows/register_windows.h"
#include "framework/controls/simple_controls.h"
#include "framework/framework_site.h"
#include "framework/patterns/criteria_window.h"
#include "support/boxes.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

using namespace tav;

namespace {

// Every test here finds its window by name in the registry and works it by keystrokes and clicks.
// The fixture therefore registers the filing windows first, and seeds one company, one item in
// each register and one return, all under A01, for the windows to write out.
class MediaWindowsTest : public test::FrameworkSite {
protected:
    void SetUp() override
    {
        FrameworkSite::SetUp();
        // The registry outlives a single test, so it is replaced by an empty one before
        // registering; names left by an earlier test would otherwise still be there.
        core::windowRegistry() = core::WindowRegistry();
        filing::windows::registerWindows(core::windowRegistry());
        exec(QStringLiteral("INSERT INTO ga.company (titleno, titlename, idno, taxno, areano, busitypeno, tpayno) "
                            "VALUES ('A01', '甲公司', '12345675', '351234567', 'A1', '1', '0')"));
        exec(QStringLiteral("INSERT INTO trecp (billno, monthno, titleno) VALUES ('O1', '11502', 'A01')"));
        // An item belongs to its head through billno, and the head carries the month and company
        // the tests type. One item on each side is what makes the file sizes below predictable.
        exec(QStringLiteral("INSERT INTO trecitem (billno, recpfmt, recpdate, amount) VALUES ('O1', '31', '2026-01-05', 10)"));
        exec(QStringLiteral("INSERT INTO elsrecp (billno, monthno, titleno) VALUES ('I1', '11502', 'A01')"));
        exec(QStringLiteral("INSERT INTO elsritem (billno, recpfmt, recpdate, amount) VALUES ('I1', '21', '2026-01-05', 5)"));
        exec(QStringLiteral("INSERT INTO business (appno, titleno, recpdatey, recpdatem) VALUES ('R1', 'A01', '115', '02')"));
        // Mark 310 supplies the path box's starting value and is kept at exactly 15 characters: a
        // longer path is cut, a shorter one padded with blanks. A cut path may name no real
        // folder, so the tests type their own over it.
        test::setMark(310, site.path(QStringLiteral("out")).left(15).leftJustified(15));
    }
    void TearDown() override
    {
        // Two of the tests leave their window open, so windows are closed while the registry and
        // the site's data still exist.
        core::windowRegistry().closeAll();
        core::windowRegistry() = core::WindowRegistry();
        FrameworkSite::TearDown();
    }
    static framework::CriteriaWindow* open(const char* name)
    {
        const core::Opened o = core::windowRegistry().open(QString::fromLatin1(name));
        EXPECT_TRUE(o.ok) << name;
        auto* w = qobject_cast<framework::CriteriaWindow*>(o.window);
        if (w) {
            // Keyboard focus takes effect only in the active window, so typing must wait for
            // activation.
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        return w;
    }
    static void type(framework::CriteriaWindow* w, const char* box, const QString& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(w->controls()->entryWidget(QString::fromLatin1(box)));
        // This leaves only the helper, not the test, which goes on without the text typed.
        ASSERT_TRUE(edit) << box;
        edit->setFocus();
        // Selecting everything makes the keys replace the old content instead of adding to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
};

TEST_F(MediaWindowsTest, EachWindowWritesItsFileAndShowsItsName)
{
    struct Case {
        const char* name;
        const char* caption;
        const char* period;
        const char* file;
        // Sizes are in bytes: a register item takes 83, so the window that writes both sides gives
        // 2 * 83 = 166.
        int size;
    } cases[] = {
        {"inoutexp", "銷項媒體製作", "11502", "12345675.txt", 83},
        {"ininpexp", "進項媒體製作", "11502", "12345675.txt", 83},
        {"inioexp", "進銷項媒體製作", "11502", "12345675.txt", 2 * 83},
        {"inbusi", "銷售申報媒體製作", "1150", "12345675.TET", 1082},
    };
    const QString folder = site.root() + QStringLiteral("/media");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three of the windows write the same file name. Removing the folder keeps an earlier file
        // from satisfying the check, and makes the question about a missing folder come up in
        // every round.
        QDir(folder).removeRecursively();
        framework::CriteriaWindow* w = open(c.name);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(w->controls()->value(QStringLiteral("path")).toString(), site.path(QStringLiteral("out")).left(15));
        EXPECT_FALSE(w->controls()->entryWidget(QStringLiteral("filename"))->isEnabled());
        type(w, "monthno", QString::fromLatin1(c.period));
        type(w, "titleno", QStringLiteral("A01"));
        type(w, "path", folder);
        {
            test::Boxes boxes;
            // 6 is the Yes answer in the Windows message box numbering; the folder is then created
            // and the file written into it.
            boxes.expect(QStringLiteral("沒有發現此目錄，是否要新建此目錄"), 6)
                .expect(QStringLiteral("進銷項媒體製作成功，路徑檔名[ ") + folder + QLatin1Char('/') + QString::fromLatin1(c.file));
            QTest::mouseClick(w->Command1, Qt::LeftButton);
        }
        QFile file(folder + QLatin1Char('/') + QString::fromLatin1(c.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.size(), c.size);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->controls()->value(QStringLiteral("filename")).toString(), QString::fromLatin1(c.file));
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
    }
}

TEST_F(MediaWindowsTest, TheThreeDigitYearStartsOnAndCanBeTurnedOff)
{
    framework::CriteriaWindow* w = open("inoutexp");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->controls()->value(QStringLiteral("year3")).toBool());
    w->controls()->setValue(QStringLiteral("year3"), false);
    type(w, "monthno", QStringLiteral("11502"));
    type(w, "titleno", QStringLiteral("A01"));
    // The site's root already exists, so only the success message is expected.
    type(w, "path", site.root());
    {
        test::Boxes boxes;
        boxes.expect(QStringLiteral("進銷項媒體製作成功"));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
    }
    QFile file(site.root() + QStringLiteral("/12345675.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The item's date, 2026-01-05, is January of ROC 115. With the option off the year keeps its
    // last two digits, giving "15" and "01"; the month comes from the item, not from the typed
    // 11502.
    EXPECT_EQ(file.readAll().mid(18, 4), "1501");
}

TEST_F(MediaWindowsTest, AnUnknownCompanyIsRefusedByItsBoxAndNothingIsWritten)
{
    framework::CriteriaWindow* w = open("inbusi");
    ASSERT_TRUE(w);
    type(w, "monthno", QStringLiteral("1150"));
    type(w, "path", site.root());
    // The company is typed last, so its box still has the focus when the confirm button is
    // clicked.
    type(w, "titleno", QStringLiteral("ZZZ"));
    {
        test::Boxes boxes;
        boxes.expect(QStringLiteral("此資料不在檔內"));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
    }
    EXPECT_FALSE(QFile::exists(site.root() + QStringLiteral("/12345675.TET")));
    EXPECT_TRUE(w->isVisible());
}

}  // namespace
