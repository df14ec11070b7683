/*
 * Exercises prepared statements on the process's connection: what binding and fetching give beside
 * Qt's own SQL driver, what text views give beside values, and how statements are cached, nested
 * and closed. Most tests start with an Opened, which opens the connection over a temporary folder,
 * creates the table v and closes the connection at scope end. A statement is then used in one
 * order: bind, exec, next, and value or textView on the current row. Because the connection is
 * shared by the whole process, each test has to leave it closed for the one after.
 */
#include "platform/store/database.h"
#include "platform/store/statement.h"
#include "platform/store/statement_cache.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tav::store;

namespace {

// The folder is a member, so it outlives the destructor's body: the connection closes first and
// only then are the files removed.
struct Opened {
    QTemporaryDir dir;
    Opened()
    {
        ConnectOptions o;
        o.dataDir = dir.path();
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor; a failed open is recorded and the test goes on.
        EXPECT_TRUE(connection().open(o)) << connection().lastError().toStdString();
        // The four declared types give SQLite four column affinities, so one bound value may be
        // stored in different ways: the text "0012" stays text in c and x but becomes the integer
        // 12 in n and i.
        EXPECT_TRUE(connection().exec(QStringLiteral("CREATE TABLE v (c CHAR(10), n NUMERIC(10,2), i INTEGER, x)")));
    }
    ~Opened() { connection().close(); }
};

struct Case {
    const char* what;
    QVariant value;
};

}  // namespace

// Bound and fetched values come out as through the Qt SQL driver: the same type, the same
// nullness and the same value, by each column's declared type.
TEST(Statement, ValuesAsTheQtSqlDriverGivesThem)
{
    Opened o;
    // Null and empty texts are separate cases because they must stay distinguishable, and the
    // bytes are given with an explicit length of 3 so that the zero in the middle does not end
    // them.
    const Case cases[] = {
        {"no value", QVariant()},
        {"null text", QVariant(QString())},
        {"empty text", QVariant(QString(QLatin1String("")))},
        {"Chinese text", QVariant(QStringLiteral("王小明"))},
        {"text of digits", QVariant(QStringLiteral("0012"))},
        {"int", QVariant(12)},
        {"bool", QVariant(true)},
        {"double", QVariant(1.25)},
        {"whole double", QVariant(12.0)},
        {"long long", QVariant(qint64(1) << 40)},
        {"null date", QVariant(QDate())},
        {"date", QVariant(QDate(2024, 3, 5))},
        {"date-time", QVariant(QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10, 11)))},
        {"bytes", QVariant(QByteArray("a\0b", 3))},
        {"null of the fetched kind", QVariant(QMetaType::fromType<QString>())},
    };
    Connection& c = connection();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Emptying the table leaves just this case's two rows, which is what lets ORDER BY rowid
        // put the statement's row first and Qt's second.
        c.exec(QStringLiteral("DELETE FROM v"));
        const QString insert = QStringLiteral("INSERT INTO v (c, n, i, x) VALUES (?, ?, ?, ?)");
        {
            Statement s = c.statement(insert);
            ASSERT_TRUE(s.bind({k.value, k.value, k.value, k.value}));
            ASSERT_TRUE(s.exec()) << s.lastError().toStdString();
        }
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.prepare(insert));
        for (int i = 0; i < 4; ++i)
            q.addBindValue(k.value);
        ASSERT_TRUE(q.exec());
        QSqlQuery read(c.db());
        ASSERT_TRUE(read.exec(QStringLiteral("SELECT c, n, i, x FROM v ORDER BY rowid")));
        // Both readers go over both rows. Row 1, written by Qt, tests the fetching alone; row 0
        // tests the binding as well.
        Statement s = c.statement(QStringLiteral("SELECT c, n, i, x FROM v ORDER BY rowid"));
        ASSERT_TRUE(s.exec());
        for (int row = 0; row < 2; ++row) {   // the row bound by the statement, then Qt SQL's
            ASSERT_TRUE(s.next());
            ASSERT_TRUE(read.next());
            for (int col = 0; col < 4; ++col) {
                const QVariant mine = s.value(col), theirs = read.value(col);
                // Type and nullness are compared apart from the value, since QVariant's equality
                // converts between numeric types (an int 12 equals a double 12.0) and a null
                // QString equals an empty one.
                EXPECT_EQ(mine.typeId(), theirs.typeId()) << row << col;
                EXPECT_EQ(mine.isNull(), theirs.isNull()) << row << col;
                EXPECT_TRUE(mine == theirs) << row << col << " " << mine.toString().toStdString();
            }
        }
        EXPECT_FALSE(s.next());
        // Compares the stored rows inside SQLite. quote() writes each value as an SQL literal, so
        // the text '12' and the integer 12 differ, and NULL becomes the word NULL instead of
        // turning the whole concatenation into NULL. A count of 1 means both rows were stored
        // alike.
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(DISTINCT quote(c) || quote(n) || quote(i) || quote(x)) FROM v")).toInt(), 1);
    }
}

// A long read's texts viewed in rooms kept from row to row say what value().toString()
// says, whatever each column holds and whatever the row before held.
TEST(Statement, TextViewsSayWhatTheValuesSay)
{
    Opened o;
    Connection& c = connection();
    // The order matters: a long text comes before a short one, a null and an empty one, so
    // characters left in a room by an earlier row would show up as a difference.
    const QVariant values[] = {QStringLiteral("a longer text of ASCII"), QStringLiteral("ab"), QString(),
                               QString(QLatin1String("")), QStringLiteral("王小明"), QStringLiteral("AB 12  "),
                               12, 1.25, qint64(1) << 40, QDate(2024, 3, 5), QByteArray("a\0b", 3),
                               QStringLiteral("0012"), QStringLiteral("x")};
    for (const QVariant& v : values)
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO v (c, n, i, x) VALUES (?, ?, ?, ?)"), {v, v, v, v}));
    Statement s = c.statement(QStringLiteral("SELECT c, n, i, x FROM v ORDER BY rowid"));
    ASSERT_TRUE(s.exec());
    QString rooms[4];
    int row = 0;
    while (s.next()) {
        for (int col = 0; col < 4; ++col) {
            // A view owns no characters, so it is compared at once, while the row is current and
            // its room unchanged.
            const QStringView view = s.textView(col, rooms[col]);
            EXPECT_EQ(view.toString(), s.value(col).toString()) << row << " " << col;
        }
        ++row;
    }
    // Without this count, a loop that stopped early would pass; all 13 rows must have been seen.
    EXPECT_EQ(row, int(std::size(values)));
}

TEST(Statement, CacheIsBoundedAndKeepsWhatIsUsedMost)
{
    Opened o;
    Connection& c = connection();
    // The number is put into the SQL text itself, so each round is a different text and needs its
    // own statement, 20 more than the cache may hold.
    for (int i = 0; i < StatementCache::kBound + 20; ++i)
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT %1").arg(i)).toInt(), i);
    EXPECT_EQ(c.cachedStatements(), StatementCache::kBound);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT ? + ?"), {2, 3}).toInt(), 5);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT ? + ?"), {4, 5}).toInt(), 9);   // re-bound, not stale
    EXPECT_EQ(c.cachedStatements(), StatementCache::kBound);
    // One placeholder with two values is refused, not run with the surplus ignored.
    EXPECT_FALSE(c.exec(QStringLiteral("SELECT ?"), {1, 2}));
    EXPECT_EQ(c.lastError(), QStringLiteral("Parameter count mismatch"));
    // A text holding two statements is refused as a whole.
    EXPECT_FALSE(c.exec(QStringLiteral("SELECT 1; SELECT 2")));
    EXPECT_FALSE(c.exec(QStringLiteral("SELECT * FROM nowhere")));
    EXPECT_TRUE(c.lastError().contains(QStringLiteral("no such table: nowhere"))) << c.lastError().toStdString();
}

// The same text used again while a first use still steps through its rows gets a statement
// of its own; both go on where they were.
TEST(Statement, NestedUseOfOneTextKeepsBothPlaces)
{
    Opened o;
    Connection& c = connection();
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO v (i) VALUES (?)"), {i}));
    const QString sql = QStringLiteral("SELECT i FROM v WHERE i >= ? ORDER BY i");
    Statement outer = c.statement(sql);
    ASSERT_TRUE(outer.bind({1}) && outer.exec());
    QList<int> seen;
    while (outer.next()) {
        seen << outer.value(0).toInt();
        // Runs the same text with 3 while outer stands on a row. Sharing one statement would
        // rebind outer's parameter and restart it; with separate ones, outer goes from 1 to 2 to 3
        // while each inner call gives 3.
        EXPECT_EQ(c.scalar(sql, {3}).toInt(), 3);
    }
    EXPECT_EQ(seen, (QList<int>{1, 2, 3}));
}

// Closing finalizes every statement, a handle still held included: the database closes
// cleanly, the handle fails from then on and the folder opens again.
TEST(Statement, CloseFinalizesStatementsStillHeld)
{
    // Opened is not used here, because the test closes the connection midway and opens the same
    // folder a second time.
    QTemporaryDir dir;
    ConnectOptions opts;
    opts.dataDir = dir.path();
    ASSERT_TRUE(connection().open(opts));
    ASSERT_TRUE(connection().exec(QStringLiteral("CREATE TABLE t (x INTEGER)")));
    Statement held = connection().statement(QStringLiteral("SELECT x FROM t"));
    ASSERT_TRUE(held.isValid());
    // SQLite will not fully close a database that still has unfinalized statements, so the one
    // behind held must be finalized although the handle lives on.
    connection().close();
    EXPECT_FALSE(held.isValid());
    EXPECT_FALSE(held.exec());
    EXPECT_EQ(connection().cachedStatements(), 0);
    ASSERT_TRUE(connection().open(opts)) << connection().lastError().toStdString();
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 0);
    connection().close();
}
