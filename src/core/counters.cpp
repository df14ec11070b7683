/*
 * Hands out document numbers from counter tables shared between workstations. A call clears the
 * last error, resolves its names through the catalogue, opens the table shared and then either
 * peeks or takes. A take reads the counter, works out the next number and writes it back inside
 * one transaction under the file lock, so two takers cannot get the same number. A peek runs the
 * same calculation without reserving anything, so its number may be gone by the time of the save.
 * Failures leave their message in lastError(), which outlives the call.
 */
#include "core/counters.h"

#include "core/locking.h"

#include "platform/store/catalogue.h"
#include "platform/store/database.h"
#include "platform/store/failure_cause.h"
#include "platform/store/locks.h"
#include "platform/store/transaction.h"
#include "platform/ui/msgbox.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <cmath>

namespace tav::core {

namespace {

// Shown after each second of waiting for a counter's file lock.
const QString kFileLocked = QStringLiteral("S目前檔案被鎖定,請重試");
const QString kSerialFull = QStringLiteral("W序號已用完,請檢查編號設定");

// One text shared by the counter calls. Each public call that does work clears it first, because
// underFileLock takes an empty text to mean that nothing has been reported yet.
QString& lastError()
{
    static QString e;
    return e;
}

// Returns empty text so that a function giving a number can report and leave in one statement.
QString fail(const QString& message, bool show = true)
{
    lastError() = message;
    if (show)
        ui::msgbox(message);
    return QString();
}

// The counter table and field as the catalogue declares them: "main.seqno" and "recpseqno".
struct Counter {
    QString sqlTable;
    QString field;
    QString table;
    QString database;   // the one database a take writes and commits
    QString folder;     // of the table's database file: where its lock file lies
};

// An empty `field` resolves the table alone.
bool resolve(const QString& table, const QString& field, Counter& out)
{
    // Fills out only after all checks have passed. The names put into SQL later are the
    // catalogue's own spelling, tested by isSqlName, not the caller's text.
    const store::TableDef* def = store::findTable(table);
    const store::FieldDef* f = def && !field.isEmpty() ? store::findField(def->fields, field) : nullptr;
    if (!def || (!field.isEmpty() && !f) || !store::isSqlName(def->name) || (f && !store::isSqlName(f->name))) {
        fail(QStringLiteral("W編號檔案或欄位不存在: ") + table + QLatin1Char('.') + field);
        return false;
    }
    store::Connection& c = store::connection();
    const QString file = c.databaseFile(def->database);
    if (!c.isOpen() || file.isEmpty()) {
        fail(QStringLiteral("W資料庫未開啟"));
        return false;
    }
    out.sqlTable = store::Connection::schemaOf(def->database) + QLatin1Char('.') + def->name;
    out.field = f ? f->name : QString();
    out.table = def->name;
    out.database = def->database;
    out.folder = QFileInfo(file).absolutePath();
    return true;
}

// The table opened shared for this call; refused while another workstation holds it
// exclusively, until the user stops trying.
store::LockHandle openShared(const Counter& c)
{
    const store::KeepTrying retry = lockRetry(kFileLocked);
    for (int attempt = 1;; ++attempt) {
        store::LockHandle h = store::locks().openTable(c.folder, c.table, store::LockUse::Shared);
        // A Failed status is handed back as a handle that is not open, which the callers report;
        // another refusal leads to a new attempt.
        if (h.isOpen() || store::locks().lastStatus() == store::LockStatus::Failed)
            return h;
        retry(attempt);
        QThread::msleep(kLockPoll.count());
    }
}

// Runs `work` inside one transaction of the counter's database alone under the table's
// file lock.
bool underFileLock(const Counter& c, store::LockHandle& handle, const std::function<bool()>& work)
{
    // The file lock is taken before the transaction begins, and the inner block ends the
    // transaction before unlockAll, so the next holder meets a finished commit or none.
    if (!handle.lockFile(lockRetry(kFileLocked), kLockPoll)) {
        fail(QStringLiteral("W") + handle.lastError());
        return false;
    }
    bool ok = false;
    {
        store::Transaction t({c.database});
        // The commit is reached only when work returned true.
        ok = t.ok() && work() && t.commit();
        // A message already set by work, such as the one for a used-up serial, is kept; the
        // general one fills in only when there is none.
        if (!ok && lastError().isEmpty())
            fail(store::withCause(QStringLiteral("W編號無法寫入"), t.lastError().isEmpty() ? store::connection().lastError() : t.lastError()));
    }
    handle.unlockAll();
    return ok;
}

// Runs one of the counters' statements, kept prepared (a take runs the same few each time);
// `first` gets the first value of its first row. Failure leaves the connection's lastError().
bool runKept(const QString& sql, const QVariantList& params = {}, QVariant* first = nullptr)
{
    store::Connection& db = store::connection();
    QSqlQuery& q = db.prepared(sql);
    for (const QVariant& v : params)
        q.addBindValue(v);
    const bool ran = q.exec();
    // The value is copied out before finish() resets the statement. Without that reset a kept
    // SELECT could stay open and hold its read lock on the database.
    if (ran && first)
        *first = q.next() ? q.value(0) : QVariant();
    if (!ran)
        db.setError(q.lastError().text());
    q.finish();
    return ran;
}

int rowCount(const QString& sqlTable)
{
    QVariant n;
    return runKept(QStringLiteral("SELECT count(*) FROM %1").arg(sqlTable), {}, &n) ? n.toInt() : 0;
}

}  // namespace

QString countersLastError() { return lastError(); }

bool underTableLock(const QString& table, const std::function<bool()>& work)
{
    lastError().clear();
    Counter c;
    // The empty field name makes resolve check the table alone.
    if (!resolve(table, QString(), c))
        return false;
    store::LockHandle handle = openShared(c);
    if (!handle.isOpen()) {
        fail(QStringLiteral("W") + store::locks().lastError());
        return false;
    }
    return underFileLock(c, handle, work);
}

QString getbotno(const QString& table, const QString& field, const QString& prefix, const QString& mode,
                 const QString&)
{
    lastError().clear();
    Counter c;
    if (!resolve(table, field, c))
        return QString();
    store::LockHandle handle = openShared(c);
    if (!handle.isOpen())
        return fail(QStringLiteral("W") + store::locks().lastError());
    store::Connection& db = store::connection();
    // The blank row of an empty table, made under the lock. A take reads nothing before its
    // lock: a read then would keep the holder's commit waiting.
    auto blankRow = [&] {
        return rowCount(c.sqlTable) > 0 || db.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(c.sqlTable));
    };
    // The lowest _rid is the counter row; the UPDATE of a take picks its row by the same rule.
    const QString read = QStringLiteral("SELECT %1 FROM %2 ORDER BY _rid LIMIT 1").arg(c.field, c.sqlTable);
    const QString letter = prefix.left(1);
    QString next;
    auto compute = [&] {
        QVariant value;
        if (!runKept(read, {}, &value))
            return false;
        // From "B00041" the five characters after the letter give 41, and with prefix "B" the next
        // number is "B00042". A blank field reads as 0 and leads to 00001. The stored letter is
        // ignored; the new one comes from prefix.
        const int serial = value.toString().mid(1, 5).trimmed().toInt();
        if (serial >= 99999) {
            fail(kSerialFull);
            return false;
        }
        next = letter + QStringLiteral("%1").arg(serial + 1, 5, 10, QLatin1Char('0'));
        return true;
    };
    if (mode != QLatin1String("1")) {
        // Even a peek takes the lock once when the table is empty, since making the blank row is a
        // write.
        if (rowCount(c.sqlTable) == 0 && !underFileLock(c, handle, blankRow))
            return QString();
        return compute() ? next : QString();
    }
    // The read inside compute happens under the lock, so it sees the last committed number; next
    // is given out only if the commit succeeded.
    const bool taken = underFileLock(c, handle, [&] {
        return blankRow() && compute()
            && runKept(QStringLiteral("UPDATE %1 SET %2 = ? WHERE _rid = (SELECT min(_rid) FROM %1)").arg(c.sqlTable, c.field),
                       {next});
    });
    return taken ? next : QString();
}

QString getbotn(const QString& table, const QString& field, const QString& leading, const QString& mode,
                const QString&, const QString& key, int serialDigits, const QString&)
{
    lastError().clear();
    Counter c;
    if (!resolve(table, field, c))
        return QString();
    // Nine digits at most also keep the serial within what the int and qint64 arithmetic below can
    // hold.
    if (serialDigits < 1 || serialDigits > 9)
        return fail(QStringLiteral("W序號位數錯誤"));
    store::LockHandle handle = openShared(c);
    if (!handle.isOpen())
        return fail(QStringLiteral("W") + store::locks().lastError());
    store::Connection& db = store::connection();
    const QString k = key.trimmed();
    qint64 rid = 0;
    QString next;
    auto compute = [&] {
        // Serials are zero-filled to one width, so among rows of equal length the greatest text is
        // also the greatest number.
        QSqlQuery& q = db.prepared(
            QStringLiteral("SELECT _rid, %1 FROM %2 WHERE substr(%1, 1, ?) = ? ORDER BY %1 DESC, _rid LIMIT 1")
                .arg(c.field, c.sqlTable));
        q.addBindValue(k.size());
        q.addBindValue(k);
        qint64 serial = 0;
        // rid 0 stands for a key without a row; the take then inserts one instead of updating.
        rid = 0;
        if (q.exec() && q.next()) {
            rid = q.value(0).toLongLong();
            serial = q.value(1).toString().mid(k.size()).trimmed().toLongLong();
        }
        // next() is false for a missing row as well as for an error, so lastError() tells a new
        // key from a failed read.
        const bool ran = !q.lastError().isValid();
        q.finish();
        if (!ran) {
            fail(store::withCause(QStringLiteral("W編號無法讀取"), q.lastError().text()));
            return false;
        }
        // With three digits, 998 still leads to 999, while 999 would need 1000 and is refused.
        if (serial + 1 >= static_cast<qint64>(std::pow(10, serialDigits))) {
            fail(kSerialFull);
            return false;
        }
        // Key "AB" with last serial 7 and three digits gives "AB008". This is also what the row
        // stores; leading is added only to the returned text.
        next = k + QStringLiteral("%1").arg(serial + 1, serialDigits, 10, QLatin1Char('0'));
        return true;
    };
    if (mode != QLatin1String("1"))
        return compute() ? leading + next : QString();
    // compute runs again under the lock and sets rid afresh, so the choice between INSERT and
    // UPDATE rests on the rows as they are now.
    const bool taken = underFileLock(c, handle, [&] {
        if (!compute())
            return false;
        if (rid == 0)
            return db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(c.sqlTable, c.field), {next});
        return runKept(QStringLiteral("UPDATE %1 SET %2 = ? WHERE _rid = ?").arg(c.sqlTable, c.field), {next, rid});
    });
    return taken ? leading + next : QString();
}

}  // namespace tav::core
