#include "support/odbc_server.h"

#include "core/globals.h"
#include "core/sql_pass.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace tav::test {

namespace {

// The SQLite ODBC driver of the machine, in the multi-arch library folder.
QString sqliteOdbcDriver()
{
    for (const QString& dir : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString p = QStringLiteral("/usr/lib/") + dir + QStringLiteral("/odbc/libsqlite3odbc.so");
        if (QFile::exists(p))
            return p;
    }
    return QString();
}

}  // namespace

bool execOnFile(const QString& file, const char* sql, QString* why)
{
    sqlite3* db = nullptr;
    char* err = nullptr;
    const bool ok = sqlite3_open(QFile::encodeName(file).constData(), &db) == SQLITE_OK
                    && sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK;
    if (!ok && why)
        *why = QString::fromUtf8(err ? err : (db ? sqlite3_errmsg(db) : "SQLite"));
    sqlite3_free(err);
    sqlite3_close(db);
    return ok;
}

OdbcServer::~OdbcServer()
{
    if (m_handle > 0)
        core::sqlDisconnect(m_handle);
}

bool OdbcServer::start(const char* schema, QString* why)
{
    const QString driver = sqliteOdbcDriver();
    if (driver.isEmpty()) {
        *why = QStringLiteral("the SQLite ODBC driver (libsqliteodbc) is not installed");
        return false;
    }
    QFile ini(m_dir.filePath(QStringLiteral("odbcinst.ini")));
    if (!ini.open(QIODevice::WriteOnly)) {
        *why = QStringLiteral("odbcinst.ini cannot be written");
        return false;
    }
    ini.write(QByteArray("[TavSQLite3]\nDescription=SQLite3 for tests\nDriver=") + QFile::encodeName(driver) + "\n");
    ini.close();
    qputenv("ODBCSYSINI", QFile::encodeName(m_dir.path()));

    m_file = m_dir.filePath(QStringLiteral("srv.db"));
    if (!execOnFile(m_file, schema, why))
        return false;
    m_handle = core::sqlConnect({{QStringLiteral("DRIVER"), QStringLiteral("TavSQLite3")}, {QStringLiteral("Database"), m_file}});
    if (m_handle <= 0) {
        *why = core::sqlLastError();
        return false;
    }
    core::globals().set(QStringLiteral("_xconnectionid"), core::Value::number(m_handle));
    return true;
}

void OdbcServer::deadConnection() const
{
    core::globals().set(QStringLiteral("_xconnectionid"), core::Value::number(m_handle + 1000));
}

}  // namespace tav::test
