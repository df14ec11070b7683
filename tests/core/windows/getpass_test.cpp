// The login window against the users and rights tables of a built site.

#include "core/globals.h"
#include "core/password.h"
#include "core/windows/getpass.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/text/big5.h"
#include "schema/builders.h"
#include "schema/store_catalogue.h"
#include "support/boxes.h"
#include "support/temp_site.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tav;
using core::globals;

namespace tav::test {

// A built site with three users: ann (hashed password), bob (an earlier plain password)
// and eve (no rights rows).
class LoginSite {
public:
    // The databases are built before the connection opens, because it opens them with create
    // switched off. The users and rights then go in through that same shared connection, which the
    // static helpers also use.
    LoginSite()
    {
        schema::installCatalogue();
        QString error;
        EXPECT_TRUE(schema::buildSiteDatabases(error)) << error.toStdString();
        store::ConnectOptions options;
        options.dataDir = site.path("data");
        options.create = false;
        EXPECT_TRUE(store::connection().open(options)) << store::connection().lastError().toStdString();
        addUser("ann", core::hashPassword("Secret1"));
        addUser("bob", "plain");
        addUser("eve", core::hashPassword("x"));
        // This id is exactly 20 characters long, the length to which the window cuts a longer one.
        addUser("abcdefghijklmnopqrst", core::hashPassword("long"));
        addRight("ann", "01-01", "1111111111");
        // Begins with 0, unlike the right for 01-01, so a test can see that each right landed in
        // its own cell.
        addRight("ann", "06-01", "0111111111");
        addRight("ann", "10-05", "1000000000");
        addRight("ann", "99-99", "1111111111");
        addRight("bob", "01-01", "1111111111");
        addRight("abcdefghijklmnopqrst", "01-01", "1111111111");
    }
    // The body runs before the member site is destroyed, so the connection is closed while the
    // directory object still exists.
    ~LoginSite() { store::connection().close(); }
    static void addUser(const QString& logno, const QString& logid)
    {
        EXPECT_TRUE(store::connection().exec("INSERT INTO usermark (logno, logid) VALUES (?, ?)", {logno, logid}))
            << store::connection().lastError().toStdString();
    }
    static void addRight(const QString& logno, const QString& funno, const QString& usright)
    {
        EXPECT_TRUE(store::connection().exec("INSERT INTO useritem (logno, funno, usright) VALUES (?, ?, ?)",
                                             {logno, funno, usright}));
    }
    static QString storedPassword(const QString& logno)
    {
        return store::connection().scalar("SELECT logid FROM usermark WHERE logno = ?", {logno}).toString();
    }
    TempSite site;
};

}  // namespace tav::test

namespace {

// Fills both fields and clicks the button without running the dialog's own loop; the click is
// handled before mouseClick returns, so the result can be read at once. A caller must set up its
// expected boxes first, because a refusal shows its message during the click. A new QDialog starts
// with the result Rejected, so a refusal that leaves the window open gives false.
bool logIn(core::windows::getpass& window, const QString& id, const QString& password)
{
    window.findChild<QLineEdit*>("logno")->setText(id);
    window.findChild<QLineEdit*>("logid")->setText(password);
    QTest::mouseClick(window.findChild<QPushButton*>("enter"), Qt::LeftButton);
    return window.result() == QDialog::Accepted;
}

// Reads one right from the global array _xur, where funno 10-05 becomes pad 10, function 5. A
// missing or non-text element gives a visible marker, so it cannot be confused with a right stored
// as empty text.
QString cell(int pad, int function)
{
    const core::Value* v = globals().element("_xur", pad, function);
    return v && v->isText() ? v->toText() : QString("(not set)");
}

}  // namespace

TEST(Getpass, TheWindowShowsItsCaptionAndTheCompany)
{
    test::LoginSite users;
    globals().setText("_xtitle", "台北 公司");
    globals().set("_xtoday", core::Value::date(QDate(2024, 3, 15)));
    core::windows::getpass window;
    EXPECT_TRUE(window.windowTitle().startsWith("系統登入處理          [20240315-")) << window.windowTitle().toStdString();
    EXPECT_TRUE(window.windowTitle().contains("]#"));
    // The blank inside the global title is dropped for display.
    EXPECT_EQ(window.findChild<QLineEdit*>("company")->text(), "台北公司");
    EXPECT_EQ(window.findChild<QLineEdit*>("logid")->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(window.close()) << "only its two buttons close it";
}

TEST(Getpass, RefusalsLeaveEveryGlobalUntouched)
{
    test::LoginSite users;
    struct Case {
        const char* id;
        const char* password;
        const char* message;
    };
    // An unknown id and a wrong password differ only in punctuation: a comma for the first, a
    // semicolon for the second. The row for eve has the right password, so it gets past that check
    // and is refused for having no rights rows.
    const Case cases[] = {
        {"nobody", "Secret1", "W密碼不符,請重新輸入"},
        {"Ann", "Secret1", "W密碼不符,請重新輸入"},     // ids differ in case
        {"ann", "secret1", "W密碼不符;請重新輸入"},     // passwords differ in case
        {"ann", "", "W密碼不符;請重新輸入"},
        {"bob", "Plain", "W密碼不符;請重新輸入"},
        {"eve", "x", "W使用等級未建立,請洽系統管理員"},
    };
    // A known value, so that a refused login which wrote the user name would show up below.
    globals().setText("_xnowuser", "before");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        core::windows::getpass window;
        test::Boxes boxes;
        // The expected text leaves out the leading W, while the text recorded in shown() keeps it.
        boxes.expect(QString(c.message).mid(1));
        EXPECT_FALSE(logIn(window, c.id, c.password));
        EXPECT_EQ(boxes.shown().value(0), QString(c.message)) << "the exact message, with its kind letter";
        EXPECT_EQ(globals().text("_xnowuser"), "before");
        EXPECT_EQ(cell(1, 1), "(not set)");
    }
}

// The rows added here would match otherwise: an empty password fits the plain empty one, "x" fits
// the hash, and both ids have rights. The refusal must therefore come from the id being blank, not
// from a failed lookup.
TEST(Getpass, ABlankIdIsRefusedEvenWhenARowOfBlankIdHasRights)
{
    test::LoginSite users;
    test::LoginSite::addUser("", "");
    test::LoginSite::addUser("   ", core::hashPassword("x"));
    test::LoginSite::addRight("", "01-01", "1111111111");
    test::LoginSite::addRight("   ", "01-01", "1111111111");
    for (const char* id : {"", "   "}) {
        for (const char* password : {"", "x"}) {
            SCOPED_TRACE(std::string("[") + id + "] [" + password + "]");
            core::windows::getpass window;
            test::Boxes boxes;
            boxes.expect("密碼不符,請重新輸入");
            EXPECT_FALSE(logIn(window, id, password));
            EXPECT_EQ(cell(1, 1), "(not set)");
            // focusWidget() asks for the window's own focus child, so the check does not need the
            // window to be active on the desktop.
            EXPECT_EQ(window.focusWidget(), window.findChild<QLineEdit*>("logno"));
        }
    }
}

TEST(Getpass, ALoginLoadsTheRightsIntoTheirCells)
{
    test::LoginSite users;
    core::windows::getpass window;
    test::Boxes boxes;
    // Blanks around the id are dropped.
    ASSERT_TRUE(logIn(window, "  ann ", "Secret1"));
    EXPECT_EQ(globals().text("_xnowuser"), "ann");
    EXPECT_EQ(cell(1, 1), "1111111111");
    EXPECT_EQ(cell(6, 1), "0111111111");
    EXPECT_EQ(cell(10, 5), "1000000000") << "funno 10-05 is the users window's cell";
    // No row exists for 06-02, so its cell stays unset although 06-01 on the same pad was loaded.
    EXPECT_EQ(cell(6, 2), "(not set)");
}

// The 26 letters typed are cut after t, which matches the 20-character user of the site. The
// global keeps the cut id, not the typed one.
TEST(Getpass, AnIdLongerThanTwentyCharactersIsCut)
{
    test::LoginSite users;
    core::windows::getpass window;
    test::Boxes boxes;
    ASSERT_TRUE(logIn(window, "abcdefghijklmnopqrstuvwxyz", "long"));
    EXPECT_EQ(globals().text("_xnowuser"), "abcdefghijklmnopqrst");
}

TEST(Getpass, AnEarlierPlainPasswordLogsInAndIsReplacedByItsHash)
{
    test::LoginSite users;
    {
        core::windows::getpass window;
        test::Boxes boxes;
        ASSERT_TRUE(logIn(window, "bob", "plain"));
    }
    const QString stored = test::LoginSite::storedPassword("bob");
    EXPECT_TRUE(core::isHashedPassword(stored));
    EXPECT_LE(text::big5Width(stored), 20) << "fits the password field";
    core::windows::getpass again;
    test::Boxes boxes;
    // The second login uses the same password but now has to pass against the stored hash, which
    // shows that the replacement did not lock the user out.
    EXPECT_TRUE(logIn(again, "bob", "plain"));
}

TEST(Getpass, ACheckLeavesNoTableInUse)
{
    // The window reads and rewrites through its own data session, which it closes after each
    // check: while it is still open, the users table can be had exclusively.
    test::LoginSite users;
    // Declared outside the block so that it is still alive when the table is opened exclusively
    // below; a session left open by the refused check would then make that fail.
    core::windows::getpass refused;
    {
        test::Boxes boxes;
        boxes.expect(QStringLiteral("密碼不符;請重新輸入"));
        EXPECT_FALSE(logIn(refused, "bob", "wrong"));
    }
    core::windows::getpass window;
    test::Boxes boxes;
    // Logging in as bob also rewrites his plain password as a hash, so this covers the path that
    // writes as well as reads.
    ASSERT_TRUE(logIn(window, "bob", "plain"));
    store::DataSession other;
    EXPECT_NE(other.openTable("usermark", QString(), store::Buffering::None, store::LockUse::Exclusive), nullptr)
        << other.lastError().toStdString();
}

TEST(Getpass, GivingUpRejects)
{
    test::LoginSite users;
    core::windows::getpass window;
    QTest::mouseClick(window.findChild<QPushButton*>("giveUp"), Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

// The stored form may be a hash or plain text, and checkPassword takes both. The first character
// of a hash is the mark; it lies outside code page 950. The salt makes two hashes of one password
// differ, so stored values cannot be compared with each other, only checked.
TEST(Password, HashedFormIsSaltedAndToldApartFromPlainText)
{
    const QString a = core::hashPassword("same"), b = core::hashPassword("same");
    EXPECT_NE(a, b) << "a new salt each time";
    EXPECT_TRUE(core::checkPassword("same", a));
    EXPECT_TRUE(core::checkPassword("same  ", b)) << "trailing blanks are not part of it";
    EXPECT_FALSE(core::checkPassword("Same", a));
    EXPECT_FALSE(text::inCp950(a.at(0).unicode())) << "no earlier plain password can hold the mark";
    EXPECT_EQ(text::big5Width(a), 20);
    EXPECT_FALSE(core::isHashedPassword("plain"));
    EXPECT_TRUE(core::checkPassword("plain", "plain"));
    // Plain passwords are compared whole: a mere beginning of the stored one does not pass.
    EXPECT_FALSE(core::checkPassword("plai", "plain"));
}
