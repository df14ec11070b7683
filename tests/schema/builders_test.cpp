// The builders on the store: real database files in a temporary site folder.

#include "core/site.h"
#include "platform/store/database.h"
#include "platform/ui/wait_window.h"
#include "schema/builders.h"
#include "schema/catalogue.h"
#include "schema/install_data.h"
#include "schema/install_districts.h"
#include "support/boxes.h"
#include "support/temp_site.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlError>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tav::schema {
namespace {

// A made site with its databases built as a new site has them, open through the process's connection.
class BuiltSite : public ::testing::Test {
protected:
    // The build has to come before the open, because the connection is opened on the files it
    // leaves in the data folder. A failed assertion here makes googletest skip the test body, so
    // no test runs on a half-built site.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(buildSiteDatabases(error)) << error.toStdString();
        store::ConnectOptions options;
        options.dataDir = site.path("data");
        options.create = false;
        ASSERT_TRUE(store::connection().open(options)) << store::connection().lastError().toStdString();
    }
    // The connection belongs to the process and outlives the fixture. It is closed here, before
    // the site member and its folder are destroyed, so the next test can open its own folder.
    void TearDown() override { store::connection().close(); }

    // One value of a query, or the error text when it fails.
    static QVariant value(const QString& sql)
    {
        QSqlQuery q(store::connection().db());
        // A query that runs but yields no row also takes this way out. Non-numeric error text
        // becomes 0 through toInt(), so a failed query cannot satisfy a count expected to be above
        // zero.
        if (!q.exec(sql) || !q.next())
            return q.lastError().text();
        return q.value(0);
    }
    // Only success or failure comes back; the tests read false as the store refusing the row.
    static bool exec(const QString& sql) { return store::connection().exec(sql); }
    static QString schemaOf(const store::TableDef& t) { return store::Connection::schemaOf(t.database); }
    // The schema prefix is needed in loops over tables(), since the tables are spread over the
    // tax, st and ga databases.
    static QString qualified(const store::TableDef& t) { return schemaOf(t) + QLatin1Char('.') + t.name; }

    // As a member it is constructed before SetUp and destroyed after TearDown, so the folder
    // exists for as long as the connection is open.
    test::TempSite site;
};

TEST_F(BuiltSite, CountsOfTablesAndViews)
{
    // Each pair holds tables first, then views. The tax figures, 44 and 42, equal the lengths of
    // the two name lists in StatusLinesInTheOrderOfCreation, so a new table or view must be
    // entered in both tests.
    const std::pair<const char*, std::pair<int, int>> cases[] = {{"tax", {44, 42}}, {"st", {14, 11}}, {"ga", {2, 2}}};
    for (const auto& [db, counts] : cases) {
        const QString schema = store::Connection::schemaOf(QLatin1String(db));
        // The NOT LIKE condition leaves out the objects SQLite makes for itself, whose names begin
        // with sqlite_.
        const QString count = QStringLiteral("SELECT count(*) FROM %1.sqlite_schema WHERE type = '%2' AND name NOT LIKE 'sqlite%'");
        EXPECT_EQ(value(count.arg(schema, QStringLiteral("table"))).toInt(), counts.first) << db;
        EXPECT_EQ(value(count.arg(schema, QStringLiteral("view"))).toInt(), counts.second) << db;
    }
}

TEST_F(BuiltSite, ColumnsOfEveryTableInTableOrder)
{
    for (const store::TableDef& t : tables()) {
        QSqlQuery q(store::connection().db());
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schemaOf(t), t.name)));
        // Every table starts with the _rid column, which is not among the fields of its
        // definition, so it is put at the head of the expected list by hand.
        QStringList have, want{QStringLiteral("_rid")};
        while (q.next())
            have << q.value(1).toString();
        for (const auto& f : t.fields)
            want << f.name;
        // Comparing whole lists catches a missing column, an extra one and a wrong order alike.
        // The order matters because NewRowOfEveryTableTakesTheBlankValues finds fields by
        // position.
        EXPECT_EQ(have, want) << t.name.toStdString();
    }
}

TEST_F(BuiltSite, EveryTagIsAnIndexNamedAfterItsTable)
{
    for (const store::TableDef& t : tables()) {
        QSqlQuery q(store::connection().db());
        // Indexes that SQLite creates itself, such as sqlite_autoindex ones, are filtered out, so
        // only the named indexes are compared with the tags.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT name, sql FROM %1.sqlite_schema WHERE type = 'index' AND tbl_name = '%2' "
                                          "AND name NOT LIKE 'sqlite%' ORDER BY name")
                               .arg(schemaOf(t), t.name)));
        QStringList have, want;
        while (q.next())
            have << q.value(0).toString();
        for (const auto& tag : t.tags)
            want << t.name + QLatin1Char('_') + tag.name;
        // The query returns names in sorted order while tags come in definition order, so the
        // expected names are sorted before the lists are compared.
        want.sort();
        EXPECT_EQ(have, want) << t.name.toStdString();
    }
    // A tag on Chinese text orders by the BIG5 collation; a code tag by plain order.
    EXPECT_TRUE(value("SELECT sql FROM st.sqlite_schema WHERE name = 'ctm_ctmm'").toString().contains("BIG5"));
    EXPECT_TRUE(value("SELECT sql FROM st.sqlite_schema WHERE name = 'goods_goodna'").toString().contains("BIG5"));
    EXPECT_FALSE(value("SELECT sql FROM st.sqlite_schema WHERE name = 'ctm_ctmn'").toString().contains("BIG5"));
}

TEST_F(BuiltSite, OutrecpRefusesASecondRowWithTheSameNumber)
{
    EXPECT_TRUE(exec("INSERT INTO outrecp (recpno) VALUES ('AB12345678')"));
    EXPECT_FALSE(exec("INSERT INTO outrecp (recpno) VALUES ('AB12345678')"));
    // Only the last digit differs from the refused number, which shows that the refusal above came
    // from the equal key and not from adding a second row.
    EXPECT_TRUE(exec("INSERT INTO outrecp (recpno) VALUES ('AB12345679')"));
    // A deleted invoice is gone from the table and no longer blocks its number.
    EXPECT_TRUE(exec("DELETE FROM outrecp WHERE recpno = 'AB12345678'"));
    EXPECT_TRUE(exec("INSERT INTO outrecp (recpno) VALUES ('AB12345678')"));
    // Every other tag allows duplicate keys.
    EXPECT_TRUE(exec("INSERT INTO outritem (recpno, pkno) VALUES ('AB12345678', 1)"));
    EXPECT_TRUE(exec("INSERT INTO outritem (recpno, pkno) VALUES ('AB12345678', 1)"));
    // Both rows go in with one statement, so refusing the second would fail the whole insert. The
    // table is in ga; SQLite finds an unqualified name in an attached database when no earlier one
    // has it.
    EXPECT_TRUE(exec("INSERT INTO dept (deptno) VALUES ('01'), ('01')"));
}

TEST_F(BuiltSite, NewRowOfEveryTableTakesTheBlankValues)
{
    for (const store::TableDef& t : tables()) {
        SCOPED_TRACE(t.name.toStdString());
        // No column is named, so each one takes the default declared for it when the table was
        // built.
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(qualified(t))))
            << store::connection().lastError().toStdString();
        QSqlQuery q(store::connection().db());
        // Code tables already hold installation rows, so the row just added is picked as the one
        // with the highest _rid.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY _rid DESC LIMIT 1").arg(qualified(t))));
        ASSERT_TRUE(q.next());
        for (size_t i = 0; i < t.fields.size(); ++i) {
            const store::FieldDef& f = t.fields[i];
            // Column 0 is _rid, so field i is read from column i + 1: the first field of the
            // definition is column 1.
            const QVariant v = q.value(int(i) + 1);
            // A nullable field starts as NULL instead of a blank, so the checks by type below do
            // not apply to it.
            if (f.nullable) {
                EXPECT_TRUE(v.isNull()) << f.name.toStdString();
                continue;
            }
            switch (f.type) {
            case store::FieldType::Char:
            case store::FieldType::Memo:
            // A blank date is checked as text and must read as the empty string, like characters
            // and memos.
            case store::FieldType::Date: EXPECT_EQ(v.toString(), QString()) << f.name.toStdString(); break;
            default:
                // Nullness is checked apart from the value, because a NULL would also read as 0.0
                // in the next check.
                EXPECT_FALSE(v.isNull()) << f.name.toStdString();
                EXPECT_EQ(v.toDouble(), 0.0) << f.name.toStdString();
            }
        }
    }
}

TEST_F(BuiltSite, OnlyTheTwoKindFieldsAcceptNull)
{
    QStringList accepted;
    for (const store::TableDef& t : tables()) {
        for (const store::FieldDef& f : t.fields) {
            // One field at a time is given NULL and the others take their defaults, so the outcome
            // depends on that field. An accepted insert leaves its row in the table.
            if (exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (NULL)").arg(qualified(t), f.name)))
                accepted << t.name + QLatin1Char('.') + f.name;
        }
    }
    // The order of this list follows tables() and the fields within the table, so it also depends
    // on the order of the definitions.
    EXPECT_EQ(accepted, QStringList({"tkind.tkindname", "tkind.deldate"}));
    // The two accepted inserts left one row each. A total of 2 also shows that no other row of the
    // table has a NULL in either field.
    EXPECT_EQ(value("SELECT count(*) FROM st.tkind WHERE tkindname IS NULL OR deldate IS NULL").toInt(), 2);
}

TEST_F(BuiltSite, InstallationRowsAreLoadedAndNothingElse)
{
    for (const store::TableDef& t : tables()) {
        // The list is fresh for each table and stays empty when the table has no installation
        // file, so such a table is expected to hold 0 rows.
        std::vector<QVariantList> rows;
        QString error;
        if (t.name == QLatin1String("addr"))   // the shipped counties and districts
            ASSERT_TRUE(readDistrictRows(t, districtsFile(), rows, error)) << error.toStdString();
        else if (const QString file = installFile(t); QFile::exists(file))
            ASSERT_TRUE(readInstallRows(t, file, rows, error)) << error.toStdString();
        // The expected number comes from reading the same files again, so changing the
        // installation data does not require a new figure here.
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM %1").arg(qualified(t))).toInt(), int(rows.size()))
            << t.name.toStdString();
    }
    EXPECT_EQ(value("SELECT rem FROM rpfmt2 WHERE recpfmt = '31'").toString(), QStringLiteral("銷項三聯式、電子計算機統一發票"));
    EXPECT_EQ(value("SELECT taxname FROM taxmark WHERE taxno = 2").toString(), QStringLiteral("零稅率"));
    // These five codes are the whole table: the rebuild test counts 5 rows in tax after filling it
    // again.
    EXPECT_EQ(value("SELECT count(*) FROM tax WHERE taxno IN ('1', '2', '3', 'F', 'D')").toInt(), 5);
}

TEST(Builders, StatusLinesInTheOrderOfCreation)
{
    test::TempSite site;
    QStringList lines;
    QString error;
    // The callback collects every status line in the order it is reported, which makes the order
    // of creation visible to the test.
    ASSERT_TRUE(_indextx(site.path("data"), &error, [&](const QString& m) { lines << m; })) << error.toStdString();
    const QStringList tablesInOrder = QStringLiteral(
        "RECPSEQ SEQNO OSEQNO OUTRITEM2 OUTRECP INPRECP OUTRITEM INPRITEM TAXMARK OBRECP OBRITEM IPBRECP IPBRITEM "
        "DATYPE RPHEAD TMARKDBF USERITEM USERMARK TAXAREA ELSRECP TRECP ELSRITEM RPFMT RPFMT2 TAX STAX TRANOUT "
        "SALETYPE WAKER RECPITEM ADDR BUSITYPE TPAY BUSIDBF BUSINESS BUSI401 HELPKV PHRASE OBSEQNO IBSEQNO "
        "TRECITEM RPHITEM TOBSEQNO TSEQNO").split(QLatin1Char(' '));
    const QStringList viewsInOrder = QStringLiteral(
        "RECPSEQ_SV OUTRECP_V OUTRITEM_V OUTRITEM2_V OUTRECP_SV INPRECP_V INPRECP_SV INPRITEM_V OBRECP_V OBRITEM_V "
        "IPBRECP_V IPBRITEM_V IPBRECP_SV OBRECP_SV ELSRECP_V ELSRECP_SV BUSINESS_SV BUSI401_SV ELSRITEM_V "
        "USERITEM_V USERMARK_V RPHEAD_V RPHITEM_V TRECP_V TRECP_SV TRECITEM_V TRANOUT_SV WAKER_SV WAKER_V "
        "SALETYPE_SV SALETYPE_V RECPITEM_V RECPSEQ_V RPHEAD_SV ADDR_SV HELPKV_SV PHRASE_V OUTRECP0_V RPHITEM_CV "
        "USERMARK_SV BUSINESS_V BUSI401_V").split(QLatin1Char(' '));
    // The full expectation is 88 lines: the opening line, 44 tables, 42 views and the closing
    // line. Tables come before views.
    QStringList want{QStringLiteral("Creating database...")};
    for (const QString& t : tablesInOrder)
        want << QStringLiteral("Creating table %1...").arg(t);
    for (const QString& v : viewsInOrder)
        want << QStringLiteral("Creating view %1...").arg(v);
    want << QStringLiteral("Finished.");
    EXPECT_EQ(lines, want);

    // The callback appends, so the lines of the first build must be removed before the second one
    // is recorded.
    lines.clear();
    ASSERT_TRUE(_indexga(site.path("data"), &error, [&](const QString& m) { lines << m; }));
    EXPECT_EQ(lines, QStringList({"Creating database...", "Creating table COMPANY...", "Creating table DEPT...",
                                  "Creating view COMPANY_SV...", "Creating view COMPANY_V...", "Finished."}));
}

TEST(Builders, DefaultStatusLineIsAWaitWindowThatDoesNotWait)
{
    test::TempSite site;
    test::Boxes boxes;   // no box that asks anything
    QString error;
    // No callback is passed, so the status lines go to the default display, whose last text is
    // read back below.
    ASSERT_TRUE(_indexst(site.path("data"), &error)) << error.toStdString();
    EXPECT_EQ(ui::waitWindowText(), QStringLiteral("Finished."));
    // The text is still showing after the build has returned, so it is cleared here to keep it out
    // of later tests.
    ui::clearWaitWindow();
}

TEST(Builders, RebuildLeavesAnEmptyDatabaseWithEveryTable)
{
    test::TempSite site;
    const QString data = site.path("data");
    QString error;
    ASSERT_TRUE(buildSiteDatabases(error)) << error.toStdString();
    store::ConnectOptions options;
    options.dataDir = data;
    options.create = false;
    ASSERT_TRUE(store::connection().open(options));
    ASSERT_TRUE(store::connection().exec("INSERT INTO outrecp (recpno) VALUES ('AB12345678')"));
    ASSERT_TRUE(store::connection().exec("INSERT INTO st.ctm (ctmno) VALUES ('C1')"));
    // The connection is closed before the rebuild, which puts new files in place of the ones it
    // has open.
    store::connection().close();

    const auto quiet = [](const QString&) {};
    ASSERT_TRUE(_index(data, &error, quiet)) << error.toStdString();
    ASSERT_TRUE(store::connection().open(options));
    // The invoice inserted before the rebuild is gone, and so is the customer row checked next,
    // which shows that both tax and st were made anew.
    EXPECT_EQ(store::connection().scalar("SELECT count(*) FROM outrecp").toInt(), 0);
    EXPECT_EQ(store::connection().scalar("SELECT count(*) FROM st.ctm").toInt(), 0);
    // The builders copy no data: the code tables are empty too until the rows are loaded.
    EXPECT_EQ(store::connection().scalar("SELECT count(*) FROM rpfmt").toInt(), 0);
    // An unqualified sqlite_schema is that of the main database, here tax, hence the same 44 as in
    // the count test.
    EXPECT_EQ(store::connection().scalar("SELECT count(*) FROM sqlite_schema WHERE type = 'table'").toInt(), 44);
    store::connection().close();

    // This load runs with the connection closed, while the one further down runs with it open;
    // both must work.
    ASSERT_TRUE(loadInstallationRows(data, &error)) << error.toStdString();
    ASSERT_TRUE(store::connection().open(options));
    EXPECT_EQ(store::connection().scalar("SELECT count(*) FROM rpfmt").toInt(), 9);
    // A second load leaves tables that hold rows as they are; an emptied one is filled again.
    ASSERT_TRUE(store::connection().exec("DELETE FROM tax"));
    // All nine rows are marked, so a reload that replaced or added rows would change the count of
    // marked rows or bring back the shipped text.
    ASSERT_TRUE(store::connection().exec("UPDATE rpfmt SET rem = 'kept'"));
    ASSERT_TRUE(loadInstallationRows(data, &error)) << error.toStdString();
    EXPECT_EQ(store::connection().scalar("SELECT count(*) FROM rpfmt WHERE rem = 'kept'").toInt(), 9);
    EXPECT_EQ(store::connection().scalar("SELECT count(*) FROM tax").toInt(), 5);
    // A load that finds the connection open must leave it open for its caller.
    EXPECT_TRUE(store::connection().isOpen());
    store::connection().close();
}

TEST(Builders, FailureLeavesTheOldDatabaseAndSaysWhy)
{
    test::TempSite site;
    const QString data = site.path("data");
    QString error;
    ASSERT_TRUE(buildSiteDatabases(error)) << error.toStdString();
    // The new database is made beside the old one; a folder in its way stops the build.
    ASSERT_TRUE(QDir(data).mkdir("tax.db.new"));
    // The callback discards the status lines, since only the result and the error text matter
    // here.
    EXPECT_FALSE(_indextx(data, &error, [](const QString&) {}));
    EXPECT_FALSE(error.isEmpty());
    store::ConnectOptions options;
    options.dataDir = data;
    options.create = false;
    ASSERT_TRUE(store::connection().open(options));
    // Nine rows prove that the old file is still in place: a freshly built database would have an
    // empty rpfmt until the installation rows were loaded.
    EXPECT_EQ(store::connection().scalar("SELECT count(*) FROM rpfmt").toInt(), 9);
    store::connection().close();
}

TEST(Builders, ANewSiteFolderGetsItsDatabasesBeforeItsSettingsFile)
{
    test::TempSite site(false);
    // The builder is handed over as a callback, so prepareSite decides when in its own sequence
    // the databases are made.
    const auto prepared = core::prepareSite(site.root(), buildSiteDatabases);
    ASSERT_TRUE(prepared.ok) << prepared.message.toStdString();
    EXPECT_TRUE(prepared.made);
    for (const char* file : {"data/tax.db", "data/st.db", "data/ga.db", "sysinit.ovl"})
        EXPECT_TRUE(QFile::exists(site.path(file))) << file;
    store::ConnectOptions options;
    options.dataDir = site.path("data");
    options.create = false;
    ASSERT_TRUE(store::connection().open(options));
    // Rows in a code table show that buildSiteDatabases also loads the installation data, unlike
    // _index, which leaves the tables empty.
    EXPECT_EQ(store::connection().scalar("SELECT count(*) FROM rpfmt2").toInt(), 8);
    store::connection().close();
}

TEST(Builders, ASiteWhoseDatabasesCannotBeBuiltGetsNoSettingsFile)
{
    test::TempSite site(false);
    const QString root = site.path("new");
    // A folder where the new tax database would be made stops its build.
    const auto prepared = core::prepareSite(root, [&](QString& error) {
        // The obstacle is set up inside the callback, once prepareSite has begun its work on the
        // folder. mkpath also creates the data folder if it is not there yet.
        QDir(root).mkpath("data/tax.db.new");
        return buildSiteDatabases(error);
    });
    EXPECT_FALSE(prepared.ok);
    EXPECT_FALSE(prepared.message.isEmpty());
    EXPECT_FALSE(QFile::exists(root + "/sysinit.ovl"));
}

TEST(Builders, ABadInstallationFileLoadsNothing)
{
    test::TempSite site;
    const QString data = site.path("data");
    QString error;
    // _index is used instead of buildSiteDatabases because the tables must start empty; tables
    // that already hold rows would be skipped by the load.
    ASSERT_TRUE(_index(data, &error, [](const QString&) {})) << error.toStdString();

    // Shipped files with one bad value in a table that loads after the good ones.
    QTemporaryDir resources;
    // The temporary folder repeats the install/tax layout, because it takes the place of the
    // resource folder during the load.
    QDir().mkpath(resources.filePath("install/tax"));
    for (const char* name : {"rpfmt", "tpay"})
        ASSERT_TRUE(QFile::copy(installDataDir() + "/tax/" + name + ".csv", resources.filePath("install/tax/") + name + ".csv"));
    QFile bad(resources.filePath("install/tax/tpay.csv"));
    ASSERT_TRUE(bad.open(QIODevice::Append));
    // The row is added after the good ones, with the two-character code 12 as the value that
    // tpayno must refuse.
    bad.write("12,兩位代號\n");
    bad.close();
    // The variable is shared by the whole process, so its old value is kept and put back before
    // the checks below, where a failed assertion could leave the test early.
    const QByteArray previous = qgetenv("TAVONEL_RESOURCES");
    qputenv("TAVONEL_RESOURCES", resources.path().toUtf8());
    const bool loaded = loadInstallationRows(data, &error);
    if (previous.isEmpty())
        qunsetenv("TAVONEL_RESOURCES");
    else
        qputenv("TAVONEL_RESOURCES", previous);

    EXPECT_FALSE(loaded);
    // The message has to name both the file and the column, so that the bad value can be found.
    EXPECT_TRUE(error.contains("tpay.csv")) << error.toStdString();
    EXPECT_TRUE(error.contains("tpayno")) << error.toStdString();
    store::ConnectOptions options;
    options.dataDir = data;
    options.create = false;
    ASSERT_TRUE(store::connection().open(options));
    // The file for rpfmt was good and would have given nine rows, so 0 shows that the failure in
    // tpay undid or prevented the whole load and not just its own table.
    EXPECT_EQ(store::connection().scalar("SELECT count(*) FROM rpfmt").toInt(), 0);
    EXPECT_EQ(store::connection().scalar("SELECT count(*) FROM tpay").toInt(), 0);
    store::connection().close();
}

}  // namespace
}  // namespace tav::schema
