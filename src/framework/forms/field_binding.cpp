/*
 * Keeps the controls of a window and the current row of a view in step, in both directions. When
 * the window signals a refresh, show() fills the controls through shownValue(). A change in a
 * control goes through changed() to write(), which converts it with storedValue() and replaces the
 * field only if the value differs. While show() runs, m_showing mutes the change signals it causes
 * itself, so showing a row does not write to it. flush() writes every bound control once more and
 * stops at the first one that fails.
 */
#include "framework/forms/field_binding.h"

#include "core/init.h"
#include "framework/base/focus_controller.h"
#include "framework/base/stdforms.h"
#include "framework/controls/simple_controls.h"
#include "framework/rules/entry_form.h"
#include "framework/rules/fixed_width.h"
#include "framework/rules/input_mask.h"
#include "platform/store/cursor.h"
#include "platform/store/field_value.h"
#include "platform/ui/msgbox.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace tav::framework {

namespace {

using store::FieldType;

// The kinds edited as text, whose values are converted by the field's type; the other kinds are
// converted mainly by the control's own kind.
bool textKind(ControlKind k)
{
    return k == ControlKind::getkey || k == ControlKind::fgetkey || k == ControlKind::bgetkey ||
           k == ControlKind::stextbox || k == ControlKind::textget;
}

bool numberField(const store::FieldDef& f) { return f.type == FieldType::Numeric || f.type == FieldType::Integer; }

QString numberText(const store::FieldDef& f, const QString& mask, double v)
{
    // A numeric mask decides the format. Otherwise the field's decimals do: 12.5 with two decimals
    // gives "12.50", and an Integer field shows none.
    const InputMask m(mask, true);
    if (m.isNumeric())
        return m.formatNumber(v);
    return QString::number(v, 'f', f.type == FieldType::Integer ? 0 : f.decimals);
}

bool readNumber(const QString& mask, const QString& text, double& v)
{
    const InputMask m(mask, true);
    if (m.isNumeric())
        return m.parseNumber(text, &v);
    const QString t = text.trimmed();
    // Without a numeric mask an empty box counts as 0, whereas a text such as "12a" fails. `v` is
    // meaningful only when true is returned.
    if (t.isEmpty()) {
        v = 0;
        return true;
    }
    bool ok = false;
    v = t.toDouble(&ok);
    return ok;
}

bool enteringState(const stdforms* w) { return w->pcondflag == COND_NEW || w->pcondflag == COND_EDIT; }

}  // namespace

QVariant FieldBinding::shownValue(ControlKind kind, const store::FieldDef& f, const QString& mask, const QVariant& v)
{
    // The counterpart of storedValue(): a change to how a type is shown here usually needs the
    // matching change there, or an untouched box would no longer give back the value it was filled
    // from.
    if (textKind(kind)) {
        switch (f.type) {
        case FieldType::Char: return rightTrimmed(v.toString());
        case FieldType::Memo: return v.toString();
        case FieldType::Numeric:
        case FieldType::Integer: return numberText(f, mask, v.toDouble());
        case FieldType::Date: return core::dateText(v.toDate());
        case FieldType::Logical: return v.toBool() ? QStringLiteral("T") : QStringLiteral("F");
        }
    }
    switch (kind) {
    // On a number field the box is ticked for anything but 0.
    case ControlKind::chkbox: return numberField(f) ? v.toDouble() != 0 : v.toBool();
    case ControlKind::opkey:
    // Goes by way of text so that a Char field works as well: " 2 " gives 2, and a blank gives 0.
    case ControlKind::spin: return v.toString().trimmed().toInt();
    // A Char field holds the entry's text; other types hold the entry's number, counted from 1.
    case ControlKind::combo: return f.type == FieldType::Char ? QVariant(rightTrimmed(v.toString())) : QVariant(v.toInt());
    default: return v;
    }
}

bool FieldBinding::storedValue(ControlKind kind, const store::FieldDef& f, const QString& mask, const QVariant& shown,
                               QVariant& out)
{
    // False means the text does not fit the field. `out` may have been set even then, as with an
    // invalid date, so the caller must not use it.
    if (textKind(kind)) {
        const QString text = shown.toString();
        switch (f.type) {
        case FieldType::Char:
        case FieldType::Memo: out = text; return true;
        case FieldType::Numeric:
        case FieldType::Integer: {
            double v = 0;
            if (!readNumber(mask, text, v))
                return false;
            out = v;
            return true;
        }
        case FieldType::Date: {
            // A blank box means no date and is accepted; it is tested before textDate() so that it
            // does not count as a bad date.
            if (text.trimmed().isEmpty()) {
                out = QDate();
                return true;
            }
            const QDate d = core::textDate(text);
            out = d;
            return d.isValid();
        }
        case FieldType::Logical: {
            // T, Y and 1 count as true in either case, and everything else, blank included, as
            // false, so this conversion cannot fail.
            const QString t = text.trimmed().toUpper();
            out = t == QLatin1String("T") || t == QLatin1String("Y") || t == QLatin1String("1");
            return true;
        }
        }
    }
    // A number field receives 1 or 0 in place of a bool, matching the test for non-zero in
    // shownValue().
    if (kind == ControlKind::chkbox)
        out = numberField(f) ? QVariant(shown.toBool() ? 1 : 0) : QVariant(shown.toBool());
    else if (f.type == FieldType::Char)
        out = shown.toString();
    else
        out = shown.toInt();
    return true;
}

FieldBinding::FieldBinding(stdforms* window, const QString& view, ControlSet* controls)
    : QObject(window), m_window(window), m_view(view)
{
    const ControlTable& table = controls->table();
    for (size_t i = 0; i < table.size(); ++i) {
        // Rows without a field stay unbound, and show() and flush() pass them by.
        if (table[i].field.trimmed().isEmpty())
            continue;
        // The pointer leads into the set's own copy of the table, so the set must outlive this
        // binding and its table must not change.
        const Bound b{&controls->table()[i], controls->controls()[i]};
        m_bound.push_back(b);
        // Stays null for memo boxes and for kinds without text, so the limits below apply to
        // single-line boxes only.
        auto* box = textKind(b.decl->kind) ? qobject_cast<QLineEdit*>(ControlSet::entryOf(b.control)) : nullptr;
        // If the view has no cursor yet or lacks the field, the box gets no limits and no leave
        // check, but it is still watched and can be filled later.
        if (const store::FieldDef* f = fieldOf(b); f && box) {
            // A width declared in the table wins, as the layout has already applied it.
            if (f->type == FieldType::Char && b.decl->width == 0)
                limitPositions(box, f->width);
            // A box of a number takes its mask as a number's: digits, a sign and a point where
            // the mask allows them.
            if (numberField(*f) && !b.decl->mask.isEmpty())
                applyInputMask(box, b.decl->mask, true);
            // A date or a number box takes only what fits as it is typed, and says what it
            // takes when it is left with a value that still does not.
            limitToField(box, *f, b.decl->mask);
            // The lambda looks the field up again at each leave instead of keeping `f`, which
            // points into the cursor's own field list. Outside COND_NEW and COND_EDIT the box can
            // be left with any content.
            if (f->type == FieldType::Date || numberField(*f))
                focusController().checkFirstOnLeave(box, [this, b, box] {
                    const store::FieldDef* field = fieldOf(b);
                    if (!field || !enteringState(m_window) || textFits(*field, b.decl->mask, box->text()))
                        return true;
                    ui::msgbox(notFitting(shownName(b), *field, b.decl->mask));
                    return false;
                });
        }
        watch(b);
    }
    // Nothing is shown by the constructor itself; the controls are filled when the window next
    // emits refreshed.
    connect(window, &stdforms::refreshed, this, &FieldBinding::show);
}

const store::FieldDef* FieldBinding::fieldOf(const Bound& b) const
{
    // Gives nullptr when the view has no cursor or no such field. The result belongs to the
    // cursor, so use it at once and do not store it.
    const store::Cursor* c = m_window->session().cursor(m_view);
    if (!c)
        return nullptr;
    const int i = c->fieldIndex(b.decl->field);
    return i < 0 ? nullptr : &c->fields()[size_t(i)];
}

void FieldBinding::watch(const Bound& b)
{
    QWidget* entry = ControlSet::entryOf(b.control);
    // Captures a copy of the Bound, so it stays valid while m_bound grows. These signals also fire
    // when the program sets a value, which is why changed() tests m_showing.
    auto onChange = [this, b] { changed(b); };
    if (auto* e = qobject_cast<QLineEdit*>(entry))
        connect(e, &QLineEdit::textChanged, this, onChange);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(entry))
        connect(m, &QPlainTextEdit::textChanged, this, onChange);
    else if (auto* o = qobject_cast<opkey*>(entry))
        connect(o, &opkey::valueChanged, this, onChange);
    else if (auto* c = qobject_cast<QCheckBox*>(entry))
        connect(c, &QCheckBox::toggled, this, onChange);
    else if (auto* c = qobject_cast<QComboBox*>(entry))
        connect(c, &QComboBox::currentIndexChanged, this, onChange);
    else if (auto* s = qobject_cast<QSpinBox*>(entry))
        connect(s, &QSpinBox::valueChanged, this, onChange);
}

void FieldBinding::show()
{
    store::Cursor* c = m_window->session().cursor(m_view);
    // With no current row the controls show the blank value of their field rather than the last
    // row's data.
    const bool onRow = c && !c->eof() && !c->bof();
    m_showing = true;
    for (const Bound& b : m_bound) {
        const store::FieldDef* f = fieldOf(b);
        if (!f)
            continue;
        const QVariant stored = onRow ? c->value(b.decl->field) : store::blankValue(*f);
        QVariant shown = shownValue(b.decl->kind, *f, b.decl->mask, stored);
        if (b.decl->kind == ControlKind::combo && f->type != FieldType::Char) {
            // The stored number counts from 1 and the list from 0: 3 selects index 2, and 0 gives
            // -1, no selection. write() adds the 1 back.
            if (auto* list = qobject_cast<QComboBox*>(b.control))
                list->setCurrentIndex(shown.toInt() - 1);
            continue;
        }
        ControlSet::showValue(b.control, shown);
    }
    m_showing = false;
}

bool FieldBinding::write(const Bound& b)
{
    store::Cursor* c = m_window->session().cursor(m_view);
    const store::FieldDef* f = fieldOf(b);
    // True also covers having nowhere to write, so flush() is not held up by a missing cursor,
    // field or row. False means that the value did not convert or that replace() failed.
    if (!c || !f || c->eof() || c->bof())
        return true;
    QVariant shown = ControlSet::valueOf(b.control);
    if (b.decl->kind == ControlKind::combo && f->type != FieldType::Char)
        if (auto* list = qobject_cast<QComboBox*>(b.control))
            shown = list->currentIndex() + 1;
    QVariant value;
    if (!storedValue(b.decl->kind, *f, b.decl->mask, shown, value))
        return false;
    if (store::sameValue(*f, c->value(b.decl->field), value))
        return true;   // nothing changed: the row stays unchanged
    return c->replace(b.decl->field, value);
}

QString FieldBinding::shownName(const Bound& b)
{
    // Captions may be spaced out for alignment; "備    註" becomes "備 註" in a message. Without a
    // label the field's name is used.
    const QString label = rightTrimmed(b.decl->label).simplified();
    return label.isEmpty() ? b.decl->field : label;
}

void FieldBinding::changed(const Bound& b)
{
    // Outside COND_NEW and COND_EDIT a change in a control does not reach the row from here.
    if (m_showing || !enteringState(m_window))
        return;
    write(b);   // a value typed half-way may not fit yet: flush() says so at the save
}

bool FieldBinding::flush()
{
    // Goes in table order and stops at the first failure, leaving the focus in that box. Values
    // written before it stay in the row, so a second call finds them unchanged.
    for (const Bound& b : m_bound) {
        if (write(b))
            continue;
        if (const store::FieldDef* f = fieldOf(b))
            ui::msgbox(notFitting(shownName(b), *f, b.decl->mask));
        focusController().moveFocusTo(ControlSet::entryOf(b.control));
        return false;
    }
    return true;
}

}  // namespace tav::framework
