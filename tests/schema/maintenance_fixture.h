#pragma once
// A site with its databases built as a new site has them, for the maintenance tests: the
// process's connection closed (maintenance takes the databases itself), rows written and
// read through SQLite handles of the test's own.

#include "core/site.h"
#include "schema/builders.h"
#include "schema/sqlite_file.h"
#include "support/temp_site.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace tav::schema::test {

class MaintainedSite : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(buildSiteDatabases(error)) << error.toStdString();
    }

    QString dataDir() const { return core::site().dataDir(); }
    QString bakDir() const { return site.path("bak"); }
    QString dataFile(const char* db) const { return databaseFile(dataDir(), QLatin1String(db)); }

    // Runs statements on a database file; fails the test on an error.
    static void run(const QString& file, const QString& sql)
    {
        SqliteFile db;
        ASSERT_TRUE(db.open(file)) << db.lastError().toStdString();
        ASSERT_TRUE(db.execScript(sql)) << db.lastError().toStdString() << " in " << sql.toStdString();
    }
    static QVariant value(const QString& file, const QString& sql)
    {
        SqliteFile db;
        if (!db.open(file))
            return db.lastError();
        const QVariant v = db.scalar(sql);
        return v.isValid() ? v : QVariant(db.lastError());
    }
    static qint64 count(const QString& file, const QString& table)
    {
        return value(file, QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
    }
    // The values of one column, in stored order, joined with ",".
    static QString column(const QString& file, const QString& sql)
    {
        SqliteFile db;
        if (!db.open(file))
            return db.lastError();
        const QVariant v = db.scalar(QStringLiteral("SELECT group_concat(v, ',') FROM (%1)").arg(sql));
        return v.toString();
    }
    static bool hasIndex(const QString& file, const QString& index)
    {
        return value(file, QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'index' AND name = '%1'").arg(index))
                   .toInt()
               == 1;
    }

    // The dated backup folders under bak.
    QStringList datedFolders() const
    {
        static const QRegularExpression dated(QStringLiteral(R"(^\d{8}_\d{6}(_\d+)?$)"));
        return QDir(bakDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).filter(dated);
    }
    QStringList plainBackupFiles() const { return QDir(bakDir()).entryList(QDir::Files); }

    // Old sales-invoice data as an earlier structure allowed it: the invoice number not
    // unique, one number on two headers, fractional line numbers and a line without header.
    void writeOldInvoices()
    {
        run(dataFile("tax"), QStringLiteral(
            "DROP INDEX outrecp_outrecpn;"
            "INSERT INTO outrecp (recpno, ctmname) VALUES ('AB00000001', '第一筆'), ('AB00000001', '第二筆'),"
            " ('AB00000002', '無明細');"
            "INSERT INTO outritem (recpno, line_no, goodname) VALUES ('AB00000001', 4, '丙'), ('AB00000001', 1, '甲'),"
            " ('AB00000001', 2.5, '乙'), ('ZZ99999999', 1, '孤兒');"
            "INSERT INTO outritem2 (recpno, line_no, goodname) VALUES ('AB00000001', 1, '列印甲');"));
    }

    tav::test::TempSite site;
};

}  // namespace tav::schema::test
