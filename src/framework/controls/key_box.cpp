/*
 * Gives a line edit the behaviour of a key field. An event filter turns F2 and double-clicks into
 * a picker call, and the focus controller asks check() whether the box may be left. Both paths
 * read the settings by reference, so values set after construction apply. pick() writes the chosen
 * key into the box and sets the form's pshowmark; check() looks the typed key up and decides from
 * the result, the form state and the settings.
 */
#include "framework/controls/key_box.h"

#include "core/param_catalogue.h"
#include "framework/base/focus_controller.h"
#include "framework/base/key_map.h"
#include "framework/base/pick_call.h"
#include "framework/base/stdforms.h"
#include "framework/base/window_access.h"
#include "framework/rules/fixed_width.h"
#include "framework/rules/key_lookup.h"
#include "platform/store/catalogue.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/text/big5.h"
#include "platform/ui/prompt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>

namespace tav::framework {

namespace {

// The box's events: F2 and double-click pick, focus-in clears `pshowmark`, letters in
// upper case when asked for.
class KeyBoxEvents : public QObject {
public:
    KeyBoxEvents(QLineEdit* box, KeyBox* keyBox, bool upper) : QObject(box), m_keyBox(keyBox), m_upper(upper) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        auto* box = static_cast<QLineEdit*>(watched);
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(e);
            // F2 with Shift still picks; with Alt or Ctrl it goes on as an ordinary key.
            if (key->key() == Qt::Key_F2 && !(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
                m_keyBox->pick();
                return true;
            }
            if (m_upper && !key->text().isEmpty() && key->text() != key->text().toUpper()) {
                // The upper-case copy passes through this filter again, where its text no longer
                // differs, and so reaches the box. The original is swallowed, so "a" enters once,
                // as "A".
                QKeyEvent upper(QEvent::KeyPress, key->key(), key->modifiers(), key->text().toUpper(),
                                key->isAutoRepeat(), ushort(key->count()));
                QCoreApplication::sendEvent(box, &upper);
                return true;
            }
            return false;
        }
        case QEvent::MouseButtonDblClick:
            m_keyBox->pick();
            return true;
        case QEvent::FocusIn: {
            // The return of the focus to the window (after a picker) is no entry.
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                if (stdforms* form = stdforms::of(box))
                    form->pshowmark = false;
            return false;
        }
        default: return false;
        }
    }

private:
    KeyBox* m_keyBox;
    bool m_upper;
};

}  // namespace

void keyBoxMessage(const QString& text)
{
    // The lambda captures by reference and is valid only while this call runs.
    ui::ask(ui::Prompt{ui::PromptKind::Message, QLatin1Char('W'), QStringLiteral("訊息視窗"), text, 1}, [&] {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("訊息視窗"), text, QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
        return QVariant(1);
    });
}

KeyBox::KeyBox(QLineEdit* box, KeyBoxKind kind, KeyBoxSettings& settings, const bool* quickseek)
    : m_box(box), m_kind(kind), m_settings(settings), m_quickseek(quickseek)
{
    KeyBoxSettings* s = &settings;
    // pmainkey is read at each call, not here, so a window may set it after the box exists.
    focusController().join(box, [s](int condflag) {
        return entryAllowed(s->pmainkey ? EntryRule::MainKey : EntryRule::Editing, condflag);
    });
    // The leave check and the event filter both hold this KeyBox by bare pointer, so it must live
    // as long as either can call it.
    focusController().setLeaveCheck(box, [this] { return check(); });
    installKeyMap(box);
    // The box owns the filter. Qt asks the filter installed last first, so this one runs ahead of
    // any that the calls above install.
    box->installEventFilter(new KeyBoxEvents(box, this, core::markIs(core::param::mark80_upperkey, "1")));
    box->setToolTip(QStringLiteral("按滑鼠二下可瀏覽資料"));
}

void KeyBox::pick()
{
    stdforms* form = stdforms::of(m_box);
    // Outside a stdforms window there is no entry test and the picker is called straight away.
    if (form && !focusController().mayEnter(m_box))
        return;
    store::DataSession& session = sessionOf(m_box);
    KeepSelected keep(session);
    // The bare box keeps the selected cursor's row across the picker: found again by its
    // place, row id or key (no count, no move by position).
    store::Cursor* selected = session.selected();
    const store::Cursor::Bookmark row = selected ? selected->bookmark() : store::Cursor::Bookmark{};
    const PickAnswer answer = callPicker(m_box, m_settings.pshowform, m_box->text(), m_settings.pshowrow, m_settings.pshowcol);
    // The picker may have changed the session's cursors, so the old pointer is first compared with
    // what the selected alias gives now and used only if it is still the same cursor.
    if (m_kind == KeyBoxKind::Bare && selected && session.cursor(session.selectedAlias()) == selected && row.held >= 0)
        selected->goToBookmark(row);
    const bool chosen = answer.opened && answer.chosen();
    if (chosen)
        m_box->setText(answer.value.toString());
    if (form) {
        // Leaving the picker without a choice clears the mark as well, so an earlier choice does
        // not linger.
        form->pshowmark = chosen;
        if (answer.opened)
            form->activateWindow();   // the focus comes back from the closed picker
    }
    m_box->setFocus(Qt::OtherFocusReason);
}

QString KeyBox::lookupValue(int width) const
{
    // With " A1 " typed, a bare box looks up "A1", or " A1" when parameter 61 is "1". A labelled
    // box keeps the leading blank too; with a width of 6 it cuts "ABCDEFGH" to "ABCDEF", while
    // quickseek looks up all eight letters.
    const QString typed = m_box->text();
    if (m_kind == KeyBoxKind::Bare)
        return core::markIs(core::param::mark61_slowcheck, "1") ? rightTrimmed(typed) : typed.trimmed();
    if (m_quickseek && *m_quickseek)
        return rightTrimmed(typed);
    return rightTrimmed(width > 0 ? text::big5Left(typed, width) : typed);
}

bool KeyBox::check()
{
    stdforms* form = stdforms::of(m_box);
    store::DataSession& session = sessionOf(m_box);
    KeepSelected keep(session);
    if (form && form->pfuture2.toString() == QLatin1String("WINDOWS")) {
        // Cleared on use, so the mark lets the box go once and the next leave is checked again.
        form->pfuture2 = QString();
        return true;
    }
    // Without a form the state counts as editing, so even a main key box then wants an existing
    // key.
    const int state = form ? form->pcondflag : COND_EDIT;
    if (state == COND_UNDO)
        return true;
    if (m_box->text().trimmed().isEmpty())
        return true;
    // The width comes from the table definition, but an open cursor's own field overrides it. If
    // neither knows the field it stays 0 and the value is not cut.
    int width = 0;
    if (const store::TableDef* t = store::findTable(m_settings.pshowselect))
        if (const store::FieldDef* f = store::findField(t->fields, m_settings.pshowkey))
            width = f->width;
    if (store::Cursor* c = session.cursor(m_settings.pshowselect))
        if (const store::FieldDef* f = store::findField(c->fields(), m_settings.pshowkey))
            width = f->width;
    QString error;
    const LookupResult found = lookUpKey(session, m_settings.pshowselect, m_settings.pshowkey, lookupValue(width), &error);
    const bool newKey = m_settings.pmainkey && state == COND_NEW;
    if (found == LookupResult::Found) {
        if (newKey) {
            keyBoxMessage(QStringLiteral("此編號已存在檔內"));
            return false;
        }
        return true;
    }
    // This stands before the tolerant cases below, so a failed query refuses even a new key or a
    // box with pexitcond; it does not count as "not found".
    if (found == LookupResult::Failed) {
        keyBoxMessage(QStringLiteral("資料查詢失敗:") + error);
        return false;
    }
    if (newKey || m_settings.pexitcond)
        return true;
    keyBoxMessage(QStringLiteral("此資料不在檔內"));
    return false;
}

}  // namespace tav::framework
