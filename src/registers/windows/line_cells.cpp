/*
 * Runs the rules of the register grid's cells. A move of the current cell first calls left() for
 * the cell before, and only if that accepts does entered() prepare the next one; a refusal sends
 * the focus back. Right clicks come in separately, through an event filter on the viewport. Cells
 * are read and written by moving the line cursor to their row, so the paths that visit other rows
 * must put the cursor back on the grid's row afterwards. The constructor only installs the cell
 * editors, which are created later, as a cell is edited.
 */
#include "registers/windows/line_cells.h"

#include "core/chkid.h"
#include "core/param_catalogue.h"
#include "framework/base/key_map.h"
#include "framework/controls/bgetkey.h"
#include "framework/grids/xbrowse.h"
#include "platform/store/cursor.h"
#include "platform/store/round.h"
#include "platform/ui/msgbox.h"
#include "registers/line_figures.h"
#include "registers/windows/register_window.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <span>

namespace tav::registers::windows {

namespace {

// A cell that takes digits only, up to `width`.
framework::xbrowse::EditorFactory digitsCell(int width)
{
    return [width](QWidget* parent) -> QWidget* {
        auto* box = new QLineEdit(parent);
        framework::installKeyMap(box, framework::EnterKey::Own);
        // For a width of 8 the pattern is `[0-9]{0,8}`: it stops letters and a ninth digit but
        // lets a shorter number through, which is why left() checks the length again.
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(width)), box));
        return box;
    };
}

}  // namespace

CodeList::CodeList(QWidget* parent, const QList<QStringList>& rows) : QComboBox(parent)
{
    // The blank choice is always item 0: it lets a code be cleared, and setCode falls back on it.
    addItem(QString(), QString());
    for (const QStringList& r : rows)
        addItem(r.value(0) + QStringLiteral("  ") + r.value(1), r.value(0));
}

// The item's data, not its shown text. As the USER property it is what Qt's item delegates
// exchange with the cell, so the code alone is stored.
QString CodeList::code() const { return currentData().toString(); }

void CodeList::setCode(const QString& code)
{
    const QString c = code.trimmed();
    int i = findData(c);
    // With three rows in the list the items are 0 to 3, so an unlisted code becomes item 4 and is
    // shown without a text.
    if (i < 0 && !c.isEmpty()) {   // a stored code outside the list still shows
        addItem(c, c);
        i = count() - 1;
    }
    setCurrentIndex(i < 0 ? 0 : i);
}

LineCells::LineCells(RegisterWindow* window, framework::xbrowse* grid, Register side)
    : QObject(grid), m_window(window), m_grid(grid), m_side(side)
{
    // A Qt view gets a new selection model whenever its model is set, so the grid needs its model
    // before this and must keep it.
    connect(grid->Grid1->selectionModel(), &QItemSelectionModel::currentChanged, this, &LineCells::currentMoved);
    // Item views receive mouse events on their viewport, not on the view itself.
    grid->Grid1->viewport()->installEventFilter(this);
    // The list is copied from m_trackRows as the editor is created, so entered() has to refill it
    // before that.
    if (const int c = columnOf(QStringLiteral("recphead")); c >= 0)
        grid->setColumnEditor(c, [this](QWidget* parent) -> QWidget* { return new CodeList(parent, m_trackRows); });
    // The code cells: their table's rows, read as the cell is edited.
    struct Codes {
        const char* field;
        const char* table;
        const char* code;
        const char* name;
    };
    static const Codes output[] = {{"recpfmt", "rpfmt2", "recpfmt", "rem"}, {"taxno", "tax", "taxno", "taxname"},
                                   {"staxno", "stax", "staxno", "staxname"}, {"ttype", "saletype", "typeno", "tname"}};
    static const Codes input[] = {{"recpfmt", "rpfmt", "recpfmt", "rem"}, {"datatype", "datype", "datatype", "rem"},
                                  {"taxno", "tax", "taxno", "taxname"}};
    // The two sides have different columns, and a field the grid does not show is skipped. The
    // lambda copies `k`, whose pointers are to literals and stay valid.
    for (const Codes& k : side == Register::Output ? std::span<const Codes>(output) : std::span<const Codes>(input))
        if (const int c = columnOf(QLatin1String(k.field)); c >= 0)
            grid->setColumnEditor(c, [k](QWidget* parent) -> QWidget* {
                return new CodeList(parent, codeRows(QLatin1String(k.table), QLatin1String(k.code), QLatin1String(k.name)));
            });
    // The clerk and customer cells: key boxes with their pickers, an unknown code refused.
    struct Keys {
        const char* field;
        const char* picker;
        const char* table;
        const char* order;
    };
    static const Keys keys[] = {{"wakerno", "seekwaker", "waker", "wakern"}, {"ctmno", "seekctm", "ctm", "ctmn"}};
    for (const Keys& k : keys)
        if (const int c = columnOf(QLatin1String(k.field)); c >= 0)
            grid->setColumnEditor(c, [k](QWidget* parent) -> QWidget* {
                auto* box = new framework::bgetkey(parent);
                box->pshowform = QLatin1String(k.picker);
                box->pshowselect = QLatin1String(k.table);
                box->pshoworder = QLatin1String(k.order);
                box->pshowkey = QLatin1String(k.field);
                box->pexitcond = false;
                return box;
            });
    if (const int c = columnOf(QStringLiteral("smoke")); c >= 0)
        grid->setColumnEditor(c, [](QWidget* parent) -> QWidget* {
            return new CodeList(parent, {{QStringLiteral("1"), QStringLiteral("非經海關")}, {QStringLiteral("2"), QStringLiteral("經海關")}});
        });
    if (side == Register::Output) {
        grid->setColumnEditor(columnOf(QStringLiteral("recpno3")), digitsCell(8));
        grid->setColumnEditor(columnOf(QStringLiteral("idno")), digitsCell(8));
    } else {
        // On the input side just the invoice number is limited to digits; the business number
        // keeps the grid's own editor and is checked in left().
        grid->setColumnEditor(columnOf(QStringLiteral("recpno3")), digitsCell(8));
    }
}

QString LineCells::fieldOf(int column) const
{
    // An index outside the columns gives a null name, which matches none of the handlers.
    const auto& cols = m_grid->model()->columns();
    return column >= 0 && column < int(cols.size()) ? cols[std::size_t(column)].field : QString();
}

int LineCells::columnOf(const QString& field) const
{
    const auto& cols = m_grid->model()->columns();
    for (std::size_t c = 0; c < cols.size(); ++c)
        if (cols[c].field == field)
            return int(c);
    return -1;
}

QVariant LineCells::value(int row, const QString& field) const
{
    store::Cursor* c = m_window->lines();
    // Moves the line cursor to `row` and leaves it there, although the method is const. Without a
    // cursor or such a row the value is invalid and reads as blank text, zero or no date.
    return c && m_grid->model()->moveTo(row) ? c->value(field) : QVariant();
}

void LineCells::write(int row, const QString& field, const QVariant& v)
{
    store::Cursor* c = m_window->lines();
    if (c && m_grid->model()->moveTo(row))
        c->replace(field, v);
    // The value goes straight to the cursor, so the view is told to repaint.
    m_grid->Grid1->viewport()->update();
}

void LineCells::currentMoved(const QModelIndex& now, const QModelIndex& was)
{
    // Sending the focus back changes the current cell again; without the flag that change would
    // run the leave and enter rules a second time.
    if (m_bouncing || !m_window->editing())
        return;
    // Losing the current cell altogether counts as leaving it too. left() stands last so that it
    // runs only for a real move.
    if (was.isValid() && (!now.isValid() || now != was) && !left(was.row(), fieldOf(was.column()))) {
        // The refused cell takes the focus back once the move has ended.
        QTimer::singleShot(0, this, [this, was] {
            m_bouncing = true;
            m_grid->Grid1->setCurrentIndex(was);
            m_grid->Grid1->setFocus();
            m_bouncing = false;
        });
        // The next cell is not entered, so a refused move fills no defaults there.
        return;
    }
    if (now.isValid()) {
        entered(now.row(), fieldOf(now.column()));
        m_grid->model()->moveTo(now.row());   // the handlers read other rows: the grid's row stays current
    }
}

void LineCells::entered(int row, const QString& field)
{
    if (!m_window->editing())
        return;
    // The copy box of the input side: a blank cell of these takes the line above's value.
    static const QStringList copied{"recpfmt", "datatype", "recphead", "taxno", "idno"};
    // The first row has no line above to copy from. Copying comes first so that the branches below
    // work with the copied value, as the track list does with a copied format.
    if (m_side == Register::Input && row > 0 && copied.contains(field) && value(row, field).toString().trimmed().isEmpty() &&
        m_window->controls()->control(QStringLiteral("copycheck")) &&
        m_window->controls()->value(QStringLiteral("copycheck")).toBool())
        write(row, field, value(row - 1, field));
    if (field == QLatin1String("recpfmt") || (field == QLatin1String("line_no") && value(row, field).toDouble() == 0))
        write(row, QStringLiteral("line_no"), row + 1);
    else if (field == QLatin1String("recpdate") && !value(row, field).toDate().isValid())
        write(row, field, QDate::currentDate());
    else if (field == QLatin1String("smoke") && m_side == Register::Output)
        write(row, field, customsDefault(value(row, field).toInt(), value(row, QStringLiteral("taxno")).toString()));
    else if (field == QLatin1String("recphead")) {
        // A format that narrows nothing keeps the choice of the track cell entered last.
        std::optional<TrackChoice> choice = trackChoice(m_side, value(row, QStringLiteral("recpfmt")).toString());
        if (choice)
            m_lastTrack = choice;
        m_trackRows = registers::trackRows(choice ? *choice : m_lastTrack.value_or(TrackChoice{}), value(row, QStringLiteral("recpdate")).toDate());
    }
}

bool LineCells::left(int row, const QString& field)
{
    if (!m_window->editing())
        return true;
    // A new format or amount recomputes the tax even over a typed one.
    if (field == QLatin1String("recpfmt") || field == QLatin1String("amount"))
        defaultTax(row, false);
    // The output side keeps a tax other than 0 when the tax type changes; the input side replaces
    // it.
    if (field == QLatin1String("taxno"))
        defaultTax(row, m_side == Register::Output);
    if (m_side == Register::Input && field == QLatin1String("amount"))
        total(field, QStringLiteral("inpamt"));
    if (m_side == Register::Input && field == QLatin1String("tax"))
        total(field, QStringLiteral("taxamt"));
    if (field == QLatin1String("recpno3") && m_side == Register::Output) {
        const QString n = value(row, field).toString().trimmed();
        // A blank number may be left; one of 7 digits is refused.
        if (!n.isEmpty() && n.size() != 8) {
            ui::msgbox(QStringLiteral("W發票號碼需 8 個字元"));
            return false;
        }
    }
    if (field == QLatin1String("idno")) {
        const QString id = value(row, field).toString().trimmed();
        // The check comes before the partner is looked up, so a refused number leaves the line's
        // partner code as it was.
        if (!id.isEmpty() && !core::chkid(QStringLiteral("C"), id)) {
            ui::msgbox(QStringLiteral("W統一編號有錯"));
            return false;
        }
        // Clearing the number has a different effect on each side: the output line still gets its
        // `ctmno` from the lookup with a blank number, while the input line keeps its `supno`.
        if (!id.isEmpty() || m_side == Register::Output)
            write(row, m_side == Register::Output ? QStringLiteral("ctmno") : QStringLiteral("supno"), partnerById(m_side, id));
    }
    return true;
}

void LineCells::defaultTax(int row, bool onlyWhenZero)
{
    // Only tax type 1 has a default; with another type the tax stays as it is.
    if (value(row, QStringLiteral("taxno")).toString().trimmed() != QLatin1String("1"))
        return;
    if (onlyWhenZero && value(row, QStringLiteral("tax")).toDouble() != 0)
        return;
    const QString format = value(row, QStringLiteral("recpfmt")).toString();
    const double amount = value(row, QStringLiteral("amount")).toDouble();
    // The output tax depends on two check boxes of the form besides the line, the input tax on the
    // line alone.
    const double tax = m_side == Register::Output
                           ? defaultOutputTax(format, amount, m_window->controls()->value(QStringLiteral("chktran")).toBool(),
                                              m_window->controls()->value(QStringLiteral("chktax")).toBool())
                           : defaultInputTax(format, amount);
    write(row, QStringLiteral("tax"), tax);
}

void LineCells::total(const QString& field, const QString& into)
{
    store::Cursor* c = m_window->lines();
    store::Cursor* h = m_window->header();
    if (!c || !h)
        return;
    const int decimals = core::mark(core::param::mark203_amtdec).toInt();
    double sum = 0;
    // Each amount is rounded before it is added: with 0 decimals, 10.4 and 10.4 give 20, not 21.
    // Reading the rows leaves the cursor on the last one; currentMoved sets it back after the
    // handlers.
    for (int r = 0; r < m_grid->model()->rowCount(); ++r)
        sum += store::round(value(r, field).toDouble(), decimals);
    h->replace(into, sum);
    // The sum is written to the header cursor, so the form is refreshed to show it.
    m_window->refreshForm();
}

void LineCells::rightClicked(int row, const QString& field)
{
    // Both fills take their value from the line above, so the first row has none.
    if (!m_window->editing() || m_side != Register::Output || row <= 0)
        return;
    const int current = m_grid->model()->currentRow();
    // A right click does not change the grid's current cell, so the cursor is returned to that row
    // on every way out.
    const auto keepCurrent = qScopeGuard([&] { m_grid->model()->moveTo(current); });
    if (field == QLatin1String("recphead"))
        write(row, field, value(row - 1, field));
    else if (field == QLatin1String("recpno3")) {
        // No successor to the number above leaves the cell unchanged and shows the message.
        if (const std::optional<QString> next = nextInvoiceNumber(value(row - 1, field).toString()))
            write(row, field, *next);
        else
            ui::msgbox(noNextNumberMessage());
    }
}

bool LineCells::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::RightButton) {
            const QModelIndex at = m_grid->Grid1->indexAt(e->position().toPoint());
            if (at.isValid())
                rightClicked(at.row(), fieldOf(at.column()));
            // Every right press is consumed, also one beside the cells, so the view never moves
            // its current cell for it and the leave rules do not run.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tav::registers::windows
