#pragma once
// The one table model of the framework's grids: the rows a cursor holds, one column per
// bound field. The model holds no query of its own and no copy of the rows; it reads the
// cursor's buffer (values as changed) by place, without moving the cursor and without a
// query, and writes cell edits into it with replace(), so that the cursor's write-back sees
// them. Model row r is the r-th shown row held; the cursor's current row is the grid's
// current row. Neither a row count nor a move by position is asked of the store per cell.
//
// A cursor that holds its rows (table buffering: item views, code tables, work cursors) is
// shown whole. A cursor read on demand (a search view's pick) shows the rows read so far and
// reads the next page by key as the grid scrolls to its end; while the grid shows it, the
// cursor keeps every row it has read. After the cursor's rows change by other means, call
// reload().

#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <vector>

namespace tav::store {
class Cursor;
struct FieldDef;
}

namespace tav::framework {

// A row as a computed column reads it: a field's value by name.
using GridRow = std::function<QVariant(const QString& field)>;

struct GridColumn {
    QString field;     // the bound field of the cursor
    QString caption;   // the column's heading
    // A column shown from the row rather than one field (a code's meaning, a name looked
    // up elsewhere): the text made from the row's values. Such a column is read-only.
    std::function<QString(const GridRow&)> compute = {};
    // The cell's input mask (framework/rules/input_mask.h), applied by the cell's editor as a
    // box applies its own: on a number column a numeric mask also gives the decimals shown
    // and refuses a number beyond its digits. Blank: none.
    QString mask = {};
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    void setCursor(store::Cursor* cursor);
    store::Cursor* cursor() const { return m_cursor; }
    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return m_columns; }

    // Whether cells may be changed at all, and column by column.
    void setEditable(bool editable);
    bool editable() const { return m_editable; }
    void setColumnReadOnly(int column, bool readOnly);
    bool columnReadOnly(int column) const;
    // A column's declared mask, and whether its field holds a number.
    QString mask(int column) const;
    bool numberColumn(int column) const;

    // The cursor's rows changed (appended, removed, re-queried): the grid reads them anew.
    void reload();
    // The model row of the cursor's current row, -1 when it is at an end.
    int currentRow() const;
    // Makes the cursor's row of model row `row` current.
    bool moveTo(int row);

    // A cell's value as the cursor holds it, and as text the way the grid shows it.
    QVariant value(int row, int column) const;
    QString text(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Why the last setData() was refused (a value that does not fit its field).
    QString lastError() const { return m_error; }

private:
    int fieldOf(int column) const;
    // Why a value for the column was refused: the column's heading and what it takes.
    QString refusal(int column, const store::FieldDef& field) const;
    // The places of the shown rows, found again when the cursor's layout changed.
    const std::vector<int>& shown() const;
    int placeOf(int row) const;
    store::Cursor* m_cursor = nullptr;
    mutable std::vector<int> m_shown;
    mutable quint64 m_layout = 0;
    mutable bool m_known = false;
    std::vector<GridColumn> m_columns;
    std::vector<bool> m_readOnly;
    bool m_editable = false;
    QString m_error;
};

}  // namespace tav::framework
