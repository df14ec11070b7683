/*
 * Starts and ends a test's SQL connection, and runs SQL on a SQLite file without it. start() keeps
 * the handle even when the schema fails, so the destructor disconnects in that case too.
 */
#include "support/odbc_server.h"

#include "core/globals.h"
#include "core/sql_pass.h"

#include <QFile>
#include <sqlite3.h>

namespace tav::test {

bool execOnFile(const QString& file, const char* sql, QString* why)
{
    sqlite3* db = nullptr;
    char* err = nullptr;
    const bool ok = sqlite3_open(QFile::encodeName(file).constData(), &db) == SQLITE_OK
                    && sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK;
    // err is set only by sqlite3_exec; when opening failed, the message comes from the handle, if
    // there is one.
    if (!ok && why)
        *why = QString::fromUtf8(err ? err : (db ? sqlite3_errmsg(db) : "SQLite"));
    sqlite3_free(err);
    sqlite3_close(db);
    return ok;
}

OdbcServer::OdbcServer(SqlBackend backend) : m_database(backend) {}

OdbcServer::~OdbcServer()
{
    if (m_handle > 0)
        core::sqlDisconnect(m_handle);
}

bool OdbcServer::start(const char* schema, QString* why)
{
    m_handle = m_database.connect(why);
    return m_handle > 0 && runStatements(m_handle, QString::fromUtf8(schema), why);
}

void OdbcServer::deadConnection() const
{
    core::globals().set(QStringLiteral("_xconnectionid"), core::Value::number(m_handle + 1000));
}

}  // namespace tav::test
