/*
 * Moves the window's header cursor from record to record and brings the item views and the form
 * along. Each move fetches the view again when `pviewdbf` is set, places the cursor, switches the
 * buttons through onoffbtn() and finishes in endMove(), which reloads the items before the form is
 * redrawn. Previous and next first pass through reposition(), because the fetch can lose the row
 * they start from. A browse hands its chosen key back through a global text, and goToKey() then
 * looks it up. Table name and view flags come from a RecordSettings object that may be shared with
 * the `cmdmenu` toolbar.
 */
#include "framework/bars/fpointer.h"

#include "core/globals.h"
#include "core/param_catalogue.h"
#include "core/site.h"
#include "core/tempfile.h"
#include "core/window_registry.h"
#include "framework/bars/cmdmenu.h"
#include "framework/base/pick_call.h"
#include "framework/base/stdforms.h"
#include "framework/base/window_access.h"
#include "framework/controls/bar_button.h"
#include "framework/rules/fixed_width.h"
#include "platform/store/cursor.h"
#include "platform/store/failure_cause.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/prompt.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>

namespace tav::framework {

namespace {

// The exclamation box of the moves, titled "訊息視窗", with an OK button.
void exclaim(const QString& text)
{
    const QString title = QStringLiteral("訊息視窗");
    // The box is built only if the prompt layer runs the lambda; the answer is OK either way.
    ui::ask(ui::Prompt{ui::PromptKind::Message, QChar('!'), title, text, ui::IDOK}, [&] {
        QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, ui::mainWindow());
        box.exec();
        return QVariant(ui::IDOK);
    });
}

QPushButton* moveButton(QWidget* parent, QHBoxLayout* lay, const char* name, const char* caption, const char* key,
                        const char* tip, const char* picture)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setShortcut(QKeySequence(QStringLiteral("Alt+") + QString::fromLatin1(key)));
    clickOnAccessKey(b);
    b->setToolTip(QString::fromUtf8(tip));
    b->setIcon(QIcon(core::site().path(QStringLiteral("jpg/") + QString::fromLatin1(picture))));
    // Keeps Enter in a dialog from pressing a move button by default.
    b->setAutoDefault(false);
    // Tab can reach the button but a mouse click does not take the focus, so the user's control
    // keeps it during a move.
    b->setFocusPolicy(Qt::TabFocus);
    lay->addWidget(b);
    return b;
}

// Key values compared as the store orders them: numbers by value, the rest as text.
int compareKeys(const QVariant& a, const QVariant& b)
{
    // Numeric comparison needs both sides to be non-text. As numbers 9 comes before 10, while as
    // text "9" comes after "10"; a single text side makes the whole comparison textual.
    const bool numbers = a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString;
    if (numbers)
        return a.toDouble() < b.toDouble() ? -1 : (a.toDouble() > b.toDouble() ? 1 : 0);
    return a.toString().compare(b.toString());
}

}  // namespace

fpointer::fpointer(stdforms* window, const QString& name, std::shared_ptr<RecordSettings> settings)
    : QFrame(window), m_window(window), m_settings(std::move(settings))
{
    setObjectName(name);
    // Settings passed in win, then those of the toolbar named by `pcmdmenu`, then a fresh set.
    // With a shared set, a change of table name made through the toolbar is seen here too. The
    // toolbar can be found only if it was created before this navigator.
    if (!m_settings)
        if (auto* toolbar = qobject_cast<cmdmenu*>(window->resolve(window->pcmdmenu)))
            m_settings = toolbar->sharedSettings();
    if (!m_settings)
        m_settings = std::make_shared<RecordSettings>();
    setFrameShape(QFrame::Box);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    topbtn = moveButton(this, lay, "topbtn", "首筆", "I", "最前一筆", "kvtop.bmp");
    backbtn = moveButton(this, lay, "backbtn", "上筆", "J", "上筆", "kvback.bmp");
    nextbtn = moveButton(this, lay, "nextbtn", "下筆", "K", "下筆", "kvnext.bmp");
    endbtn = moveButton(this, lay, "endbtn", "尾筆", "L", "最後一筆", "kvend.bmp");
    browbtn = moveButton(this, lay, "browbtn", "瀏灠", "M", "瀏灠", "kvbrowse.bmp");
    if (core::markIs(core::param::mark29_nobrowse, "!"))
        browbtn->setVisible(false);
    connect(topbtn, &QPushButton::clicked, this, &fpointer::first);
    connect(backbtn, &QPushButton::clicked, this, &fpointer::previous);
    connect(nextbtn, &QPushButton::clicked, this, &fpointer::next);
    connect(endbtn, &QPushButton::clicked, this, &fpointer::last);
}

// Mode 1 means the first row, so the backward buttons go off; mode 2 means the last row, so the
// forward ones do; mode 3 leaves all four on. Other values change nothing.
void fpointer::onoffbtn(int mode)
{
    if (mode < 1 || mode > 3)
        return;
    topbtn->setEnabled(mode != 1);
    backbtn->setEnabled(mode != 1);
    nextbtn->setEnabled(mode != 2);
    endbtn->setEnabled(mode != 2);
}

// The first character picks the button, by letter or by digit, and a second character '0' turns it
// off. "T0" disables `topbtn`, while "T", "T1" and "1" enable it. An unknown first character is
// ignored.
void fpointer::applyCode(const QString& code)
{
    if (code.isEmpty())
        return;
    QPushButton* b = nullptr;
    switch (code.at(0).toUpper().unicode()) {
    case 'T': case '1': b = topbtn; break;
    case 'B': case '2': b = backbtn; break;
    case 'N': case '3': b = nextbtn; break;
    case 'E': case '4': b = endbtn; break;
    default: return;
    }
    const bool on = code.size() < 2 || code.at(1) != QLatin1Char('0');
    b->setEnabled(on);
    // Switching a move on also makes browsing available; switching one off leaves the browse
    // button as it was.
    if (on)
        browbtn->setEnabled(true);
}

void fpointer::setControlsEnabled(bool enabled)
{
    for (QPushButton* b : {topbtn, backbtn, nextbtn, endbtn, browbtn})
        b->setEnabled(enabled);
}

void fpointer::setBrowseAction(std::function<void()> action)
{
    // Earlier receivers of the click are dropped first; otherwise one click would run the old
    // action and the new one. An empty action leaves a button that does nothing.
    disconnect(browbtn, &QPushButton::clicked, nullptr, nullptr);
    connect(browbtn, &QPushButton::clicked, this, [action] {
        if (action)
            action();
    });
}

void fpointer::reloadItems()
{
    // Without `potom` no item views are fetched on a move.
    if (m_settings->potom)
        m_settings->requeryItems(m_window->session(), true);
}

void fpointer::endMove()
{
    reloadItems();
    m_window->refreshForm();
}

void fpointer::first()
{
    store::Cursor* c = m_window->session().cursor(m_settings->ptablename);
    if (!c)
        return;
    // The fetch may place the cursor on another row, so it has to come before goTop().
    if (m_settings->pviewdbf)
        m_window->session().requery(m_settings->ptablename);
    // With no rows the move ends here, leaving the buttons and the form as they were.
    if (!c->goTop()) {
        ui::msgbox(QStringLiteral("S檔內無任何資料"));
        return;
    }
    onoffbtn(1);
    endMove();
}

void fpointer::last()
{
    store::Cursor* c = m_window->session().cursor(m_settings->ptablename);
    if (!c)
        return;
    if (m_settings->pviewdbf)
        m_window->session().requery(m_settings->ptablename);
    // Reached after the fetch, so the bottom row is the last of the fresh data.
    if (!c->goBottom()) {
        ui::msgbox(QStringLiteral("S檔內無任何資料"));
        return;
    }
    onoffbtn(2);
    endMove();
}

// Tells whether the cursor stands on a row to step from, fetching a view again on the way. A
// table, or a view without `pmainkey`, is not fetched and just has its position tested. The
// callers check that the cursor exists before calling.
bool fpointer::reposition()
{
    store::Cursor* c = m_window->session().cursor(m_settings->ptablename);
    if (!m_settings->pviewdbf || pmainkey.trimmed().isEmpty())
        return !c->eof() && !c->bof();
    // Position and key are read before the fetch, which replaces the rows; afterwards there would
    // be nothing to compare with. Take keys 10, 20 and 30 with the cursor on 30: if 30 has gone,
    // the fetch lands on 20, and 20 < 30 gives false.
    const bool had = !c->eof() && !c->bof();
    const QVariant key = c->value(pmainkey);
    m_window->session().requery(m_settings->ptablename);
    if (c->eof() || c->bof())
        return false;
    // The re-query falls back to the last row when nothing is at or after the key.
    return !had || compareKeys(c->value(pmainkey), key) >= 0;
}

void fpointer::previous()
{
    store::Cursor* c = m_window->session().cursor(m_settings->ptablename);
    if (!c)
        return;
    if (!reposition()) {
        exclaim(QStringLiteral("檔內無任何資料"));
        return;
    }
    // A failed step has left the rows at the top, so goTop() puts the cursor back on a record. The
    // end is noticed only by stepping past it: from row 2 the move reaches row 1 with mode 3, and
    // the next press beeps and sets mode 1.
    if (!c->skip(-1)) {
        QApplication::beep();
        exclaim(QStringLiteral("已最上一筆"));
        c->goTop();
        onoffbtn(1);
    } else {
        onoffbtn(3);
    }
    endMove();
}

void fpointer::next()
{
    store::Cursor* c = m_window->session().cursor(m_settings->ptablename);
    if (!c)
        return;
    const bool found = reposition();
    // A lost start row is not yet an empty table; only when goBottom() fails too are there no
    // rows.
    if (!found && !c->goBottom()) {
        QApplication::beep();
        exclaim(QStringLiteral("無任何資料"));
        return;
    }
    // When the start row was lost, the cursor already stands on the last row, so no step is tried
    // and the move is treated as having reached the end.
    if (!found || !c->skip(1)) {
        QApplication::beep();
        c->goBottom();
        exclaim(QStringLiteral("已最後一筆"));
        onoffbtn(2);
    } else {
        onoffbtn(3);
    }
    endMove();
}

void fpointer::browse(const QString& browseWindow, const QString& handBack, const QString& blank,
                      const BrowseRows& gather, bool everyKey)
{
    core::Globals& g = core::globals();
    // Preset so that a browse window closed without a choice leaves `blank` to be read back.
    g.setText(handBack, blank);
    const QString alias = core::tempfile(QStringLiteral("C"));
    // Publishes the temporary alias in a global text, where it can be read without being passed to
    // openFrom().
    g.setText(QStringLiteral("cTfilebrs"), alias);
    store::DataSession& session = m_window->session();
    {
        KeepSelected keep(session);
        // The browse works in this window's session: the rows gathered, selected, at the first.
        if (store::Cursor* rows = gather(session, alias)) {
            session.select(alias);
            rows->goTop();
            openFrom(m_window, browseWindow);
        } else {
            ui::msgbox(QStringLiteral("W") + store::failureCause(session.lastError()));
        }
        // Closes the gathered rows on the success and failure paths alike. The browse must be
        // finished by now, since its rows go here and its key is read just below.
        session.close(alias);
    }
    const QString key = g.text(handBack);
    // A window over a view acts only on a key handed back; one over a table looks every key
    // up, a blank one too, and stands on its first row when no row has it.
    if (m_settings->pviewdbf && !everyKey && key.trimmed().isEmpty())
        m_window->refreshForm();
    else
        goToKey(key);
}

// Stands the header on the row whose `pmainkey` equals `key`, or on the first row when none does.
// Without a cursor only the form is refreshed.
void fpointer::goToKey(const QString& key)
{
    store::DataSession& session = m_window->session();
    store::Cursor* c = session.cursor(m_settings->ptablename);
    if (c) {
        if (m_settings->pviewdbf)
            session.requery(m_settings->ptablename);
        // Trailing blanks are removed on both sides, so a padded "A001  " finds "A001"; leading
        // blanks still count.
        const QString wanted = rightTrimmed(key);
        if (!c->locate([&](const store::Cursor& row) { return rightTrimmed(row.value(pmainkey).toString()) == wanted; }))
            c->goTop();
        reloadItems();
        // Leaves the header table selected for the form refresh, whatever the item reload
        // selected.
        session.select(m_settings->ptablename);
    }
    m_window->refreshForm();
}

}  // namespace tav::framework
