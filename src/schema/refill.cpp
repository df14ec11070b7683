/*
 * Finds where the rows of a table can be had and appends them to a newly built database.
 * findTableSource picks the source and appendTable hands it to the reader for that kind. Database
 * rows whose column types agree are copied by a single SQL statement; the others pass through
 * RowWriter, which brings each value into its field's form. Nothing here opens a transaction, so
 * rows written before a failure stay until the caller rolls back. A source database must already
 * be attached to the target as "src".
 */
#include "schema/refill.h"

#include "platform/dbf/table_file.h"
#include "platform/store/field_value.h"
#include "schema/install_data.h"
#include "schema/sqlite_file.h"

#include <QDir>

#include <algorithm>
#include <QFileInfo>
#include <sqlite3.h>

namespace tav::schema {

namespace {

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// The existing file `path`, its last part matched without regard to case; empty if none.
QString existingFile(const QString& path)
{
    const QFileInfo fi(path);
    // The exact name is tried first; the folder is searched only when that fails, so a request for
    // "st.db" also finds "ST.DB".
    if (fi.isFile())
        return fi.absoluteFilePath();
    const QDir dir = fi.absoluteDir();
    for (const QString& e : dir.entryList(QDir::Files | QDir::Hidden))
        if (e.compare(fi.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return {};
}

// Appends rows given as values per field of `fields` (indexes into the table's fields).
class RowWriter {
public:
    RowWriter(SqliteFile& target, const store::TableDef& table, std::vector<int> fields, bool withRid)
        : m_table(table), m_fields(std::move(fields)), m_withRid(withRid)
    {
        QStringList names, marks;
        if (withRid) {
            names << QStringLiteral("_rid");
            marks << QStringLiteral("?");
        }
        // The argument `fields` has been moved from by now, so the member is read. The order of
        // names here is the order in which write() binds, with _rid first when it is used.
        for (int i : m_fields) {
            names << table.fields[size_t(i)].name.toLower();
            marks << QStringLiteral("?");
        }
        const QByteArray sql = QStringLiteral("INSERT INTO main.%1 (%2) VALUES (%3)")
                                   .arg(table.name, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                                   .toUtf8();
        m_db = target.handle();
        // A constructor cannot return a failure: the message is kept, the statement stays null,
        // and the first write() returns false so that the caller picks up error().
        if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &m_statement, nullptr) != SQLITE_OK)
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    }
    ~RowWriter() { sqlite3_finalize(m_statement); }

    // `values[k]` belongs to field m_fields[k].
    bool write(const QVariantList& values, qint64 rid = 0)
    {
        if (!m_statement)
            return false;
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        sqlite3_reset(m_statement);
        int at = 1;
        if (m_withRid)
            bindValue(m_statement, at++, rid);
        for (size_t k = 0; k < m_fields.size(); ++k) {
            const store::FieldDef& f = m_table.fields[size_t(m_fields[k])];
            QVariant kept;
            QString why;
            if (!store::normaliseValue(f, values[int(k)], kept, &why)) {
                // m_written counts the rows already stored, so with 4 written the message names
                // row 5.
                m_error = QStringLiteral("%1 (第%2筆)").arg(why).arg(m_written + 1);
                return false;
            }
            bindValue(m_statement, at++, store::boundValue(f, kept));
        }
        if (sqlite3_step(m_statement) != SQLITE_DONE) {
            m_error = QStringLiteral("%1 (第%2筆)").arg(QString::fromUtf8(sqlite3_errmsg(m_db))).arg(m_written + 1);
            return false;
        }
        ++m_written;
        return true;
    }
    qint64 written() const { return m_written; }
    QString error() const { return m_error; }

private:
    // Held by reference: the table definition must outlive the writer.
    const store::TableDef& m_table;
    std::vector<int> m_fields;
    bool m_withRid;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    qint64 m_written = 0;
    QString m_error;
};

bool appendFromDatabase(SqliteFile& target, const store::TableDef& table, qint64* appended, QString* error)
{
    std::vector<int> common;
    bool sameTypes = true, withRid = false;
    const std::vector<ColumnInfo> columns = target.columns(QStringLiteral("src"), table.name);
    for (const ColumnInfo& c : columns)
        withRid = withRid || c.name == QLatin1String("_rid");
    QStringList names;
    for (size_t i = 0; i < table.fields.size(); ++i) {
        const store::FieldDef& f = table.fields[i];
        for (const ColumnInfo& c : columns) {
            if (c.name != f.name.toLower())
                continue;
            common.push_back(int(i));
            names << c.name;
            // One shared column of another type is enough to send the whole table through the
            // row-by-row path.
            sameTypes = sameTypes && c.type == store::sqlType(f).toUpper();
        }
    }
    const qint64 expected = target.scalar(QStringLiteral("SELECT count(*) FROM src.%1").arg(table.name)).toLongLong();
    // Row numbers are carried over from the source's own _rid, or from SQLite's rowid where that
    // column is absent, so rows keep their numbers and order.
    const QString rid = withRid ? QStringLiteral("_rid") : QStringLiteral("rowid");
    // Tested before the shared fields, so an empty source table is accepted even when no field
    // matches.
    if (expected == 0) {
        *appended = 0;
        return true;
    }
    if (common.empty())
        return fail(error, QStringLiteral("來源資料表沒有相同的欄位"));
    qint64 written = 0;
    if (sameTypes) {
        // The fields kept their types and widths: the values are already in their form.
        const QString list = names.join(QLatin1Char(','));
        // Only the shared columns are named; fields that the source does not have take the
        // column's default.
        if (!target.exec(QStringLiteral("INSERT INTO main.%1 (_rid, %2) SELECT %3, %2 FROM src.%1 ORDER BY %3")
                             .arg(table.name, list, rid)))
            return fail(error, target.lastError());
        // This counts the rows of the latest INSERT, so it must be read before another statement
        // changes rows.
        written = sqlite3_changes64(target.handle());
    } else {
        RowWriter writer(target, table, common, true);
        sqlite3_stmt* st = nullptr;
        const QByteArray sql =
            QStringLiteral("SELECT %1, %2 FROM src.%3 ORDER BY %1").arg(rid, names.join(QLatin1Char(',')), table.name).toUtf8();
        if (sqlite3_prepare_v2(target.handle(), sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
            return fail(error, QString::fromUtf8(sqlite3_errmsg(target.handle())));
        bool ok = true;
        QVariantList values;
        while (ok && sqlite3_step(st) == SQLITE_ROW) {
            values.clear();
            // Column 0 of the result is the row number, hence the shift by one.
            for (int k = 0; k < int(common.size()); ++k)
                values << columnValue(st, k + 1);
            ok = writer.write(values, sqlite3_column_int64(st, 0));
        }
        sqlite3_finalize(st);
        if (!ok)
            return fail(error, writer.error());
        written = writer.written();
    }
    // The reading loop also ends when a step fails, and this comparison catches that: 60 rows
    // written of 100 counted is an error, not a short success.
    if (written != expected)
        return fail(error, QStringLiteral("回覆筆數 %1 與來源筆數 %2 不符").arg(written).arg(expected));
    *appended = written;
    return true;
}

bool appendFromDbf(SqliteFile& target, const store::TableDef& table, const QString& file, qint64* appended,
                   QString* error)
{
    dbf::TableData data;
    QString why;
    if (!dbf::readTable(file, data, &why))
        return fail(error, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file), why));
    // The two lists run in parallel: common[k] is the field's place in the table and from[k] its
    // place in the file, so the file may order its fields differently.
    std::vector<int> common, from;
    for (size_t i = 0; i < table.fields.size(); ++i)
        for (int j = 0; j < data.fields.size(); ++j)
            if (data.fields[j].name.compare(table.fields[i].name, Qt::CaseInsensitive) == 0) {
                common.push_back(int(i));
                from.push_back(j);
            }
    // Records marked deleted do not count, so a file with only such records passes as empty even
    // without a shared field.
    const bool anyRow = std::any_of(data.records.cbegin(), data.records.cend(), [](const dbf::Record& r) { return !r.deleted; });
    if (common.empty() && anyRow)
        return fail(error, QStringLiteral("%1 沒有相同的欄位").arg(QDir::toNativeSeparators(file)));
    // No row number is passed on from the file, so _rid is left out of the INSERT.
    RowWriter writer(target, table, common, false);
    qint64 expected = 0;
    QVariantList values;
    for (const dbf::Record& r : data.records) {
        if (r.deleted)
            continue;
        ++expected;
        values.clear();
        for (int j : from)
            values << r.values[j];
        if (!writer.write(values))
            return fail(error, writer.error());
    }
    if (writer.written() != expected)
        return fail(error, QStringLiteral("回覆筆數 %1 與來源筆數 %2 不符").arg(writer.written()).arg(expected));
    *appended = writer.written();
    return true;
}

bool appendFromCsv(SqliteFile& target, const store::TableDef& table, const QString& file, qint64* appended,
                   QString* error)
{
    std::vector<QVariantList> rows;
    QString why;
    if (!readInstallRows(table, file, rows, why))
        return fail(error, why);
    // The rows are written with a value for each field in the table's own order, so the index list
    // is simply 0, 1, 2 and so on.
    std::vector<int> all;
    for (size_t i = 0; i < table.fields.size(); ++i)
        all.push_back(int(i));
    RowWriter writer(target, table, all, false);
    for (const QVariantList& row : rows)
        if (!writer.write(row))
            return fail(error, writer.error());
    *appended = writer.written();
    return true;
}

}  // namespace

QString sourceDatabase(const RefillSource& source, const QString& database)
{
    // The prefix is joined as plain text, so one that names a folder must end with its separator.
    return existingFile(source.prefix + database + QStringLiteral(".db"));
}

TableSource findTableSource(const RefillSource& source, const store::TableDef& table)
{
    const QString db = sourceDatabase(source, table.database);
    // A database that exists but does not hold the table is passed over, and the search goes on to
    // a .dbf, then a .csv, and for the sample data the installed file.
    if (!db.isEmpty()) {
        SqliteFile probe;
        if (probe.open(db) && probe.hasTable(QStringLiteral("main"), table.name))
            return {TableSource::Database, db};
    }
    if (const QString f = existingFile(source.prefix + table.name + QStringLiteral(".dbf")); !f.isEmpty())
        return {TableSource::Dbf, f};
    if (const QString f = existingFile(source.prefix + table.name + QStringLiteral(".csv")); !f.isEmpty())
        return {TableSource::Csv, f};
    if (source.sample && QFileInfo::exists(installFile(table)))
        return {TableSource::Csv, installFile(table)};
    return {};
}

bool appendTable(SqliteFile& target, const store::TableDef& table, const TableSource& from, qint64* appended,
                 QString* error)
{
    qint64 count = 0;
    bool ok = true;
    switch (from.kind) {
    // A table without a source counts as success with 0 rows and stays empty.
    case TableSource::None: break;
    // No file is passed on here: the rows are read from the attached "src", which must be the same
    // database that findTableSource found.
    case TableSource::Database: ok = appendFromDatabase(target, table, &count, error); break;
    case TableSource::Dbf: ok = appendFromDbf(target, table, from.file, &count, error); break;
    case TableSource::Csv: ok = appendFromCsv(target, table, from.file, &count, error); break;
    }
    if (appended)
        *appended = count;
    return ok;
}

}  // namespace tav::schema
