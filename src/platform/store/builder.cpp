/*
 * Turns table and view declarations into SQL and runs it, either on the process's connection in
 * createTable() or on a separate SQLite handle in buildDatabase(). The full build writes a ".new"
 * file next to the target, commits, closes and syncs it, settles the old database's journal, and
 * only then renames the new file over the old. Names pass isSqlName() before they are spliced into
 * statements. Failures surface as false or an empty result, and fail() records the reason when the
 * caller passed `error`.
 */
#include "platform/store/builder.h"

#include "platform/store/catalogue.h"
#include "platform/store/database.h"
#include "platform/store/field_value.h"
#include "platform/store/tag_key.h"
#include "platform/store/transaction.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

namespace tav::store {

namespace {

// The SQL literal a NOT NULL column falls back on: empty text for texts and dates, 0 for the other
// types.
QString defaultOf(const FieldDef& f)
{
    switch (f.type) {
    case FieldType::Char:
    case FieldType::Memo:
    case FieldType::Date: return QStringLiteral("''");
    default: return QStringLiteral("0");
    }
}

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

bool syncPath(const QString& path, bool directory)
{
    // A directory can only be opened for reading, and O_DIRECTORY makes the open fail if the path
    // is something else.
    const int fd = ::open(QFile::encodeName(path).constData(), (directory ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Opens an existing database once so that a journal left by a crash is rolled back into it
// before anything replaces it (a leftover journal would otherwise be played into the new file).
bool settleOld(const QString& file, QString* error)
{
    if (!QFileInfo::exists(file))
        return true;
    sqlite3* db = nullptr;
    // Opening alone does not read the database; the query does, and SQLite rolls back a hot
    // journal on that first read. The rollback writes to the file, hence READWRITE.
    bool ok = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
              && sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok && error)
        *error = QStringLiteral("無法開啟舊的資料庫 %1: %2").arg(file, QString::fromUtf8(sqlite3_errmsg(db)));
    // SQLite usually hands back a handle even when opening fails, so it is closed on both paths,
    // after the message has been read from it.
    sqlite3_close(db);
    return ok && !QFileInfo::exists(file + QStringLiteral("-journal"));
}

}  // namespace

QStringList tableStatements(const TableDef& table, QString* error, const QString& schema)
{
    const QString prefix = schema.isEmpty() ? QString() : schema + QLatin1Char('.');
    if (!isSqlName(table.name)) {
        fail(error, QStringLiteral("資料表名稱不正確: %1").arg(table.name));
        return {};
    }
    QStringList columns{QStringLiteral("_rid INTEGER PRIMARY KEY")};
    for (const FieldDef& f : table.fields) {
        // _rid is refused in any letter case because the first column already takes it and SQLite
        // column names ignore case.
        if (!isSqlName(f.name) || f.name.compare(QLatin1String("_rid"), Qt::CaseInsensitive) == 0) {
            fail(error, QStringLiteral("欄位名稱不正確: %1.%2").arg(table.name, f.name));
            return {};
        }
        QString col = f.name.toLower() + QLatin1Char(' ') + sqlType(f);
        if (!f.nullable)
            col += QStringLiteral(" NOT NULL DEFAULT ") + defaultOf(f);
        columns << col;
    }
    QStringList out{QStringLiteral("CREATE TABLE %1%2 (%3)").arg(prefix, table.name.toLower(), columns.join(QStringLiteral(", ")))};
    for (const TagDef& tag : table.tags) {
        const auto key = tagKey(table, tag, error);
        if (key.empty() || !isSqlName(tag.name))
            return fail(error, QStringLiteral("索引 %1 不正確").arg(tag.name)), QStringList{};
        QStringList terms;
        for (const KeyPart& p : key)
            terms << keyTerm(p);
        // A unique tag ByNo on table Orders with schema temp gives "CREATE UNIQUE INDEX
        // temp.orders_byno ON orders (...)". SQLite takes the schema on the index name only, so
        // the table after ON stays bare.
        out << QStringLiteral("CREATE %1INDEX %2%3_%4 ON %3 (%5)")
                   .arg(tag.unique ? QStringLiteral("UNIQUE ") : QString(), prefix, table.name.toLower(), tag.name.toLower(),
                        terms.join(QStringLiteral(", ")));
    }
    return out;
}

QString viewStatement(const ViewDef& view, QString* error)
{
    if (!isSqlName(view.name) || !isSqlName(view.table)) {
        fail(error, QStringLiteral("檢視名稱不正確: %1").arg(view.name));
        return {};
    }
    QStringList cols{QStringLiteral("_rid")};
    for (const FieldDef& f : view.columns) {
        if (!isSqlName(f.name)) {
            fail(error, QStringLiteral("檢視欄位名稱不正確: %1.%2").arg(view.name, f.name));
            return {};
        }
        cols << f.name.toLower();
    }
    return QStringLiteral("CREATE VIEW %1 AS SELECT %2 FROM %3")
        .arg(view.name.toLower(), cols.join(QStringLiteral(", ")), view.table.toLower());
}

bool createTable(const TableDef& table, QString* error)
{
    Connection& c = connection();
    // Built before the transaction opens, so a declaration refused here changes nothing in the
    // database.
    const QStringList statements = tableStatements(table, error, Connection::schemaOf(table.database));
    if (statements.isEmpty())
        return false;
    Transaction t({table.database}, c);
    if (!t.ok())
        return fail(error, t.lastError());
    for (const QString& s : statements)
        if (!c.exec(s))
            return fail(error, c.lastError());
    return t.commit() || fail(error, t.lastError());
}

bool buildDatabase(const QString& file, const std::vector<const TableDef*>& tables,
                   const std::vector<const ViewDef*>& views, const StatusLine& status, QString* error)
{
    auto say = [&](const QString& m) {
        if (status)
            status(m);
    };
    say(QStringLiteral("Creating database..."));
    Connection& c = connection();
    const QString target = QFileInfo(file).absoluteFilePath();
    // After the rename an open connection would keep working on the replaced file, because its
    // descriptor still refers to the old one.
    if (c.isOpen()) {
        for (const char* name : {"tax", "st", "ga"})
            if (QFileInfo(c.databaseFile(QLatin1String(name))).absoluteFilePath() == target)
                c.close();
    }
    // In the same folder, so the later rename stays within one file system. Leftovers of an
    // earlier attempt are removed first, since an old journal could be played into the new
    // database.
    const QString fresh = target + QStringLiteral(".new");
    QFile::remove(fresh);
    QFile::remove(fresh + QStringLiteral("-journal"));

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(fresh).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        fail(error, QStringLiteral("無法建立資料庫 %1: %2").arg(fresh, QString::fromUtf8(sqlite3_errmsg(db))));
        sqlite3_close(db);
        return false;
    }
    // Collations belong to one handle in SQLite, so this one needs its own registration before
    // statements that use it.
    registerBig5Collation(db);
    auto run = [&](const QString& sql) {
        char* msg = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &msg) == SQLITE_OK)
            return true;
        fail(error, QStringLiteral("%1: %2").arg(sql, QString::fromUtf8(msg ? msg : "")));
        sqlite3_free(msg);
        return false;
    };
    // With the rollback journal the committed database is a single file, which a rename can move
    // whole.
    bool ok = run(QStringLiteral("PRAGMA journal_mode=DELETE")) && run(QStringLiteral("BEGIN"));
    for (size_t i = 0; ok && i < tables.size(); ++i) {
        say(QStringLiteral("Creating table %1...").arg(tables[i]->name.toUpper()));
        const QStringList statements = tableStatements(*tables[i], error);
        ok = !statements.isEmpty();
        for (const QString& s : statements)
            ok = ok && run(s);
    }
    for (size_t i = 0; ok && i < views.size(); ++i) {
        say(QStringLiteral("Creating view %1...").arg(views[i]->name.toUpper()));
        const QString s = viewStatement(*views[i], error);
        ok = !s.isEmpty() && run(s);
    }
    ok = ok && run(QStringLiteral("COMMIT"));
    ok = ok && sqlite3_exec(db, "PRAGMA integrity_check", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    // Only a complete new file replaces the old one.
    ok = ok && syncPath(fresh, false) && settleOld(target, error);
    // rename() replaces the target atomically: other processes opening it get either the old file
    // or the complete new one.
    if (ok && ::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(target).constData()) != 0)
        ok = fail(error, QStringLiteral("無法取代資料庫 %1").arg(target));
    if (!ok) {
        QFile::remove(fresh);
        return false;
    }
    // Syncing the folder is what makes the rename itself last through a power loss; the file's
    // contents were synced before it.
    syncPath(QFileInfo(target).absolutePath(), true);
    say(QStringLiteral("Finished."));
    return true;
}

}  // namespace tav::store
