/*
 * Connecting asks for the driver name, and the first request searches /usr/lib, writes the ini
 * file to a temporary folder and points ODBCSYSINI there. Later requests reuse that name. The
 * handle of a successful connection then goes into the shared globals.
 */
#include "support/sqlite_odbc.h"

#include "core/globals.h"
#include "core/sql_pass.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tav::test {

QString sqliteOdbcDriver()
{
    for (const QString& dir : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString p = QStringLiteral("/usr/lib/") + dir + QStringLiteral("/odbc/libsqlite3odbc.so");
        if (QFile::exists(p))
            return p;
    }
    return QString();
}

QString sqliteOdbcDriverName()
{
    // An empty result is kept as well, so a failed first call is not tried again in the same
    // process.
    static const QString name = [] {
        const QString driver = sqliteOdbcDriver();
        // Static, so that the folder outlives the lambda while ODBCSYSINI still names it.
        static QTemporaryDir dir;
        QFile ini(dir.filePath(QStringLiteral("odbcinst.ini")));
        if (driver.isEmpty() || !ini.open(QIODevice::WriteOnly))
            return QString();
        ini.write(QByteArray("[TavSQLite3]\nDescription=SQLite3 for tests\nDriver=") + QFile::encodeName(driver) + "\n");
        ini.close();
        qputenv("ODBCSYSINI", QFile::encodeName(dir.path()));
        return QStringLiteral("TavSQLite3");
    }();
    return name;
}

int connectSqliteOdbc(const QString& file, QString* error)
{
    const QString driver = sqliteOdbcDriverName();
    if (driver.isEmpty()) {
        if (error)
            *error = QStringLiteral("the SQLite ODBC driver (libsqliteodbc) is not installed");
        return -1;
    }
    const int handle = core::sqlConnect({{QStringLiteral("DRIVER"), driver}, {QStringLiteral("Database"), file}});
    if (handle < 0) {
        if (error)
            *error = core::sqlLastError();
        return handle;
    }
    // Reached only on success: a failed connection leaves the earlier global as it was.
    core::globals().set(QStringLiteral("_xconnectionid"), core::Value::number(handle));
    return handle;
}

}  // namespace tav::test
