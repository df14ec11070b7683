#include "platform/store/database.h"
#include "platform/store/grouped_sums.h"
#include "platform/store/statement.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tav::store;

namespace {

struct Opened {
    QTemporaryDir dir;
    Opened()
    {
        ConnectOptions o;
        o.dataDir = dir.path();
        EXPECT_TRUE(connection().open(o)) << connection().lastError().toStdString();
        EXPECT_TRUE(connection().exec(QStringLiteral("CREATE TABLE g (k1 TEXT, k2 TEXT, n NUM, m NUM)")));
    }
    ~Opened() { connection().close(); }
};

// The rows of a GROUP BY as the Qt SQL driver's rules give them, one text per row.
QStringList groupByRows(const QString& sql)
{
    QStringList rows;
    Statement q = connection().statement(sql);
    EXPECT_TRUE(q.exec()) << q.lastError().toStdString();
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < q.columnCount(); ++c) {
            const QVariant v = q.value(c);
            row << QStringLiteral("%1:%2").arg(v.isNull() ? "null" : v.typeName(), v.toString());
        }
        rows << row.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList groupedRows(const GroupedSums& sums, int columns)
{
    QStringList rows;
    for (const GroupRow& g : sums.groups()) {
        QStringList row;
        for (int c = 0; c < columns; ++c) {
            const QVariant v = g.value(c);
            row << QStringLiteral("%1:%2").arg(v.isNull() ? "null" : v.typeName(), v.toString());
        }
        rows << row.join(QLatin1Char('|'));
    }
    return rows;
}

}  // namespace

// Summed as read, the groups come out as SQL's own GROUP BY gives them: the same keys in the
// same order (NULL apart from a blank, trailing blanks and case told apart, Chinese by its
// bytes), whole sums whole, a real met made the sum real, NULLs passed over, a group of NULLs
// alone summing to NULL.
TEST(GroupedSums, GiveTheGroupsOfSqlGroupBy)
{
    Opened o;
    Connection& c = connection();
    const char* rows[][4] = {
        {"31", "1", "100", "5"},   {"31", "1", "250", "12"},  {"31", "2", "7", "0"},   {"32", "1", "0.5", "1"},
        {"32", "1", "2", "0.25"},  {"32", "1", nullptr, "3"}, {nullptr, "1", "9", "9"}, {"", "1", "4", "4"},
        {"31 ", "1", "1", "1"},    {"a", "1", "1", "1"},      {"A", "1", "2", "2"},    {"王", nullptr, "3", "3"},
        {"33", "9", nullptr, nullptr}, {"31", "1", "-40", "-2"},
    };
    for (const auto& r : rows) {
        QVariantList values;
        for (const char* v : r)
            values << (v ? QVariant(QString::fromUtf8(v)) : QVariant());
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO g VALUES (?, ?, ?, ?)"), values));
    }
    GroupedSums sums;
    ASSERT_TRUE(sums.run(c, QStringLiteral("SELECT k1, k2, n, m, 1 FROM g WHERE k2 IS NULL OR k2 <> ?"), {"8"}, 2));
    EXPECT_EQ(groupedRows(sums, 5),
              groupByRows(QStringLiteral("SELECT k1, k2, SUM(n), SUM(m), COUNT(*) FROM g GROUP BY 1, 2")));
    EXPECT_EQ(sums.groups().size(), 10u);
}

// A read that fails, at its start or with a whole sum beyond 64 bits, keeps no groups and
// says why on the connection.
TEST(GroupedSums, AFailedReadKeepsNoGroups)
{
    Opened o;
    Connection& c = connection();
    ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO g VALUES ('31', '1', 9223372036854775807, 0), ('31', '1', 1, 0)")));
    GroupedSums sums;
    ASSERT_TRUE(sums.run(c, QStringLiteral("SELECT k1, m FROM g"), {}, 1));
    EXPECT_EQ(sums.groups().size(), 1u);
    EXPECT_FALSE(sums.run(c, QStringLiteral("SELECT k1, n FROM g"), {}, 1));
    EXPECT_TRUE(sums.groups().empty());
    EXPECT_EQ(c.lastError(), QStringLiteral("integer overflow"));
    EXPECT_FALSE(sums.run(c, QStringLiteral("SELECT k1, nothere FROM g"), {}, 1));
    EXPECT_TRUE(c.lastError().contains(QStringLiteral("nothere"))) << c.lastError().toStdString();
}
