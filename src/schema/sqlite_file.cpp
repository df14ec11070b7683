/*
 * Runs SQL on a database file through a handle that each SqliteFile owns, and reports failure as
 * false or an invalid value with the text in lastError(), which a later success does not clear.
 * Except for scripts, statements go through run(), which prepares, binds, steps and finalizes
 * within one call, so none is left open when the handle closes. The free functions build on this:
 * copyDatabase() first settles the source, then copies it, then flushes the copy to disk.
 */
#include "schema/sqlite_file.h"

#include "platform/store/file_copy.h"

#include "platform/store/database.h"
#include "platform/store/failure_cause.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tav::schema {

namespace {

// SQLite leaves the handle null when it cannot allocate one, and then there is no message to read.
QString errorOf(sqlite3* db) { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("SQLite"); }

// Runs `sql` with `params`; `row`, when given, is called for each row until it answers false.
template <class Row>
bool run(sqlite3* db, const QString& sql, const QVariantList& params, QString& error, Row&& row)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray text = sql.toUtf8();
    // Only the first statement in the text is prepared and anything after it is ignored, so
    // several statements belong in execScript().
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
        error = QStringLiteral("%1: %2").arg(sql, errorOf(db));
        return false;
    }
    // SQLite counts parameters from 1 and the list from 0: params[0] goes to the first `?`.
    for (int i = 0; i < params.size(); ++i)
        bindValue(st, i + 1, params[i]);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        if (!row(st))
            break;
    // SQLITE_ROW is left over when `row` ended the loop early, which is a success like running to
    // the end.
    const bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    if (!ok)
        error = QStringLiteral("%1: %2").arg(sql, errorOf(db));
    sqlite3_finalize(st);
    return ok;
}

// Opens the path afresh only to flush it; fsync acts on the file itself, not just on what this
// descriptor wrote.
bool syncPath(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

SqliteFile::~SqliteFile() { close(); }

bool SqliteFile::fail(const QString& why)
{
    m_error = why;
    return false;
}

bool SqliteFile::open(const QString& path, bool create)
{
    // An object can be opened again; its former handle is released first.
    close();
    if (!create && !QFileInfo::exists(path))
        return fail(QStringLiteral("資料庫檔案不存在: %1").arg(path));
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still leaves a handle. It holds the message, so the text is read
        // before close() releases it.
        const QString why = errorOf(m_db);
        close();
        return fail(QStringLiteral("無法開啟資料庫 %1: %2").arg(path, why));
    }
    // A collation belongs to the connection, not to the file: without this, statements that order
    // or compare by BIG5 would fail on this handle.
    store::registerBig5Collation(m_db);
    return true;
}

// SQLite rolls back a transaction still open at this point. Clearing the pointer allows a second
// call and lets the other methods see that nothing is open.
void SqliteFile::close()
{
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool SqliteFile::exec(const QString& sql, const QVariantList& params)
{
    if (!m_db)
        return fail(QStringLiteral("資料庫未開啟"));
    // Rows the statement yields are stepped over and dropped, so it runs to its end.
    return run(m_db, sql, params, m_error, [](sqlite3_stmt*) { return true; });
}

// Stops at the first failing statement; the ones before it stay in effect unless the caller has a
// transaction to roll back.
bool SqliteFile::execScript(const QString& sql)
{
    if (!m_db)
        return fail(QStringLiteral("資料庫未開啟"));
    char* msg = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &msg) == SQLITE_OK)
        return true;
    m_error = QString::fromUtf8(msg ? msg : "");
    // SQLite allocated the message, so it has to be released with SQLite's own function; null is
    // allowed.
    sqlite3_free(msg);
    return false;
}

// A stored NULL, no row and a failure all give an invalid value, which toInt() turns into 0.
QVariant SqliteFile::scalar(const QString& sql, const QVariantList& params)
{
    QVariant out;
    if (!m_db)
        return out;
    run(m_db, sql, params, m_error, [&](sqlite3_stmt* st) {
        out = columnValue(st, 0);
        return false;
    });
    return out;
}

// The path is bound as a value, but a schema name cannot be a parameter and goes into the text as
// it stands.
bool SqliteFile::attach(const QString& path, const QString& schema)
{
    return exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(schema), {path});
}

// Views do not count, and names match without regard to ASCII case. A failed query also gives
// false.
bool SqliteFile::hasTable(const QString& schema, const QString& table)
{
    return scalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_schema WHERE type = 'table' AND lower(name) = lower(?)")
                      .arg(schema),
                  {table})
               .toInt()
           > 0;
}

// An unknown table gives an empty list and no error.
std::vector<ColumnInfo> SqliteFile::columns(const QString& schema, const QString& table)
{
    std::vector<ColumnInfo> out;
    if (!m_db)
        return out;
    run(m_db, QStringLiteral("SELECT name, type FROM pragma_table_info(?, ?)"), {table.toLower(), schema}, m_error,
        [&](sqlite3_stmt* st) {
            out.push_back({columnValue(st, 0).toString().toLower(), columnValue(st, 1).toString().toUpper()});
            return true;
        });
    return out;
}

bool bindValue(sqlite3_stmt* statement, int index, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(statement, index) == SQLITE_OK;
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return sqlite3_bind_int64(statement, index, value.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float: return sqlite3_bind_double(statement, index, value.toDouble()) == SQLITE_OK;
    // Other types are stored as their toString() text. SQLITE_TRANSIENT makes SQLite copy the
    // bytes, needed because `text` is gone before the statement is stepped.
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    }
}

QVariant columnValue(sqlite3_stmt* statement, int index)
{
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(statement, index)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(statement, index));
    case SQLITE_NULL: return QVariant();
    default:
        // Blobs come this way too and are read as UTF-8. The explicit length keeps text from being
        // cut at an embedded zero.
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, index)),
                                 sqlite3_column_bytes(statement, index));
    }
}

bool settleDatabase(const QString& file, QString* error)
{
    if (!QFileInfo::exists(file))
        return true;
    SqliteFile db;
    // Opening alone does not read the file; the SELECT does, and that is when SQLite finds a
    // leftover journal and rolls it back.
    const bool ok = db.open(file) && db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_schema")).isValid();
    if (!ok && error)
        *error = db.lastError();
    db.close();
    return ok && !QFileInfo::exists(file + QStringLiteral("-journal"));
}

bool checkDatabase(const QString& file, QString* error)
{
    SqliteFile db;
    // A damaged file answers with a list of problems and a failed query with an invalid value;
    // neither equals "ok", so both count as not passed.
    const bool ok = db.open(file) && db.scalar(QStringLiteral("PRAGMA quick_check")).toString() == QLatin1String("ok");
    if (!ok && error)
        *error = QStringLiteral("資料庫 %1 檢查未通過 %2").arg(file, db.lastError());
    return ok;
}

bool copyDatabase(const QString& from, const QString& to, QString* error)
{
    // Whatever stood at `to` is gone from here on, even if the copy then fails.
    QFile::remove(to);
    if (!settleDatabase(from, error) || !store::copyDatabaseFile(from, to, error))
        return false;
    if (syncFile(to))
        return true;
    if (error)
        *error = QStringLiteral("無法寫入檔案 %1(%2)").arg(to, store::systemCause(errno));
    return false;
}

bool syncFile(const QString& path) { return syncPath(path, O_RDWR); }

// A folder can be opened only for reading. Flushing it makes new or renamed entries in it last
// through a power failure.
bool syncFolder(const QString& path) { return syncPath(path, O_RDONLY | O_DIRECTORY); }

}  // namespace tav::schema
