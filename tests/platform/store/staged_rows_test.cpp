#include "platform/store/database.h"
#include "platform/store/staged_rows.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tav::store;

// Rows staged for a set-based statement keep their places and values; a staging begun while
// another of the same name is live has a table of its own, and each empties its table as it
// goes, leaving the other's rows.
TEST(StagedRows, KeepPlacesAndValuesAndNestWithoutTouchingEachOther)
{
    QTemporaryDir dir;
    ConnectOptions o;
    o.dataDir = dir.path();
    ASSERT_TRUE(connection().open(o)) << connection().lastError().toStdString();
    Connection& c = connection();
    {
        StagedRows outer(QStringLiteral("lines"), {QStringLiteral("head"), QStringLiteral("n")});
        ASSERT_TRUE(outer.ok()) << outer.lastError().toStdString();
        ASSERT_TRUE(outer.add({{QStringLiteral("AB"), 3}, {QStringLiteral(""), 2.5}}));
        EXPECT_FALSE(outer.add({{QStringLiteral("EF"), 4}, {QStringLiteral("too few")}}));   // neither goes in
        {
            StagedRows inner(QStringLiteral("lines"), {QStringLiteral("head"), QStringLiteral("n")});
            ASSERT_TRUE(inner.ok());
            EXPECT_NE(inner.table(), outer.table());
            ASSERT_TRUE(inner.add({{QStringLiteral("CD"), 1}}));
            EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(inner.table())).toInt(), 1);
        }
        EXPECT_EQ(outer.count(), 2);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(k || ':' || quote(head) || ':' || typeof(n), ' ') FROM %1")
                               .arg(outer.table()))
                      .toString(),
                  QStringLiteral("0:'AB':integer 1:'':real"));
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM temp.lines0")).toInt(), 0);
    EXPECT_FALSE(StagedRows(QStringLiteral("bad name"), {QStringLiteral("x")}).ok());
    connection().close();
}

// One connection stages rows of one name with other columns in turn: each staging's table has
// the columns of the rows staged into it, in the caller's transaction as outside one, and the
// rows of the one before are gone.
TEST(StagedRows, ANameStagedWithOtherColumnsGetsATableOfThoseColumns)
{
    QTemporaryDir dir;
    ConnectOptions o;
    o.dataDir = dir.path();
    ASSERT_TRUE(connection().open(o)) << connection().lastError().toStdString();
    Connection& c = connection();
    const QStringList stagings[] = {{"head", "ctmno"}, {"head", "supno"}, {"head", "supno"}, {"HEAD", "SUPNO"},
                                    {"head", "ctmno", "tax"}, {"head", "ctmno"}};
    for (bool inTransaction : {false, true}) {
        for (const QStringList& columns : stagings) {
            SCOPED_TRACE(columns.join(QLatin1Char(',')).toStdString() + (inTransaction ? " in a transaction" : ""));
            if (inTransaction) {
                ASSERT_TRUE(c.exec(QStringLiteral("BEGIN")));
            }
            {
                StagedRows staged(QStringLiteral("lines"), columns);
                ASSERT_TRUE(staged.ok()) << staged.lastError().toStdString();
                QVariantList row;
                for (const QString& column : columns)
                    row << column.toLower();
                ASSERT_TRUE(staged.add({row, row})) << staged.lastError().toStdString();
                EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info('lines0', "
                                                  "'temp') ORDER BY cid)"))
                              .toString()
                              .toLower(),
                          QStringLiteral("k,") + columns.join(QLatin1Char(',')).toLower());
                EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) || ':' || min(%1) FROM %2").arg(columns.last(), staged.table())).toString(),
                          QStringLiteral("2:") + columns.last().toLower());
            }
            if (inTransaction) {
                ASSERT_TRUE(c.exec(QStringLiteral("COMMIT")));
            }
        }
    }
    connection().close();
}
