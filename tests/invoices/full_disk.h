#pragma once
// A full disk as SQLite itself has it: the tax database of the connection held to one page
// more than it uses (its size limit), so that a save whose rows need more pages fails as on
// a full disk; and lines enough to need them.

#include "platform/store/cursor.h"
#include "platform/store/database.h"

#include <QString>
#include <gtest/gtest.h>

namespace tav::test {

inline void limitTaxDatabase()
{
    const int pages = store::connection().scalar(QStringLiteral("PRAGMA main.page_count")).toInt();
    ASSERT_GT(pages, 0);
    ASSERT_TRUE(store::connection().exec(QStringLiteral("PRAGMA main.max_page_count = %1").arg(pages + 1)));
}

inline void liftTaxLimit()
{
    ASSERT_TRUE(store::connection().exec(QStringLiteral("PRAGMA main.max_page_count = 1073741823")));
}

// Appends `count` lines numbered 1, 2, ... with a goods name of twenty characters: more than
// a page of the database holds once there are a hundred.
inline void appendLongLines(store::Cursor& lines, int count)
{
    for (int i = 1; i <= count; ++i) {
        ASSERT_TRUE(lines.appendRow({}));
        lines.replace(QStringLiteral("line_no"), i);
        lines.replace(QStringLiteral("goodname"), QStringLiteral("不鏽鋼六角螺絲附彈簧墊圈與平墊圈組合包裝"));
    }
}

}  // namespace tav::test
