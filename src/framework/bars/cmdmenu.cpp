/*
 * Runs the record toolbar of a window: nine buttons whose clicks all pass through click(), which
 * runs the checks of a save and then either the window's own handler or the built-in step. The
 * steps share the window's pcondflag, pnewflag and pupdmode, the session's cursors named by the
 * settings, and lcLog_Savetype, which holds how the last delete or save ended. New and Edit open
 * an entry and shut the navigator; a finished save or an undo returns to the idle state and opens
 * it again. Button states are changed through short codes handed to onoffcmd.
 */
#include "framework/bars/cmdmenu.h"

#include "framework/controls/bar_button.h"

#include "core/globals.h"
#include "core/param_catalogue.h"
#include "core/site.h"
#include "core/window_registry.h"
#include "framework/bars/fpointer.h"
#include "framework/base/focus_controller.h"
#include "framework/forms/field_binding.h"
#include "framework/rules/audit.h"
#include "framework/rules/save_transaction.h"
#include "platform/store/cursor.h"
#include "platform/store/failure_cause.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/prompt.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <utility>
#include <vector>

namespace tav::framework {

namespace {

// The row order must match the Button enum: the constructor casts the row number to a Button, and
// checkRights indexes the table by Button. The last number is the right given to applyRight; the
// rows with 0 are the ones checkRights passes over.
const BarButton kButtons[] = {
    {"newbtn", "新增", "A", "新增", "kvadd.bmp", 2},
    {"seabtn", "查詢", "R", "查詢", "kvlocate.bmp", 3},
    {"editbtn", "修改", "E", "修改", "kvedit.bmp", 4},
    {"delbtn", "刪除", "D", "刪除", "kvdelete.bmp", 5},
    {"closebtn", "離開", "C", "離開", "kvclose.bmp", 0},
    {"savebtn", "存檔", "S", "存檔", "kvsave.bmp", 0},
    {"abortbtn", "還原", "U", "放棄", "kvundo.bmp", 0},
    {"prnbtn", "列印", "P", "列印", "kvprint.bmp", 6},
    {"showbtn", "調整", "O", "劃面及報表調整功能", "kvsource.bmp", 7},
};

// In each code the letter picks the button and the digit switches it. While a record is entered
// only Save and Abort are live; while a step runs none is; at rest all but those two are.
const QStringList kEditingSet{"N0", "S0", "E0", "D0", "C0", "I1", "A1", "P0"};
const QStringList kBusySet{"N0", "S0", "E0", "D0", "C0", "I0", "A0", "P0"};
const QStringList kIdleSet{"N1", "S1", "E1", "D1", "C1", "I0", "A0", "P1"};

// The delete question: Yes and No, a question icon, No the default, titled "訊息視窗".
bool confirmDelete()
{
    const QString title = QStringLiteral("訊息視窗");
    const QString text = QStringLiteral("是否確定刪除?");
    const QVariant answer = ui::ask(ui::Prompt{ui::PromptKind::Message, QChar('Y'), title, text, ui::IDNO}, [&] {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, ui::mainWindow());
        box.setDefaultButton(QMessageBox::No);
        // Anything other than Yes, closing the box included, counts as No.
        return QVariant(box.exec() == QMessageBox::Yes ? ui::IDYES : ui::IDNO);
    });
    return answer.toInt() == ui::IDYES;
}

}  // namespace

cmdmenu::cmdmenu(stdforms* window, const QString& name, std::shared_ptr<RecordSettings> settings)
    : QWidget(window), m_window(window), m_settings(std::move(settings))
{
    setObjectName(name);
    // Without settings of its own the toolbar takes the navigator's object, so both work on the
    // same tables; only when there is no navigator, or it has none, does it make a fresh one.
    if (!m_settings)
        if (auto* nav = qobject_cast<fpointer*>(window->resolve(window->ppointer)))
            m_settings = nav->sharedSettings();
    if (!m_settings)
        m_settings = std::make_shared<RecordSettings>();
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    QPushButton** slots[] = {&newbtn, &seabtn, &editbtn, &delbtn, &closebtn, &savebtn, &abortbtn, &prnbtn, &showbtn};
    for (int i = 0; i < 9; ++i) {
        auto* b = new QPushButton(this);
        dressBarButton(b, kButtons[i], true);
        lay->addWidget(b);
        *slots[i] = b;
        const Button which = Button(i);
        connect(b, &QPushButton::clicked, this, [this, which] { click(which); });
    }
    if (core::markIs(core::param::mark111_noadjust, "1"))
        stdforms::hideForGood(showbtn);
    idleSet();
}

QPushButton* cmdmenu::button(Button b) const
{
    switch (b) {
    case New: return newbtn;
    case Search: return seabtn;
    case Edit: return editbtn;
    case Delete: return delbtn;
    case Close: return closebtn;
    case Save: return savebtn;
    case Abort: return abortbtn;
    case Print: return prnbtn;
    case Show: return showbtn;
    }
    return nullptr;
}

// A first code of "ALL" applies the idle set and ignores the rest. Otherwise each code is a letter
// or its number, then an optional digit: "I0" disables Save, while "I1", "5" and plain "I" enable
// it. Empty and unknown codes are skipped.
void cmdmenu::onoffcmd(const QStringList& codes)
{
    if (!codes.isEmpty() && codes.first() == QLatin1String("ALL")) {
        onoffcmd(kIdleSet);
        return;
    }
    for (const QString& code : codes) {
        if (code.isEmpty())
            continue;
        QList<QPushButton*> targets;
        switch (code.at(0).toUpper().unicode()) {
        case 'N': case '1': targets = {newbtn}; break;
        case 'S': case '2': targets = {seabtn}; break;
        case 'E': case '3': targets = {editbtn}; break;
        case 'D': case '4': targets = {delbtn}; break;
        case 'I': case '5': targets = {savebtn}; break;
        case 'A': case '6': targets = {abortbtn}; break;
        case 'P': case '7': targets = {prnbtn, showbtn}; break;
        case 'C': case '8': targets = {closebtn}; break;
        default: continue;
        }
        const bool on = code.size() < 2 || code.at(1) != QLatin1Char('0');
        // A button hidden by the user's rights stays disabled even when its code says on, which
        // also keeps saveByKey and undoByKey from reaching it.
        for (QPushButton* b : targets)
            b->setEnabled(on && !stdforms::rightHidden(b));
    }
}

void cmdmenu::editingSet() { onoffcmd(kEditingSet); }
void cmdmenu::busySet() { onoffcmd(kBusySet); }

fpointer* cmdmenu::navigator() const { return qobject_cast<fpointer*>(m_window->resolve(m_window->ppointer)); }

// Passes codes on to the navigator, where "ALL" enables every control; a window without a
// navigator is left as it is.
void cmdmenu::onoffpor(const QStringList& codes)
{
    fpointer* nav = navigator();
    if (!nav)
        return;
    if (!codes.isEmpty() && codes.first() == QLatin1String("ALL")) {
        nav->setControlsEnabled(true);
        return;
    }
    for (const QString& code : codes)
        nav->applyCode(code);
}

// Looked up on each call and possibly null, so callers test the result before using it.
store::Cursor* cmdmenu::header() const { return m_window->session().cursor(m_settings->ptablename); }

void cmdmenu::setBinding(FieldBinding* binding) { m_binding = binding; }

void cmdmenu::setClick(Button b, std::function<void()> handler) { m_clicks[b] = std::move(handler); }

void cmdmenu::click(Button b)
{
    // Save first runs the leave check of the focused control and stops when it refuses.
    if (b == Save && !focusController().checkFocusedLeave())
        return;
    // The bound boxes are in the row buffer before the window's save or the toolbar's.
    if (b == Save && m_binding && !m_binding->flush())
        return;
    // Asked after the flush, so the window's own check can read the typed values from the row
    // buffer.
    if (b == Save && beforeSave && !beforeSave())
        return;
    // A handler set by setClick replaces the built-in step entirely, state and button changes
    // included; an empty one falls back to the step. The save checks above run in both cases.
    const auto it = m_clicks.constFind(b);
    if (it != m_clicks.constEnd() && *it)
        (*it)();
    else
        step(b);
}

void cmdmenu::step(Button b)
{
    switch (b) {
    case New: newStep(); break;
    case Search: searchStep(); break;
    case Edit: editStep(); break;
    case Delete: deleteStep(); break;
    case Close: closeStep(); break;
    case Save: saveStep(); break;
    case Abort: undoStep(); break;
    case Print: printStep(); break;
    case Show: showStep(); break;
    }
}

void cmdmenu::checkRights()
{
    for (Button b : {New, Search, Edit, Delete, Print, Show})
        m_window->applyRight(button(b), kButtons[b].right);
}

// The keyboard route goes through click, so it meets the same checks and handlers as the mouse,
// and does nothing while the button is disabled or hidden.
void cmdmenu::saveByKey()
{
    if (savebtn->isEnabled() && !stdforms::rightHidden(savebtn))
        click(Save);
}

void cmdmenu::undoByKey()
{
    if (abortbtn->isEnabled() && !stdforms::rightHidden(abortbtn))
        click(Abort);
}

void cmdmenu::setState(int condflag, bool newflag)
{
    m_window->pcondflag = condflag;
    m_window->pnewflag = newflag;
}

void cmdmenu::focusKeyBox()
{
    QWidget* key = m_window->resolve(m_window->pgetkey);
    // While a record is entered, a key box that takes no input here hands the focus on to
    // the next box that does, so that typing starts in the record.
    if (entryAllowed(EntryRule::Editing, m_window->pcondflag))
        focusController().moveFocusToOrNext(key);
    else
        focusController().moveFocusTo(key);
}

// Parameter 104 set to "0" turns this off. The key is the "value" property of the box fgetkey1, or
// its "text" when it has no such property, and stays empty when the window has no such box.
void cmdmenu::auditButton(const QString& buttonName)
{
    if (core::markIs(core::param::mark104_auditlog, "0"))
        return;
    QString key;
    if (const QWidget* box = m_window->resolve(QStringLiteral("fgetkey1"))) {
        const QVariant v = box->property("value");
        key = (v.isValid() ? v : box->property("text")).toString();
    }
    auditRow(m_window->windowTitle(), key, buttonName);
}

// The state is set first because focusKeyBox reads pcondflag to decide where the focus goes. The
// navigator is shut so that the user cannot move off the new row while it is being typed.
void cmdmenu::newStep()
{
    setState(COND_NEW, true);
    m_window->pupdmode = true;
    m_window->session().select(m_settings->ptablename);
    if (store::Cursor* h = header())
        h->append();
    if (bothItemFlags())
        m_settings->requeryItems(m_window->session(), false);
    m_window->refreshForm();
    editingSet();
    if (fpointer* nav = navigator())
        nav->setControlsEnabled(false);
    focusKeyBox();
}

void cmdmenu::searchStep()
{
    setState(COND_IDLE, false);
    m_window->pupdmode = false;
    // All buttons are off while the search runs, so no second step can be started from the toolbar
    // until it returns.
    busySet();
    if (seekprg)
        seekprg();
    idleSet();
}

void cmdmenu::editStep()
{
    setState(COND_EDIT, false);
    m_window->pupdmode = true;
    m_window->refreshForm();
    editingSet();
    if (fpointer* nav = navigator())
        nav->setControlsEnabled(false);
    focusKeyBox();
}

void cmdmenu::revertAll()
{
    if (store::Cursor* h = header())
        h->revert(h->def().buffering != store::Buffering::Table);
    if (bothItemFlags())
        for (const QString& view : m_settings->itemViews())
            if (store::Cursor* c = m_window->session().cursor(view))
                c->revert();
}

void cmdmenu::deleteStep()
{
    setState(COND_DELETE, false);
    m_window->pupdmode = false;
    // Stays "ABORT" when there is no row or the question is answered No; otherwise it turns to
    // "DELETE" and ends as "COMMIT" or "REVERT".
    lcLog_Savetype = QStringLiteral("ABORT");
    busySet();
    store::DataSession& session = m_window->session();
    store::Cursor* h = header();
    // With no current row there is nothing to delete.
    if (h && !h->eof() && !h->bof() && (!pdelask || confirmDelete())) {
        lcLog_Savetype = QStringLiteral("DELETE");
        // The row after the one deleted, noted before the write.
        const qint64 deleted = h->rid();
        // Steps forward to read the next row's id and back again. With rows 10, 20, 30 and the
        // cursor on 20, nextRid is 30; on 30 there is no next row and it is 0.
        const bool hasNext = h->skip(1);
        const qint64 nextRid = hasNext ? h->rid() : 0;
        h->skip(-1);
        // The delete is written only if stepping back landed on the row noted before, so another
        // row is never deleted in its place.
        const WriteOutcome w = h->rid() == deleted ? writeRecord(session, *m_settings, WriteMode::Delete) : WriteOutcome{};
        if (!w.ok) {
            revertAll();
            ui::msgbox(store::withCause(QStringLiteral("S存檔不成功!請重存!"), w.error));
            lcLog_Savetype = QStringLiteral("REVERT");
            // The rolled-back rows are read again: the buffers no longer hold them.
            session.requery(m_settings->ptablename);
            h->goBottom();
            if (m_settings->potom)
                m_settings->requeryItems(session, false);
        } else {
            lcLog_Savetype = QStringLiteral("COMMIT");
            // Decides where the user ends up: on the row that followed the deleted one when the
            // cursor reached it, otherwise on the last row, with the navigator's N and E codes
            // switched off.
            const bool onNext = hasNext && !h->eof() && h->rid() == nextRid;
            if (!onNext) {
                if (bothItemFlags())
                    session.requery(m_settings->ptablename);
                h->goBottom();
                onoffpor({QStringLiteral("T1"), QStringLiteral("B1"), QStringLiteral("N0"), QStringLiteral("E0")});
            } else {
                if (bothItemFlags()) {
                    session.requery(m_settings->ptablename);   // keeps the row reached, by id
                    if (h->eof() || h->rid() != nextRid)
                        h->goBottom();
                }
                onoffpor({QStringLiteral("T1"), QStringLiteral("B1"), QStringLiteral("N1"), QStringLiteral("E1")});
            }
            if (bothItemFlags()) {
                m_settings->requeryItems(session, false);
                session.select(m_settings->ptablename);
            }
        }
    }
    m_window->refreshForm();
    idleSet();
}

void cmdmenu::saveStep()
{
    lcLog_Savetype = QStringLiteral("ABORT");
    m_saveCode.clear();
    store::DataSession& session = m_window->session();
    // The steps below change the selected table, so the caller's selection is noted here and put
    // back at the end, whether the save succeeds or fails.
    const QString remembered = session.selected() ? session.selectedAlias() : m_settings->ptablename;
    session.select(m_settings->ptablename);
    // Parameter 64 other than "0": a failed save keeps what was typed. The cursors as they
    // stand before the write are copied, and the copies put back after the rollback.
    const bool keepTyped = !core::markIs(core::param::mark64_failrestore, "0");
    // Each copy is paired with its live cursor and must be taken before writeRecord, which works
    // on those same cursors. Item views are copied only when potom is set.
    std::vector<std::pair<store::Cursor*, store::Cursor>> typed;
    if (keepTyped) {
        QStringList written{m_settings->ptablename};
        if (m_settings->potom)
            written += m_settings->itemViews();
        for (const QString& alias : written)
            if (store::Cursor* c = session.cursor(alias))
                typed.emplace_back(c, *c);
    }
    const WriteOutcome w = writeRecord(session, *m_settings, WriteMode::Save);
    if (!w.ok) {
        if (keepTyped)
            for (auto& [cursor, copy] : typed)
                *cursor = std::move(copy);
        else
            revertAll();
        m_saveCode = w.code;
        // The result code, then what the write met.
        ui::msgbox(store::withCause(QStringLiteral("S存檔不成功!請檢查及重新輸入!(") + w.code + QStringLiteral(")"), w.error));
        lcLog_Savetype = QStringLiteral("REVERT");
        // Kept: state, buttons and navigator stay as they were, so Save and Undo go on.
        if (!keepTyped) {
            // Cursors whose own write succeeded before the rollback hold rows that are not
            // stored: they are read again.
            session.requery(m_settings->ptablename);
            if (store::Cursor* h = header())
                h->goBottom();
            if (m_settings->potom)
                m_settings->requeryItems(session, false);
            setState(COND_IDLE, false);
            m_window->pupdmode = false;
            idleSet();
            onoffpor({QStringLiteral("ALL")});
        }
    } else {
        if (bothItemFlags())
            m_settings->requeryItems(session, false);
        lcLog_Savetype = QStringLiteral("COMMIT");
        const bool ask = !core::markIs(core::param::mark113_noask, "1");
        // Yes goes straight on: after a new record another is opened, after an edit the same one
        // is edited again. pcondflag still holds the entry's state here because setState has not
        // yet run, and going through click lets the window's own handler take over.
        if (ask && ui::msgbox(QStringLiteral("Y存檔完畢!是否繼續")) == ui::IDYES) {
            click(m_window->pcondflag == COND_NEW ? New : Edit);
        } else {
            setState(COND_IDLE, false);
            m_window->pupdmode = false;
            idleSet();
            onoffpor({QStringLiteral("ALL")});
        }
    }
    session.select(remembered);
    m_window->refreshForm();
}

void cmdmenu::undoStep()
{
    store::DataSession& session = m_window->session();
    session.select(m_settings->ptablename);
    revertAll();
    // pnewflag is kept through this call because the next test needs it: undoing a new record
    // takes away the appended row, so the cursor is sent to the last one. It is cleared further
    // down.
    setState(COND_UNDO, m_window->pnewflag);
    if (m_window->pnewflag)
        if (store::Cursor* h = header())
            h->goBottom();
    if (bothItemFlags())
        m_settings->requeryItems(session, false);
    setState(COND_IDLE, false);
    m_window->pupdmode = false;
    auditButton(QStringLiteral("abortbtn"));
    m_window->refreshForm();
    idleSet();
    if (fpointer* nav = navigator())
        nav->setControlsEnabled(true);
    focusKeyBox();
}

// Works like the search step: the entry state is cleared first, and the buttons are off until
// printprg returns.
void cmdmenu::printStep()
{
    setState(COND_IDLE, false);
    m_window->pupdmode = false;
    busySet();
    if (printprg)
        printprg();
    idleSet();
}

// Opens the window named in pscrprg, or "Scr_" plus this window's name when that is blank, so a
// window named abc gives "Scr_abc". If that does not open, the general scr_stdadj is opened
// instead.
void cmdmenu::showStep()
{
    const QString own = QStringLiteral("Scr_") + m_window->name();
    const QString name = m_window->pscrprg.trimmed().isEmpty() ? own : m_window->pscrprg.trimmed();
    if (core::windowRegistry().open(name).ok)
        return;
    // Set before the open, so the name is already there when scr_stdadj starts.
    core::globals().setText(QStringLiteral("cAdjPrgname"), own);
    core::windowRegistry().open(QStringLiteral("scr_stdadj"));
}

void cmdmenu::closeStep()
{
    // Logged before the release, since auditButton reads the title and key box of the window being
    // closed.
    auditButton(QStringLiteral("closebtn"));
    m_window->release();
}

}  // namespace tav::framework
