#pragma once
// The ordering tables of a test: a temporary site with its ordering database (local) or a
// SQLite database standing for the SQL server on the pass-through connection over ODBC, its
// tables plain ones of the declared fields; seeded through the source interface.

#include "core/globals.h"
#include "core/sql_pass.h"
#include "support/sqlite_odbc.h"
#include "support/temp_site.h"
#include "touch/ordering_source.h"
#include "touch/touch_settings.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

namespace tav::test {

inline QString S(const char* s) { return QString::fromUtf8(s); }

class OrderingDb {
public:
    explicit OrderingDb(bool server) : m_site(true)
    {
        EXPECT_TRUE(m_site.openData());
        if (server) {
            QString error;
            m_handle = connectSqliteOdbc(m_site.path(QStringLiteral("server.db")), &error);
            EXPECT_GT(m_handle, 0) << error.toStdString();
            m_source = touch::serverSource();
        } else {
            m_source = touch::localSource();
        }
        EXPECT_TRUE(m_source && m_source->createTables()) << (m_source ? m_source->lastError().toStdString() : "");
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
    // Removes a server table, so that the next statement on it fails.
    void dropServerTable(const char* table)
    {
        QSqlQuery(serverDb()).exec(QStringLiteral("DROP TABLE ") + QLatin1String(table));
    }
    TempSite& site() { return m_site; }
    // The server's pass-through connection; invalid for the local tables.
    QSqlDatabase serverDb() const { return core::sqlConnection(m_handle); }

private:
    TempSite m_site;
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
