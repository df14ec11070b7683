#pragma once
// The rows a report reads: field names, a row count and the value of a field at a row.
// The report engine knows nothing of the table store; an adapter hands it a cursor.

#include <QStringList>
#include <QVariant>
#include <QVector>

namespace tav::report {

class RowSource {
public:
    virtual ~RowSource() = default;
    virtual QStringList fieldNames() const = 0;
    virtual int rowCount() const = 0;
    // Row from 0, field by its index in fieldNames().
    virtual QVariant value(int row, int field) const = 0;
    // Why a row could not be read, once a read of rows kept elsewhere (a file) failed; the
    // report then stops with it rather than print blanks for the rows.
    virtual QString readError() const { return QString(); }
};

// Rows held in memory: for lists that the caller builds itself.
class TableRows : public RowSource {
public:
    explicit TableRows(QStringList fieldNames) : m_fields(std::move(fieldNames)) {}
    void append(QVector<QVariant> row);

    QStringList fieldNames() const override { return m_fields; }
    int rowCount() const override { return int(m_rows.size()); }
    QVariant value(int row, int field) const override;

private:
    QStringList m_fields;
    QVector<QVector<QVariant>> m_rows;
};

}  // namespace tav::report
