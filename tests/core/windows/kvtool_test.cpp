// The service console: its keys change the parameter strings, globals and the temporary
// folder in the settings file; the connection test quotes every value; the marker file runs
// the console instead of the program and is erased.

#include "core/globals.h"
#include "core/init.h"
#include "core/param_catalogue.h"
#include "core/params.h"
#include "core/settings_file.h"
#include "core/site.h"
#include "core/window_registry.h"
#include "core/windows/kvtool.h"
#include "core/windows/register_windows.h"
#include "administrator.h"
#include "platform/store/database.h"
#include "support/boxes.h"
#include "support/temp_site.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tav;
using core::globals;
using core::windows::kvtool;

namespace {

// The globals as the next start finds them in the settings file.
void restart()
{
    // Clearing first means that later checks see only what was read back from the settings file; a
    // change that the console made in memory but never saved would otherwise still pass. The
    // ASSERT below leaves only this helper, so the calling test goes on after a failure.
    globals().clear();
    ASSERT_TRUE(core::restoreGlobals(globals()));
}

QByteArray settingsBytes()
{
    // An EXPECT is used because an ASSERT needs a function that returns void. The raw bytes are
    // returned so that a before-and-after comparison notices any rewriting of the file.
    QFile f(core::settingsPath());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Types a key into the console's choice box and presses Enter, as the user does.
void typeKey(kvtool& console, const QString& key)
{
    // The box may still hold its last text, such as the "0" it shows after a choice. Selecting it
    // lets the typed key replace that text; otherwise "K" would be joined to it.
    console.choiceBox()->selectAll();
    QTest::keyClicks(console.choiceBox(), key);
    QTest::keyClick(console.choiceBox(), Qt::Key_Return);
}

// Positions count from 1 as in the console's question, so position 400 is index 399 of the
// QString. An empty answer and a typed blank are separate cases that must both store a blank.
struct PositionCase {
    const char* key;
    const char* string;   // the global of the string
    int position;
    const char* typed;    // what the user leaves in the one-character box
    QChar stored;
};

class ConsolePositions : public ::testing::TestWithParam<PositionCase> {};

TEST_P(ConsolePositions, TheKeyChangesOnePositionOfItsStringInTheSettingsFile)
{
    const PositionCase c = GetParam();
    test::TempSite site;
    const QString name = QString::fromLatin1(c.string);
    const QString before = globals().text(name);
    kvtool console;
    {
        test::Boxes boxes;
        // The boxes are listed before the key is pressed because the key's handler asks them all
        // before typeKey returns.
        boxes.expect("輸入參數<1-400>:", QString::number(c.position))
            .expect("改為:", QString::fromUtf8(c.typed))
            .expect("參數設定完成");
        typeKey(console, QString::fromLatin1(c.key));
    }
    restart();
    const QString after = globals().text(name);
    // The length is an ASSERT because at() must not be called outside the string. It also shows
    // that the string keeps its 500 characters although the console offers only the first 400.
    ASSERT_EQ(after.size(), 500);
    EXPECT_EQ(after.at(c.position - 1), c.stored);
    // The expected string is the old one with a single index replaced. For key 5 with an empty
    // answer, index 205 becomes a blank; dropping the character instead would shift the rest and
    // shorten the string to 499.
    QString expected = before;
    expected[c.position - 1] = c.stored;
    EXPECT_EQ(after, expected) << "only the one position changes";
}

// The rows cover both ends of the range, 1 and 400, and both cases of the letter, which reach the
// same string. Key 1 belongs to the string without a digit in its name, while 5 and 9 belong to
// the strings that end in them.
INSTANTIATE_TEST_SUITE_P(Keys, ConsolePositions,
                         ::testing::Values(PositionCase{"A", "_xsysmark0", 400, "7", QChar('7')},
                                           PositionCase{"a", "_xsysmark0", 1, "X", QChar('X')},
                                           PositionCase{"1", "_xsysmark", 41, "1", QChar('1')},
                                           PositionCase{"5", "_xsysmark5", 206, "", QChar(' ')},
                                           PositionCase{"9", "_xsysmark9", 2, " ", QChar(' ')}));

TEST(Console, TheLoginIsTurnedOnOnlyWhileSomeUserMayOpenBothAdministrationWindows)
{
    test::TempSite site;   // the console runs with the databases closed, as at start-up
    // The console must find out about the users without relying on a connection that is already
    // open, so the closed state is checked before the first try.
    ASSERT_FALSE(store::connection().isOpen());
    kvtool console;
    {
        test::Boxes boxes;
        boxes.expect("輸入參數<1-400>:", "40").expect("改為:", "1").expect("沒有任何使用者可同時進入");
        console.choose("1");
    }
    // A command line that sets the whole string is held to the same rule.
    {
        test::Boxes boxes;
        // substring(0, 39) keeps positions 1 to 39, '17' fills positions 40 and 41, and
        // substring(41) goes on from position 42. The length stays the same, and one command asks
        // for the login and for an unrelated change.
        boxes.expect("指令:", "var s = ooKey.getvar('_xsysmark'); ooKey.setvar('_xsysmark', s.substring(0, 39) + '17' + s.substring(41))")
            .expect("沒有任何使用者可同時進入")
            .expect("指令:", "");
        console.choose("C");
    }
    restart();
    // Only position 40 is refused. Index 40 is position 41, and its 7 must survive, so the rule
    // may not throw away the whole new string.
    EXPECT_FALSE(core::markIs(core::param::mark40_login, "1"));
    EXPECT_EQ(globals().text("_xsysmark").at(40), QChar('7')) << "the command's other change is kept";

    ASSERT_TRUE(test::openSite(site.root()));
    test::addUserWithRights("admin", "1111111111", "1111111111");
    // The connection is closed again so that the second try starts from the same state as the
    // first and differs only in the user that now exists.
    store::connection().close();
    {
        test::Boxes boxes;
        boxes.expect("輸入參數<1-400>:", "40").expect("改為:", "1").expect("參數設定完成");
        console.choose("1");
    }
    restart();
    EXPECT_TRUE(core::markIs(core::param::mark40_login, "1"));
}

TEST(Console, ABlankTypedAtAPositionReadsNeitherAsZeroNorAsOne)
{
    test::TempSite site;
    kvtool console;
    {
        test::Boxes boxes;
        boxes.expect("輸入參數<1-400>:", "350").expect("改為:", " ").expect("參數設定完成");
        console.choose("1");
    }
    restart();
    // The blank is a third state. Trimming the mark would give an empty string, and turning it
    // into a number could make it equal to zero, so it must come back as it was stored.
    EXPECT_EQ(core::mark(core::param::mark350_manualno), " ");
    EXPECT_FALSE(core::markIs(core::param::mark350_manualno, "0"));
    EXPECT_FALSE(core::markIs(core::param::mark350_manualno, "1"));
}

// 401 lies above the range, 0 below it, and x is no number; each brings the same question again.
// The empty answer leaves the question but not the console, so choose still returns true.
TEST(Console, PositionsBeyond400AreAskedAgainAndAnEmptyAnswerChangesNothing)
{
    test::TempSite site;
    const QByteArray before = settingsBytes();
    const QString string0 = globals().text("_xsysmark0");
    kvtool console;
    {
        test::Boxes boxes;
        boxes.expect("輸入參數<1-400>:", "401").expect("輸入參數<1-400>:", "0").expect("輸入參數<1-400>:", "x")
            .expect("輸入參數<1-400>:", "");
        EXPECT_TRUE(console.choose("A"));
    }
    // There is no restart here: the string in memory and the bytes of the file are compared
    // separately, because a change in one need not show in the other.
    EXPECT_EQ(globals().text("_xsysmark0"), string0);
    EXPECT_EQ(settingsBytes(), before);
}

TEST(Console, TheTemporaryFolderIsStoredWithItsClosingSeparator)
{
    test::TempSite site;
    kvtool console;
    {
        test::Boxes boxes;
        // The C++ literal holds one backslash. The blanks at both ends go, the backslash becomes a
        // slash and a closing slash is added, which gives work/tmp2/. The second path already ends
        // in a slash and must not get another.
        boxes.expect("暫存檔案路徑改為:", "  work\\tmp2  ").expect("暫存檔路徑設定完成");
        typeKey(console, "g");
    }
    restart();
    EXPECT_EQ(globals().text("_xtemppath"), "work/tmp2/");
    {
        test::Boxes boxes;
        boxes.expect("暫存檔案路徑改為:", "/var/tmp/").expect("暫存檔路徑設定完成");
        console.choose("G");
    }
    restart();
    EXPECT_EQ(globals().text("_xtemppath"), "/var/tmp/");
}

TEST(Console, KeyKSwitchesOnThePageRangePrompt)
{
    test::TempSite site;
    // The mark must be off at the start, or the test would pass with a key that does nothing.
    ASSERT_FALSE(core::markIs(core::param::mark78_pagerange, "1"));
    kvtool console;
    {
        test::Boxes boxes;
        boxes.expect("頁數選擇設定完成");
        console.choose("K");
    }
    restart();
    EXPECT_TRUE(core::markIs(core::param::mark78_pagerange, "1"));
}

TEST(Console, KeyBSetsATextVariableTrimmedAndAnEmptyNameEndsTheConsole)
{
    test::TempSite site;
    kvtool console;
    {
        test::Boxes boxes;
        // Both answers are trimmed: the name before it is looked up and the value before it is
        // stored.
        boxes.expect("輸入變數名稱:", " _xtel ").expect("_xtel改為:", "  02-2345-6789  ").expect("變數設定完成");
        EXPECT_TRUE(console.choose("B"));
        boxes.expect("輸入變數名稱:", "_nosuchvar").expect("不存在");
        EXPECT_TRUE(console.choose("B"));
        // This name gets the same answer as one that does not exist, so the console does not offer
        // it for change.
        boxes.expect("輸入變數名稱:", "_xnowpwd").expect("不存在");
        EXPECT_TRUE(console.choose("B"));
        // The string has 500 characters, far over the limit of 40 for this key, and its unchanged
        // length is checked after the restart.
        boxes.expect("輸入變數名稱:", "_xsysmark").expect("不是40字以內的文字");
        EXPECT_TRUE(console.choose("B"));
        boxes.expect("輸入變數名稱:", "");
        EXPECT_FALSE(console.choose("B"));
    }
    restart();
    EXPECT_EQ(globals().text("_xtel"), "02-2345-6789");
    EXPECT_EQ(globals().text("_xsysmark").size(), 500);
}

TEST(Console, KeyCRunsCommandLinesThroughTheScriptHostUntilAnEmptyLine)
{
    test::TempSite site;
    kvtool console;
    {
        test::Boxes boxes;
        // The brackets make the script add the numbers before joining them to the text, which
        // gives 02-1234; without them the result would be 02-120034. The failing second line only
        // shows its error, and the next question follows.
        boxes.expect("指令:", "ooKey.setvar('_xfax', '02-' + (1200 + 34))")
            .expect("指令:", "no_such_function()")
            .expect("ReferenceError")
            .expect("指令:", "");
        EXPECT_TRUE(console.choose("C"));
    }
    restart();
    EXPECT_EQ(globals().text("_xfax"), "02-1234");
}

TEST(Console, AFailedConnectionTestIsReportedAndWritesNothing)
{
    test::TempSite site;
    const QByteArray before = settingsBytes();
    kvtool console;
    {
        test::Boxes boxes;
        boxes.expect("Server:", "127.0.0.1;Trusted_Connection=yes")
            .expect("Dbc:", "tax")
            .expect("Uid:", "sa")
            .expect("Pwd:", "p}w;d")
            .expect("通道無法建立,測試失敗");
        EXPECT_TRUE(console.choose("J"));
        // A server of blanks counts as empty and returns false, whereas the failed test above
        // returned true and left the console running.
        boxes.expect("Server:", "  ");
        EXPECT_FALSE(console.choose("J")) << "an empty server ends the console";
    }
    // A negative id means that no connection was kept.
    EXPECT_LT(globals().number("_xconnectionid"), 0);
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_FALSE(settingsBytes().contains("p}w;d"));
}

TEST(Console, TheConnectionTextQuotesEveryValueThatCouldEndItsAttribute)
{
    // In an ODBC connection string a semicolon ends an attribute unless the value stands in
    // braces, and a closing brace inside them is doubled. So p}w;d becomes {p}}w;d}, and the UID
    // inside the server value stays part of the server name.
    const QString text = core::odbcConnectionString(
        core::windows::consoleConnection(" srv;UID=x ", "tax", "sa", "p}w;d"));
    EXPECT_TRUE(text.startsWith("DRIVER={SQL SERVER};SERVER={srv;UID=x};UID=sa;PWD={p}}w;d};DATABASE=tax"))
        << text.toStdString();
}

TEST(Console, KeysDEAndOthersShowTheMenuAgainAndZeroEndsIt)
{
    test::TempSite site;
    kvtool console;
    test::Boxes boxes;
    for (const char* key : {"D", "E", "F", "Z", "", "#"})
        EXPECT_TRUE(console.choose(QString::fromLatin1(key))) << key;
    // The box is set back to 0, so pressing Enter alone next ends the console. The key is trimmed
    // before it is compared, as the last check shows.
    EXPECT_EQ(console.choiceBox()->text(), "0");
    EXPECT_FALSE(console.choose(" 0 "));
}

TEST(Console, TheMarkerFileRunsTheConsoleInsteadOfTheProgramAndIsErased)
{
    test::TempSite site;
    // Init finds the console through the registry, so the windows are registered before it is
    // called.
    core::windows::registerWindows(core::windowRegistry());
    {
        // An empty file is enough. The block closes it before Init runs, since Windows does not
        // erase a file that is still held open.
        QFile marker(site.path("sysinit.exe"));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    }
    bool consoleRan = false;
    // Init does not return while the console is open, so the keys are queued beforehand and run
    // inside the console's own event loop. The 0 typed last ends that loop. An ASSERT in here
    // leaves only the lambda, hence the flag checked afterwards.
    QTimer::singleShot(0, [&] {
        auto* console = qobject_cast<kvtool*>(QApplication::activeModalWidget());
        ASSERT_NE(console, nullptr);
        consoleRan = true;
        typeKey(*console, "K");
        typeKey(*console, "0");
    });
    core::InitResult result;
    {
        test::Boxes boxes;
        boxes.expect("頁數選擇設定完成");
        result = core::Init(1);
    }
    EXPECT_EQ(result, core::InitResult::Ended);
    EXPECT_TRUE(consoleRan);
    EXPECT_FALSE(QFile::exists(site.path("sysinit.exe")));
    restart();
    EXPECT_TRUE(core::markIs(core::param::mark78_pagerange, "1"));
}

}  // namespace
