#pragma once
// A transaction that names the databases it will write ("tax", "st", "ga") and reserves
// exactly those at its start, rolled back unless committed. Reserving is a write that
// changes nothing, made in each named database before the transaction reads anything, so
// that waiting for another workstation's writer goes through the busy timeout (SQLite
// refuses at once, without waiting, a read lock that would become a write lock while
// another holds the write lock). A transaction over one database commits it alone; one over
// several commits them together, atomically. Other databases stay free for other
// workstations' writers. "temp" and work tables need no reservation.
//
// A Transaction opened inside another is a savepoint of it: its rollback undoes only its
// own part, so a failed part of a save leaves the other parts to be attempted; a database it
// names that the outer one did not is reserved as it begins (as long as the transaction has
// read nothing of it yet). A database without tables is reserved by its first write.
// Nothing inside one waits for a user.
//
// A transaction (or a savepoint) that names a database marked damaged (database.h) does not
// begin: lastError() says which database and that the maintenance comes first.

#include "platform/store/database.h"

#include <QString>
#include <QStringList>

namespace tav::store {

class Transaction {
public:
    explicit Transaction(const QStringList& databases, Connection& c = connection());
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Whether the transaction began (every named database reserved within the busy timeout).
    bool ok() const { return m_active; }
    bool commit();
    void rollback();
    QString lastError() const { return m_error; }

private:
    Connection::Reserved begin(const QStringList& schemas);
    Connection& m_c;
    QString m_savepoint;   // empty for the outermost transaction
    bool m_active = false;
    QString m_error;
};

}  // namespace tav::store
