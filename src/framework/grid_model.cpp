/*
 * Presents a cursor's rows as an editable table by moving the cursor itself: model row r is record
 * number r + 1. Reads of any row but the current one step there and back under KeepPosition, so
 * painting leaves the cursor where it was. An edit is converted by field type, then makes its row
 * current and leaves it so. Columns, cursor and reload() each reset the model; the cursor is used
 * but never deleted here.
 */
#include "framework/grid_model.h"

#include "core/init.h"
#include "platform/store/cursor.h"

#include <QDate>

namespace tav::framework {

namespace {

// Puts the cursor back on the row it was on when this was made.
class KeepPosition {
public:
    explicit KeepPosition(store::Cursor* c) : m_c(c), m_eof(c->eof()), m_bof(c->bof()), m_recno(c->recno()) {}
    // An end is not a row that goTo() can name, so it is reached by stepping one past the last or
    // first row. When both flags were set, the end of file wins.
    ~KeepPosition()
    {
        if (m_eof) {
            m_c->goBottom();
            m_c->skip(1);
        } else if (m_bof) {
            m_c->goTop();
            m_c->skip(-1);
        } else {
            m_c->goTo(m_recno);
        }
    }

private:
    store::Cursor* m_c;
    bool m_eof, m_bof;
    int m_recno;
};

// Fixed notation, never an exponent: 1234.5 with 2 decimals gives "1234.50".
QString numberText(double v, int decimals) { return QString::number(v, 'f', decimals); }

}  // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridModel::setCursor(store::Cursor* cursor)
{
    beginResetModel();
    m_cursor = cursor;
    endResetModel();
}

// The read-only marks start afresh with the new columns, so setColumnReadOnly() has to be called
// after this, not before.
void GridModel::setColumns(std::vector<GridColumn> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    m_readOnly.assign(m_columns.size(), false);
    endResetModel();
}

void GridModel::setEditable(bool editable) { m_editable = editable; }

void GridModel::setColumnReadOnly(int column, bool readOnly)
{
    if (column >= 0 && column < int(m_readOnly.size()))
        m_readOnly[size_t(column)] = readOnly;
}

bool GridModel::columnReadOnly(int column) const
{
    return column >= 0 && column < int(m_readOnly.size()) && m_readOnly[size_t(column)];
}

void GridModel::reload()
{
    beginResetModel();
    endResetModel();
}

// Record numbers count from 1 and model rows from 0: record 1 is row 0. Either end of the cursor
// gives -1.
int GridModel::currentRow() const
{
    if (!m_cursor || m_cursor->eof() || m_cursor->bof())
        return -1;
    return m_cursor->recno() - 1;
}

bool GridModel::moveTo(int row)
{
    return m_cursor && row >= 0 && m_cursor->goTo(row + 1);
}

// Callers take any negative result as "no field", which covers a missing cursor, a column out of
// range and a name the cursor does not know.
int GridModel::fieldOf(int column) const
{
    if (!m_cursor || column < 0 || column >= int(m_columns.size()))
        return -1;
    return m_cursor->fieldIndex(m_columns[size_t(column)].field);
}

QVariant GridModel::value(int row, int column) const
{
    const int f = fieldOf(column);
    if (f < 0 || row < 0)
        return {};
    // The current row is read in place, which spares the move away and back.
    if (row == currentRow())
        return m_cursor->value(f);
    // The result is built before `keep` is destroyed, so the value is read on the wanted row and
    // only then does the cursor return. The failed goTo() is undone the same way.
    KeepPosition keep(m_cursor);
    if (!m_cursor->goTo(row + 1))
        return {};
    return m_cursor->value(f);
}

QString GridModel::text(int row, int column) const
{
    // A compute function takes precedence over the column's field. It receives the cursor itself,
    // so the cursor must stand on the wanted row during the call.
    if (m_cursor && row >= 0 && column >= 0 && column < int(m_columns.size()) && m_columns[size_t(column)].compute) {
        const auto& compute = m_columns[size_t(column)].compute;
        if (row == currentRow())
            return compute(*m_cursor);
        KeepPosition keep(m_cursor);
        return m_cursor->goTo(row + 1) ? compute(*m_cursor) : QString();
    }
    const int f = fieldOf(column);
    if (f < 0)
        return {};
    const QVariant v = value(row, column);
    const store::FieldDef& def = m_cursor->fields()[size_t(f)];
    switch (def.type) {
    case store::FieldType::Numeric: return numberText(v.toDouble(), def.decimals);
    case store::FieldType::Integer: return QString::number(v.toLongLong());
    case store::FieldType::Date: return core::dateText(v.toDate());
    case store::FieldType::Logical: return v.toBool() ? QStringLiteral(".T.") : QStringLiteral(".F.");
    case store::FieldType::Char:
    case store::FieldType::Memo: break;
    }
    return v.toString();
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_cursor ? 0 : m_cursor->rowCount();
}

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // The editor opens on the same text the cell shows, so setData() must be able to read back
    // what text() writes, such as ".T." for a logical field.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        const int f = fieldOf(index.column());
        if (f >= 0) {
            const auto t = m_cursor->fields()[size_t(f)].type;
            if (t == store::FieldType::Numeric || t == store::FieldType::Integer)
                return int(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    return {};
}

// Converts the input to the field's type before touching the cursor, so a value refused there
// neither moves it nor writes. A false result with an empty lastError() can mean a wrong role, an
// unknown field or a read-only cell.
bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    m_error.clear();
    const int f = fieldOf(index.column());
    if (role != Qt::EditRole || f < 0 || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const store::FieldDef& def = m_cursor->fields()[size_t(f)];
    QVariant v = value;
    const QString typed = value.toString().trimmed();
    switch (def.type) {
    case store::FieldType::Date:
        v = core::textDate(typed);
        // Only text that was typed and gives no valid date is refused; blank input goes on to
        // replace().
        if (!typed.isEmpty() && !v.toDate().isValid()) {
            m_error = QStringLiteral("日期不正確");
            return false;
        }
        break;
    case store::FieldType::Numeric:
    case store::FieldType::Integer: {
        bool ok = true;
        v = typed.isEmpty() ? 0.0 : typed.toDouble(&ok);
        if (!ok) {
            m_error = QStringLiteral("數字不正確");
            return false;
        }
        break;
    }
    case store::FieldType::Logical:
        // A real boolean is taken as it is; text is true only when it is one of these four, in
        // either case, and anything else is false.
        v = value.typeId() == QMetaType::Bool
                ? value.toBool()
                : QStringList{QStringLiteral(".T."), QStringLiteral("T"), QStringLiteral("Y"), QStringLiteral("1")}.contains(typed.toUpper());
        break;
    case store::FieldType::Char:
    case store::FieldType::Memo: break;
    }
    // replace() writes to the current row, so the move must come first. The edited row stays
    // current afterwards, even when replace() fails.
    if (!moveTo(index.row()) || !m_cursor->replace(f, v)) {
        m_error = m_cursor->lastError();
        return false;
    }
    Q_EMIT dataChanged(index, index);
    return true;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < int(m_columns.size()) ? m_columns[size_t(section)].caption : QVariant();
    return QVariant();   // the row marker column shows no numbers
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_editable && !columnReadOnly(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

}  // namespace tav::framework
