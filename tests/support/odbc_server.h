#pragma once
// An SQL server for a test: an empty database of its own on a backend's server (see
// sql_servers.h), made with the statements of a schema and reached over the pass-through
// connection. Once started, its connection is the program's `_xconnectionid`.

#include "support/sql_servers.h"

#include <QString>
#include <QTemporaryDir>

namespace tav::test {

class OdbcServer {
public:
    explicit OdbcServer(SqlBackend backend = SqlBackend::SqliteOdbc);
    ~OdbcServer();   // disconnects
    OdbcServer(const OdbcServer&) = delete;
    OdbcServer& operator=(const OdbcServer&) = delete;

    // Makes the database, connects to it and runs the statements of `schema` (separated by
    // ";"). False with the reason in `why`.
    bool start(const char* schema, QString* why);

    SqlBackend backend() const { return m_database.backend(); }
    int handle() const { return m_handle; }
    const ServerDatabase& database() const { return m_database; }
    // A file of a folder of the test's own.
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Makes `_xconnectionid` a handle that is not open, as a connection gone dead.
    void deadConnection() const;

private:
    ServerDatabase m_database;
    QTemporaryDir m_dir;
    int m_handle = 0;
};

// Runs `sql` (one or more statements) on a SQLite file directly, apart from the program.
bool execOnFile(const QString& file, const char* sql, QString* why = nullptr);

}  // namespace tav::test
