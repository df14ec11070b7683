#pragma once
// The ordering tables of a test: a temporary site with its ordering database (local) or a
// second SQLite database standing for the SQL server, seeded through the source interface.

#include "support/temp_site.h"
#include "touch/ordering_source.h"
#include "touch/touch_settings.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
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
            m_name = QUuid::createUuid().toString(QUuid::WithoutBraces);
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
            db.setDatabaseName(m_site.path(QStringLiteral("server.db")));
            EXPECT_TRUE(db.open());
            m_source = touch::serverSource(m_name);
        } else {
            m_source = touch::localSource();
        }
        EXPECT_TRUE(m_source && m_source->createTables()) << (m_source ? m_source->lastError().toStdString() : "");
    }
    ~OrderingDb()
    {
        m_source.reset();
        if (!m_name.isEmpty()) {
            QSqlDatabase::database(m_name, false).close();
            QSqlDatabase::removeDatabase(m_name);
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
        QSqlQuery(QSqlDatabase::database(m_name)).exec(QStringLiteral("DROP TABLE ") + QLatin1String(table));
    }
    TempSite& site() { return m_site; }
    // The server's connection name; empty for the local tables.
    QString serverConnection() const { return m_name; }

private:
    TempSite m_site;
    QString m_name;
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
