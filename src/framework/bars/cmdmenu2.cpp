/*
 * Runs one code table as a single edit session over the item view named by `ptablename`. edit()
 * puts the window's three state flags and the buttons into editing; save() and undo() end the
 * session through backToIdle(), which resets the same flags and buttons before it refreshes the
 * form. A save passes the focused control's leave check, then the repeated-key check, then drops
 * blank-key rows, and only then opens the transaction. A refusal before the rows are dropped
 * leaves the window in editing with the typed rows intact.
 */
#include "framework/bars/cmdmenu2.h"

#include "framework/controls/bar_button.h"

#include "core/param_catalogue.h"
#include "core/site.h"
#include "framework/base/adjust_window.h"
#include "framework/base/focus_controller.h"
#include "framework/base/window_access.h"
#include "framework/rules/audit.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/failure_cause.h"
#include "platform/store/transaction.h"
#include "platform/ui/msgbox.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QSet>
#include <functional>

namespace tav::framework {

namespace {

// The order is the layout order and must match `slots` and `actions` in the constructor, which are
// paired with this table by index. The names must stay equal to the object names that
// checkRights() looks up.
const BarButton kButtons[] = {
    {"savebtn", "存檔", "S", "", "kvsave.bmp", 0},  {"abortbtn", "還原", "U", "", "kvundo.bmp", 0},
    {"prnbtn", "列印", "P", "", "kvprint.bmp", 6},  {"closebtn", "離開", "C", "", "kvclose.bmp", 0},
    {"editbtn", "修改", "E", "", "kvedit.bmp", 4},  {"seabtn", "查詢", "R", "", "kvlocate.bmp", 3},
    {"showbtn", "調整", "O", "", "kvsource.bmp", 7},
};

// The function keys reach save() and undo() without a click, so the enabled state and the rights
// have to be tested here.
bool usable(const QPushButton* b) { return b->isEnabled() && !stdforms::rightHidden(b); }

}  // namespace

cmdmenu2::cmdmenu2(stdforms* window, const QString& name) : QWidget(window), m_window(window)
{
    setObjectName(name);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    // Entry i of `slots`, `actions` and `kButtons` describes one button: i = 4 is `editbtn`,
    // running edit(). A button added to one array must be added to the others at the same place,
    // and the loop count of 7 here and in checkRights() raised.
    QPushButton** slots[] = {&savebtn, &abortbtn, &prnbtn, &closebtn, &editbtn, &seabtn, &showbtn};
    const std::function<void()> actions[] = {[this] { save(); }, [this] { undo(); },   [this] { print(); },
                                             [this] { exit(); }, [this] { edit(); },   [this] { search(); },
                                             [this] { adjust(); }};
    for (int i = 0; i < 7; ++i) {
        auto* b = new QPushButton(this);
        dressBarButton(b, kButtons[i], true);   // a click leaves the focus in the grid's cell
        lay->addWidget(b);
        *slots[i] = b;
        connect(b, &QPushButton::clicked, this, actions[i]);
    }
    if (core::markIs(core::param::mark111_noadjust, "1"))
        stdforms::hideForGood(showbtn);
    // Has to follow the loop, since setIdle() uses the button pointers that the loop fills.
    setIdle();
}

void cmdmenu2::setIdle()
{
    // A button hidden by rights stays disabled here, so a return to idle does not bring it back to
    // life.
    for (QPushButton* b : {seabtn, editbtn, prnbtn, closebtn})
        b->setEnabled(!stdforms::rightHidden(b));
    savebtn->setEnabled(false);
    abortbtn->setEnabled(false);
}

void cmdmenu2::setEditing()
{
    // Exit is off as well, so from this bar an edit ends through Save or Undo.
    for (QPushButton* b : {seabtn, editbtn, prnbtn, closebtn})
        b->setEnabled(false);
    savebtn->setEnabled(true);
    abortbtn->setEnabled(true);
}

void cmdmenu2::backToIdle()
{
    // The flags change before refreshForm(), so the refresh runs with the window already in its
    // idle state.
    m_window->pcondflag = COND_IDLE;
    m_window->pnewflag = false;
    m_window->pupdmode = false;
    setIdle();
    m_window->refreshForm();
}

void cmdmenu2::edit()
{
    m_window->pcondflag = COND_EDIT;
    m_window->pnewflag = false;
    m_window->pupdmode = true;
    setEditing();
    m_window->refreshForm();
}

// Walks the whole view and reports the first repeated key through `key`, which is left untouched
// when there is none. Without a cursor or key fields there is nothing to compare and the answer is
// false. Values are trimmed first, so "A1" and "A1 " count as one code.
bool cmdmenu2::duplicateKey(QString* key) const
{
    store::Cursor* c = m_window->session().cursor(ptablename);
    const QStringList keys = c ? c->def().keyFields : QStringList();
    if (!c || keys.isEmpty())
        return false;
    const int drop = c->fieldIndex(pdelkey);
    QSet<QString> seen;
    bool dup = false;
    // The walk moves the cursor, so the row number is kept and restored at the end; a refused save
    // then leaves the user on the same row.
    const int keep = c->recno();
    for (bool more = c->goTop(); more && !dup; more = c->skip(1)) {
        if (drop >= 0 && c->value(drop).toString().trimmed().isEmpty())
            continue;   // dropped before the write
        QStringList parts;
        for (const QString& k : keys)
            parts << c->value(k).toString().trimmed();
        const QString joined = parts.join(QLatin1Char(' '));
        dup = seen.contains(joined);
        if (dup)
            *key = joined;
        seen.insert(joined);
    }
    c->goTo(keep);
    return dup;
}

bool cmdmenu2::save()
{
    // Set before the first check, so each early return below leaves "ABORT" as the outcome.
    lcLog_Savetype = QStringLiteral("ABORT");
    if (!focusController().checkFocusedLeave())
        return false;
    store::DataSession& session = m_window->session();
    store::Cursor* c = session.cursor(ptablename);
    if (!c)
        return false;
    // Two rows with one code would be written back to one stored row: refused before
    // anything is dropped or written, with the grid as typed.
    QString key;
    if (!psharedkeys && duplicateKey(&key)) {
        ui::msgbox(QStringLiteral("W代號重複:") + key + QStringLiteral(",請修正後再存檔"));
        return false;
    }
    KeepSelected keep(session);
    session.select(ptablename);
    const int drop = c->fieldIndex(pdelkey);
    if (drop >= 0) {
        for (bool more = c->goTop(); more;) {
            if (c->value(drop).toString().trimmed().isEmpty()) {
                const bool appended = c->rowState() == store::RowState::Appended;
                c->remove();
                // Removing an appended row leaves the cursor on its follower, so a further skip
                // would pass over a row unchecked. A removed stored row keeps its place until the
                // write, so it needs the skip.
                more = appended ? !c->eof() : c->skip(1);   // an appended row is gone at once
            } else {
                more = c->skip(1);
            }
        }
    }
    bool ok = false;
    QString why;
    {
        store::Transaction tx({c->def().database});
        // The steps short-circuit: a failed start skips the update, and a failed update skips the
        // commit. The inner block ends the transaction before a message box waits for the user.
        ok = tx.ok() && c->update(true) && tx.commit();
        // Read while the transaction still exists; its own error comes first, the cursor's when it
        // has none.
        why = !tx.lastError().isEmpty() ? tx.lastError() : c->lastError();
    }
    if (!ok) {
        c->revert();
        lcLog_Savetype = QStringLiteral("REVERT");
        ui::msgbox(store::withCause(QStringLiteral("W存檔不成功!請重存!"), why));
    } else {
        lcLog_Savetype = QStringLiteral("COMMIT");
        ui::msgbox(QStringLiteral("S存檔完畢!"));
    }
    // Runs after a commit and after a revert alike, so the grid shows what is stored.
    if (pviewdbf)
        session.requery(ptablename);
    backToIdle();
    return ok;
}

void cmdmenu2::undo()
{
    store::DataSession& session = m_window->session();
    KeepSelected keep(session);
    if (store::Cursor* c = session.cursor(ptablename)) {
        // Pending changes are discarded before the view is fetched again.
        c->revert();
        if (pviewdbf)
            session.requery(ptablename);
    }
    backToIdle();
}

void cmdmenu2::search() { backToIdle(); }

void cmdmenu2::print() { backToIdle(); }

void cmdmenu2::adjust() { openAdjustWindow(*m_window, {}, true); }

void cmdmenu2::exit()
{
    auditRow(m_window->windowTitle(), QStringLiteral("離開處理"), QStringLiteral("closebtn"));
    m_window->release();
}

void cmdmenu2::checkRights()
{
    // Entries with right 0 are passed over, so Save, Undo and Exit are not subject to a right.
    for (int i = 0; i < 7; ++i)
        if (kButtons[i].right)
            m_window->applyRight(findChild<QPushButton*>(QString::fromLatin1(kButtons[i].name)), kButtons[i].right);
}

void cmdmenu2::saveByKey()
{
    if (usable(savebtn))
        save();
}

void cmdmenu2::undoByKey()
{
    if (usable(abortbtn))
        undo();
}

}  // namespace tav::framework
