// The print window of the users and rights: opened from the users window's Print button,
// printed to a PDF through the report runner (all pages and a page range), read back with
// pdftotext: the user, the rights by function, the rows not yet saved, and never a stored
// password, not even an earlier plain one; the rights of the print bar.

#include "core/globals.h"
#include "core/param_catalogue.h"
#include "core/password.h"
#include "core/printer_choice.h"
#include "core/report_site.h"
#include "core/windows/pusermark.h"
#include "core/windows/usermark.h"
#include "core/windows/usermark_template.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/prtseter.h"
#include "framework/base/report_handoff.h"
#include "framework/controls/fgetkey.h"
#include "framework/grids/grid_model.h"
#include "framework/grids/xbrowse.h"
#include "platform/store/cursor.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"
#include "support/files.h"
#include "usermark_site.h"
#include "../set_mark.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace tav;
using core::windows::pusermark;
using core::windows::usermark;
using framework::cmdmenu;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Reads over the shared store connection, which AdminSite opens and closes again, so a site must
// be alive in the test whenever this is called.
QVariant stored(const char* sql, const QVariantList& params = {})
{
    return store::connection().scalar(QString::fromUtf8(sql), params);
}

// 10 and 5 are the pad and function numbers of this window, the same position that the rights rows
// write as 10-05.
usermark* openUsermark() { return test::AdminSite::openWindow<usermark>(S("usermark"), 10, 5); }

// The row of the users window's grid that holds `funno`.
int gridRow(usermark* w, const QString& funno)
{
    framework::GridModel* m = w->rightsGrid()->model();
    // Column 0 holds the function code. It is trimmed before the comparison so that a padded code
    // still matches.
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->value(r, 0).toString().trimmed() == funno)
            return r;
    // Rows count from 0, so -1 cannot be mistaken for a row.
    return -1;
}

// A new user with every field typed, the password and the rights changed by `rights`,
// saved.
void newUser(usermark* w, const QString& logno, const QString& password, const std::function<void()>& rights = {})
{
    // Declared at the top so that it is still in scope at Save, when the question queued further
    // down comes up and needs its answer.
    test::Boxes boxes;
    w->toolbar()->click(cmdmenu::New);
    w->keyBox()->setValue(logno);
    // The eight texts differ from one another, so when the printed page is searched for them no
    // field can pass on the strength of another one.
    const std::pair<const char*, const char*> fields[] = {
        {"logname", "王小明"},   {"deptno", "會計部"},    {"address", "台北市信義路五段7號"}, {"tel", "02-27208889"},
        {"logname2", "陳經理"}, {"logname3", "林協理"}, {"logname4", "張副總"},           {"logname5", "李總經理"},
    };
    for (const auto& [field, text] : fields)
        w->box(S(field))->setText(S(text));
    w->passwordBox()->setText(password);
    // The callback has to run between New and Save, because the rights grid takes ticks only while
    // a record is being entered or edited.
    if (rights)
        rights();
    // Answering No ends the entry here; the question is whether to go on with another user.
    boxes.expect("存檔完畢!是否繼續", ui::IDNO);
    w->toolbar()->click(cmdmenu::Save);
}

// Runs `open` (which opens the print window modally) and `drive` on the window while it is
// up; the window is left through its exit button.
void inPrintWindow(const std::function<void()>& open, const std::function<void(pusermark&)>& drive)
{
    // open() does not return while the modal window is up, so the work is done from a timer that
    // fires inside that window's own event loop. It polls every 10 ms until the active modal
    // widget is a pusermark; another modal window makes the cast give null and the polling goes
    // on. The lambda captures locals by reference, which holds because the timer dies with this
    // function.
    bool driven = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* w = qobject_cast<pusermark*>(QApplication::activeModalWidget());
        if (!w || driven)
            return;
        // Set, and the timer stopped, before drive runs: drive can bring up message boxes with
        // event loops of their own, and a tick arriving there must not start it a second time.
        driven = true;
        timer.stop();
        drive(*w);
        // Leaving through the button ends the modal loop and lets open() return. Without it the
        // test would hang.
        w->printBar()->exitbtn->click();
    });
    timer.start();
    open();
    EXPECT_TRUE(driven) << "the print window was not opened";
}

// Opens the window through the registry with the user number as its parameter. Position 0, 0
// stands for no function, so no rights cell limits the print bar.
void openFor(const QString& logno) { core::windowRegistry().open(S("pusermark"), {0, 0, {logno}}); }

// The PDF's text with its columns kept on their lines.
QStringList pdfLines(const QString& path)
{
    // NFKC folds compatibility forms, such as full-width letters and punctuation, into their plain
    // characters. Texts searched for in these lines must therefore be written in the folded form,
    // for example with a half-width colon.
    return test::pdfText(path, {S("-layout")})
        .normalized(QString::NormalizationForm_KC)
        .split(QLatin1Char('\n'));
}

// The marks printed on the line of function `funno` ("V" granted, "-" not), in order.
QString marksOf(const QStringList& lines, const QString& funno)
{
    for (const QString& line : lines) {
        // simplified() reduces each run of blanks to one, so the split gives whole words. An empty
        // line still yields one empty word, which keeps first() valid.
        const QStringList words = line.simplified().split(QLatin1Char(' '));
        if (words.first() != funno)
            continue;
        QString marks;
        // Words that are neither mark, such as the function name, are passed over. A line "10-05
        // name V - V" gives "V-V".
        for (const QString& w : words.mid(1))
            if (w == QLatin1String("V") || w == QLatin1String("-"))
                marks += w;
        return marks;
    }
    // This text cannot equal a string of marks, so a function that was not printed fails with a
    // readable reason. A printed line without marks gives an empty string instead.
    return S("(no line)");
}

// Everything a stored password could show of itself: the whole value and, for a hash, the
// part after its mark.
QStringList passwordForms(const QString& logid)
{
    // The value Xabcd yields two forms, Xabcd and abcd. A value of four characters or fewer yields
    // only itself, since a rest of three or fewer could turn up in ordinary text by chance.
    QStringList forms{logid};
    if (logid.size() > 4)
        forms << logid.mid(1);
    return forms;
}

// sendEvent delivers the event directly, so this returns only after the widget has handled it,
// including any input box the handler runs. Answers must be queued beforehand.
void rightClick(QWidget* w)
{
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(w, &e);
}

}  // namespace

// Follows one user from entry to paper. The rights are changed in the grid and saved, the window
// is opened by the toolbar and printed, and the PDF, the variables given to the report and the
// state of the users window are then checked.
TEST(Pusermark, PrintsTheUserAndRightsFromTheUsersWindowAndNeverThePassword)
{
    test::AdminSite site;
    usermark* users = openUsermark();
    ASSERT_NE(users, nullptr);
    newUser(users, S("ann"), S("Secret1"), [users] {
        EXPECT_TRUE(users->setRight(gridRow(users, S("10-05")), 1, false));   // 新增
        EXPECT_TRUE(users->setRight(gridRow(users, S("10-05")), 4, false));   // 刪除
        EXPECT_TRUE(users->setRight(gridRow(users, S("06-01")), 0, false));   // 可用: the row off
    });
    const QString logid = stored("SELECT logid FROM usermark WHERE logno = 'ann'").toString();
    // The later searches look for this stored value, so it must first be established that it is a
    // hash and not the typed text.
    ASSERT_TRUE(core::isHashedPassword(logid));
    // Kept for the comparison at the end: printing must leave the session with the same open
    // aliases.
    const QStringList aliasesBefore = users->session().aliases();
    const QString pdf = test::printToPdfFile(site.site.path(S("ann.pdf")));

    inPrintWindow([&] { users->toolbar()->click(cmdmenu::Print); },
                  [&](pusermark& w) {
                      EXPECT_EQ(w.windowTitle(), S("系統權限設定資料列印"));
                      EXPECT_TRUE(w.isModal());
                      // The users window is open on this user, so the print window takes its data
                      // from there. Without a users window the same call gives false, as the test
                      // with the earlier plain password shows.
                      EXPECT_TRUE(w.printsFromCaller());
                      EXPECT_FALSE(w.keyBox()->isEnabled());
                      EXPECT_EQ(w.keyBox()->value().trimmed(), S("ann"));
                      EXPECT_EQ(w.keyBox()->pshowform, S("seekuser"));
                      EXPECT_EQ(w.printBar()->objectName(), S("prtseter2"));
                      // The variables are examined as well as the page, because a value could be
                      // handed to the report without being printed on it.
                      const QVariantMap vars = w.userVariables();
                      for (const QVariant& v : vars)
                          EXPECT_FALSE(v.toString().contains(logid));
                      test::Boxes boxes;
                      w.printBar()->prtbtn->click();
                      EXPECT_TRUE(boxes.shown().contains(S("C報表資料整理中,請稍後!....")));
                  });

    // Read only after inPrintWindow has returned, when the print run is over and the window
    // closed.
    const QStringList lines = pdfLines(pdf);
    const QString text = lines.join(QLatin1Char('\n'));
    for (const char* shown : {"系統權限設定資料", "使用識別碼:", "ann", "王小明", "會計部", "台北市信義路五段7號",
                              "02-27208889", "陳經理", "林協理", "張副總", "李總經理", "代號", "功能名稱", "可用", "預3", "特別說明", "系統密碼設定"})
        EXPECT_TRUE(text.contains(S(shown))) << shown;
    // The marks stand in the order of the ten rights, counted from 0. Rights 1 and 4 were switched
    // off, so the second and fifth marks are dashes.
    EXPECT_EQ(marksOf(lines, S("10-05")), S("V-VV-VVVVV"));
    // Only right 0 was unticked here, yet ten dashes are expected: switching off right 0 clears
    // the whole row.
    EXPECT_EQ(marksOf(lines, S("06-01")), S("----------"));
    // A row nobody touched keeps the ten rights a new user starts with.
    EXPECT_EQ(marksOf(lines, core::windows::menuitem().front().funno), S("VVVVVVVVVV"));
    // The expected count is taken from the template, so this check follows the menu when functions
    // are added or removed.
    EXPECT_TRUE(text.contains(QStringLiteral("共 %1 項功能").arg(core::windows::menuitem().size())));
    // Three forms are searched for: the stored hash, the hash without its first character, and the
    // password as it was typed.
    const QStringList secrets = passwordForms(logid) << S("Secret1");
    for (const QString& form : secrets)
        EXPECT_FALSE(text.contains(form)) << form.toStdString();

    // The work table is gone and the users window's data environment is as it was.
    EXPECT_EQ(users->session().aliases(), aliasesBefore);
    EXPECT_EQ(users->session().selectedAlias(), S("usermark_v"));
    EXPECT_EQ(stored("SELECT count(*) FROM temp.sqlite_master WHERE type = 'table'").toInt(), 0);
    users->release();
}

// Prints once in full to learn the page count, then again through the right click with different
// answers to the page range question.
TEST(Pusermark, ThePageRangeOfTheRightClickPrintsOnlyThosePages)
{
    test::AdminSite site;
    usermark* users = openUsermark();
    ASSERT_NE(users, nullptr);
    newUser(users, S("ann"), S("pw"));

    const QString all = test::printToPdfFile(site.site.path(S("all.pdf")));
    inPrintWindow([&] { users->toolbar()->click(cmdmenu::Print); },
                  [&](pusermark& w) { w.printBar()->prtbtn->click(); });
    const int total = test::pdfPages(all);
    // The case "2-2" needs a second page to exist, so a shorter report stops the test here.
    ASSERT_GE(total, 2) << "one rights row per menu function fills more than a page";

    // pages is how many pages the PDF must have and first is the number printed on its first page.
    // "2-2" gives a single page, and it is numbered 2, not 1.
    struct Case {
        const char* answer;
        int pages;
        int first;
    } cases[] = {{"2-2", 1, 2}, {"1-2", 2, 1}, {"ALL", total, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const QString pdf = test::printToPdfFile(site.site.path(QStringLiteral("range-%1.pdf").arg(c.first)));
        QList<framework::ReportCall> calls;
        // Collects the report calls made while it is in scope. One right click must lead to
        // exactly one, and the ASSERT on the size below also protects calls.first().
        framework::HandoffObserver seen([&](const framework::ReportCall& call, const core::ReportCaller&) { calls << call; });
        inPrintWindow([&] { users->toolbar()->click(cmdmenu::Print); },
                      [&](pusermark& w) {
                          test::Boxes boxes;
                          boxes.expect(S("請輸入頁數範圍"), S(c.answer));
                          rightClick(w.printBar()->prtbtn);
                      });
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls.first().report, S("rpumark"));
        EXPECT_EQ(test::pdfPages(pdf), c.pages);
        // The total in the footer stays that of the whole report. With "2-2" and a report of five
        // pages the line would read page 2 of 5, although the file holds one page.
        EXPECT_TRUE(pdfLines(pdf).join(QLatin1Char('\n')).contains(QStringLiteral("第 %1 頁,共 %2 頁").arg(c.first).arg(total)));
    }
    {
        // "NOPRT" prints nothing.
        const QString pdf = test::printToPdfFile(site.site.path(S("none.pdf")));
        int calls = 0;
        framework::HandoffObserver seen([&](const framework::ReportCall&, const core::ReportCaller&) { ++calls; });
        inPrintWindow([&] { users->toolbar()->click(cmdmenu::Print); },
                      [&](pusermark& w) {
                          test::Boxes boxes;
                          boxes.expect(S("請輸入頁數範圍"), S("NOPRT"));
                          rightClick(w.printBar()->prtbtn);
                      });
        // none.pdf is a name no earlier print in this test used, so the file's absence shows that
        // nothing was written.
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_EQ(calls, 0);
    }
    users->release();
}

// The right is switched off in Edit and left unsaved, so grid and database disagree while the
// report is printed, and the marks on paper tell which of the two was read.
TEST(Pusermark, PrintsTheRightsTheUsersWindowHoldsBeforeTheyAreSaved)
{
    test::AdminSite site;
    usermark* users = openUsermark();
    ASSERT_NE(users, nullptr);
    newUser(users, S("ann"), S("pw"));
    {
        test::Boxes boxes;
        users->toolbar()->click(cmdmenu::Edit);
        EXPECT_TRUE(users->setRight(gridRow(users, S("10-05")), 0, false));
    }
    store::Cursor* rights = users->session().cursor(S("useritem_v"));
    ASSERT_NE(rights, nullptr);
    const int gridAt = rights->recno();
    // The grid must stand beyond its first row. Otherwise a print that walked the rows and ended
    // at the top could not be told from one that restored the position.
    ASSERT_GT(gridAt, 1);
    const QString pdf = test::printToPdfFile(site.site.path(S("unsaved.pdf")));
    inPrintWindow([&] { openFor(S("ann")); },
                  [&](pusermark& w) {
                      EXPECT_TRUE(w.printsFromCaller());
                      w.printBar()->prtbtn->click();
                  });
    EXPECT_EQ(marksOf(pdfLines(pdf), S("10-05")), S("----------"));
    // The database still grants the ten rights, so the dashes in the PDF can only have come from
    // the open window.
    EXPECT_EQ(stored("SELECT usright FROM useritem WHERE logno = 'ann' AND funno = '10-05'").toString(), S("1111111111"));
    EXPECT_EQ(users->pcondflag, framework::COND_EDIT);
    EXPECT_EQ(rights->recno(), gridAt) << "the users window's grid stays on its row";
    {
        test::Boxes boxes;
        // Leaves Edit before the window is released, dropping the change that was never meant to
        // be saved.
        users->toolbar()->click(cmdmenu::Abort);
    }
    users->release();
}

TEST(Pusermark, AnEarlierPlainPasswordReachesNeitherTheReportNorTheExportProgram)
{
    test::AdminSite site;
    // An earlier installation's user: a plain password, copied into its rights rows too.
    auto& db = store::connection();
    // Written with SQL because a save through the users window would store a hash in place of this
    // text.
    ASSERT_TRUE(db.exec(S("INSERT INTO usermark (logno, logname, logid) VALUES ('bob', '舊使用者', 'Plain-Pw-77')")));
    // Each digit string fills both the ten ok columns and usright. 1000000000 sets ok0 alone and
    // must print as one V followed by nine dashes.
    for (const auto& [funno, usright] : {std::pair{"01-01", "1111111111"}, std::pair{"10-05", "1000000000"}})
        ASSERT_TRUE(db.exec(S("INSERT INTO useritem (logno, logid, funno, funname, ok0, ok1, ok2, ok3, ok4, ok5, ok6, "
                              "ok7, ok8, ok9, usright) VALUES ('bob', 'Plain-Pw-77', ?, 'f' || ?, ?, ?, ?, ?, ?, ?, ?, "
                              "?, ?, ?, ?)"),
                            QVariantList{S(funno), S(funno)} + [rights = usright] {
                                // The init-capture is needed because C++17 does not let a lambda
                                // capture a structured binding by its name. The list returned
                                // holds ten booleans and the digit string, which with the two
                                // codes in front makes the 13 placeholders.
                                QVariantList ok;
                                for (int i = 0; i < 10; ++i)
                                    ok << (rights[i] == '1');
                                return ok << S(rights);
                            }()));
    // What an export program is handed: every field and every row of the report cursor.
    test::writeFile(site.site.path(S("prg/ex_pusermark.js")), QByteArrayLiteral(R"(
        var out = [rptcursor.fields().join(",")];
        for (rptcursor.goTop(); !rptcursor.eof(); rptcursor.skip())
            out.push(rptcursor.fields().map(function (f) { return rptcursor.value(f); }).join(","));
        out.push(lclogno + "," + lclogname + "," + typeof logid);
        kv.writeText("tmp/exported.txt", out.join("\n"));
    )"));

    const QString pdf = test::printToPdfFile(site.site.path(S("bob.pdf")));
    inPrintWindow([&] { openFor(S("bob")); },
                  [&](pusermark& w) {
                      EXPECT_FALSE(w.printsFromCaller()) << "no users window is open";
                      test::Boxes boxes;
                      w.printBar()->prtbtn->click();
                      // Export is pressed in the same window right after Print, so both outputs
                      // come from one opening.
                      w.printBar()->exportbtn->click();
                  });
    const QStringList lines = pdfLines(pdf);
    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(S("舊使用者")));
    EXPECT_EQ(marksOf(lines, S("01-01")), S("VVVVVVVVVV"));
    EXPECT_EQ(marksOf(lines, S("10-05")), S("V---------"));
    EXPECT_FALSE(text.contains(S("Plain-Pw-77")));

    QFile exported(site.site.path(S("tmp/exported.txt")));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QString seen = QString::fromUtf8(exported.readAll());
    // Shows that the rows really reached the script; on an empty file the two negative checks
    // below would prove nothing.
    EXPECT_TRUE(seen.contains(S("01-01"))) << seen.toStdString();
    EXPECT_TRUE(seen.contains(S("bob,舊使用者,undefined"))) << seen.toStdString();
    // The closing line holds only the result of typeof, not the word logid, so a match here would
    // mean that a field of that name was handed over.
    EXPECT_FALSE(seen.contains(S("logid")));
    EXPECT_FALSE(seen.contains(S("Plain-Pw-77")));
}

// Opens the window once per case and compares the buttons with the ten-digit rights cell of the
// given position and with parameter 111.
TEST(Pusermark, ThePrintBarHonoursTheWindowsRights)
{
    test::AdminSite site;
    test::setMark(40, S("1"));
    // The rights array is created only when no login has filled it, so that the cell written below
    // exists.
    if (!core::globals().element(S("_xur"), 10, 5))
        core::globals().set(S("_xur"), core::Value::array(60, 200));
    // Digits count from 0. In 1111101111 digit 5 is 0 and only export goes; in 1000011111 digits 1
    // to 4 are 0, so print, preview and file go while export stays.
    struct Case {
        const char* what;
        int pad, function;
        const char* cell;   // the rights cell of the login; nullptr: none filled
        const char* mark111;
        bool print, preview, file, exportShown, adjust;
    } cases[] = {
        {"opened by the users window: every right", 0, 0, nullptr, "0", true, true, true, true, true},
        {"a cell that denies export", 10, 5, "1111101111", "0", true, true, true, false, true},
        {"a cell that denies print, preview, file and set-up", 10, 5, "1000011111", "0", false, false, false, true, true},
        {"adjust switched off", 0, 0, nullptr, "1", true, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew on each pass, so a value from the case before cannot carry over.
        test::setMark(111, S(c.mark111));
        if (c.cell)
            *core::globals().element(S("_xur"), c.pad, c.function) = core::Value::text(S(c.cell));
        inPrintWindow([&] { core::windowRegistry().open(S("pusermark"), {c.pad, c.function, {S("ann")}}); },
                      [&](pusermark& w) {
                          framework::prtseter* bar = w.printBar();
                          // isVisibleTo asks whether the button would show when the window does,
                          // so the answer reflects the button's own state.
                          EXPECT_EQ(bar->prtbtn->isVisibleTo(&w), c.print);
                          EXPECT_EQ(bar->prvbtn->isVisibleTo(&w), c.preview);
                          EXPECT_EQ(bar->trsbtn->isVisibleTo(&w), c.file);
                          EXPECT_EQ(bar->exportbtn->isVisibleTo(&w), c.exportShown);
                          EXPECT_EQ(bar->prgsetbtn->isVisibleTo(&w), c.adjust);
                          // The exit button must remain in each case; inPrintWindow itself depends
                          // on it to close the window.
                          EXPECT_TRUE(bar->exitbtn->isVisibleTo(&w));
                      });
    }
}
