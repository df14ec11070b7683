/*
 * Shows the rows a cursor holds as a table, reading them by place so that painting never moves the
 * cursor. shown() maps model rows to places, skipping held rows that are not to be shown, and
 * nearly everything else goes through that map. The map is rebuilt when the cursor's layout number
 * changes or after reload(); fetchMore() instead extends it, so the view can keep its position.
 * Edits are converted and checked against field type and mask, then written with replace() on the
 * row made current.
 */
#include "framework/grids/grid_model.h"

#include "framework/rules/entry_form.h"

#include "core/init.h"
#include "framework/rules/input_mask.h"
#include "platform/store/cursor.h"

#include <QDate>
#include <algorithm>

namespace tav::framework {

namespace {

QString numberText(double v, int decimals) { return QString::number(v, 'f', decimals); }

}  // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridModel::setCursor(store::Cursor* cursor)
{
    beginResetModel();
    m_cursor = cursor;
    // Layout numbers of two cursors could be equal, so the number alone would not show that the
    // map belongs to the former cursor.
    m_known = false;
    if (m_cursor)
        m_cursor->keepHeld(true);   // the rows shown stay where the model found them
    endResetModel();
}

// Example: of places 0 to 3 with place 1 not shown, the map is {0, 2, 3}, so model row 1 is place
// 2. The reference returned is to the cached vector itself, which a later call may rebuild; copy
// it before doing anything that changes the cursor's layout.
const std::vector<int>& GridModel::shown() const
{
    if (!m_cursor) {
        m_shown.clear();
        return m_shown;
    }
    if (!m_known || m_layout != m_cursor->layout()) {
        m_shown.clear();
        for (int i = 0, n = m_cursor->heldCount(); i < n; ++i)
            if (m_cursor->heldShown(i))
                m_shown.push_back(i);
        m_layout = m_cursor->layout();
        m_known = true;
    }
    return m_shown;
}

// Gives -1 for a row outside the map, and for every row when there is no cursor, so a result of 0
// or more also tells callers that m_cursor is set.
int GridModel::placeOf(int row) const
{
    const std::vector<int>& rows = shown();
    return row >= 0 && row < int(rows.size()) ? rows[size_t(row)] : -1;
}

void GridModel::setColumns(std::vector<GridColumn> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    // The read-only marks are cleared with the old columns, so setColumnReadOnly() must follow
    // this call.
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
    // Forces a new scan even if the cursor's layout number has not changed.
    m_known = false;
    endResetModel();
}

// Reverse of placeOf(), by binary search. With the map {0, 2, 3}, place 3 is row 2; place 1 lands
// on the entry 2, which is not equal, so a current row that is not shown gives -1. The test for
// place >= 0 covers a cursor on no held row.
int GridModel::currentRow() const
{
    if (!m_cursor)
        return -1;
    const int place = m_cursor->heldIndex();
    const std::vector<int>& rows = shown();
    const auto it = std::lower_bound(rows.begin(), rows.end(), place);   // places rise in display order
    return place >= 0 && it != rows.end() && *it == place ? int(it - rows.begin()) : -1;
}

bool GridModel::moveTo(int row)
{
    const int place = placeOf(row);
    return place >= 0 && m_cursor->goToHeld(place);
}

int GridModel::fieldOf(int column) const
{
    if (!m_cursor || column < 0 || column >= int(m_columns.size()))
        return -1;
    return m_cursor->fieldIndex(m_columns[size_t(column)].field);
}

// Drops the first character of the message notFitting() builds. The column must be in range;
// setData() ensures this through fieldOf().
QString GridModel::refusal(int column, const store::FieldDef& field) const
{
    return notFitting(m_columns[size_t(column)].caption, field, mask(column)).mid(1);
}

// A computed column has no mask, even if one was declared for it.
QString GridModel::mask(int column) const
{
    return column >= 0 && column < int(m_columns.size()) && !m_columns[size_t(column)].compute ? m_columns[size_t(column)].mask
                                                                                                : QString();
}

bool GridModel::numberColumn(int column) const
{
    const int f = fieldOf(column);
    if (f < 0)
        return false;
    const auto t = m_cursor->fields()[size_t(f)].type;
    return t == store::FieldType::Numeric || t == store::FieldType::Integer;
}

QVariant GridModel::value(int row, int column) const
{
    const int f = fieldOf(column);
    const int place = f < 0 ? -1 : placeOf(row);
    return place < 0 ? QVariant() : m_cursor->heldValue(place, f);
}

QString GridModel::text(int row, int column) const
{
    if (m_cursor && row >= 0 && column >= 0 && column < int(m_columns.size()) && m_columns[size_t(column)].compute) {
        const int place = placeOf(row);
        if (place < 0)
            return {};
        // The row reader looks fields up by name at a fixed place, so one computed text can
        // combine several fields without moving the cursor. An unknown name gives an invalid
        // value. The reader is meant for this call only, since places can change with the layout.
        return m_columns[size_t(column)].compute([this, place](const QString& field) {
            const int f = m_cursor->fieldIndex(field);
            return f < 0 ? QVariant() : m_cursor->heldValue(place, f);
        });
    }
    const int f = fieldOf(column);
    if (f < 0)
        return {};
    const QVariant v = value(row, column);
    const store::FieldDef& def = m_cursor->fields()[size_t(f)];
    switch (def.type) {
    case store::FieldType::Numeric:
    case store::FieldType::Integer:
        // A numeric mask decides the format, its decimals included; without one an integer shows
        // no decimals and a numeric field shows its own number of them. Trimming removes any
        // blanks the mask's format leaves around the digits.
        if (const InputMask m(mask(column), true); m.isNumeric())
            return m.formatNumber(v.toDouble()).trimmed();
        return def.type == store::FieldType::Integer ? QString::number(v.toLongLong()) : numberText(v.toDouble(), def.decimals);
    case store::FieldType::Date: return core::dateText(v.toDate());
    case store::FieldType::Logical: return v.toBool() ? QStringLiteral(".T.") : QStringLiteral(".F.");
    case store::FieldType::Char:
    case store::FieldType::Memo: break;
    }
    return v.toString();
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_cursor ? 0 : int(shown().size());
}

bool GridModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_cursor && m_cursor->moreToRead();
}

// The new map is built in a copy because shown() would swap it in at once, and the row count would
// grow before the view was told.
void GridModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    const int before = int(shown().size());
    if (!m_cursor->readMore())
        return;
    // Read forward only, nothing dropped: the rows shown so far keep their places.
    std::vector<int> rows = m_shown;
    // Scanning resumes after the last shown place. With {0, 2, 3} and the held count grown from 4
    // to 6, places 4 and 5 are tested; if both are shown, rows 3 to 4 are inserted.
    for (int i = rows.empty() ? 0 : rows.back() + 1, n = m_cursor->heldCount(); i < n; ++i)
        if (m_cursor->heldShown(i))
            rows.push_back(i);
    // A page may bring no row to show. An insertion of zero rows cannot be announced, so just the
    // layout number is taken over, which spares shown() a rebuild.
    if (int(rows.size()) == before) {
        m_layout = m_cursor->layout();
        return;
    }
    // The old map must stay in place until the insertion is announced, since rowCount() reads it.
    // Taking over the layout number before endInsertRows() keeps views that then ask for rows from
    // triggering a full rebuild.
    beginInsertRows(QModelIndex(), before, int(rows.size()) - 1);
    m_shown = std::move(rows);
    m_layout = m_cursor->layout();
    endInsertRows();
}

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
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

// All checks on the value come before the cursor moves, so input refused by them leaves the
// current row alone. Every refusal after the first test sets a message for lastError().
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
        // Blank input is not an error here; it goes on to replace().
        if (!typed.isEmpty() && !v.toDate().isValid()) {
            m_error = refusal(index.column(), def);
            return false;
        }
        break;
    case store::FieldType::Numeric:
    case store::FieldType::Integer: {
        // A number the column's mask reads (group marks and all), else any plain number
        // within the mask's digits: the editor limits the decimals typed, a value handed in
        // keeps its own and shows rounded.
        bool ok = true;
        double number = 0;
        const InputMask m(mask(index.column()), true);
        if (!m.isNumeric() || !m.parseNumber(typed, &number)) {
            number = typed.isEmpty() ? 0.0 : typed.toDouble(&ok);
            ok = ok && (!m.isNumeric() || m.fitsNumber(number));
        }
        v = number;
        if (!ok) {
            m_error = refusal(index.column(), def);
            return false;
        }
        break;
    }
    case store::FieldType::Logical:
        v = value.typeId() == QMetaType::Bool
                ? value.toBool()
                : QStringList{QStringLiteral(".T."), QStringLiteral("T"), QStringLiteral("Y"), QStringLiteral("1")}.contains(typed.toUpper());
        break;
    case store::FieldType::Char:
        // The mask is checked against the text as given, not the trimmed copy, because blanks can
        // matter to a format.
        if (const InputMask m(mask(index.column())); !m.isEmpty() && !m.fits(value.toString())) {
            // simplified() turns line breaks into blanks, which are then removed, so a heading set
            // over two lines reads as one word in the message.
            m_error = m_columns[size_t(index.column())].caption.simplified().remove(QLatin1Char(' '))
                      + QStringLiteral("須符合格式 ") + mask(index.column());
            return false;
        }
        break;
    case store::FieldType::Memo: break;
    }
    // replace() acts on the current row, so the edited row is made current first and remains so. A
    // failed move reports the cursor's own error, a failed write the column's refusal text.
    if (!moveTo(index.row())) {
        m_error = m_cursor->lastError();
        return false;
    }
    if (!m_cursor->replace(f, v)) {
        m_error = refusal(index.column(), def);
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
    // setData() tests this flag too, so a read-only column refuses values set from code as well as
    // typed ones.
    if (m_editable && !columnReadOnly(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

}  // namespace tav::framework
