#pragma once
// The process's one connection to the databases of a data folder: `tax.db` as the main
// database, `st.db` and `ga.db` attached as `st` and `ga` (a linked product's folder may
// supply them). Rollback journal (never WAL) so that one commit over several of them is
// atomic; a busy timeout; the BIG5 collation registered. While open it holds each of its
// databases shared (`<db>.db.lck`), so that maintenance sees every workstation that uses them. Data sessions are cursors and
// buffers over this connection, never connections of their own.
//
// Damage that its reads and writes meet (damage.h) marks the database: by the statement
// that failed when the store ran it, else (a failure only SQLite's error log heard) by a quick
// check of each database not yet checked since the open. A mark stays while the connection
// is open, and through a close and an open of the same file until a quick check of it passes
// there (as after the maintenance has repaired it). Transactions refuse to write into a
// marked database.

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <vector>

#include "platform/store/locks.h"
#include "platform/store/statement.h"
#include "platform/store/statement_cache.h"

struct sqlite3;

namespace tav::store {

struct ConnectOptions {
    QString dataDir;            // folder of tax.db
    QString stDir;              // folder of st.db; empty: dataDir
    QString gaDir;              // folder of ga.db; empty: dataDir
    int busyTimeoutMs = 10000;  // how long a statement waits for another workstation's lock
    bool create = true;         // make missing database files (empty) in the data folder;
                                // a missing file of a linked folder always fails the open
};

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the three databases; an open connection is closed first.
    bool open(const ConnectOptions& options);
    void close();
    bool isOpen() const;

    QSqlDatabase& db() { return m_db; }
    sqlite3* handle() const;
    const ConnectOptions& options() const { return m_options; }
    QString lastError() const { return m_error; }
    void setError(const QString& error) { m_error = error; }

    // The file of database `name` ("tax", "st" or "ga"); empty when unknown.
    QString databaseFile(const QString& name) const;
    // The schema name of a database in SQL: "main" for tax, else its own name.
    static QString schemaOf(const QString& database);

    // The statement of `sql` from the connection's cache at the SQLite C API, ready to bind;
    // it goes back to the cache, reset, when the handle goes. The way of the store's writes,
    // look-ups and large reads.
    Statement statement(const QString& sql);
    // How many statements the cache keeps ready (bounded by StatementCache::kBound).
    int cachedStatements() const { return m_cache.idleCount(); }
    // A Qt SQL query kept prepared for `sql`, reset and ready to bind; the same object on every
    // call with that text, for callers that read through QSqlQuery. Callers run it and call
    // finish() before they return.
    QSqlQuery& prepared(const QString& sql);
    // Runs one statement with bound values and finishes it; failure leaves lastError().
    bool exec(const QString& sql, const QVariantList& params = {});
    // The first column of the first row of a query, or an invalid QVariant.
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    // Depth of the open Transaction objects (0: none).
    int transactionDepth() const { return m_depth; }

    // A statement of this connection failed with `sqliteCode`: damage is placed and marked
    // (see the top of this file). `sql` is the statement's text.
    void metFailure(int sqliteCode, const QString& sql);
    // The text of a Qt SQL query's failure on this connection, its damage placed as above.
    QString failureOf(const QSqlError& error, const QString& sql);
    // The databases ("tax", "st", "ga", in that order) marked damaged, once what SQLite's log
    // heard since the last look is placed; none while the connection is closed.
    QStringList damagedDatabases();
    bool isDamaged(const QString& database);
    // The result code of a marked database's damage; 0 when it is not marked.
    int damageCode(const QString& database) const;
    // "資料庫TAX已損壞(資料內容損毀)" for a marked database.
    QString damageText(const QString& database) const;

private:
    friend class Transaction;
    enum class Reserved { Yes, Failed, TableGone };
    // Finds, outside any transaction, a table of each schema by which it is reserved.
    bool prepareReservations(const QStringList& schemas);
    // Takes the write lock of each schema by a write that changes nothing; a schema without
    // a table is reserved by its first write.
    Reserved reserve(const QStringList& schemas);
    void forgetReservations() { m_reservedBy.clear(); }
    bool attach(const QString& name, const QString& dir);
    struct Damage {
        QString file;
        int code = 0;
    };
    void markDamaged(const QString& schema, int code);
    // Quick checks of the schemas neither marked nor found sound since the open.
    void checkSchemas(const QStringList& schemas);
    void placeLoggedDamage();
    // At an open: the marks of the files opened again are kept while their check fails.
    void recheckDamage();
    QSqlDatabase m_db;
    ConnectOptions m_options;
    QString m_error;
    sqlite3* m_handle = nullptr;
    StatementCache m_cache;
    QHash<QString, QSqlQuery> m_statements;
    QHash<QString, QString> m_reservedBy;   // schema -> a table of it
    std::vector<LockHandle> m_uses;   // shared use of tax, st and ga
    int m_depth = 0;
    QHash<QString, Damage> m_damaged;   // by database name
    QStringList m_sound;                // schemas a quick check found sound since the open
    quint64 m_logSeen = 0;              // damageLogged() when the log's damage was last placed
    bool m_placing = false;
};

// The connection of this process.
Connection& connection();

// Registers the BIG5 collation on a raw SQLite handle (also used for files opened apart from
// the connection, such as a database being built).
bool registerBig5Collation(sqlite3* db);

}  // namespace tav::store
