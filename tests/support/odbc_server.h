#pragma once
// An SQL server for the tests: a SQLite database file reached over ODBC through the SQLite
// ODBC driver (libsqliteodbc), registered as "TavSQLite3" in an odbcinst.ini of the test's
// own. Once started, its connection is the program's `_xconnectionid`.

#include <QString>
#include <QTemporaryDir>

namespace tav::test {

class OdbcServer {
public:
    OdbcServer() = default;
    ~OdbcServer();   // disconnects
    OdbcServer(const OdbcServer&) = delete;
    OdbcServer& operator=(const OdbcServer&) = delete;

    // Registers the driver, makes the server's database with the statements of `schema` and
    // connects to it. False with the reason in `why`.
    bool start(const char* schema, QString* why);

    int handle() const { return m_handle; }
    QString file() const { return m_file; }
    // A file of the server's folder.
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Makes `_xconnectionid` a handle that is not open, as a connection gone dead.
    void deadConnection() const;

private:
    QTemporaryDir m_dir;
    QString m_file;
    int m_handle = 0;
};

// Runs `sql` (one or more statements) on a SQLite file directly, apart from the program.
bool execOnFile(const QString& file, const char* sql, QString* why = nullptr);

}  // namespace tav::test
