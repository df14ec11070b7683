#pragma once
// One SQLite database file opened apart from the process's connection, for the work that
// maintenance does while it holds the databases exclusively: building and refilling new
// databases, repairs, copies, packing. The BIG5 collation is registered on every handle.

#include <QString>
#include <QVariant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tav::schema {

struct ColumnInfo {
    QString name;   // lower case
    QString type;   // declared type in capitals, as "CHAR(10)"
};

class SqliteFile {
public:
    SqliteFile() = default;
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    // Opens an existing file (or makes it with `create`) read-write.
    bool open(const QString& path, bool create = false);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    sqlite3* handle() const { return m_db; }

    // One statement with bound values.
    bool exec(const QString& sql, const QVariantList& params = {});
    // Every statement of `sql`, one after the other (no values bound).
    bool execScript(const QString& sql);
    // The first column of the first row; invalid when there is none or on failure.
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    bool attach(const QString& path, const QString& schema);
    bool hasTable(const QString& schema, const QString& table);
    std::vector<ColumnInfo> columns(const QString& schema, const QString& table);

    QString lastError() const { return m_error; }

private:
    bool fail(const QString& why);
    sqlite3* m_db = nullptr;
    QString m_error;
};

// Binds a value (null, integer, number, text) to parameter `index` (1-based).
bool bindValue(sqlite3_stmt* statement, int index, const QVariant& value);
// A column of the current row as a QVariant (null, qint64, double, QString).
QVariant columnValue(sqlite3_stmt* statement, int index);

// Copies the database `from` into the new file `to` through SQLite's backup, checks the
// copy and flushes it to disk. A journal left beside `from` by a crash is rolled back first.
bool copyDatabase(const QString& from, const QString& to, QString* error);
// Opens an existing database once so that a leftover journal is rolled back into it; true
// when no journal remains (or there is no file).
bool settleDatabase(const QString& file, QString* error);
// PRAGMA quick_check of a file gives "ok".
bool checkDatabase(const QString& file, QString* error);

// Flushes the file (or, with syncFolder, the folder's entries) to disk; false when it cannot.
bool syncFile(const QString& path);
bool syncFolder(const QString& path);

}  // namespace tav::schema
