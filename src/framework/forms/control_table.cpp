/*
 * Turns a control table into widgets and reads and sets their values in one uniform way. For each
 * row layOutControls() has make() build the widget, records it in the ControlSet, gives it a grid
 * cell, and adds its leave rule, tooltip and start value. The set keeps its widgets in step with
 * its own copy of the table, so a row's index is also its widget's index. Values go through
 * valueOf() and showValue(), which choose by the widget's class, while entryOf() leads from a
 * labelled box to the text box inside it.
 */
#include "framework/forms/control_table.h"

#include "framework/base/focus_controller.h"
#include "framework/controls/bgetkey.h"
#include "framework/controls/fgetkey.h"
#include "framework/controls/getkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/slabel.h"
#include "framework/controls/stextbox.h"
#include "framework/controls/textget.h"
#include "framework/rules/fixed_width.h"
#include "framework/rules/input_mask.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tav::framework {

namespace {

// Leaves out `quickseek`, which make() sets itself for fgetkey alone.
void applyLookup(KeyBoxSettings& s, const KeyLookup& l)
{
    if (!l.picker.isEmpty())
        s.pshowform = l.picker;
    if (!l.table.isEmpty())
        s.pshowselect = l.table;
    s.pshoworder = l.order;
    if (!l.key.isEmpty())
        s.pshowkey = l.key;
    s.pexitcond = l.exitcond;
    s.pmainkey = l.mainkey;
    s.pshowrow = l.row;
    s.pshowcol = l.column;
}

void dressTextBox(QLineEdit* box, const ControlDecl& d)
{
    // The width is passed on even when it is 0; for a bound Char field FieldBinding then sets the
    // limit from the field.
    limitPositions(box, d.width);
    if (!d.mask.isEmpty())
        applyInputMask(box, d.mask);
}

void askPhrase(TextControlSettings& s, const ControlDecl& d)
{
    // Without a picker the phrase settings stay as the control has them.
    if (d.picker.isEmpty())
        return;
    s.penablephrase = true;
    s.pshowform = d.picker;
}

// Makes one control; `ownLabel` tells whether it shows its label itself.
QWidget* make(QWidget* window, const ControlDecl& d, bool& ownLabel)
{
    // The kinds that show their own label are handled in this first switch. The others fall
    // through its default to the second one, with the flag turned off so that layOutControls()
    // puts a label in front.
    ownLabel = true;
    switch (d.kind) {
    case ControlKind::getkey: {
        auto* g = new getkey(window, d.name);
        if (!d.label.isEmpty())
            g->Label1->setText(d.label);
        dressTextBox(g->Text1, d);
        askPhrase(*g, d);
        return g;
    }
    case ControlKind::fgetkey: {
        auto* k = new fgetkey(window, d.name);
        if (!d.label.isEmpty())
            k->Label1->setText(d.label);
        applyLookup(*k, d.lookup);
        k->pquickseek = d.lookup.quickseek;
        dressTextBox(k->Text1, d);
        return k;
    }
    case ControlKind::chkbox: {
        auto* c = new chkbox(window);
        if (!d.label.isEmpty())
            c->setText(d.label);
        return c;
    }
    case ControlKind::opkey: {
        auto* o = new opkey(window);
        o->setTitle(d.label);
        // Options are numbered from 1 while the items count from 0. Options already in the group
        // get the captions, and further items are added: if the group starts with two, three items
        // rename both and append one.
        for (int i = 0; i < d.items.size(); ++i) {
            QRadioButton* b = o->option(i + 1);
            if (b)
                b->setText(d.items[i]);
            else
                o->addOption(d.items[i]);
        }
        return o;
    }
    default: break;
    }
    ownLabel = false;
    switch (d.kind) {
    case ControlKind::bgetkey: {
        auto* k = new bgetkey(window);
        applyLookup(*k, d.lookup);
        dressTextBox(k, d);
        return k;
    }
    case ControlKind::stextbox: {
        auto* t = new stextbox(window);
        dressTextBox(t, d);
        askPhrase(*t, d);
        return t;
    }
    case ControlKind::textget: {
        auto* m = new textget(window);
        askPhrase(*m, d);
        return m;
    }
    case ControlKind::combo: {
        auto* c = new combo(window);
        c->addItems(d.items);
        return c;
    }
    case ControlKind::spin: {
        auto* s = new spin(window);
        int top = 1;
        // The width gives the number of digits: 3 allows 0 to 999, and 0 falls back to five
        // digits, 0 to 99999. The cap of 9 keeps the largest value, 999999999, within an int.
        for (int i = 0; i < qBound(1, d.width > 0 ? d.width : 5, 9); ++i)
            top *= 10;
        s->setRange(0, top - 1);
        return s;
    }
    default: return nullptr;
    }
}

// The control's own check on leaving (a key box's look-up), else none.
LeaveCheck ownCheck(QWidget* control)
{
    if (auto* k = qobject_cast<fgetkey*>(control))
        return [k] { return k->keyBox().check(); };
    if (auto* k = qobject_cast<bgetkey*>(control))
        return [k] { return k->keyBox().check(); };
    return {};
}

void installLeaveRule(QWidget* control, const LeaveRule& rule)
{
    // A row without a rule installs nothing here, so whatever the control set up for itself stays
    // as it is.
    if (!rule)
        return;
    LeaveCheck own = ownCheck(control);
    // The check is registered on the widget that has the focus, but the rule receives the whole
    // control. The look-up runs first and a refusal there ends the check, so the rule sees only
    // values the look-up has accepted.
    focusController().setLeaveCheck(ControlSet::entryOf(control), [control, own, rule] {
        return (!own || own()) && rule(control);
    });
}

}  // namespace

ControlSet::ControlSet(QWidget* window, const ControlTable& table) : QObject(window), m_table(table) {}

const ControlDecl* ControlSet::declOf(const QString& name) const
{
    // Names match without regard to case and the first match wins, so a second row of the same
    // name cannot be reached by name.
    for (const ControlDecl& d : m_table)
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

QWidget* ControlSet::control(const QString& name) const
{
    // Relies on m_controls[i] belonging to m_table[i]. layOutControls() keeps this true by
    // appending exactly one widget per row, in table order.
    for (size_t i = 0; i < m_table.size(); ++i)
        if (m_table[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return m_controls[i];
    return nullptr;
}

QWidget* ControlSet::entryWidget(const QString& name) const
{
    QWidget* c = control(name);
    return c ? entryOf(c) : nullptr;
}

QWidget* ControlSet::entryOf(QWidget* control)
{
    // A null control passes through both casts and comes back as null.
    if (auto* g = qobject_cast<getkey*>(control))
        return g->Text1;
    if (auto* k = qobject_cast<fgetkey*>(control))
        return k->Text1;
    return control;
}

QVariant ControlSet::valueOf(const QWidget* control)
{
    // The labelled boxes come first because their text sits in an inner box. The bare text and key
    // boxes are line edits themselves and are caught by the QLineEdit case. A null or unknown
    // widget gives an invalid QVariant.
    if (auto* g = qobject_cast<const getkey*>(control))
        return g->Text1->text();
    if (auto* k = qobject_cast<const fgetkey*>(control))
        return k->Text1->text();
    if (auto* e = qobject_cast<const QLineEdit*>(control))
        return e->text();
    if (auto* m = qobject_cast<const QPlainTextEdit*>(control))
        return m->toPlainText();
    if (auto* o = qobject_cast<const opkey*>(control))
        return o->value();
    if (auto* c = qobject_cast<const QCheckBox*>(control))
        return c->isChecked();
    if (auto* c = qobject_cast<const QComboBox*>(control))
        return c->currentText();
    if (auto* s = qobject_cast<const QSpinBox*>(control))
        return s->value();
    return {};
}

void ControlSet::showValue(QWidget* control, const QVariant& v)
{
    QWidget* entry = entryOf(control);
    if (auto* e = qobject_cast<QLineEdit*>(entry))
        showFixedText(e, v.toString());
    else if (auto* m = qobject_cast<QPlainTextEdit*>(entry))
        m->setPlainText(v.toString());
    else if (auto* o = qobject_cast<opkey*>(entry))
        o->setValue(v.toInt());
    else if (auto* c = qobject_cast<QCheckBox*>(entry))
        c->setChecked(v.toBool());
    else if (auto* c = qobject_cast<QComboBox*>(entry)) {
        // Trailing blanks are dropped so that a padded value such as "AB   " finds the entry "AB".
        // A text not in the list gives index -1, which selects nothing.
        const QString text = rightTrimmed(v.toString());
        c->setCurrentIndex(c->findText(text));
        if (c->isEditable())   // a value not in the list is shown as typed
            c->setEditText(text);
    }
    else if (auto* s = qobject_cast<QSpinBox*>(entry))
        s->setValue(v.toInt());
}

QVariant ControlSet::value(const QString& name) const
{
    const QWidget* c = control(name);
    // An unknown name gives an invalid QVariant here, and setValue() ignores it silently.
    return c ? valueOf(c) : QVariant();
}

void ControlSet::setValue(const QString& name, const QVariant& v)
{
    if (QWidget* c = control(name))
        showValue(c, v);
}

ControlSet* layOutControls(QWidget* window, QGridLayout* grid, const ControlTable& table)
{
    return layOutControls(window, std::vector<QGridLayout*>{grid}, table);
}

ControlSet* layOutControls(QWidget* window, const std::vector<QGridLayout*>& grids, const ControlTable& table)
{
    // The set is a child of the window and is deleted with it.
    auto* set = new ControlSet(window, table);
    std::vector<int> nextRows(grids.size(), 0);
    for (const ControlDecl& d : table) {
        // `grids` must not be empty, since grid 0 is the fallback, for negative pages too. With
        // three grids, page 2 goes to grids[2] and page 3 to grids[0].
        const size_t g = d.place.page > 0 && size_t(d.place.page) < grids.size() ? size_t(d.place.page) : 0;
        QGridLayout* grid = grids[g];
        int& nextRow = nextRows[g];
        bool ownLabel = true;
        QWidget* control = make(window, d, ownLabel);
        // The two labelled boxes were given their name when they were constructed.
        if (d.kind != ControlKind::getkey && d.kind != ControlKind::fgetkey)
            control->setObjectName(d.name);
        set->m_controls.push_back(control);
        // An explicit row moves the counter too: row 2 with a span of 2 makes the next default row
        // 4. A control meant to stand beside the previous one therefore has to name its row, as
        // another column alone still puts it one row down.
        const int row = d.place.row >= 0 ? d.place.row : nextRow;
        nextRow = row + qMax(1, d.place.rowSpan);
        if (ownLabel || d.label.isEmpty()) {
            grid->addWidget(control, row, d.place.column, d.place.rowSpan, d.place.columnSpan);
        } else {
            auto* label = new slabel(window, d.label);
            label->setObjectName(QStringLiteral("label_") + d.name);
            label->setBuddy(control);
            auto* cell = new QHBoxLayout;
            // A memo box is several lines high, so its label is kept level with the first line.
            cell->addWidget(label, 0, d.kind == ControlKind::textget ? Qt::AlignTop : Qt::Alignment());
            cell->addWidget(control, 1);
            grid->addLayout(cell, row, d.place.column, d.place.rowSpan, d.place.columnSpan);
        }
        installLeaveRule(control, d.leave);
        if (!d.tooltip.isEmpty())
            ControlSet::entryOf(control)->setToolTip(d.tooltip);
        if (d.start.isValid())
            ControlSet::showValue(control, d.start);
    }
    return set;
}

ControlDecl boundBox(const char* field, const char* label, int row, int column, ControlKind kind)
{
    // The field name also serves as the object name. The label is read as UTF-8 because captions
    // may be Chinese.
    return {.kind = kind, .name = QString::fromLatin1(field), .label = QString::fromUtf8(label),
            .field = QString::fromLatin1(field), .place = {.row = row, .column = column}};
}

}  // namespace tav::framework
