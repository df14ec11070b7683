/*
 * Tests a database file in stages, from the file system to a first query through SQLite, and
 * answers with the reason for the stage that failed.
 */
#include "core/startup_databases.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace tav::core {

QString databaseDamage(const QString& file)
{
    const QFileInfo info(file);
    if (!info.isFile())
        return QStringLiteral("檔案不存在");
    if (info.size() == 0)
        return QStringLiteral("檔案是空的(0 位元組)");

    // Read-write, so that a journal left by a crash is rolled back as any open would.
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    int tables = -1;
    QString why;
    // Opening alone does not read the file's content, so a file of another format is found out by
    // the prepare, which has to read the schema.
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'", -1, &statement, nullptr)
               == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW) {
        tables = sqlite3_column_int(statement, 0);
    } else {
        why = QStringLiteral("不是資料庫檔案或已損壞: %1").arg(QString::fromUtf8(db ? sqlite3_errmsg(db) : "SQLite"));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    // A failure above leaves `tables` at -1, so its reason is not overwritten here.
    if (tables == 0)
        why = QStringLiteral("資料庫中沒有任何資料表");
    return why;
}

}  // namespace tav::core
