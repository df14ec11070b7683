/*
 * Catches disk and corruption failures from SQLite's process-wide error log, counts them and tells
 * one registered listener. The counter rises before the listener is called, so a listener that
 * reads it finds the failure included. Failures can come from any thread, hence the atomic counter
 * and the mutex around the listener. The plan and check functions work apart from this path: they
 * run statements of their own on a given connection to find which schema is hit and whether it is
 * damaged.
 */
#include "platform/store/damage.h"

#include <QByteArray>
#include <atomic>
#include <mutex>
#include <sqlite3.h>

namespace tav::store {

namespace {

std::atomic<quint64> g_logged{0};
std::mutex g_listenerMutex;
std::function<void()> g_listener;

// SQLite logs other conditions here too, such as constraint failures and notices, so the code is
// tested first.
void heardFromLog(void*, int code, const char*)
{
    if (!isDamageCode(code))
        return;
    ++g_logged;
    tellDamage();
}

// SQLite's error log is set before SQLite starts (it refuses the setting afterwards): at the
// program's static start, before anything opens a database.
[[maybe_unused]] const int g_logInstalled = sqlite3_config(SQLITE_CONFIG_LOG, heardFromLog, nullptr);

bool isConnectionSchema(const char* name)
{
    return qstrcmp(name, "main") == 0 || qstrcmp(name, "st") == 0 || qstrcmp(name, "ga") == 0;
}

}  // namespace

bool isDamageCode(int sqliteCode)
{
    // The low byte of an extended code is its primary code: SQLITE_IOERR_READ is 266, and 266 &
    // 0xff gives 10, SQLITE_IOERR.
    const int primary = sqliteCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_IOERR;
}

void setDamageListener(std::function<void()> listener)
{
    const std::lock_guard<std::mutex> hold(g_listenerMutex);
    g_listener = std::move(listener);
}

void tellDamage()
{
    // The listener is copied under the lock and called outside it, so it may itself set another
    // listener without a deadlock.
    std::function<void()> listener;
    {
        const std::lock_guard<std::mutex> hold(g_listenerMutex);
        listener = g_listener;
    }
    if (listener)
        listener();
}

quint64 damageLogged() { return g_logged.load(); }

QStringList schemasOfStatement(sqlite3* db, const QString& sql)
{
    QStringList schemas;
    if (!db || sql.trimmed().isEmpty())
        return schemas;
    // EXPLAIN lists the steps of the statement without running it, so even a write can be asked
    // about with no effect on the data.
    const QByteArray text = "EXPLAIN " + sql.toUtf8();
    sqlite3_stmt* plan = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &plan, nullptr) != SQLITE_OK) {
        sqlite3_finalize(plan);
        return schemas;
    }
    // Every database a statement reads or writes has a "Transaction" step whose first operand
    // is the database's place on the connection.
    while (sqlite3_step(plan) == SQLITE_ROW) {
        if (qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(plan, 1)), "Transaction") != 0)
            continue;
        // Column 1 of the plan is the step's name and column 2 its first operand. Other schemas,
        // such as temp, are left out, and a schema named by several steps is listed once.
        const char* name = sqlite3_db_name(db, sqlite3_column_int(plan, 2));
        if (name && isConnectionSchema(name) && !schemas.contains(QLatin1String(name)))
            schemas << QString::fromLatin1(name);
    }
    sqlite3_finalize(plan);
    return schemas;
}

int quickCheck(sqlite3* db, const QString& schema, QString* finding)
{
    if (!db)
        return -1;
    const QByteArray text = "PRAGMA \"" + schema.toUtf8() + "\".quick_check(1)";
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &check, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(check);
    // Stays -1 when the check neither gave a row nor failed with damage, for instance on a lock.
    int result = -1;
    if (rc == SQLITE_ROW) {
        const QString said = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
        result = said == QLatin1String("ok") ? 0 : SQLITE_CORRUPT;
        if (result && finding)
            *finding = said;
    } else if (isDamageCode(rc) || isDamageCode(sqlite3_extended_errcode(db))) {
        // The result code is preferred; the connection's extended code serves when only that one
        // shows the damage.
        result = isDamageCode(rc) ? rc : sqlite3_extended_errcode(db);
        if (finding)
            *finding = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(check);
    return result;
}

}  // namespace tav::store
