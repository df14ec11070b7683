// The users window: a new user with every right of every template row and a hashed
// password that logs in; an earlier plain password accepted and replaced by its hash; the
// rights set in the grid hiding the buttons after the next login; the template rebuild.

#include "core/globals.h"
#include "core/param_catalogue.h"
#include "core/params.h"
#include "core/password.h"
#include "core/windows/getpass.h"
#include "core/windows/usermark.h"
#include "core/windows/usermark_template.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/controls/fgetkey.h"
#include "platform/ui/msgbox.h"
#include "framework/grids/grid_model.h"
#include "framework/grids/xbrowse.h"
#include "platform/store/cursor.h"
#include "support/boxes.h"
#include "administrator.h"
#include "usermark_site.h"
#include "../set_mark.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tav;
using core::windows::usermark;
using framework::cmdmenu;

namespace {

QVariant stored(const char* sql, const QVariantList& params = {})
{
    return store::connection().scalar(QString::fromUtf8(sql), params);
}

// Pad 10 and function 5 are this window's own position, 10-05 in the rights rows, which is why the
// tests change that row.
usermark* openUsermark() { return test::AdminSite::openWindow<usermark>("usermark", 10, 5); }

// New, the key, the name and the password typed, then Save without going on.
void newUser(usermark* w, const QString& logno, const QString& password,
             const std::function<void()>& rights = {})
{
    // Lives until after Save, when the queued answer is used. The rights callback runs before
    // that, while the grid still takes ticks.
    test::Boxes boxes;
    w->toolbar()->click(cmdmenu::New);
    w->keyBox()->setValue(logno);
    w->box("logname")->setText(QStringLiteral("使用者 ") + logno);
    w->passwordBox()->setText(password);
    if (rights)
        rights();
    boxes.expect("存檔完畢!是否繼續", ui::IDNO);
    w->toolbar()->click(cmdmenu::Save);
}

// Runs the login check without showing the window, with a new getpass for each attempt. A refusal
// brings up a message, so the caller must have it queued.
bool logIn(const QString& id, const QString& password)
{
    core::windows::getpass login;
    login.findChild<QLineEdit*>("logno")->setText(id);
    login.findChild<QLineEdit*>("logid")->setText(password);
    return login.check();
}

// The row of the grid that holds `funno`.
int gridRow(usermark* w, const QString& funno)
{
    framework::GridModel* m = w->rightsGrid()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->value(r, 0).toString().trimmed() == funno)
            return r;
    // Callers that only need a valid row test for 0 or more.
    return -1;
}

// Enters a user with nothing but number, name and password and looks at what was stored: one
// rights row for each template row, and a hash that accepts the right password only.
TEST(Usermark, ANewUserGetsEveryRightOfEveryTemplateRowAndAHashThatLogsIn)
{
    test::AdminSite site;
    usermark* w = openUsermark();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(framework::stdforms::rightHidden(w->toolbar()->seabtn));
    newUser(w, "ann", "Secret1");

    const auto& tmpl = core::windows::menuitem();
    ASSERT_FALSE(tmpl.empty());
    EXPECT_EQ(stored("SELECT count(*) FROM useritem WHERE logno = 'ann'").toInt(), int(tmpl.size()));
    // The rights rows have a logid column as well. It must stay empty, so that the password is
    // kept in one place.
    EXPECT_EQ(stored("SELECT count(*) FROM useritem WHERE logno = 'ann' AND usright = '1111111111' AND logid = ''").toInt(),
              int(tmpl.size()));
    EXPECT_EQ(stored("SELECT funname FROM useritem WHERE logno = 'ann' AND funno = '10-05'").toString(), "系統密碼設定");
    const QString logid = stored("SELECT logid FROM usermark WHERE logno = 'ann'").toString();
    EXPECT_TRUE(core::isHashedPassword(logid));
    EXPECT_FALSE(logid.contains("Secret1"));
    EXPECT_FALSE(logid.contains("Secret"));
    EXPECT_EQ(w->passwordBox()->text(), "") << "the box never holds a stored password";

    test::Boxes boxes;
    // One message is queued for two attempts: the password with the wrong case is refused, the
    // right one goes through without a box.
    boxes.expect("密碼不符");
    EXPECT_FALSE(logIn("ann", "secret1"));
    EXPECT_TRUE(logIn("ann", "Secret1"));
    EXPECT_EQ(core::globals().text("_xnowuser"), "ann");
}

TEST(Usermark, APlainStoredPasswordStillLogsInAndIsReplacedByItsHashWhenSaved)
{
    test::AdminSite site;
    // Put in with SQL, as the window itself would store a hash. No rights rows are added, which
    // leads to the message at Edit.
    ASSERT_TRUE(store::connection().exec("INSERT INTO usermark (logno, logname, logid) VALUES ('bob', 'Bob', 'plain')"));
    usermark* w = openUsermark();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->keyBox()->value().trimmed(), "bob");
    EXPECT_EQ(w->passwordBox()->text(), "");
    {
        test::Boxes boxes;
        boxes.expect("檢核項目有更新,請再定義權限");   // the user had no rights rows yet
        w->toolbar()->click(cmdmenu::Edit);
    }
    // The box stays empty in Edit as well, so the Save that follows has no typed password and must
    // work from the stored one.
    EXPECT_EQ(w->passwordBox()->text(), "");
    {
        test::Boxes boxes;
        boxes.expect("存檔完畢!是否繼續", ui::IDNO);
        w->toolbar()->click(cmdmenu::Save);
    }
    const QString logid = stored("SELECT logid FROM usermark WHERE logno = 'bob'").toString();
    EXPECT_TRUE(core::isHashedPassword(logid));
    // The hash was made from the old password and not from the empty box.
    EXPECT_TRUE(core::checkPassword("plain", logid));
    EXPECT_TRUE(logIn("bob", "plain"));
}

// Here the users window is not involved: the login alone swaps the stored text for its hash.
TEST(Usermark, APlainPasswordAcceptedAtLoginIsThenReplacedByItsHash)
{
    test::AdminSite site;
    ASSERT_TRUE(store::connection().exec("INSERT INTO usermark (logno, logid) VALUES ('cy', 'old')"));
    ASSERT_TRUE(store::connection().exec("INSERT INTO useritem (logno, funno, usright) VALUES ('cy', '01-01', '1111111111')"));
    EXPECT_TRUE(logIn("cy", "old"));
    const QString logid = stored("SELECT logid FROM usermark WHERE logno = 'cy'").toString();
    EXPECT_TRUE(core::isHashedPassword(logid));
    // The second login is checked against the hash, which shows that the swap did not lock the
    // user out.
    EXPECT_TRUE(logIn("cy", "old"));
}

// Sets rights for a user, logs in as that user and opens the window again, so the buttons follow
// what was stored in the first half.
TEST(Usermark, RightsSetInTheGridHideTheButtonsAfterTheNextLogin)
{
    test::AdminSite site;
    {
        usermark* w = openUsermark();
        ASSERT_NE(w, nullptr);
        newUser(w, "dan", "pw", [w] {
            const int own = gridRow(w, "10-05");
            // An ASSERT inside the callback leaves only the callback; newUser still goes on to
            // Save.
            ASSERT_GE(own, 0);
            EXPECT_TRUE(w->setRight(own, 1, false));   // 新增
            EXPECT_TRUE(w->setRight(own, 4, false));   // 刪除
            const int ctm = gridRow(w, "06-01");
            EXPECT_TRUE(w->setRight(ctm, 0, false));   // 可用: the whole row off
        });
        // The save has ended New, so the grid refuses the tick and setRight says so with false.
        EXPECT_FALSE(w->setRight(0, 1, false)) << "no input outside New and Edit";
        w->release();
    }
    // Ten digits counted from 0: 1 and 4 were unticked, which gives 1011011111.
    EXPECT_EQ(stored("SELECT usright FROM useritem WHERE logno = 'dan' AND funno = '10-05'").toString(), "1011011111");
    EXPECT_EQ(stored("SELECT usright FROM useritem WHERE logno = 'dan' AND funno = '06-01'").toString(), "0000000000");

    // The login is switched on only now, after the rights have been stored, and the next login
    // then loads them.
    test::setMark(40, "1");
    ASSERT_TRUE(logIn("dan", "pw"));
    // True means refused: 06-01 was switched off and gives true, while 10-05 is still usable and
    // gives false.
    EXPECT_TRUE(core::isgetright(6, 1));
    EXPECT_FALSE(core::isgetright(10, 5));
    usermark* w = openUsermark();
    ASSERT_NE(w, nullptr);
    // Called by hand, because the test does not wait for the window to become active, which is
    // when the buttons are adjusted.
    w->activated();
    // New follows digit 1 and Delete digit 4, both 0. Edit keeps its right and must still be
    // there.
    EXPECT_TRUE(framework::stdforms::rightHidden(w->toolbar()->newbtn));
    EXPECT_TRUE(framework::stdforms::rightHidden(w->toolbar()->delbtn));
    EXPECT_FALSE(framework::stdforms::rightHidden(w->toolbar()->editbtn));
}

// Row 0 is cleared and ticked again while empty, which fills all ten rights. Row 1 is cleared,
// given right 2 alone (0010000000) and then ticked, which adds only right 0 and gives 1010000000.
TEST(Usermark, TickingUsableOnAnEmptyRowGivesEveryRightAndOnAPartialRowNothingElse)
{
    test::AdminSite site;
    usermark* w = openUsermark();
    ASSERT_NE(w, nullptr);
    newUser(w, "eve", "x", [w] {
        EXPECT_TRUE(w->setRight(0, 0, false));
        EXPECT_TRUE(w->setRight(0, 0, true));
        EXPECT_TRUE(w->setRight(1, 3, false));
        EXPECT_TRUE(w->setRight(1, 0, false));
        EXPECT_TRUE(w->setRight(1, 2, true));
        EXPECT_TRUE(w->setRight(1, 0, true));
    });
    const QString first = core::windows::menuitem()[0].funno, second = core::windows::menuitem()[1].funno;
    EXPECT_EQ(stored("SELECT usright FROM useritem WHERE logno = 'eve' AND funno = ?", {first}).toString(), "1111111111");
    EXPECT_EQ(stored("SELECT usright FROM useritem WHERE logno = 'eve' AND funno = ?", {second}).toString(), "1010000000");
}

// Makes the stored rows differ from the template in three ways and lets Edit bring them back into
// line. Rights are carried over where the function name still matches.
TEST(Usermark, EditRebuildsFromTheTemplateByFunctionNameWhenItChanged)
{
    test::AdminSite site;
    usermark* w = openUsermark();
    ASSERT_NE(w, nullptr);
    // One right is taken away so that a row which is carried over can be told from one that is
    // filled anew.
    newUser(w, "fay", "x", [w] { EXPECT_TRUE(w->setRight(gridRow(w, "06-03"), 5, false)); });
    // A function missing from the stored rows, one renamed, one the template no longer has.
    auto& db = store::connection();
    ASSERT_TRUE(db.exec("DELETE FROM useritem WHERE logno = 'fay' AND funno = '06-05'"));
    ASSERT_TRUE(db.exec("UPDATE useritem SET funname = 'old name', ok1 = 0 WHERE logno = 'fay' AND funno = '06-07'"));
    ASSERT_TRUE(db.exec("INSERT INTO useritem (logno, funno, funname, usright) VALUES ('fay', '99-01', 'gone', '1')"));
    // Moves the window onto the user again after the rows were changed behind its back.
    w->navigator()->first();
    {
        test::Boxes boxes;
        boxes.expect("檢核項目有更新,請再定義權限").expect("存檔完畢!是否繼續", ui::IDNO);
        w->toolbar()->click(cmdmenu::Edit);
        w->toolbar()->click(cmdmenu::Save);
    }
    // The row 99-01 has gone and 06-05 is back, so the count equals that of the template.
    EXPECT_EQ(stored("SELECT count(*) FROM useritem WHERE logno = 'fay'").toInt(), int(core::windows::menuitem().size()));
    // Its name was unchanged, so the missing right 5 survives the rebuild.
    EXPECT_EQ(stored("SELECT usright FROM useritem WHERE logno = 'fay' AND funno = '06-03'").toString(), "1111101111");
    EXPECT_EQ(stored("SELECT usright FROM useritem WHERE logno = 'fay' AND funno = '06-05'").toString(), "1111111111");
    // The code still matched but the name did not, so the row counts as new: the cleared ok1 is
    // not kept and the full rights are given.
    EXPECT_EQ(stored("SELECT usright FROM useritem WHERE logno = 'fay' AND funno = '06-07'").toString(), "1111111111");
    // Unchanged template: the passing note only, the rows stay.
    {
        test::Boxes boxes;
        // The message about changed functions is not queued this time, because the first Edit and
        // Save left the rows equal to the template.
        boxes.expect("存檔完畢!是否繼續", ui::IDNO);
        w->toolbar()->click(cmdmenu::Edit);
        w->toolbar()->click(cmdmenu::Save);
    }
    EXPECT_EQ(stored("SELECT usright FROM useritem WHERE logno = 'fay' AND funno = '06-03'").toString(), "1111101111");
}

TEST(Usermark, TheTemplateHoldsOneRowPerFunctionOfTheMenu)
{
    const auto& rows = core::windows::menuitem();
    // Collecting the codes in a set exposes duplicates: two equal codes would make it smaller than
    // the list.
    QSet<QString> funnos;
    for (const auto& r : rows) {
        EXPECT_EQ(r.funno.size(), 5);
        EXPECT_EQ(r.funno.at(2), QChar('-'));
        funnos.insert(r.funno);
    }
    EXPECT_EQ(funnos.size(), int(rows.size()));
    EXPECT_TRUE(funnos.contains("10-05"));
    EXPECT_TRUE(funnos.contains("01-01"));
    // Function numbers start at 01, so a code ending in 00 is not a function.
    EXPECT_FALSE(funnos.contains("10-00"));
}

}  // namespace

namespace {

// Tries an empty number and one of blanks only. Save must refuse both and leave the entry as it
// was typed.
TEST(Usermark, AUserWithABlankNumberIsRefusedAtSave)
{
    test::AdminSite site;
    usermark* w = openUsermark();
    ASSERT_NE(w, nullptr);
    for (const char* blank : {"", "   "}) {
        SCOPED_TRACE(std::string("[") + blank + "]");
        {
            test::Boxes boxes;
            boxes.expect("功能表整理中,請稍待!");
            w->toolbar()->click(cmdmenu::New);
        }
        w->keyBox()->setValue(blank);
        w->box("logname")->setText("nobody");
        w->passwordBox()->setText("pw");
        {
            test::Boxes boxes;
            boxes.expect("使用識別碼不可空白!");
            w->toolbar()->click(cmdmenu::Save);
        }
        EXPECT_EQ(w->pcondflag, framework::COND_NEW) << "the user can still type a number";
        EXPECT_EQ(w->box("logname")->text(), "nobody") << "nothing typed is lost";
        EXPECT_EQ(stored("SELECT count(*) FROM usermark").toInt(), 0);
        EXPECT_EQ(stored("SELECT count(*) FROM useritem").toInt(), 0);
        // Ends the entry so that the next pass can press New again.
        w->toolbar()->click(cmdmenu::Abort);
    }
}

// The second user has four empty fields where the first has text, so anything left in the boxes
// after moving on would show.
TEST(Usermark, TheBoxesShowEachUserAsTheNavigatorMovesAndThePasswordNever)
{
    test::AdminSite site;
    ASSERT_TRUE(store::connection().exec(
        "INSERT INTO usermark (logno, logname, logid, address, tel, deptno, logname2, rem) VALUES "
        "('amy', '艾美', 'secret', '台北市', '02-1', '會計', '王經理', '備註一'), "
        "('ben', '班', 'other', '', '', '業務', '', '')"));
    usermark* w = openUsermark();
    ASSERT_NE(w, nullptr);
    // Collects the number, five of the boxes and the notes in a fixed order, to be compared as one
    // list.
    auto shown = [w] {
        QStringList out{w->keyBox()->value()};
        for (const char* f : {"logname", "address", "tel", "deptno", "logname2"})
            out << w->box(QString::fromLatin1(f))->text();
        out << w->findChild<QPlainTextEdit*>("rem")->toPlainText();
        return out;
    };
    EXPECT_EQ(shown(), (QStringList{"amy", "艾美", "台北市", "02-1", "會計", "王經理", "備註一"}));
    EXPECT_EQ(w->passwordBox()->text(), "");
    w->navigator()->next();
    EXPECT_EQ(shown(), (QStringList{"ben", "班", "", "", "業務", "", ""}));
    EXPECT_EQ(w->passwordBox()->text(), "");
    // Going back matters as well: the boxes must be filled again and the password box must still
    // be empty.
    w->navigator()->first();
    EXPECT_EQ(shown().first(), "amy");
    EXPECT_EQ(w->passwordBox()->text(), "");
}

TEST(Usermark, TheRightsGridHasTheRoomAndKeepsCodeAndNameInViewWhenScrolledSideways)
{
    test::AdminSite site;
    usermark* w = openUsermark();
    ASSERT_NE(w, nullptr);
    {
        test::Boxes boxes;
        boxes.expect("功能表整理中,請稍待!");
        w->toolbar()->click(cmdmenu::New);
    }
    w->show();
    // The larger of what the layout needs and the fixed minimum, that is, the smallest size the
    // window can be given. It must fit into 1280 by 800.
    const QSize needed = w->minimumSizeHint().expandedTo(w->minimumSize());
    EXPECT_LE(needed.width(), 1280);
    EXPECT_LE(needed.height(), 800);
    w->resize(1280, 800);
    // Lets the pending resize and layout take effect before sizes are measured.
    QApplication::processEvents();
    QTableView* grid = w->rightsGrid()->Grid1;
    auto* rem = w->findChild<QPlainTextEdit*>("rem");
    EXPECT_GT(grid->height(), 3 * rem->height()) << "the grid, not the notes, takes the room";
    // Function names are shown whole.
    int widest = 0;
    // Measures the longest function name in the grid's own font; the column must be wider than
    // that, with room to spare.
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        widest = qMax(widest, grid->fontMetrics().horizontalAdvance(grid->model()->index(r, 1).data().toString().trimmed()));
    EXPECT_GT(grid->columnWidth(1), widest);
    // Narrowed, with a wide notes column, so that it scrolls sideways: the code and name
    // columns stay in view.
    w->resize(640, 700);
    // Columns 0 and 1 are code and name, 2 to 11 the ten rights, and 12 the notes. Making the last
    // one 600 wide forces a sideways scroll in a window of 640.
    grid->setColumnWidth(12, 600);
    QApplication::processEvents();
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    // Without a range to scroll, the checks on the frozen columns below would prove nothing.
    ASSERT_GT(grid->horizontalScrollBar()->maximum(), 0);
    // The columns that stay in view are a second table laid over the grid, found by its object
    // name.
    auto* frozen = grid->findChild<QTableView*>("frozenColumns");
    ASSERT_NE(frozen, nullptr);
    EXPECT_TRUE(frozen->isVisible());
    EXPECT_FALSE(frozen->isColumnHidden(0));
    EXPECT_FALSE(frozen->isColumnHidden(1));
    EXPECT_TRUE(frozen->isColumnHidden(2));
    // Exactly as wide as the two columns it repeats; any wider and it would cover the rights
    // beside them.
    EXPECT_EQ(frozen->width(), grid->columnWidth(0) + grid->columnWidth(1));
    EXPECT_LE(frozen->x(), grid->frameWidth() + grid->verticalHeader()->width());
    const int row = gridRow(w, "10-05");
    ASSERT_GE(row, 0);
    EXPECT_EQ(frozen->model()->index(row, 1).data().toString().trimmed(), "系統密碼設定");
    // It scrolls down with the grid.
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    // The two tables scroll separately, so they have to be kept at the same value or code and
    // rights would stand on different lines.
    EXPECT_EQ(frozen->verticalScrollBar()->value(), grid->verticalScrollBar()->value());
    w->toolbar()->click(cmdmenu::Abort);
}

}  // namespace

// With the login on, the last user who may open both the users window and the parameter
// window can neither lose one of the two rights nor be deleted; a user with a blank number
// does not count, and a second such user lets both go ahead.
TEST(Usermark, WithTheLoginOnTheLastAdministratorKeepsBothRights)
{
    test::AdminSite site;
    // Holds both rights but has a blank number. If this user counted, boss would not be the last
    // one and the saves below would go through.
    test::addUserWithRights("", "1111111111", "1111111111");
    test::setMark(40, "1");
    usermark* w = openUsermark();
    ASSERT_NE(w, nullptr);
    newUser(w, "boss", "pw");
    const auto right = [](const char* user, const char* funno) {
        return stored("SELECT usright FROM useritem WHERE logno = ? AND funno = ?", {user, funno}).toString();
    };
    // Tries the users window and then the parameter window, because losing either one is enough to
    // shut out the last administrator.
    for (const char* funno : {"10-05", "10-06"}) {
        SCOPED_TRACE(funno);
        w->toolbar()->click(cmdmenu::Edit);
        const int row = gridRow(w, funno);
        ASSERT_GE(row, 0);
        EXPECT_TRUE(w->setRight(row, 0, false));
        {
            test::Boxes boxes;
            boxes.expect("存檔後將沒有任何使用者可同時進入系統密碼設定及系統參數設定,無法存檔");
            w->toolbar()->click(cmdmenu::Save);
        }
        EXPECT_EQ(w->pcondflag, framework::COND_EDIT) << "the record stays as it was, in edit";
        // Column 2 of the grid is right 0, since the code and the name come first.
        EXPECT_FALSE(w->rightsGrid()->model()->value(row, 2).toBool()) << "what was ticked stays";
        EXPECT_EQ(right("boss", funno), "1111111111");
        w->toolbar()->click(cmdmenu::Abort);
    }
    {
        test::Boxes boxes;
        // Only the refusal is queued and not the question whether to delete, so the check has to
        // come before that question.
        boxes.expect("刪除後將沒有任何使用者可同時進入系統密碼設定及系統參數設定,無法存檔");
        w->toolbar()->click(cmdmenu::Delete);
    }
    EXPECT_EQ(stored("SELECT count(*) FROM usermark WHERE logno = 'boss'").toInt(), 1);
    EXPECT_EQ(stored("SELECT count(*) FROM useritem WHERE logno = 'boss'").toInt(), int(core::windows::menuitem().size()));

    // A second administrator: the first may now lose a right, and then be deleted.
    newUser(w, "amy", "pw");
    // Moves off amy, the record just saved. The users are ordered by number, so the last one is
    // boss.
    w->navigator()->endbtn->click();   // by number the last: boss
    ASSERT_EQ(w->keyBox()->value().trimmed(), "boss");
    w->toolbar()->click(cmdmenu::Edit);
    EXPECT_TRUE(w->setRight(gridRow(w, "10-06"), 0, false));
    {
        test::Boxes boxes;
        boxes.expect("存檔完畢!是否繼續", ui::IDNO);
        w->toolbar()->click(cmdmenu::Save);
    }
    // Unticking right 0 cleared the ten digits, and this time the save was allowed because amy
    // still holds both rights.
    EXPECT_EQ(right("boss", "10-06"), "0000000000");
    {
        test::Boxes boxes;
        // Now the question does come up, and answering Yes deletes the user.
        boxes.expect("是否確定刪除?", ui::IDYES);
        w->toolbar()->click(cmdmenu::Delete);
    }
    EXPECT_EQ(stored("SELECT count(*) FROM usermark WHERE logno = 'boss'").toInt(), 0);
}

// Parameter 64 "1": a save that fails keeps the new user on screen, its password included,
// and the next Save stores that password.
TEST(Usermark, AFailedSaveThatKeepsTheEntriesKeepsThePasswordTyped)
{
    test::AdminSite site;
    test::setMark(64, "1");
    // The trigger makes each insert into the rights table fail, so the save breaks off partway
    // while the user's own row is not itself refused.
    ASSERT_TRUE(store::connection().exec(
        "CREATE TRIGGER refuse_rights BEFORE INSERT ON useritem BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    usermark* w = openUsermark();
    ASSERT_NE(w, nullptr);
    w->toolbar()->click(cmdmenu::New);
    w->keyBox()->setValue("fay");
    w->box("logname")->setText("Fay");
    w->passwordBox()->setText("Typed9");
    {
        test::Boxes boxes;
        boxes.expect("存檔不成功!請檢查及重新輸入!(10111111111)");
        w->toolbar()->click(cmdmenu::Save);
    }
    EXPECT_EQ(w->pcondflag, framework::COND_NEW);
    EXPECT_EQ(w->keyBox()->value().trimmed(), "fay");
    EXPECT_EQ(w->box("logname")->text(), "Fay");
    EXPECT_EQ(w->passwordBox()->text(), "Typed9");
    // The user's row must not remain either: user and rights are stored together or not at all.
    EXPECT_EQ(stored("SELECT count(*) FROM usermark").toInt(), 0);

    // With the obstacle gone, the same window is saved again and nothing is typed a second time.
    ASSERT_TRUE(store::connection().exec("DROP TRIGGER refuse_rights"));
    {
        test::Boxes boxes;
        boxes.expect("存檔完畢!是否繼續", ui::IDNO);
        w->toolbar()->click(cmdmenu::Save);
    }
    EXPECT_EQ(stored("SELECT logname FROM usermark WHERE logno = 'fay'").toString(), "Fay");
    EXPECT_EQ(stored("SELECT count(*) FROM useritem WHERE logno = 'fay'").toInt(), int(core::windows::menuitem().size()));
    // After a save that succeeded the box is emptied, unlike after the failed one.
    EXPECT_EQ(w->passwordBox()->text(), "");
    // Logging in is the proof that the password kept from the first attempt was the one stored.
    EXPECT_TRUE(logIn("fay", "Typed9"));
}
