#pragma once
// A window's entry controls declared as a table, one row per control, and laid out by the
// framework. A row names the control's class and object name, its label, the field of the
// view it shows (none: the control is laid out unbound, as the criteria boxes of print and
// query windows are), its width in positions, input mask, picker and leave rule, and what
// its class needs besides (the look-up of a key box, the items of a list, the options of a
// group) and where it stands. Written with designated initialisers:
//
//     const ControlTable kControls{
//         {.kind = ControlKind::fgetkey, .name = "fgetkey1", .label = "使用識別碼", .field = "logno",
//          .lookup = {.picker = "seekuser", .table = "usermark", .key = "logno", .mainkey = true}},
//         {.kind = ControlKind::getkey, .name = "logname", .label = "名    稱", .field = "logname"},
//         {.kind = ControlKind::textget, .name = "rem", .label = "備    註", .field = "rem",
//          .place = {.column = 0, .columnSpan = 2}},
//     };
//     ControlSet* controls = layOutControls(this, grid, kControls);
//
// Every control is a direct child of the window (so that object paths such as
// "Form1.logname" reach it) and carries the entry rule and the key map of its class.

#include <QGridLayout>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class QWidget;

namespace tav::framework {

// The framework's entry controls by their class names.
enum class ControlKind {
    getkey,     // labelled text box (its label is the control's own `Label1`)
    fgetkey,    // labelled key box
    bgetkey,    // bare key box
    stextbox,   // bare text box
    textget,    // memo box
    opkey,      // option group (`items` are the options' captions)
    chkbox,     // check box (`label` is its caption)
    combo,      // drop-down list (`items` are its entries)
    spin,       // spinner
};

// The look-up of a key box (fgetkey, bgetkey): the picker window and where its value must
// be found (framework/controls/key_box.h). A blank picker, table or key keeps the class's default;
// the order is as given (blank: none).
struct KeyLookup {
    QString picker;          // pshowform
    QString table;           // pshowselect
    QString order;           // pshoworder
    QString key;             // pshowkey
    bool exitcond = false;   // pexitcond: a value not found is accepted
    bool mainkey = false;    // pmainkey: the record's own key (entered only in COND_NEW)
    bool quickseek = false;  // pquickseek (fgetkey)
    int row = 5;             // pshowrow: where the picker opens, in character rows
    int column = 20;         // pshowcol: and columns
};

// A control's cell in the window's grid of controls. Row -1 is the row after the previous
// control's (the first control: row 0), counted in the control's own grid.
struct Place {
    int row = -1;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    int page = 0;   // 0: the window's grid; n: the grid of page n of its page frame
};

// The leave rule of a control: false refuses the leave (the rule has said why) and the
// control keeps the focus. It runs after the control's own check (a key box's look-up).
using LeaveRule = std::function<bool(QWidget* control)>;

struct ControlDecl {
    ControlKind kind = ControlKind::getkey;
    QString name;          // object name
    QString label;         // caption of the label (a check box's own caption); blank: none
    QString field;         // field of the bound view; blank: unbound
    int width = 0;         // positions typed; 0: the field's width (text boxes)
    QString mask;          // input mask (framework/rules/input_mask.h)
    QString picker;        // phrase picker of a text box (pshowform with penablephrase on)
    LeaveRule leave;       // run when the control is left
    KeyLookup lookup;      // key boxes
    QStringList items;     // combo entries, opkey options
    Place place;
    QVariant start;        // value shown while unbound (criteria boxes)
    QString tooltip;       // the entry box's tooltip; blank: the control's own
};

using ControlTable = std::vector<ControlDecl>;

// The common row of a record window's table: a control named after the field it is bound to,
// with its label, at a place of the grid.
ControlDecl boundBox(const char* field, const char* label, int row, int column, ControlKind kind = ControlKind::getkey);

// The controls made from a table, by object name. A child of the window that holds them.
class ControlSet : public QObject {
public:
    ControlSet(QWidget* window, const ControlTable& table);

    const ControlTable& table() const { return m_table; }
    const ControlDecl* declOf(const QString& name) const;

    // The control named so (the getkey, not its text box), or nullptr.
    QWidget* control(const QString& name) const;
    template <class T>
    T* control(const QString& name) const { return qobject_cast<T*>(control(name)); }
    // The widget of a control that takes the focus and the input (a labelled box's Text1).
    QWidget* entryWidget(const QString& name) const;

    // A control's value as the control holds it: the text of the text, key and memo boxes,
    // a check box's bool, the number of an option group's option, a spinner's number, a
    // list's text.
    QVariant value(const QString& name) const;
    // Shows `v` in the control (as value() gives it back).
    void setValue(const QString& name, const QVariant& v);

    // The controls in table order.
    const std::vector<QWidget*>& controls() const { return m_controls; }

    static QVariant valueOf(const QWidget* control);
    static void showValue(QWidget* control, const QVariant& v);
    // The widget of `control` that takes the focus (a labelled box's text box).
    static QWidget* entryOf(QWidget* control);

private:
    friend ControlSet* layOutControls(QWidget* window, const std::vector<QGridLayout*>& grids, const ControlTable& table);
    ControlTable m_table;
    std::vector<QWidget*> m_controls;
};

// Makes the controls of `table` on `window`, places them in `grid` (each in the cell of its
// place; a control with a label of its own class shows it beside the box, the others get a
// label in front) and installs their leave rules. Fields of the table are not bound here
// (framework/forms/field_binding.h binds them).
ControlSet* layOutControls(QWidget* window, QGridLayout* grid, const ControlTable& table);
// The same over several grids: a control of page n goes into grids[n] (grids[0] when there
// is no such grid).
ControlSet* layOutControls(QWidget* window, const std::vector<QGridLayout*>& grids, const ControlTable& table);

}  // namespace tav::framework
