/*
 * Copies a SQLite database through two connections of its own and accepts the copy only after
 * checking it. The steps hang on one flag, `ok`: each runs only if those before it succeeded, and
 * the first failure leaves its text in `why`. Both connections are closed on every path.
 */
#include "platform/store/file_copy.h"

#include "platform/store/database.h"
#include "platform/store/failure_cause.h"

#include <QByteArray>
#include <QFile>
#include <sqlite3.h>

namespace tav::store {

bool isDatabaseFile(const QString& path)
{
    QFile f(path);
    // The header's sixteenth byte is a zero, hence the explicit length. A shorter file yields
    // fewer bytes and compares unequal.
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
}

bool copyDatabaseFile(const QString& from, const QString& to, QString* error)
{
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    QString why;
    // Returns false so that it can stand after || in the conditions below. It must run while the
    // handle is open, because the message belongs to the connection.
    auto failWith = [&](sqlite3* db) {
        why = db ? withSystemCause(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db), lastSystemErrno(db))
                 : QStringLiteral("out of memory");
        return false;
    };
    bool ok = (sqlite3_open_v2(QFile::encodeName(from).constData(), &src, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
               || failWith(src))
        && (sqlite3_open_v2(QFile::encodeName(to).constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) == SQLITE_OK
            || failWith(dst));
    if (ok) {
        sqlite3_busy_timeout(src, 10000);
        registerBig5Collation(dst);
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
        ok = b != nullptr || failWith(dst);
        if (b) {
            int rc;
            int busyTries = 0;
            // -1 asks for all pages in one step. After 100 pauses of 100 ms the loop gives up with
            // rc still busy or locked.
            while ((rc = sqlite3_backup_step(b, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                if (++busyTries > 100)
                    break;
                sqlite3_sleep(100);
            }
            // Finishing comes first because it must release the backup whatever rc is. It does not
            // report a busy end as an error, so rc is tested too.
            ok = (sqlite3_backup_finish(b) == SQLITE_OK && rc == SQLITE_DONE) || failWith(dst);
        }
    }
    if (ok) {
        sqlite3_stmt* st = nullptr;
        ok = sqlite3_prepare_v2(dst, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
        const QByteArray result = ok ? QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) : QByteArray();
        if (!ok)
            failWith(dst);
        else if (result != "ok") {
            ok = false;
            why = QStringLiteral("database disk image is malformed: ") + QString::fromUtf8(result);
        }
        // An unfinalized statement would make sqlite3_close() refuse to close `dst`.
        sqlite3_finalize(st);
    }
    sqlite3_close(src);
    sqlite3_close(dst);
    if (!ok && error)
        *error = why;
    return ok;
}

}  // namespace tav::store
