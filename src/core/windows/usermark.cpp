/*
 * Edits one user's record together with the grid of that user's rights: one row per program
 * function, ten yes/no cells per row. New and Edit run the toolbar's own step first and then bring
 * the rights rows in line with the function template. Save and Delete work the other way round: a
 * check that can refuse them comes first, the step last. Cell clicks go through setRight into the
 * rights cursor, which saving later reads to derive a compact rights string for each row.
 */
#include "core/windows/usermark.h"

#include "core/param_catalogue.h"
#include "core/password.h"
#include "core/window_registry.h"
#include "core/windows/login_lockout.h"
#include "core/windows/usermark_grid.h"
#include "core/windows/usermark_rights.h"
#include "core/windows/usermark_template.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/base/focus_controller.h"
#include "framework/base/window_access.h"
#include "framework/controls/fgetkey.h"
#include "framework/controls/getkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/textget.h"
#include "framework/grids/xbrowse.h"
#include "framework/rules/fixed_width.h"
#include "platform/store/cursor.h"
#include "platform/text/big5.h"
#include "platform/ui/msgbox.h"

#include <QLineEdit>

namespace tav::core::windows {

namespace {

using framework::ControlKind;
using framework::rightTrimmed;

const QString kUsers = QStringLiteral("usermark_v");
const QString kRights = QStringLiteral("useritem_v");
// A right's number is its grid column minus this: column 2 is ok0, column 11 is ok9.
constexpr int kFirstRightColumn = 2;   // the grid's columns: funno, funname, ok0..ok9, rem

QString okField(int right) { return QStringLiteral("ok%1").arg(right); }

std::vector<framework::GridColumn> rightsColumns()
{
    // The column order must agree with kFirstRightColumn and with the declaration's browmark,
    // which has one character per column: two closed, ten open, one closed.
    std::vector<framework::GridColumn> columns{{QStringLiteral("funno"), QStringLiteral("代 號")},
                                               {QStringLiteral("funname"), QStringLiteral("功 能 名 稱")}};
    const char* captions[] = {"可用", "新增", "查詢", "修改", "刪除", "列印", "成本", "預1", "預2", "預3 "};
    for (int i = 0; i < 10; ++i)
        columns.push_back({okField(i), QString::fromUtf8(captions[i])});
    columns.push_back({QStringLiteral("rem"), QStringLiteral("特  別  說  明")});
    return columns;
}

const framework::RecordDecl& declaration()
{
    static const framework::RecordDecl d{
        .name = "usermark",
        .caption = "系統權限設定",
        .header = kUsers,
        .mainkey = "logno",
        // Only the ten check-box columns take input.
        .items = {{.view = kRights, .columns = rightsColumns(), .browmark = "0011111111110"}},
        .controls = {
            {.kind = ControlKind::fgetkey, .name = "fgetkey1", .label = "使用識別碼", .field = "logno",
             .lookup = {.picker = "seekuser", .table = "usermark", .key = "logno", .mainkey = true},
             .place = {.row = 0, .column = 0}},
            framework::boundBox("logname", "名    稱", 1, 0),
            // The password: typed only, never shown from the row (the window's own rules).
            {.kind = ControlKind::getkey, .name = "logid", .label = "使用者密碼", .width = 20,
             .place = {.row = 1, .column = 1}},
            framework::boundBox("address", "地      址", 2, 0),
            framework::boundBox("tel", "連絡電話", 2, 1),
            framework::boundBox("deptno", "部    門", 3, 0),
            framework::boundBox("logname2", "一級主管", 3, 1),
            framework::boundBox("logname3", "二級主管", 4, 0),
            framework::boundBox("logname4", "三級主管", 4, 1),
            framework::boundBox("logname5", "四級主管", 5, 0),
            {.kind = ControlKind::textget, .name = "rem", .label = "備    註", .field = "rem",
             .place = {.row = 6, .column = 0, .columnSpan = 2}},
        },
        .gridStretch = 1,
        .helpBar = true,
    };
    return d;
}

}  // namespace

usermark::usermark() : RecordWindow(declaration())
{
    framework::stdforms::hideForGood(toolbar()->seabtn);
    framework::stdforms::hideForGood(toolbar()->showbtn);
    framework::stdforms::hideForGood(navigator()->browbtn);

    m_password = controls()->control<framework::getkey>(QStringLiteral("logid"))->Text1;
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    // A refresh empties the box, so a password typed for one user does not stay for the next;
    // saveUser therefore keeps its own copy across the refresh.
    connect(this, &framework::stdforms::refreshed, m_password, &QLineEdit::clear);

    // The notes are one line of 120 positions: three lines of room leave the rest to the grid.
    auto* rem = controls()->control<framework::textget>(QStringLiteral("rem"));
    rem->setFixedHeight(rem->fontMetrics().lineSpacing() * 3 + 2 * rem->frameWidth() + 6);

    framework::xbrowse* g = rightsGrid();
    for (framework::scmdbtn* b : {g->Scmdbtn1, g->Scmdbtn2, g->Scmdbtn3})
        framework::stdforms::hideForGood(b);
    disconnect(g->Grid1, &framework::ItemGridView::downOnLastRow, g, nullptr);   // no rows of its own
    auto* checks = new RightsCheckDelegate(
        [this](int r, int column) {
            // The cell is toggled from the model's current value. Outside New and Edit setRight
            // refuses, so a click then changes nothing.
            const QVariant now = rightsGrid()->model()->value(r, column);
            setRight(r, column - kFirstRightColumn, !now.toBool());
        },
        g);
    for (int i = 0; i < 10; ++i)
        g->Grid1->setItemDelegateForColumn(kFirstRightColumn + i, checks);
    fitRightsGrid(g->Grid1, kFirstRightColumn);

    toolbar()->setClick(framework::cmdmenu::New, [this] {
        toolbar()->step(framework::cmdmenu::New);
        newUser();
    });
    toolbar()->setClick(framework::cmdmenu::Edit, [this] {
        toolbar()->step(framework::cmdmenu::Edit);
        editUser();
    });
    // Unlike New and Edit, no step is called here: saveUser and deleteUser call it themselves once
    // their checks have passed.
    toolbar()->setClick(framework::cmdmenu::Save, [this] { saveUser(); });
    toolbar()->setClick(framework::cmdmenu::Delete, [this] { deleteUser(); });
    toolbar()->printprg = [this] { printUser(); };
}

framework::fgetkey* usermark::keyBox() const { return controls()->control<framework::fgetkey>(QStringLiteral("fgetkey1")); }

QLineEdit* usermark::box(const QString& field) const
{
    if (field.compare(QLatin1String("logno"), Qt::CaseInsensitive) == 0)
        return keyBox()->Text1;
    return qobject_cast<QLineEdit*>(controls()->entryWidget(field));
}

QString usermark::logno() const
{
    const store::Cursor* h = header();
    return h && !h->eof() && !h->bof() ? rightTrimmed(h->value(QStringLiteral("logno")).toString()) : QString();
}

// Clears the rights rows and appends one per template entry, in template order. `stored` may
// supply the ten rights for a function name; where it is empty or returns false, all ten are
// granted.
void usermark::fillFromTemplate(const std::function<bool(const QString&, QVariantList&)>& stored)
{
    store::Cursor* rights = session().cursor(kRights);
    if (!rights)
        return;
    rights->goTop();
    // Rows are removed from the top until none is left; a remove that fails also ends the loop,
    // which would otherwise never finish.
    while (!rights->eof() && rights->remove())
        rights->goTop();
    for (const MenuItemRow& t : menuitem()) {
        rights->append();
        rights->replace(QStringLiteral("funno"), t.funno);
        rights->replace(QStringLiteral("funname"), t.funname);
        rights->replace(QStringLiteral("rem"), t.rem);
        rights->replace(QStringLiteral("menucol"), t.menucol);
        rights->replace(QStringLiteral("menurow"), t.menurow);
        QVariantList ok;
        if (!stored || !stored(t.funname, ok))
            ok = QVariantList(10, true);
        // A list shorter than ten leaves the remaining rights off, because value() then gives an
        // invalid variant that reads as false.
        for (int i = 0; i < 10; ++i)
            rights->replace(okField(i), ok.value(i).toBool());
    }
    rights->goTop();
}

void usermark::newUser()
{
    ui::msgbox(QStringLiteral("C功能表整理中,請稍待!"));
    fillFromTemplate({});
    stdforms::refreshForm();
}

// Compares the template with the user's rows by number and name, and rebuilds the rows at the
// first mismatch. Rights are carried over by name: a function whose number changed keeps its ten
// values, while a new or renamed one gets all ten, and the message then asks for the rights to be
// defined again.
void usermark::editUser()
{
    ui::msgbox(QStringLiteral("C項目檢核中,請稍待!"));
    store::Cursor* rights = session().cursor(kRights);
    if (!rights)
        return;
    bool changed = false;
    for (const MenuItemRow& t : menuitem()) {
        const bool found = rights->locate([&](const store::Cursor& c) {
            return rightTrimmed(c.value(QStringLiteral("funno")).toString()) == t.funno;
        });
        if (!found || rightTrimmed(rights->value(QStringLiteral("funname")).toString()) != t.funname) {
            changed = true;
            break;
        }
    }
    if (changed) {
        // The user's rights as stored, by function name.
        QHash<QString, QVariantList> byName;
        const QString alias = QStringLiteral("useritem_stored");
        framework::KeepSelected keep(session());
        if (store::Cursor* s = session().query(
                QStringLiteral("SELECT funname, ok0, ok1, ok2, ok3, ok4, ok5, ok6, ok7, ok8, ok9 FROM useritem "
                               "WHERE logno = ?"),
                {logno()}, alias)) {
            for (bool more = s->goTop(); more && !s->eof(); more = s->skip(1)) {
                QVariantList ok;
                // Column 0 is the name, so ok0 is column 1 and ok9 is column 10.
                for (int i = 1; i <= 10; ++i)
                    ok << s->value(i).toBool();
                byName.insert(rightTrimmed(s->value(0).toString()), ok);
            }
            session().close(alias);
        }
        fillFromTemplate([&](const QString& funname, QVariantList& ok) {
            const auto it = byName.constFind(funname);
            if (it == byName.constEnd())
                return false;
            ok = *it;
            return true;
        });
        ui::msgbox(QStringLiteral("S檢核項目有更新,請再定義權限"));
    } else {
        ui::msgbox(QStringLiteral("C檢核項目完成"));
    }
    rights->goTop();
    stdforms::refreshForm();
}

// Writes one right of one row. It returns false and writes nothing unless the window is in New or
// Edit, the right is 0 to 9 and the model can move to the row. That move also matters for the
// replaces below, which act on the cursor's current row.
bool usermark::setRight(int row, int right, bool on)
{
    if (pcondflag != framework::COND_NEW && pcondflag != framework::COND_EDIT)
        return false;
    store::Cursor* rights = session().cursor(kRights);
    if (!rights || right < 0 || right > 9 || !rightsGrid()->model()->moveTo(row))
        return false;
    rights->replace(okField(right), on);
    // With ok3 already on, ticking ok0 leaves ok1 to ok9 as they are; with all nine off, it turns
    // them all on.
    if (right == 0) {
        bool any = false;
        for (int i = 1; i <= 9; ++i)
            any = any || rights->value(okField(i)).toBool();
        // Unticking "可用" clears the row; ticking it on an empty row gives every right.
        if (!on || !any)
            for (int i = 1; i <= 9; ++i)
                rights->replace(okField(i), on);
    }
    // The writes went to the cursor and not through the model, so the grid must reload to show
    // them.
    rightsGrid()->model()->reload();
    return true;
}

// The order matters: both refusals come before the first write, so a refused save leaves the rows
// and the password box as they were. Rights rows and password are then completed in the cursors,
// and only after that does the toolbar's Save step run.
void usermark::saveUser()
{
    const QString user = logno();
    if (user.trimmed().isEmpty()) {
        // A user without a number could never log in, and a blank login would find it.
        ui::msgbox(QStringLiteral("S使用識別碼不可空白!"));
        framework::focusController().moveFocusTo(keyBox());
        return;
    }
    if (!leavesAnAdministrator(false))
        return;
    ui::msgbox(QStringLiteral("C密碼設定檢核中,請稍待!"));
    if (store::Cursor* rights = session().cursor(kRights)) {
        for (bool more = rights->goTop(); more && !rights->eof(); more = rights->skip(1)) {
            QString usright;
            // One character per right, from ok0 to ok9: only ok0 and ok2 ticked gives
            // "1010000000".
            for (int i = 0; i < 10; ++i)
                usright += rights->value(okField(i)).toBool() ? QChar('1') : QChar('0');
            rights->replace(QStringLiteral("usright"), usright);
            // Rows built from the template carry no user number until this line ties them to the
            // header.
            rights->replace(QStringLiteral("logno"), user);
            rights->replace(QStringLiteral("logid"), QString());
        }
        rights->goTop();
    }
    if (store::Cursor* h = header(); h && !h->eof() && !h->bof()) {
        const QString typed = rightTrimmed(text::big5Left(m_password->text().trimmed(), 20));
        const QString stored = rightTrimmed(h->value(QStringLiteral("logid")).toString());
        // A typed password is hashed, and a new user gets a hash even when the box is empty. An
        // edit with an empty box keeps a stored hash, while a stored value that is not yet hashed
        // is hashed as it stands.
        if (!typed.isEmpty() || pcondflag == framework::COND_NEW)
            h->replace(QStringLiteral("logid"), hashPassword(typed));
        else if (!isHashedPassword(stored))
            h->replace(QStringLiteral("logid"), hashPassword(stored));
    }
    ui::msgbox(QStringLiteral("C檢核完成,存檔中!"));
    const QString typedPassword = m_password->text();
    toolbar()->step(framework::cmdmenu::Save);
    if (store::Cursor* rights = session().cursor(kRights))
        rights->goTop();
    stdforms::refreshForm();
    // A failed save that keeps what was typed (parameter 64) keeps the password box too, so
    // that the next Save stores the password typed and not an empty one.
    const bool kept = pcondflag == framework::COND_NEW || pcondflag == framework::COND_EDIT;
    if (kept && !toolbar()->lastSaveCode().isEmpty())
        m_password->setText(typedPassword);
}

// Tells whether the save or delete may go on; unless mark40_login is "1" it always may. For a
// save, the rights now in the grid can also satisfy the check. A delete takes those rights away,
// so they are not counted.
bool usermark::leavesAnAdministrator(bool deleting)
{
    if (!markIs(param::mark40_login, "1"))
        return true;
    // The user's stored rights are the ones this save or delete replaces.
    const QString user = logno();
    if (someoneAdministers(user))
        return true;
    if (!deleting && !user.trimmed().isEmpty())
        if (store::Cursor* rights = session().cursor(kRights)) {
            const store::Cursor::Bookmark at = rights->bookmark();
            QStringList held;
            const QStringList cells = administrationCells();
            for (bool more = rights->goTop(); more && !rights->eof(); more = rights->skip(1)) {
                const QString funno = rightTrimmed(rights->value(QStringLiteral("funno")).toString());
                // A number counts once, and only with ok0 ticked, so equal sizes mean that each
                // listed cell is held: with two listed and one ticked, 1 is not 2 and the save is
                // refused.
                if (cells.contains(funno) && rights->value(okField(0)).toBool() && !held.contains(funno))
                    held << funno;
            }
            // The scan moved the cursor; this puts it back on the row it was on.
            rights->goToBookmark(at);
            if (held.size() == cells.size())
                return true;
        }
    ui::msgbox(QStringLiteral("W%1後將沒有任何使用者可同時進入系統密碼設定及系統參數設定,無法存檔")
                   .arg(deleting ? QStringLiteral("刪除") : QStringLiteral("存檔")));
    return false;
}

void usermark::deleteUser()
{
    if (leavesAnAdministrator(true))
        toolbar()->step(framework::cmdmenu::Delete);
}

// Without a current user the window gets an empty string as its argument.
void usermark::printUser() { windowRegistry().open(QStringLiteral("pusermark"), WindowArgs{0, 0, {logno().trimmed()}}); }

}  // namespace tav::core::windows
