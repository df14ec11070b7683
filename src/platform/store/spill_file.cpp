/*
 * Keeps rows in a temporary SQLite database that lives as long as its SpillFile. create() makes
 * the file, the table and the insert statement and opens a transaction; append() adds rows through
 * that one statement, and finish() commits them, so appending belongs between the two. The
 * destructor closes the connection and deletes the file.
 */
#include "platform/store/spill_file.h"

#include "platform/store/database.h"
#include "platform/store/failure_cause.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <sqlite3.h>

namespace tav::store {

std::unique_ptr<SpillFile> SpillFile::create(const std::vector<FieldDef>& fields, QString* error)
{
    // Each early return below destroys this object, whose destructor closes and removes whatever
    // was made so far.
    std::unique_ptr<SpillFile> f(new SpillFile);
    const QString folder = QDir::tempPath();   // empty when the folder named does not exist
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        *error = QStringLiteral("unable to open database file: no temporary folder");
        return nullptr;
    }
    {
        // A unique name of the folder, kept empty for SQLite to make its database in.
        QTemporaryFile name(QDir(folder).filePath(QStringLiteral("tav-rows-XXXXXX.db")));
        // Otherwise the file would be deleted at the end of this block, before SQLite opens it;
        // from here the destructor removes it through m_path.
        name.setAutoRemove(false);
        if (!name.open()) {
            *error = name.errorString();
            return nullptr;
        }
        f->m_path = name.fileName();
    }
    if (sqlite3_open_v2(QFile::encodeName(f->m_path).constData(), &f->m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || !registerBig5Collation(f->m_db)) {
        *error = QString::fromUtf8(f->m_db ? sqlite3_errmsg(f->m_db) : "out of memory");
        return nullptr;
    }
    f->m_cache.setDatabase(f->m_db);
    QStringList columns{QStringLiteral("_rid INTEGER PRIMARY KEY")};
    QStringList places;
    for (const FieldDef& d : fields) {
        columns << d.name.toLower();   // no declared type: each value is kept as it was bound
        places << QStringLiteral("?");
    }
    const QString table = QStringLiteral("CREATE TABLE rows (%1)").arg(columns.join(QStringLiteral(", ")));
    // Without a rollback journal or syncing, writes cost less, but a broken-off transaction cannot
    // be undone; the data need not outlive this object. The transaction begun here stays open
    // until finish(), so rows are not committed one by one.
    if (!f->run("PRAGMA journal_mode=OFF") || !f->run("PRAGMA synchronous=OFF") || !f->run("PRAGMA locking_mode=EXCLUSIVE")
        || !f->run(table.toUtf8().constData()) || !f->run("BEGIN")) {
        *error = f->m_error;
        return nullptr;
    }
    // NULL lets SQLite number _rid itself, 1, 2, 3 in order of appending. Two fields give VALUES
    // (NULL, ?, ?).
    f->m_insert = f->m_cache.take(QStringLiteral("INSERT INTO rows VALUES (NULL, %1)").arg(places.join(QStringLiteral(", "))));
    if (!f->m_insert.isValid()) {
        *error = f->m_insert.lastError();
        return nullptr;
    }
    return f;
}

SpillFile::~SpillFile()
{
    // Statements go before the connection, since sqlite3_close refuses while a prepared one
    // remains; the file is removed last.
    m_insert = Statement();
    m_cache.clear();
    if (m_db)
        sqlite3_close(m_db);
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}

bool SpillFile::run(const char* sql)
{
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        return true;
    m_error = withSystemCause(QString::fromUtf8(sqlite3_errmsg(m_db)), rc, lastSystemErrno(m_db));
    return false;
}

bool SpillFile::append(const QVariantList& values)
{
    // Value i goes to field i of create(), as _rid takes no placeholder; values must come in field
    // order.
    for (int i = 0; i < values.size(); ++i)
        m_insert.bindValue(i, values.at(i));
    if (!m_insert.exec()) {
        m_error = m_insert.lastError();
        return false;
    }
    ++m_rows;
    return true;
}

bool SpillFile::finish()
{
    // The insert statement is let go before the commit.
    m_insert = Statement();
    return run("COMMIT");
}

}  // namespace tav::store
