#include "platform/store/transaction.h"


namespace tav::store {

namespace {

// The schemas of the named databases that need reserving, in one fixed order (that of the
// connection), so that two transactions never wait for each other's reservations.
QStringList schemasOf(const QStringList& databases)
{
    QStringList named;
    for (const QString& d : databases)
        named << Connection::schemaOf(d.trimmed());
    QStringList out;
    for (const char* s : {"main", "st", "ga"})
        if (named.contains(QLatin1String(s)))
            out << QLatin1String(s);
    return out;
}

}  // namespace

Transaction::Transaction(const QStringList& databases, Connection& c) : m_c(c)
{
    if (!c.isOpen()) {
        m_error = QStringLiteral("資料庫未開啟");
        return;
    }
    const QStringList schemas = schemasOf(databases);
    // Nothing is written into a damaged database: the damage would spread or the write be lost.
    for (const QString& schema : schemas)
        if (c.isDamaged(schema)) {
            m_error = c.damageText(schema) + QStringLiteral(",請先執行資料庫維護");
            return;
        }
    if (c.m_depth > 0) {
        m_savepoint = QStringLiteral("tav_sp%1").arg(c.m_depth);
        m_active = c.exec(QStringLiteral("SAVEPOINT ") + m_savepoint);
        if (m_active)
            ++c.m_depth;
        if (m_active && c.reserve(schemas) != Connection::Reserved::Yes) {
            m_error = c.lastError();
            rollback();
        } else if (!m_active) {
            m_error = c.lastError();
        }
        return;
    }
    // A reservation by a table that has gone since (a structure update) is made again by
    // another table, once.
    if (begin(schemas) == Connection::Reserved::TableGone) {
        c.forgetReservations();
        begin(schemas);
    }
}

Connection::Reserved Transaction::begin(const QStringList& schemas)
{
    if (!m_c.prepareReservations(schemas) || !m_c.exec(QStringLiteral("BEGIN"))) {
        m_error = m_c.lastError();
        return Connection::Reserved::Failed;
    }
    ++m_c.m_depth;
    m_active = true;
    const auto reserved = m_c.reserve(schemas);
    if (reserved != Connection::Reserved::Yes) {
        m_error = m_c.lastError();
        rollback();
    }
    return reserved;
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
