#pragma once
// Rows staged in a temporary table of the connection for set-based statements over them:
// the table kept for the connection's life while its stagings have the same columns (made anew
// for a staging of other columns; the column types left to the values), emptied as the
// staging begins and again as it ends, filled by one reused insert. Row k (0-based, in the
// order added) has `k` as its INTEGER PRIMARY KEY. A staging begun while another of the same
// name is live gets a table of its own.

#include "platform/store/statement.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstddef>
#include <vector>

namespace tav::store {

class StagedRows {
public:
    // `name` and `columns` are the program's own names (checked as SQL names).
    StagedRows(const QString& name, const QStringList& columns);
    ~StagedRows();
    StagedRows(const StagedRows&) = delete;
    StagedRows& operator=(const StagedRows&) = delete;

    bool ok() const { return m_ok; }
    // Adds rows: one value per column, in order. Outside a transaction they go in together,
    // in one of their own that writes only the temporary table and ends before this returns.
    bool add(const std::vector<QVariantList>& rows);
    // Adds up to `count` rows, each bound by `bind(statement, row)` at the places 1 to the
    // number of columns (by type, as the caller knows them), under the same rules. A `bind`
    // that gives false ends the rows there, that one not added (no failure).
    template <typename Bind>
    bool addRows(std::size_t count, Bind&& bind)
    {
        if (!beginAdding())
            return false;
        bool ok = true;
        for (std::size_t i = 0; i < count && ok; ++i) {
            m_insert.bindInt(0, m_count);
            if (!bind(m_insert, i))
                break;
            ok = insertBound();
        }
        return endAdding(ok);
    }
    int count() const { return m_count; }
    // The table as named in SQL ("temp.<name><depth>").
    QString table() const { return QStringLiteral("temp.") + m_name; }
    QString lastError() const { return m_error; }

private:
    QString m_base;
    QString m_name;   // the base name and the number of stagings of it live before this one
    bool addRow(const QVariantList& values);
    bool beginAdding();
    bool insertBound();   // the row bound at the insert: counted when written
    bool endAdding(bool ok);
    bool m_own = false;   // the rows being added go in in a savepoint of their own
    int m_before = 0;
    Statement m_insert;
    int m_count = 0;
    bool m_ok = false;
    QString m_error;
};

}  // namespace tav::store
