/*
 * Shows a list of rows and returns the chosen one through pkeyvalue and, where declared, through
 * global variables. The constructor sets the grid's hooks first, then gets a cursor from
 * readRows() and fills the grid with it. That cursor belongs either to the caller's session or to
 * this window's own; m_alias is set only for the latter and tells the destructor what to close.
 * Choosing, cancelling and, in some declarations, a single click all pass through handBack().
 */
#include "framework/patterns/pick_window.h"

#include "core/globals.h"
#include "core/tempfile.h"
#include "core/window_registry.h"
#include "framework/base/pick_call.h"
#include "framework/controls/simple_controls.h"
#include "framework/grids/showgrid.h"
#include "framework/patterns/declared_factory.h"
#include "framework/rules/catalogue_sql.h"
#include "framework/rules/fixed_width.h"
#include "platform/store/catalogue.h"
#include "platform/store/data_session.h"
#include "platform/store/field_value.h"
#include "platform/text/big5.h"
#include "platform/store/failure_cause.h"
#include "platform/ui/msgbox.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav::framework {


PickWindow::PickWindow(PickDeclaration declaration, const QVariantList& extra, QWidget* parent)
    : stdforms(declaration.name, parent), m_decl(std::move(declaration)), m_caller(callerOf(extra))
{
    setWindowTitle(m_decl.caption);
    if (m_decl.minMaxButtons)
        setWindowFlag(Qt::WindowMaximizeButtonHint);
    else
        setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    if (m_decl.centred)
        pxytype = 5;
    // Must come before readRows(), which takes the starting key of a search view from pkeyvalue.
    const PickArgs args = pickArgs(extra);
    pkeyvalue = args.value;
    m_row = args.row;
    m_column = args.column;

    Showgrid1 = new showgrid(this, QStringLiteral("Showgrid1"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(Showgrid1);
    resize(m_decl.size);
    // Cancel writes the main variable only; those in alsoHandBack keep what they held.
    Showgrid1->setCancelHook([this] {
        pshowmark = false;
        pkeyvalue = m_decl.cancelValue;
        handBack(m_decl.cancelValue);
        release();
    });
    // The declared answer function, when set, replaces the value the grid passes in. The further
    // variables follow the grid's current row, or get blanks when there is none.
    Showgrid1->setChooseHook([this](QVariant answer) {
        if (m_decl.answer)
            answer = composedAnswer();
        pshowmark = true;
        pkeyvalue = answer;
        handBack(answer);
        const QModelIndex now = Showgrid1->Grid1->currentIndex();
        handBackFields(now.isValid() ? now.row() : -1);
        release();
    });
    if (m_decl.okKeepsLastClick) {
        Showgrid1->Command1->disconnect(Showgrid1);   // OK no longer reads the current row
        connect(Showgrid1->Command1, &QPushButton::clicked, this, [this] {
            // The clicks below have written the key to the global variable, so it is read back
            // here. Without a click this is the value the variable already had.
            if (!m_decl.handBack.isEmpty())
                pkeyvalue = core::globals().text(m_decl.handBack);
            release();
        });
    }
    // One connection serves both flags, so a click writes the variables once even when both are
    // set.
    if (m_decl.okKeepsLastClick || m_decl.clickHandsBack)
        connect(Showgrid1->Grid1, &QTableView::clicked, this, [this](const QModelIndex& index) {
            if (!index.isValid() || index.column() != 0)
                return;
            handBack(Showgrid1->model()->value(index.row(), 0));
            handBackFields(index.row());
        });

    // The hooks are in place by now, so a list without a cursor can still be cancelled.
    store::Cursor* rows = readRows();
    if (!rows)
        return;
    // Taken before setSource(), so the caller's position is known even if filling the grid moves
    // the pointer.
    const int current = rows->heldIndex();
    Showgrid1->setSource(rows, m_decl.columns);
    if (m_decl.rows == PickRows::CallerCursor && current >= 0 && rows->goToHeld(current)) {
        const int row = Showgrid1->model()->currentRow();
        if (row >= 0)
            Showgrid1->Grid1->setCurrentIndex(Showgrid1->model()->index(row, 0));
    }
    for (std::size_t i = 0; i < m_decl.widths.size(); ++i)
        if (m_decl.widths[i] > 0)
            Showgrid1->Grid1->setColumnWidth(int(i), m_decl.widths[i]);
}

// An empty alias means the rows came from the caller or could not be read; a caller's cursor is
// left open.
PickWindow::~PickWindow()
{
    if (!m_alias.isEmpty())
        session().close(m_alias);
}

void PickWindow::handBack(const QVariant& value)
{
    if (!m_decl.handBack.isEmpty())
        core::globals().setText(m_decl.handBack, value.toString());
}

void PickWindow::handBackFields(int row)
{
    GridModel* model = Showgrid1->model();
    store::Cursor* c = model->cursor();
    // The order of the tests matters: moveTo() runs only for a row inside the model, and it puts
    // the cursor on that row so that value() below reads from it.
    const bool onRow = c && row >= 0 && row < model->rowCount() && model->moveTo(row);
    for (const auto& [variable, field] : m_decl.alsoHandBack) {
        const int f = c ? c->fieldIndex(field) : -1;
        // A variable whose field the cursor lacks, or any variable when there is no cursor, is
        // left unchanged.
        if (f < 0)
            continue;
        const store::FieldDef& def = c->fields()[std::size_t(f)];
        const QVariant v = onRow ? c->value(f) : store::blankValue(def);
        // Text is padded to the field's width: A01 from a field of width 8 is stored with five
        // blanks after it. Any other type is stored as a number.
        if (def.type == store::FieldType::Char)
            core::globals().setText(variable, text::big5Pad(v.toString(), def.width));
        else
            core::globals().set(variable, core::Value::number(v.toDouble()));
    }
}

// Reads the row the cursor stands on, not the grid's index. Before the first row, past the last or
// without a cursor, each field reads as an invalid QVariant. The function handed over holds a bare
// cursor pointer, so the declared answer must not keep it.
QString PickWindow::composedAnswer() const
{
    const store::Cursor* c = Showgrid1->model()->cursor();
    const bool onRow = c && !c->eof() && !c->bof();
    return m_decl.answer([c, onRow](const QString& field) { return onRow ? c->value(field) : QVariant(); });
}

// Returns null when there are no rows to show. The two caller cases return early and leave m_alias
// empty, which keeps the destructor away from the caller's cursor.
store::Cursor* PickWindow::readRows()
{
    if (m_decl.rows == PickRows::CallerCursor)
        return m_caller ? m_caller->session().cursor(m_decl.source) : nullptr;   // its pointer is kept
    if (m_decl.rows == PickRows::CallerSelected) {
        store::Cursor* c = m_caller ? m_caller->session().selected() : nullptr;
        // Unlike CallerCursor, this case moves the caller's pointer, so the list starts at the
        // first row.
        if (c)
            c->goTop();
        return c;
    }
    store::DataSession& s = session();
    store::Cursor* c = nullptr;
    m_alias = core::tempfile(QStringLiteral("C"));
    if (m_decl.rows == PickRows::SearchView) {
        // Trailing blanks of the box do not count: the list starts where the text without them would.
        QString from = rightTrimmed(pkeyvalue.toString());
        if (from.isNull())
            from = QStringLiteral("");   // a null text would be bound as NULL and list nothing
        // The key value has to be set before the view is opened, since the view takes its starting
        // point from it.
        s.setKeyValue(from);
        c = s.openView(m_decl.source, m_alias);
    } else if (const store::TableDef* table = store::findTable(m_decl.source)) {
        // Computed columns have no field and are skipped, and a field shown twice is selected
        // once.
        QStringList names;
        for (const GridColumn& col : m_decl.columns)
            if (!col.field.isEmpty() && !names.contains(col.field))
                names << col.field;
        std::vector<store::FieldDef> fields;
        std::vector<store::FieldDef> order;
        // An unknown field in the columns or the order leaves c null, which ends in the message
        // below, as does an unknown table.
        if (catalogueFields(*table, names, &fields) && catalogueFields(*table, m_decl.order, &order)) {
            QStringList by;
            for (const store::FieldDef& f : order)
                by << f.name;
            by << QStringLiteral("_rid");
            // Columns code and name with the order code give SELECT code, name ... ORDER BY code,
            // _rid. The closing _rid keeps rows with equal order fields in a fixed sequence.
            c = s.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                            .arg(names.join(QLatin1String(", ")), sqlTableName(*table), by.join(QLatin1String(", "))),
                        {}, m_alias, fields);
        }
    }
    if (!c) {
        // Nothing was opened under this alias, so the destructor must not try to close it.
        m_alias.clear();
        ui::msgbox(store::withCause(QStringLiteral("W") + m_decl.caption + QStringLiteral("資料無法讀取"), s.lastError()));
        return nullptr;
    }
    c->goTop();
    return c;
}

void PickWindow::initForm()
{
    stdforms::initForm();
    // Placed at the caller's row and column, in character cells of the window's font.
    if (m_row > 0 || m_column > 0) {
        // With characters 8 pixels wide and 16 high, row 5 and column 10 move the window to x 80,
        // y 80. Row and column both 0 leave the position alone.
        const QFontMetrics fm(font());
        move(m_column * fm.averageCharWidth(), m_row * fm.height());
    }
}

// Table and field names are resolved once, here, and go into the SQL text; the listed code is
// bound as a parameter at each call. The returned function captures copies, so it outlives these
// arguments. It runs a query each time it is called, which counts on long lists.
GridColumn lookedUpName(const QString& caption, const QString& code, const QString& table, const QString& key,
                        const QString& name)
{
    const store::TableDef* t = store::findTable(table);
    std::vector<store::FieldDef> fields;
    // An unknown table or field still gives a column with its caption, blank in every row.
    if (!t || !catalogueFields(*t, {key, name}, &fields))
        return {QString(), caption, [](const GridRow&) { return QString(); }};
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY _rid LIMIT 1").arg(fields[1].name, sqlTableName(*t), fields[0].name);
    const store::FieldDef shown = fields[1];
    return {QString(), caption, [sql, shown, code](const GridRow& row) {
                store::DataSession lookup;   // a cursor of its own, gone with the call
                store::Cursor* c = lookup.query(sql, {rightTrimmed(row(code).toString())}, QStringLiteral("name"), {shown});
                // The name is copied into a QString before lookup and its cursor go out of scope.
                return c && c->goTop() && !c->eof() ? c->value(0).toString() : QString();
            }};
}

// The constructor accepts a QVariantList as second argument, so declaredFactory() passes the
// opening's extra arguments on to it.
std::function<QWidget*(const core::WindowArgs&)> PickWindow::factory(PickDeclaration declaration)
{
    return declaredFactory<PickWindow>(std::move(declaration));
}

}  // namespace tav::framework
