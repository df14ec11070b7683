/*
 * Reads and writes the ordering tables through one SQL implementation that serves both the local
 * database and the server. Callers pass table names, conditions and rows; these are checked
 * against the table definitions, turned into statements with bound values, and converted on the
 * way in and out so that both sides give alike rows. Failures come back as an empty optional or
 * false, with the reason and kind kept in the source. A failed write shows its message box at
 * once, while a failed read leaves that to the caller, for which `channelFailed` exists.
 */
#include "touch/ordering_source.h"

#include "core/globals.h"
#include "core/sql_pass.h"
#include "platform/store/builder.h"
#include "platform/store/catalogue.h"
#include "platform/store/database.h"
#include "platform/store/round.h"
#include "platform/text/big5.h"
#include "platform/text/trim.h"
#include "platform/ui/msgbox.h"
#include "touch/ordering_tables.h"

#include <QDate>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <functional>

namespace tav::touch {

// A field the row lacks gives an empty text, like a blank one. Trailing white space of every kind
// is removed, not only blanks; leading space stays.
QString text(const Row& row, const char* field)
{
    QString s = row.value(QLatin1String(field)).toString();
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

// A missing field, a null or a text that is no number all give 0, so callers cannot tell these
// from a stored 0.
double number(const Row& row, const char* field)
{
    return row.value(QLatin1String(field)).toDouble();
}

// Two results must be kept apart: no value means the read failed, an empty row means that nothing
// matched. The query is taken by value so that the limit set here does not reach the caller's.
std::optional<Row> OrderingSource::first(Query query)
{
    query.limit = 1;
    auto got = rows(query);
    if (!got)
        return std::nullopt;
    return got->empty() ? Row{} : got->front();
}

// Returns false so that a caller can show the box and report its own failure in one statement.
bool channelFailed()
{
    ui::msgbox(QStringLiteral("S無法建立通道,請重新進入系統"));
    return false;
}

namespace {

// A value as the table stores it: text cut to its width at a character boundary without
// trailing blanks, numbers rounded to their decimals, dates as YYYY-MM-DD or ''.
QVariant stored(const store::FieldDef* f, const QVariant& v)
{
    // Conditions pass through here as well as written values, so a text longer than its field is
    // cut the same way on both sides and still finds its row.
    if (!f)
        return v;
    switch (f->type) {
    case store::FieldType::Char: {
        QString s = f->width > 0 ? text::big5Left(v.toString(), f->width) : v.toString();
        while (!s.isEmpty() && s.back() == QLatin1Char(' '))
            s.chop(1);
        return s;
    }
    case store::FieldType::Memo:
        return v.toString();
    case store::FieldType::Numeric:
        return store::round(v.toDouble(), f->decimals);
    case store::FieldType::Integer:
    case store::FieldType::Logical:
        return v.toInt();
    // An invalid date becomes an empty text, which `isEmptyValue` recognises, so a condition on a
    // blank date also finds null.
    case store::FieldType::Date: {
        const QDate d = v.toDate();
        return d.isValid() ? d.toString(Qt::ISODate) : QString();
    }
    }
    return v;
}

// A value as read back: a server's blank-padded CHAR without its padding, as the local
// tables keep their texts.
QVariant fetched(const store::FieldDef* f, const QVariant& v)
{
    if (!f)
        return v;
    switch (f->type) {
    case store::FieldType::Char:
        return text::rightTrimmed(v.toString());
    case store::FieldType::Memo:
        return v.toString();
    case store::FieldType::Numeric:
        return v.toDouble();
    case store::FieldType::Integer:
    case store::FieldType::Logical:
        return v.toInt();
    case store::FieldType::Date:
        // An empty or null text gives an invalid date, which `stored` turns back into an empty
        // text when the row is written again.
        return QDate::fromString(v.toString(), Qt::ISODate);
    }
    return v;
}

// A column type of a plain server table for a declared field.
QString plainType(const store::FieldDef& f)
{
    switch (f.type) {
    case store::FieldType::Char:
        // A declared width of 0 would make an invalid column type, so the least width is 1.
        return QStringLiteral("VARCHAR(%1)").arg(std::max(f.width, 1));
    case store::FieldType::Memo:
        return QStringLiteral("TEXT");
    case store::FieldType::Numeric:
        return QStringLiteral("NUMERIC(%1,%2)").arg(std::max(f.width, 1)).arg(f.decimals);
    case store::FieldType::Integer:
    case store::FieldType::Logical:
        return QStringLiteral("INTEGER");
    case store::FieldType::Date:
        return QStringLiteral("DATE");
    }
    return QStringLiteral("TEXT");
}

// Whether a stored value is a field's empty one, which a server row may hold as null.
bool isEmptyValue(const QVariant& v)
{
    // Dates arrive here already as text, so they take the first branch; numbers and logical values
    // count as empty at 0.
    return v.typeId() == QMetaType::QString ? v.toString().isEmpty() : v.toDouble() == 0;
}

// The statements of the two sources are the same plain SQL; they differ in where they run:
// the local ones on the process's connection, the server's reads on the pass-through
// connection and its writes through sqlrun, each source in its connection's transactions.
class SqlSource : public OrderingSource {
public:
    // The connection is passed as a function and asked for at each operation, so the source holds
    // no handle of its own and follows a connection that is opened again. `name` turns a plain
    // table name into the one used in the statement.
    SqlSource(std::function<QSqlDatabase()> db, std::function<QString(const QString&)> name, bool server)
        : m_db(std::move(db)), m_name(std::move(name)), m_server(server)
    {
    }

    std::optional<std::vector<Row>> rows(const Query& q) override
    {
        const store::TableDef* t = orderingTable(q.table);
        QVariantList params;
        QString sql = QStringLiteral("SELECT * FROM %1").arg(m_name(q.table));
        if (!t || !where(*t, q.where, &sql, &params))
            return readFailed(QStringLiteral("unknown table or field: ") + q.table);
        QStringList order;
        // The table's key follows the requested order, so rows with equal values, such as two with
        // the same `line_no`, are ordered by key rather than left to the database. A field already
        // named is not repeated, and comparing in lower case catches it in either spelling.
        for (const QString& f : q.order + tableKey(q.table)) {
            if (!store::findField(t->fields, f))
                return readFailed(QStringLiteral("unknown field: ") + f);
            if (!order.contains(f.toLower()))
                order << f.toLower();
        }
        if (!order.isEmpty())
            sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
        QSqlQuery query(m_db());
        if (!read(query, sql, params))
            return std::nullopt;
        std::vector<Row> out;
        // The page is taken from the ordered rows as they come; the rest are never fetched.
        int skip = q.offset;
        // The limit is tested before the next row is fetched, so a full page ends the reading; a
        // negative limit reads to the end. With offset 10 and limit 5, ten rows are passed over,
        // five are kept and the sixteenth is never asked for.
        while ((q.limit < 0 || static_cast<int>(out.size()) < q.limit) && query.next()) {
            if (skip > 0) {
                --skip;
                continue;
            }
            const QSqlRecord rec = query.record();
            Row row;
            for (int i = 0; i < rec.count(); ++i) {
                // Names are put in lower case because databases differ in how they report them and
                // `text` and `number` look fields up by exact key. Columns that begin with an
                // underscore are kept from the callers.
                const QString field = rec.fieldName(i).toLower();
                if (!field.startsWith(QLatin1Char('_')))
                    row.insert(field, fetched(store::findField(t->fields, field), rec.value(i)));
            }
            out.push_back(std::move(row));
        }
        query.finish();
        return out;
    }

    // Only the table and the conditions count here; the offset, limit and order of the query are
    // ignored, so the query of one page can also give the number of rows for all pages.
    std::optional<int> count(const Query& q) override
    {
        const store::TableDef* t = orderingTable(q.table);
        QVariantList params;
        QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(m_name(q.table));
        if (!t || !where(*t, q.where, &sql, &params))
            return readFailed(QStringLiteral("unknown table or field: ") + q.table);
        QSqlQuery query(m_db());
        if (!read(query, sql, params))
            return std::nullopt;
        if (!query.next())
            return readFailed(query.lastError().text());
        const int n = query.value(0).toInt();
        query.finish();
        return n;
    }

    bool insert(const QString& table, const Row& row) override
    {
        const store::TableDef* t = orderingTable(table);
        if (!t || row.isEmpty())
            return writeFailed(QStringLiteral("unknown table: ") + table);
        QStringList names, marks;
        QVariantList params;
        // Only the fields present in the row are named, so the others get the column's default.
        // One unknown field refuses the whole row before anything is written.
        for (auto it = row.begin(); it != row.end(); ++it) {
            const store::FieldDef* f = store::findField(t->fields, it.key());
            if (!f)
                return writeFailed(QStringLiteral("unknown field: ") + it.key());
            names << f->name.toLower();
            marks << QStringLiteral("?");
            params << stored(f, it.value());
        }
        return write(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(m_name(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                     params);
    }

    bool update(const QString& table, const std::vector<Condition>& conditions, const Row& values) override
    {
        const store::TableDef* t = orderingTable(table);
        if (!t || values.isEmpty())
            return writeFailed(QStringLiteral("unknown table: ") + table);
        QStringList sets;
        QVariantList params;
        for (auto it = values.begin(); it != values.end(); ++it) {
            const store::FieldDef* f = store::findField(t->fields, it.key());
            if (!f)
                return writeFailed(QStringLiteral("unknown field: ") + it.key());
            sets << f->name.toLower() + QStringLiteral(" = ?");
            params << stored(f, it.value());
        }
        QString sql = QStringLiteral("UPDATE %1 SET %2").arg(m_name(table), sets.join(QStringLiteral(", ")));
        // The conditions must be added after the SET values, since the marks are bound by
        // position: setting two fields under one condition binds the two values first and the
        // condition's third.
        if (!where(*t, conditions, &sql, &params))
            return writeFailed(QStringLiteral("unknown field in ") + table);
        return write(sql, params);
    }

    bool remove(const QString& table, const std::vector<Condition>& conditions) override
    {
        const store::TableDef* t = orderingTable(table);
        QVariantList params;
        QString sql = QStringLiteral("DELETE FROM %1").arg(m_name(table));
        if (!t || !where(*t, conditions, &sql, &params))
            return writeFailed(QStringLiteral("unknown table or field: ") + table);
        return write(sql, params);
    }

    // The work reports through its result: true commits, false rolls back. It must not start
    // another transaction on the same source, as SQLite refuses a BEGIN inside an open one.
    bool transaction(const std::function<bool()>& work) override
    {
        QSqlDatabase db = m_db();
        QSqlQuery query(db);
        // The local file is taken for writing at once, so that two workstations never both
        // read a counter before either writes it; the server's connection keeps its own.
        const bool begun = m_server ? db.isValid() && db.transaction() : query.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!begun)
            return writeFailed(m_server ? db.lastError().text() : query.lastError().text());
        if (work()) {
            const bool committed = m_server ? db.commit() : query.exec(QStringLiteral("COMMIT"));
            if (committed)
                return true;
            // The error text is taken before the rollback, which could replace it. After a failed
            // commit the transaction may still be open, so it is rolled back before the box
            // appears.
            const QString error = m_server ? db.lastError().text() : query.lastError().text();
            rollback(db);
            return writeFailed(error);
        }
        // No box is shown on this path: a failed write inside the work has already shown one, and
        // work that stops for its own reasons needs none. The error that stopped it remains the
        // one reported.
        const QString error = m_error;
        const Failure failure = m_failure;
        rollback(db);
        m_error = error;
        m_failure = failure;
        return false;
    }

    bool createTables() override
    {
        std::vector<store::TableDef> all = orderingTables();
        if (m_server) {
            // The goods and customer tables are made only on the server; locally they belong to
            // the stock database, which `localSource` reaches under another schema name.
            for (const char* stock : {"goods", "ctm"}) {
                if (const store::TableDef* t = orderingTable(QLatin1String(stock)))
                    all.push_back(*t);
            }
        }
        return transaction([&] {
            // The definition is taken as a copy because the local branch changes its name.
            for (store::TableDef t : all) {
                QStringList statements;
                if (m_server) {
                    QStringList columns;
                    for (const store::FieldDef& f : t.fields)
                        columns << f.name.toLower() + QLatin1Char(' ') + plainType(f);
                    statements << QStringLiteral("CREATE TABLE %1 (%2)").arg(m_name(t.name), columns.join(QStringLiteral(", ")));
                    // A plain index, not a unique one, so the server does not refuse two rows with
                    // the same key.
                    if (const QStringList key = tableKey(t.name); !key.isEmpty())
                        statements << QStringLiteral("CREATE INDEX %1_key ON %1 (%2)").arg(m_name(t.name), key.join(QStringLiteral(", ")));
                } else {
                    const QString qualified = m_name(t.name);
                    // The qualified name is split at the dot because `tableStatements` takes
                    // schema and table apart: "touch.tsmenu" gives the schema "touch" and the
                    // table "tsmenu".
                    const int dot = qualified.indexOf(QLatin1Char('.'));
                    t.name = qualified.mid(dot + 1);
                    QString error;
                    statements = store::tableStatements(t, &error, qualified.left(dot));
                    if (statements.isEmpty())
                        return writeFailed(error);
                }
                // The first statement that fails ends the work with false, and `transaction` then
                // rolls back.
                for (const QString& statement : statements) {
                    if (!write(statement, {}))
                        return false;
                }
            }
            return true;
        });
    }

    bool isServer() const override { return m_server; }
    QString lastError() const override { return m_error; }
    Failure lastFailure() const override { return m_failure; }

private:
    // The conditions as bound terms; a blank or zero value also meets a null, which a server's
    // row may hold for a field it was never given.
    bool where(const store::TableDef& t, const std::vector<Condition>& conditions, QString* sql, QVariantList* params)
    {
        // Terms and values grow in step, so each mark meets its own value, and all terms must
        // hold. Without conditions no WHERE is added, and an update or removal then covers the
        // whole table. On false, `sql` is unchanged but `params` may hold some values, so the
        // caller must drop both.
        QStringList terms;
        for (const Condition& c : conditions) {
            const store::FieldDef* f = store::findField(t.fields, c.field);
            if (!f)
                return false;
            // Emptiness is judged after the conversion: 0.004 on a field of two decimals becomes 0
            // and therefore also finds null.
            const QVariant value = stored(f, c.value);
            const QString name = f->name.toLower();
            terms << (isEmptyValue(value) ? QStringLiteral("(%1 = ? OR %1 IS NULL)").arg(name) : name + QStringLiteral(" = ?"));
            *params << value;
        }
        if (!terms.isEmpty())
            *sql += QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
        return true;
    }

    bool read(QSqlQuery& query, const QString& sql, const QVariantList& params)
    {
        // Rows are read once from first to last, so the driver need not keep those already passed.
        // This has to be set before the query is executed.
        query.setForwardOnly(true);
        bool ok = query.prepare(sql);
        for (const QVariant& v : params)
            query.addBindValue(v);
        if (!ok || !query.exec())
            return readFailed(query.lastError().text()), false;
        return true;
    }

    bool write(const QString& sql, const QVariantList& params)
    {
        // Server writes go through `sqlrun`, which shows its own box, so the failure is recorded
        // here directly; `writeFailed` would show a second one.
        if (m_server) {
            if (core::sqlrun(sql, params))
                return true;
            m_error = core::sqlLastError();
            m_failure = Failure::Write;   // sqlrun has shown its box
            return false;
        }
        QSqlQuery query(m_db());
        bool ok = query.prepare(sql);
        for (const QVariant& v : params)
            query.addBindValue(v);
        if (!ok || !query.exec())
            return writeFailed(query.lastError().text());
        return true;
    }

    void rollback(QSqlDatabase& db)
    {
        if (m_server)
            db.rollback();
        else
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    }

    // The return type fits both optional results of the readers, so they can record the failure
    // and leave in one statement. No box is shown here.
    std::nullopt_t readFailed(const QString& error)
    {
        m_error = error;
        m_failure = Failure::Read;
        return std::nullopt;
    }

    // The box of a failed write: the server's as sqlrun shows it, the local one with its reason.
    bool writeFailed(const QString& error)
    {
        m_error = error;
        m_failure = Failure::Write;
        ui::msgbox(m_server ? QStringLiteral("W通道無法建立,請重新進入") : QStringLiteral("W資料無法寫入:") + error);
        return false;
    }

    std::function<QSqlDatabase()> m_db;
    std::function<QString(const QString&)> m_name;
    bool m_server;
    // A later success clears neither the text nor the kind of failure, so both tell something only
    // right after a call that failed.
    QString m_error;
    Failure m_failure = Failure::None;
};

}  // namespace

// Returns null, with the reason in `error` if one was given, when the database is not open or the
// touch file cannot be attached.
std::unique_ptr<OrderingSource> localSource(QString* error)
{
    store::Connection& c = store::connection();
    if (!c.isOpen()) {
        if (error)
            *error = QStringLiteral("資料庫未開啟");
        return nullptr;
    }
    // An attached database stays with the connection, and SQLite refuses a second one under the
    // same name, so a later call finds it here and skips the ATTACH.
    const QVariant attached = c.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_database_list WHERE name = 'touch'"));
    if (attached.toInt() == 0) {
        const QString file = QDir(c.options().dataDir).filePath(QStringLiteral("touch.db"));
        if (!c.exec(QStringLiteral("ATTACH DATABASE ? AS touch"), {file})) {
            if (error)
                *error = c.lastError();
            return nullptr;
        }
    }
    // Each local name gets its schema, since both databases share one connection: "goods" becomes
    // "st.goods" and "tsmenu" becomes "touch.tsmenu".
    auto name = [](const QString& table) {
        const QString key = table.toLower();
        return (key == QLatin1String("goods") || key == QLatin1String("ctm") ? QStringLiteral("st.")
                                                                             : QStringLiteral("touch.")) + key;
    };
    return std::make_unique<SqlSource>([] { return store::connection().db(); }, name, false);
}

// The connection number is read from the globals at each use, so a new number takes effect without
// making the source again. Nothing is tested here: a missing connection shows itself at the first
// read or write.
std::unique_ptr<OrderingSource> serverSource()
{
    const auto connection = [] {
        return core::sqlConnection(static_cast<int>(core::globals().number(QStringLiteral("_xconnectionid"))));
    };
    return std::make_unique<SqlSource>(connection, serverTableName, true);
}

}  // namespace tav::touch
