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
