// The blank-row filler over a work table's cursor.

#include "reporting/spaceprn.h"

#include "core/report_site.h"

#include <gtest/gtest.h>

using namespace tav;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
}

TEST(Spaceprn, FillsUpToWholeForms)
{
    struct Case {
        int rows, lnrow, after;
    };
    // With four lines to a form, 5 rows grow to 8, while 8 rows already fill two forms and stay.
    // An empty table gets no blank form, and a form length of 0 adds nothing.
    const Case cases[] = {{5, 4, 8}, {8, 4, 8}, {0, 4, 0}, {1, 4, 4}, {3, 1, 3}, {5, 0, 5}};
    for (const Case& c : cases) {
        test::ReportSite r(c.rows);
        store::Cursor* cursor = r.cursor();
        // No alias is selected beforehand, so the check below shows that the filler selects the
        // work table itself.
        r.session.select(QString());
        ASSERT_TRUE(reporting::spaceprn(c.lnrow, r.session, S("rsales"), S("ctmname")));
        EXPECT_EQ(r.session.selectedAlias(), S("rsales"));
        EXPECT_EQ(cursor->rowCount(), c.after) << c.rows << "/" << c.lnrow;
        const bool added = c.after > c.rows;
        // Filling leaves the cursor on the last row added, for example row 8 of 8. Without filling
        // it stands at record 1, which holds for the empty table too.
        EXPECT_EQ(cursor->recno(), added ? c.after : (c.rows ? 1 : 1));
        if (!added)
            continue;
        // The first blank row holds the mark; it and the others are blank otherwise.
        for (int row = c.rows + 1; row <= c.after; ++row) {
            ASSERT_TRUE(cursor->goTo(row));
            EXPECT_EQ(cursor->value(S("ctmname")).toString(), row == c.rows + 1 ? S(reporting::blankRowsMark) : QString());
            EXPECT_EQ(cursor->value(S("recpno")).toString(), QString());
            EXPECT_EQ(cursor->value(S("amount")).toDouble(), 0);
        }
    }
}

TEST(Spaceprn, UnknownAliasIsRefused)
{
    test::ReportSite r(2);
    QString error;
    EXPECT_FALSE(reporting::spaceprn(4, r.session, S("nosuch"), S("ctmname"), &error));
    EXPECT_EQ(r.cursor()->rowCount(), 2);
}
