#include "touch/ordering_source.h"

#include "platform/store/builder.h"
#include "platform/store/catalogue.h"
#include "platform/store/database.h"
#include "platform/store/round.h"
#include "platform/text/big5.h"
#include "platform/ui/msgbox.h"
#include "touch/ordering_tables.h"

#include <QDate>
#include <QDir>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

namespace tav::touch {

QString text(const Row& row, const char* field)
{
    QString s = row.value(QLatin1String(field)).toString();
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

double number(const Row& row, const char* field)
{
    return row.value(QLatin1String(field)).toDouble();
}

std::optional<Row> OrderingSource::first(Query query)
{
    query.limit = 1;
    auto got = rows(query);
    if (!got)
        return std::nullopt;
    return got->empty() ? Row{} : got->front();
}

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
    case store::FieldType::Date: {
        const QDate d = v.toDate();
        return d.isValid() ? d.toString(Qt::ISODate) : QString();
    }
    }
    return v;
}

QVariant fetched(const store::FieldDef* f, const QVariant& v)
{
    if (!f)
        return v;
    switch (f->type) {
    case store::FieldType::Char:
    case store::FieldType::Memo:
        return v.toString();
    case store::FieldType::Numeric:
        return v.toDouble();
    case store::FieldType::Integer:
    case store::FieldType::Logical:
        return v.toInt();
    case store::FieldType::Date:
        return QDate::fromString(v.toString(), Qt::ISODate);
    }
    return v;
}

class SqlSource : public OrderingSource {
public:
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
            return fail(QStringLiteral("unknown table or field: ") + q.table);
        QStringList order;
        for (const QString& f : q.order) {
            if (!store::findField(t->fields, f))
                return fail(QStringLiteral("unknown field: ") + f);
            order << f.toLower();
        }
        order << QStringLiteral("_rid");
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
        if (q.limit >= 0 || q.offset > 0)
            sql += QStringLiteral(" LIMIT %1 OFFSET %2").arg(q.limit).arg(q.offset);
        QSqlQuery query(m_db());
        if (!run(query, sql, params))
            return std::nullopt;
        std::vector<Row> out;
        while (query.next()) {
            const QSqlRecord rec = query.record();
            Row row;
            for (int i = 0; i < rec.count(); ++i) {
                const QString field = rec.fieldName(i).toLower();
                if (!field.startsWith(QLatin1Char('_')))
                    row.insert(field, fetched(store::findField(t->fields, field), rec.value(i)));
            }
            out.push_back(std::move(row));
        }
        query.finish();
        return out;
    }

    std::optional<int> count(const Query& q) override
    {
        const store::TableDef* t = orderingTable(q.table);
        QVariantList params;
        QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(m_name(q.table));
        if (!t || !where(*t, q.where, &sql, &params))
            return fail(QStringLiteral("unknown table or field: ") + q.table), std::nullopt;
        QSqlQuery query(m_db());
        if (!run(query, sql, params) || !query.next())
            return std::nullopt;
        const int n = query.value(0).toInt();
        query.finish();
        return n;
    }

    bool insert(const QString& table, const Row& row) override
    {
        const store::TableDef* t = orderingTable(table);
        if (!t)
            return false;
        QStringList names, marks;
        QVariantList params;
        for (auto it = row.begin(); it != row.end(); ++it) {
            const store::FieldDef* f = store::findField(t->fields, it.key());
            if (!f)
                return fail(QStringLiteral("unknown field: ") + it.key()), false;
            names << f->name.toLower();
            marks << QStringLiteral("?");
            params << stored(f, it.value());
        }
        QSqlQuery query(m_db());
        return run(query, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(m_name(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                   params);
    }

    std::optional<int> update(const QString& table, const std::vector<Condition>& conditions, const Row& values) override
    {
        const store::TableDef* t = orderingTable(table);
        if (!t || values.isEmpty())
            return fail(QStringLiteral("unknown table: ") + table);
        QStringList sets;
        QVariantList params;
        for (auto it = values.begin(); it != values.end(); ++it) {
            const store::FieldDef* f = store::findField(t->fields, it.key());
            if (!f)
                return fail(QStringLiteral("unknown field: ") + it.key());
            sets << f->name.toLower() + QStringLiteral(" = ?");
            params << stored(f, it.value());
        }
        QString sql = QStringLiteral("UPDATE %1 SET %2").arg(m_name(table), sets.join(QStringLiteral(", ")));
        return changed(*t, sql, conditions, params);
    }

    std::optional<int> remove(const QString& table, const std::vector<Condition>& conditions) override
    {
        const store::TableDef* t = orderingTable(table);
        if (!t)
            return fail(QStringLiteral("unknown table: ") + table);
        return changed(*t, QStringLiteral("DELETE FROM %1").arg(m_name(table)), conditions, {});
    }

    bool transaction(const std::function<bool()>& work) override
    {
        QSqlQuery query(m_db());
        if (!run(query, QStringLiteral("BEGIN IMMEDIATE"), {}))
            return false;
        if (work() && run(query, QStringLiteral("COMMIT"), {}))
            return true;
        const QString error = m_error;
        run(query, QStringLiteral("ROLLBACK"), {});
        m_error = error;
        return false;
    }

    bool createTables() override
    {
        std::vector<store::TableDef> all = orderingTables();
        if (m_server) {
            for (const char* stock : {"goods", "ctm"}) {
                if (const store::TableDef* t = orderingTable(QLatin1String(stock)))
                    all.push_back(*t);
            }
        }
        return transaction([&] {
            for (store::TableDef t : all) {
                const QString qualified = m_name(t.name);
                const int dot = qualified.indexOf(QLatin1Char('.'));
                t.name = qualified.mid(dot + 1);
                QString error;
                const QStringList statements =
                    store::tableStatements(t, &error, dot > 0 ? qualified.left(dot) : QString());
                if (statements.isEmpty())
                    return fail(error), false;
                QSqlQuery query(m_db());
                for (const QString& statement : statements) {
                    if (!run(query, statement, {}))
                        return false;
                }
            }
            return true;
        });
    }

    bool isServer() const override { return m_server; }
    QString lastError() const override { return m_error; }

private:
    bool where(const store::TableDef& t, const std::vector<Condition>& conditions, QString* sql, QVariantList* params)
    {
        QStringList terms;
        for (const Condition& c : conditions) {
            const store::FieldDef* f = store::findField(t.fields, c.field);
            if (!f)
                return false;
            terms << f->name.toLower() + QStringLiteral(" = ?");
            *params << stored(f, c.value);
        }
        if (!terms.isEmpty())
            *sql += QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
        return true;
    }

    std::optional<int> changed(const store::TableDef& t, QString sql, const std::vector<Condition>& conditions,
                               QVariantList params)
    {
        if (!where(t, conditions, &sql, &params))
            return fail(QStringLiteral("unknown field in ") + t.name);
        QSqlQuery query(m_db());
        if (!run(query, sql, params))
            return std::nullopt;
        return query.numRowsAffected();
    }

    bool run(QSqlQuery& query, const QString& sql, const QVariantList& params)
    {
        if (!query.prepare(sql))
            return fail(query.lastError().text()), false;
        for (const QVariant& v : params)
            query.addBindValue(v);
        if (!query.exec())
            return fail(query.lastError().text()), false;
        return true;
    }

    std::nullopt_t fail(const QString& error)
    {
        m_error = error;
        return std::nullopt;
    }

    std::function<QSqlDatabase()> m_db;
    std::function<QString(const QString&)> m_name;
    bool m_server;
    QString m_error;
};

}  // namespace

std::unique_ptr<OrderingSource> localSource(QString* error)
{
    store::Connection& c = store::connection();
    if (!c.isOpen()) {
        if (error)
            *error = QStringLiteral("資料庫未開啟");
        return nullptr;
    }
    const QVariant attached = c.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_database_list WHERE name = 'touch'"));
    if (attached.toInt() == 0) {
        const QString file = QDir(c.options().dataDir).filePath(QStringLiteral("touch.db"));
        if (!c.exec(QStringLiteral("ATTACH DATABASE ? AS touch"), {file})) {
            if (error)
                *error = c.lastError();
            return nullptr;
        }
    }
    auto name = [](const QString& table) {
        const QString key = table.toLower();
        return (key == QLatin1String("goods") || key == QLatin1String("ctm") ? QStringLiteral("st.")
                                                                             : QStringLiteral("touch.")) + key;
    };
    return std::make_unique<SqlSource>([] { return store::connection().db(); }, name, false);
}

std::unique_ptr<OrderingSource> serverSource(const QString& connectionName)
{
    // A SQLite database standing for the server orders its Chinese text as the local tables do.
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    if (db.isOpen() && db.driverName() == QLatin1String("QSQLITE")) {
        const QVariant h = db.driver()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
            store::registerBig5Collation(*static_cast<sqlite3* const*>(h.data()));
    }
    return std::make_unique<SqlSource>([connectionName] { return QSqlDatabase::database(connectionName, false); },
                                       serverTableName, true);
}

}  // namespace tav::touch
