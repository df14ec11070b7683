#pragma once
// A transaction over every database of the connection: BEGIN IMMEDIATE (so the write lock
// is taken at once, within the busy timeout), rolled back unless committed. A Transaction
// opened inside another is a savepoint of it: its rollback undoes only its own part, so a
// failed part of a save leaves the other parts to be attempted. Nothing inside one waits for a user.

#include "platform/store/database.h"

#include <QString>

namespace tav::store {

class Transaction {
public:
    explicit Transaction(Connection& c = connection());
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Whether the transaction began (the lock was granted within the busy timeout).
    bool ok() const { return m_active; }
    bool commit();
    void rollback();
    QString lastError() const { return m_error; }

private:
    Connection& m_c;
    QString m_savepoint;   // empty for the outermost transaction
    bool m_active = false;
    QString m_error;
};

}  // namespace tav::store
