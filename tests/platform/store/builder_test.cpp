/*
 * Builds databases from table and view declarations and then inspects the SQLite files that
 * result. The whole-file tests build into a temporary folder, open it through the shared
 * connection and query the schema and rows, so each must close that connection before its folder
 * goes. A rebuild replaces the file only when it succeeds. The last test creates a single table in
 * the temporary schema of a connection already open.
 */
#include "store_fixture.h"

#include <QFile>

using namespace storetest;

TEST(Builder, CreatesTablesTagsAndViewsWithStatusLines)
{
    QTemporaryDir dir;
    installCatalogue();
    const QString file = dir.filePath(QStringLiteral("tax.db"));
    std::vector<const TableDef*> t{&tables()[0], &tables()[1]};
    std::vector<const ViewDef*> v{&views()[0], &views()[1]};
    QStringList lines;
    ASSERT_TRUE(buildDatabase(file, t, v, [&](const QString& m) { lines << m; }));
    // One line a table and then one a view, each in the order passed in, between the opening and
    // closing lines.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Creating database..."), QStringLiteral("Creating table DOC..."),
                                  QStringLiteral("Creating table ITEM..."), QStringLiteral("Creating view DOC_V..."),
                                  QStringLiteral("Creating view ITEM_V..."), QStringLiteral("Finished.")}));
    ConnectOptions o;
    o.dataDir = dir.path();
    ASSERT_TRUE(connection().open(o));
    Connection& c = connection();
    // The inner query sorts the names before they are joined, and the filter leaves out the
    // indexes SQLite makes by itself. An index is named after its table and tag.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(name) FROM (SELECT name FROM sqlite_schema WHERE type = 'index' AND name NOT LIKE 'sqlite%' ORDER BY name)")).toString(),
              QStringLiteral("doc_docm,doc_docn,item_itemn"));
    // SQLite needs this collation registered on a connection before it can use the index.
    EXPECT_TRUE(c.scalar(QStringLiteral("SELECT sql FROM sqlite_schema WHERE name = 'doc_docm'")).toString().contains(QStringLiteral("COLLATE BIG5")));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'view'")).toInt(), 2);
    // Not null with blank defaults; the one unique key refuses a second live row.
    ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO doc (recpno) VALUES (?)"), {QStringLiteral("A1")}));
    // Only recpno was given, so the rest are defaults: an empty name, amount 0, an empty date and
    // done 0 join to "|0||0".
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT name || '|' || amount || '|' || recpdate || '|' || done FROM doc")).toString(), QStringLiteral("|0||0"));
    EXPECT_FALSE(c.exec(QStringLiteral("INSERT INTO doc (recpno) VALUES (?)"), {QStringLiteral("A1")}));
    // A default does not stand in for an explicit NULL, so NOT NULL refuses the row. The key A2 is
    // new, which rules out the unique key as the cause.
    EXPECT_FALSE(c.exec(QStringLiteral("INSERT INTO doc (recpno, name) VALUES (?, NULL)"), {QStringLiteral("A2")}));
    connection().close();
}

TEST(Builder, RebuildLeavesAnEmptyDatabaseAndAFailureKeepsTheOld)
{
    QTemporaryDir dir;
    installCatalogue();
    ASSERT_TRUE(buildAll(dir.path()));
    ASSERT_TRUE(openAt(dir.path()));
    ASSERT_TRUE(connection().exec(QStringLiteral("INSERT INTO doc (recpno) VALUES ('A1')")));
    const QString file = dir.filePath(QStringLiteral("tax.db"));
    // A bad declaration stops the build; the old file and its row stay.
    TableDef bad{QStringLiteral("tax"), QStringLiteral("bad"), {field("x y", FieldType::Char, 2)}, {}};
    QString error;
    // The sound table comes first in the list, so one good declaration does not save a build that
    // has a bad one.
    EXPECT_FALSE(buildDatabase(file, {&tables()[0], &bad}, {}, {}, &error));
    EXPECT_FALSE(error.isEmpty());
    // A failed build must not leave its partial file beside the database.
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".new")));
    ASSERT_TRUE(openAt(dir.path()));
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT count(*) FROM doc")).toInt(), 1);
    // A good build closes the connection, and the new file has no rows.
    ASSERT_TRUE(buildDatabase(file, {&tables()[0]}, {}, {}, &error)) << error.toStdString();
    // The connection still had the old file open when the build began, so it has to be opened
    // again to see the new one.
    EXPECT_FALSE(connection().isOpen());
    ASSERT_TRUE(openAt(dir.path()));
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT count(*) FROM doc")).toInt(), 0);
    connection().close();
}

TEST_F(Store, CreatesAWorkTableInTheTemporarySchema)
{
    // The "temp" database name puts the table in SQLite's temporary schema, which belongs to one
    // connection and vanishes when that closes.
    TableDef work{QStringLiteral("temp"), QStringLiteral("_abc123xyz"),
                  {field("titleno", FieldType::Char, 10), field("amount", FieldType::Numeric, 12, 0)},
                  {{QStringLiteral("workn"), QStringLiteral("titleno")}}};
    QString error;
    ASSERT_TRUE(createTable(work, &error)) << error.toStdString();
    DataSession s;
    Cursor* c = s.openTable(work);
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->appendRow({QStringLiteral("T1"), 12.6}));
    // The field has no decimals, so 12.6 is stored as 13. The row is readable without a call to
    // update().
    EXPECT_EQ(one(QStringLiteral("SELECT amount FROM temp._abc123xyz")).toDouble(), 13);
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM temp.sqlite_schema WHERE name = '_abc123xyz_workn'")).toInt(), 1);
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM main.sqlite_schema WHERE name = '_abc123xyz'")).toInt(), 0);
}
