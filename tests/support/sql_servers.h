#pragma once
// The SQL servers of the tests, reached over ODBC (unixODBC) as the SQL pass-through reaches
// its server: a SQLite file through the SQLite ODBC driver, and private PostgreSQL and
// MariaDB servers with the distribution's ODBC drivers.
//
// The servers of a run live in a temporary folder, on free ports of 127.0.0.1, with the
// run's own odbcinst.ini and odbc.ini (ODBCSYSINI, ODBCINI), described by a state file that
// TAV_SQL_SERVERS names. ctest starts them once before the test programs that use them and
// stops them by their pids after them (the program tav_sql_servers); a test program run by
// itself starts its own at its first need and stops them when its tests end. A child process
// finds its parent's servers through the same variable. When the tests run as root the
// servers run as the user "nobody" (PostgreSQL refuses root), the switch made by the
// starter itself between fork and exec.
//
// Each test gets an empty database of its own on the server (ServerDatabase), dropped at
// its end. A server that could not start fails the tests that use it, with its reason.

#include "core/sql_pass.h"

#include <QString>
#include <QTemporaryDir>
#include <vector>

namespace tav::test {

enum class SqlBackend { SqliteOdbc, PostgreSQL, MariaDB };

// Every backend, and the real servers alone; the names of test parameters.
std::vector<SqlBackend> sqlBackends();
std::vector<SqlBackend> realServers();
QString backendName(SqlBackend backend);

// The name under which the run's odbcinst.ini registers the backend's driver.
QString odbcDriverName(SqlBackend backend);
// The data source of odbc.ini that reaches the backend's server ("TavPG", "TavMy").
QString dataSourceName(SqlBackend backend);

// Starts the servers of a run in a new temporary folder and writes their state file;
// a server that fails keeps its reason there. False when not even the state was written.
// `withThisProcess`: the servers end when this process ends, however it ends.
bool startSqlServers(const QString& stateFile, bool withThisProcess, QString* why);
// Stops the servers of a state file by their pids and removes their folder.
void stopSqlServers(const QString& stateFile);

class ServerDatabase {
public:
    explicit ServerDatabase(SqlBackend backend);
    ~ServerDatabase();   // drops the database
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    SqlBackend backend() const { return m_backend; }
    // Whether the database was made; the reason when not.
    bool ready(QString* why = nullptr) const;
    // The attributes of a connection to the database.
    core::OdbcAttributes attributes() const;
    // Opens a pass-through connection to it and makes it `_xconnectionid`: its handle, or a
    // negative number with the reason in `why`.
    int connect(QString* why = nullptr) const;

private:
    SqlBackend m_backend;
    QString m_name;   // the database's name on the server, or the SQLite file
    QString m_error;
    QTemporaryDir m_dir;
};

// Runs statements separated by ";" (outside quotes) on an open pass-through connection.
bool runStatements(int handle, const QString& statements, QString* why = nullptr);

}  // namespace tav::test
