#include "platform/store/transaction.h"

namespace tav::store {

Transaction::Transaction(Connection& c) : m_c(c)
{
    if (!c.isOpen()) {
        m_error = QStringLiteral("資料庫未開啟");
        return;
    }
    if (c.m_depth > 0)
        m_savepoint = QStringLiteral("tav_sp%1").arg(c.m_depth);
    const QString sql = m_savepoint.isEmpty() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT ") + m_savepoint;
    m_active = c.exec(sql);
    if (m_active)
        ++c.m_depth;
    else
        m_error = c.lastError();
}

Transaction::~Transaction()
{
    if (m_active)
        rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    const QString sql = m_savepoint.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + m_savepoint;
    if (!m_c.exec(sql)) {
        m_error = m_c.lastError();
        rollback();
        return false;
    }
    m_active = false;
    --m_c.m_depth;
    return true;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    if (m_savepoint.isEmpty()) {
        m_c.exec(QStringLiteral("ROLLBACK"));
    } else {
        m_c.exec(QStringLiteral("ROLLBACK TO ") + m_savepoint);
        m_c.exec(QStringLiteral("RELEASE ") + m_savepoint);
    }
    m_active = false;
    --m_c.m_depth;
}

}  // namespace tav::store
