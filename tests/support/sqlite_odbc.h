#pragma once
// The SQL server of a test: a SQLite file reached through the machine's SQLite ODBC driver
// (libsqliteodbc, unixODBC) as the SQL pass-through connection, the driver registered for the
// tests in an odbcinst.ini of their own.

#include <QString>

namespace tav::test {

// The driver's library; empty when it is not installed.
QString sqliteOdbcDriver();
// The name under which the tests' odbcinst.ini registers the driver (made on the first call);
// empty when there is no driver.
QString sqliteOdbcDriverName();
// Opens a pass-through connection to `file` (made when missing) and makes it `_xconnectionid`:
// its handle, or a negative number with the reason in `error`.
int connectSqliteOdbc(const QString& file, QString* error = nullptr);

}  // namespace tav::test
