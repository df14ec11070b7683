#pragma once
// The rows of a long query result kept in a file rather than in memory: a private SQLite
// database in the system's temporary folder with one table, `rows`, of the result's fields
// (in their stored form, as bound) and `_rid`, the row's place from 1. It has a handle of its
// own, so the connection's transactions, locks and damage marks never reach it; it is written
// without a journal (it is made again, never recovered) and removed when it goes.

#include "platform/store/schema_def.h"
#include "platform/store/statement.h"
#include "platform/store/statement_cache.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

struct sqlite3;

namespace tav::store {

class SpillFile {
public:
    // The file, its table made for `fields` (plain SQL names, none twice) and a write begun;
    // nullptr with `error` (in the words of the driver) when it cannot be made.
    static std::unique_ptr<SpillFile> create(const std::vector<FieldDef>& fields, QString* error);
    ~SpillFile();
    SpillFile(const SpillFile&) = delete;
    SpillFile& operator=(const SpillFile&) = delete;

    // Appends a row of the fields' values at the next place; false with error() when the
    // write fails (a full disk).
    bool append(const QVariantList& values);
    // Ends the write: the rows appended stand; false with error() when it fails.
    bool finish();
    int rows() const { return m_rows; }
    QString error() const { return m_error; }

    // A statement over the file, as Connection::statement gives one over the databases.
    Statement statement(const QString& sql) { return m_cache.take(sql); }

private:
    SpillFile() = default;
    bool run(const char* sql);

    sqlite3* m_db = nullptr;
    StatementCache m_cache;
    QString m_path;
    Statement m_insert;
    int m_rows = 0;
    QString m_error;
};

}  // namespace tav::store
