#pragma once
// The ordering tables of a test: a temporary site with its ordering database (local), or an
// empty database of a server reached over ODBC on the pass-through connection (a SQLite
// file, PostgreSQL or MariaDB) with the tables made as the point-of-sale product makes
// them: the declared fields alone, codes CHAR and names VARCHAR, NUMERIC, DATE and TEXT,
// every column nullable, no column of this program's. Seeded through the source interface.

#include "core/globals.h"
#include "core/sql_pass.h"
#include "platform/store/catalogue.h"
#include "support/boxes.h"
#include "support/sql_servers.h"
#include "support/temp_site.h"
#include "touch/ordering_source.h"
#include "touch/ordering_tables.h"
#include "touch/touch_settings.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace tav::test {

inline QString S(const char* s) { return QString::fromUtf8(s); }

// Where a test's ordering tables are.
enum class Tables { Local, SqliteOdbc, PostgreSQL, MariaDB };

inline std::vector<Tables> everySource() { return {Tables::Local, Tables::SqliteOdbc, Tables::PostgreSQL, Tables::MariaDB}; }
inline std::vector<Tables> serverSources() { return {Tables::SqliteOdbc, Tables::PostgreSQL, Tables::MariaDB}; }
inline bool onServer(Tables t) { return t != Tables::Local; }
inline SqlBackend backendOf(Tables t)
{
    return t == Tables::PostgreSQL ? SqlBackend::PostgreSQL : t == Tables::MariaDB ? SqlBackend::MariaDB : SqlBackend::SqliteOdbc;
}
// The name of a test's tables in its parameter.
inline std::string tablesName(const ::testing::TestParamInfo<Tables>& info)
{
    return onServer(info.param) ? backendName(backendOf(info.param)).toStdString() : "Local";
}

inline void PrintTo(Tables t, std::ostream* os) { *os << tablesName(::testing::TestParamInfo<Tables>(t, 0)); }

// A column of a server table as the point-of-sale product declares it.
inline QString productColumn(const store::FieldDef& f)
{
    switch (f.type) {
    case store::FieldType::Char:
        return QStringLiteral("%1(%2)").arg(f.chinese ? "VARCHAR" : "CHAR").arg(std::max(f.width, 1));
    case store::FieldType::Numeric:
        return QStringLiteral("NUMERIC(%1,%2)").arg(std::max(f.width, 1)).arg(f.decimals);
    case store::FieldType::Integer:
        return QStringLiteral("INTEGER");
    case store::FieldType::Logical:
        return QStringLiteral("SMALLINT");
    case store::FieldType::Date:
        return QStringLiteral("DATE");
    case store::FieldType::Memo:
        break;
    }
    return QStringLiteral("TEXT");
}

// The server tables of the ordering classes and the stock data, as the product makes them.
inline QStringList productTables()
{
    std::vector<store::TableDef> all = touch::orderingTables();
    for (const char* stock : {"goods", "ctm"})
        all.push_back(*touch::orderingTable(QLatin1String(stock)));
    QStringList statements;
    for (const store::TableDef& t : all) {
        QStringList columns;
        for (const store::FieldDef& f : t.fields)
            columns << f.name.toLower() + QLatin1Char(' ') + productColumn(f);
        statements << QStringLiteral("CREATE TABLE %1 (%2)").arg(touch::serverTableName(t.name), columns.join(QStringLiteral(", ")));
    }
    return statements;
}

class OrderingDb {
public:
    explicit OrderingDb(Tables where) : m_site(true)
    {
        EXPECT_TRUE(m_site.openData());
        if (onServer(where)) {
            m_server.emplace(backendOf(where));
            QString error;
            m_handle = m_server->connect(&error);
            EXPECT_GT(m_handle, 0) << error.toStdString();
            // The customer table's many texts pass MariaDB's row size only as a warning.
            if (where == Tables::MariaDB)
                exec(QStringLiteral("SET SESSION innodb_strict_mode = 0"));
            for (const QString& statement : productTables())
                EXPECT_TRUE(exec(statement)) << statement.toStdString();
            m_source = touch::serverSource();
        } else {
            m_source = touch::localSource();
            EXPECT_TRUE(m_source && m_source->createTables()) << (m_source ? m_source->lastError().toStdString() : "");
        }
    }
    ~OrderingDb()
    {
        m_source.reset();
        if (m_handle > 0) {
            core::sqlDisconnect(m_handle);
            core::globals().set(QStringLiteral("_xconnectionid"), core::Value::number(0));
        }
    }
    touch::OrderingSource& source() { return *m_source; }
    void add(const char* table, const touch::Row& row)
    {
        ASSERT_TRUE(m_source->insert(QLatin1String(table), row)) << m_source->lastError().toStdString();
    }
    // Runs a statement of the test's own on the server (as the product would); its error
    // goes to the test's output.
    bool exec(const QString& statement)
    {
        QSqlQuery q(serverDb());
        const bool ok = q.exec(statement);
        if (!ok)
            ADD_FAILURE() << statement.toStdString() << ": " << q.lastError().text().toStdString();
        return ok;
    }
    // Removes a server table, so that the next statement on it fails.
    void dropServerTable(const char* table) { exec(QStringLiteral("DROP TABLE ") + QLatin1String(table)); }
    // A trigger that refuses every `event` (INSERT, UPDATE) of a server table whose new row
    // meets `condition` (an expression of NEW's fields).
    void failServerWrites(const char* table, const char* event, const char* condition)
    {
        const QString t = QLatin1String(table), e = QLatin1String(event), c = QLatin1String(condition);
        switch (m_server->backend()) {
        case SqlBackend::SqliteOdbc:
            exec(QStringLiteral("CREATE TRIGGER fail_%1 BEFORE %2 ON %1 WHEN %3 BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(t, e, c));
            break;
        case SqlBackend::PostgreSQL:
            exec(QStringLiteral("CREATE FUNCTION fail_%1() RETURNS trigger LANGUAGE plpgsql AS "
                                "$$BEGIN RAISE EXCEPTION 'refused'; END$$").arg(t));
            exec(QStringLiteral("CREATE TRIGGER fail_%1 BEFORE %2 ON %1 FOR EACH ROW WHEN (%3) EXECUTE FUNCTION fail_%1()").arg(t, e, c));
            break;
        case SqlBackend::MariaDB:
            exec(QStringLiteral("CREATE TRIGGER fail_%1 BEFORE %2 ON %1 FOR EACH ROW BEGIN IF %3 THEN "
                                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF; END").arg(t, e, c));
            break;
        }
    }
    TempSite& site() { return m_site; }
    // The server's database; none for the local tables.
    const ServerDatabase* server() const { return m_server ? &*m_server : nullptr; }
    // The server's pass-through connection; invalid for the local tables.
    QSqlDatabase serverDb() const { return core::sqlConnection(m_handle); }

private:
    Boxes m_unexpectedBoxes;   // a box that no test expects fails the test instead of waiting
    TempSite m_site;
    std::optional<ServerDatabase> m_server;
    int m_handle = 0;
    std::unique_ptr<touch::OrderingSource> m_source;
};

// Black captions in "Sans" 9 on distinct default backs, row looks on.
inline touch::TouchSettings testSettings()
{
    touch::TouchSettings s;
    s.rowLook = true;
    s.fontName = QStringLiteral("Sans");
    s.fontSize = 9;
    s.menuBack = 101;
    s.kindBack = 102;
    s.goodsBack = 103;
    s.itemBack = 104;
    s.itemRowLook = true;
    return s;
}

}  // namespace tav::test
