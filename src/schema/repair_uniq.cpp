/*
 * Repairs the sales invoices of a tax database with set operations in SQL: the rows to keep go to
 * a temporary table, the real table is emptied, and they are inserted back in the wanted order.
 * Both repairs open their own connection and pass through begin() and finish(), so a failure at
 * any statement rolls everything back. Counts reach the caller and the audit log only after the
 * commit. uniqdetail ties lines to the lowest header rowid of their invoice number, so it does not
 * depend on uniqdbf having run first.
 */
#include "schema/repair_uniq.h"

#include "core/audit_log.h"
#include "platform/ui/msgbox.h"
#include "schema/sqlite_file.h"

#include <QStringList>

namespace tav::schema {

namespace {

const QString kCaption = QStringLiteral("系統資料索引管理系統");

// Answers false whatever happens, so a caller can store the reason and return in one statement;
// with a null `error` the reason is dropped.
bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// The table's columns but the store's own (`_rid`) and those named in `except`.
QStringList dataColumns(SqliteFile& db, const QString& table, const QStringList& except = {})
{
    QStringList out;
    // columns() gives names in lower case, so the names in `except` must be in lower case too.
    for (const ColumnInfo& c : db.columns(QStringLiteral("main"), table))
        if (!c.name.startsWith(QLatin1Char('_')) && !except.contains(c.name))
            out << c.name;
    return out;
}

// `column` must be given in lower case, as columns() lowers what it reads. A table that does not
// exist gives false.
bool hasColumn(SqliteFile& db, const QString& table, const QString& column)
{
    for (const ColumnInfo& c : db.columns(QStringLiteral("main"), table))
        if (c.name == column)
            return true;
    return false;
}

// A failed query gives 0, the same as an empty table, so success is judged by the statements
// around it and not by this count.
qint64 rows(SqliteFile& db, const QString& table)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM main.%1").arg(table)).toLongLong();
}

// Opens the file and begins the repair's transaction.
bool begin(SqliteFile& db, const QString& taxFile, QString* error)
{
    // IMMEDIATE takes the write lock now: if another connection is writing, the repair fails here
    // and not halfway through.
    if (!db.open(taxFile) || !db.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return fail(error, db.lastError());
    return true;
}

// A failed COMMIT takes the same way out as a failed step: rollback, then false with the reason.
bool finish(SqliteFile& db, bool ok, QString* error)
{
    if (ok && db.exec(QStringLiteral("COMMIT")))
        return true;
    // Taken before the ROLLBACK, because a failure there would overwrite the message that matters.
    const QString why = db.lastError();
    db.exec(QStringLiteral("ROLLBACK"));
    return fail(error, why);
}

// Does nothing once `ok` is false, so calls can follow one another unchecked. ADD COLUMN fails on
// a column that exists, hence the test; NOT NULL needs the default for the rows already stored.
void addIntegerIfMissing(SqliteFile& db, const QString& table, const QString& column, bool& ok)
{
    if (ok && !hasColumn(db, table, column))
        ok = db.exec(QStringLiteral("ALTER TABLE main.%1 ADD COLUMN %2 INTEGER NOT NULL DEFAULT 0").arg(table, column));
}

// Renumbers the lines of one item table and sets the header counter; `dropped` counts the
// lines whose invoice number has no header.
bool renumber(SqliteFile& db, const QString& item, const QString& counter, qint64& dropped)
{
    bool ok = true;
    if (!db.hasTable(QStringLiteral("main"), item)) {
        // No line table: no invoice has lines of this kind.
        return db.exec(QStringLiteral("UPDATE main.outrecp SET %1 = 0").arg(counter));
    }
    addIntegerIfMissing(db, item, QStringLiteral("pkno"), ok);
    if (!ok)
        return false;
    // These two are left out because the INSERT below fills both with the new number; the other
    // columns keep their values.
    const QStringList cols = dataColumns(db, item, {QStringLiteral("line_no"), QStringLiteral("pkno")});
    const QString list = cols.join(QLatin1Char(','));
    const qint64 before = rows(db, item);
    // The inner SELECT gives one row per invoice number, so a line is matched once even under two
    // headers; a line without a header is not copied and goes with the DELETE. Lines of one
    // invoice with line_no 2, 5, 5 get 1, 2, 3 from row_number(), the old rowid settling the tie.
    // `_hr` puts the invoices in header order. The counter is taken from the rows just inserted: 3
    // here, 0 for a header without lines.
    ok = db.exec(QStringLiteral("DROP TABLE IF EXISTS temp._uniqlines"))
         && db.exec(QStringLiteral("CREATE TEMP TABLE _uniqlines AS "
                                   "SELECT i.rowid AS _old, h._hr AS _hr, i.* FROM main.%1 i "
                                   "JOIN (SELECT recpno, min(rowid) AS _hr FROM main.outrecp GROUP BY recpno) h "
                                   "ON h.recpno = i.recpno")
                        .arg(item))
         && db.exec(QStringLiteral("DELETE FROM main.%1").arg(item))
         && db.exec(QStringLiteral("INSERT INTO main.%1 (%2, line_no, pkno) SELECT %2, _k, _k FROM "
                                   "(SELECT *, row_number() OVER (PARTITION BY recpno ORDER BY line_no, _old) AS _k "
                                   "FROM temp._uniqlines) ORDER BY _hr, _k")
                        .arg(item, list))
         && db.exec(QStringLiteral("UPDATE main.outrecp SET %1 = "
                                   "(SELECT count(*) FROM main.%2 WHERE %2.recpno = outrecp.recpno)")
                        .arg(counter, item))
         && db.exec(QStringLiteral("DROP TABLE temp._uniqlines"));
    // The join doubles no line, so the difference is exactly the lines without a header. After a
    // failed statement the figure means nothing; the caller returns before using it.
    dropped = before - rows(db, item);
    return ok;
}

}  // namespace

bool uniqdbf(const QString& taxFile, UniqCounts* counts, QString* error)
{
    ui::msgbox(QStringLiteral("C惟一性重整中->銷貨發票"));
    SqliteFile db;
    if (!begin(db, taxFile, error))
        return false;
    // The transaction is closed without a change; `counts` stays as the caller set it and no audit
    // entry is written.
    if (!db.hasTable(QStringLiteral("main"), QStringLiteral("outrecp")))
        return finish(db, true, error);
    // The temporary table has the extra column `_old`, so the INSERT must name its columns; those
    // starting with an underscore are not carried over.
    const QString list = dataColumns(db, QStringLiteral("outrecp")).join(QLatin1Char(','));
    const qint64 before = rows(db, QStringLiteral("outrecp"));
    // The chain stops at the first failure, so the DELETE runs only once the kept rows are in the
    // temporary table. Of two headers with one number at rowids 3 and 7, the one at 3 stays.
    const bool ok =
        db.exec(QStringLiteral("DROP TABLE IF EXISTS temp._uniqheads"))
        && db.exec(QStringLiteral("CREATE TEMP TABLE _uniqheads AS SELECT rowid AS _old, * FROM main.outrecp "
                                  "WHERE rowid IN (SELECT min(rowid) FROM main.outrecp GROUP BY recpno)"))
        && db.exec(QStringLiteral("DELETE FROM main.outrecp"))
        && db.exec(QStringLiteral("INSERT INTO main.outrecp (%1) SELECT %1 FROM temp._uniqheads ORDER BY recpno, _old")
                       .arg(list))
        && db.exec(QStringLiteral("DROP TABLE temp._uniqheads"));
    const qint64 dropped = before - rows(db, QStringLiteral("outrecp"));
    if (!finish(db, ok, error))
        return false;
    if (counts)
        counts->headersDropped = dropped;
    // Logged after the commit, so no entry tells of deletions that were rolled back.
    core::insertlog(kCaption, QStringLiteral("outrecp"), QStringLiteral("uniqdbf"), QStringLiteral("OK"),
                    QString::number(dropped), QString(), core::programEdition(),
                    QStringLiteral("銷貨發票號碼重複,刪除%1筆").arg(dropped));
    ui::msgbox(QStringLiteral("C惟一性重整中->銷貨發票->OK"));
    return true;
}

bool uniqdetail(const QString& taxFile, UniqCounts* counts, QString* error)
{
    ui::msgbox(QStringLiteral("C惟一性重整中->銷貨發票明細......."));
    SqliteFile db;
    if (!begin(db, taxFile, error))
        return false;
    if (!db.hasTable(QStringLiteral("main"), QStringLiteral("outrecp")))
        return finish(db, true, error);
    bool ok = true;
    // Each counter that is missing is added, also when the other is there.
    addIntegerIfMissing(db, QStringLiteral("outrecp"), QStringLiteral("imaxnop"), ok);
    addIntegerIfMissing(db, QStringLiteral("outrecp"), QStringLiteral("imaxnor"), ok);
    qint64 lines = 0, printed = 0;
    // The counters must exist by now, since renumber() writes them: outritem sets imaxnop,
    // outritem2 sets imaxnor.
    ok = ok && renumber(db, QStringLiteral("outritem"), QStringLiteral("imaxnop"), lines)
         && renumber(db, QStringLiteral("outritem2"), QStringLiteral("imaxnor"), printed);
    // One transaction covers both line tables: a failure in outritem2 also takes back the work on
    // outritem.
    if (!finish(db, ok, error))
        return false;
    if (counts) {
        counts->linesDropped = lines;
        counts->printedDropped = printed;
    }
    core::insertlog(kCaption, QStringLiteral("outritem"), QStringLiteral("uniqdetail"), QStringLiteral("OK"),
                    QStringLiteral("%1/%2").arg(lines).arg(printed), QString(), core::programEdition(),
                    QStringLiteral("無發票主檔之明細,刪除貨品明細%1筆,發票明細%2筆").arg(lines).arg(printed));
    return true;
}

}  // namespace tav::schema
