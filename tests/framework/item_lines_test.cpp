// The settling of new lines without a line number before a save, on the real sales invoice
// lines: which rows are kept and numbered, which go, and the refusal when a number does not fit.

#include "framework/framework_site.h"
#include "framework/rules/item_lines.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"

#include <QDate>

using namespace tav;
using namespace tav::framework;

namespace {

// Runs settleUnnumberedLines on a cursor over outritem_v that holds two kinds of rows: lines
// stored by SQL before the view opens, and rows appended in the cursor afterwards. lines() stores
// the first kind and opens the view, the test appends and fills the second, and numbers() reads
// the outcome back from the cursor as one string. The looping tests empty outritem before each
// round and close the session after it, so that a round's view holds only its own lines.
class ItemLinesTest : public test::FrameworkSite {
protected:
    void SetUp() override
    {
        FrameworkSite::SetUp();
        exec(QStringLiteral("INSERT INTO outrecp (recpno) VALUES ('AB00000001')"));
    }
    store::Cursor* lines(int stored, double firstNumber = 1)
    {
        // The recursive query yields i = 0 before it tests its limit, so without this check a
        // count of 0 would still store one line. With lines(2, 5), i runs over 0 and 1 and the
        // lines get the numbers 5 and 6.
        if (stored > 0)
            exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                                "INSERT INTO outritem (recpno, line_no, goodno, pkno) SELECT 'AB00000001', ? + i, 'G', i FROM n"),
                 {stored, firstNumber});
        // EXPECT, since ASSERT returns no value and cannot stand in a method that returns a
        // pointer. Callers check the returned cursor themselves.
        EXPECT_TRUE(session.openView(QStringLiteral("outrecp_v")));
        return session.openView(QStringLiteral("outritem_v"));
    }
    // Moves the cursor's current row as it walks, so it is called after the settling. Numbers are
    // joined by blanks in cursor order, so a missing line, a gap or a wrong order shows in one
    // comparison.
    static QString numbers(store::Cursor& c)
    {
        QStringList out;
        for (bool more = c.goTop(); more; more = c.skip(1))
            out << QString::number(c.value(QStringLiteral("line_no")).toDouble());
        return out.join(QLatin1Char(' '));
    }
    store::DataSession session;
};

}  // namespace

TEST_F(ItemLinesTest, ATypedRowIsNumberedAndABlankOneGoes)
{
    struct Case {
        const char* what;
        const char* field;   // the one value given to a new row at line number 0
        QVariant value;
        const char* after;   // line numbers after settling (two stored lines, 1 and 2)
    } cases[] = {
        {"a goods code", "goodno", QStringLiteral("G9"), "1 2 3"},
        {"a name", "goodname", QStringLiteral("品名"), "1 2 3"},
        {"an amount", "amount", 15.5, "1 2 3"},
        {"only the invoice key, as a window fills it", "recpno", QStringLiteral("AB00000001"), "1 2"},
        {"only the invoice date, as a window fills it", "recpdate", QDate(2026, 12, 1), "1 2"},
        {"nothing", "line_no", 0, "1 2"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        exec(QStringLiteral("DELETE FROM outritem"));
        store::Cursor* c = lines(2);
        ASSERT_TRUE(c);
        ASSERT_TRUE(c->append());
        // The last case writes the 0 a new row has anyway, so a row without input goes through the
        // same call.
        ASSERT_TRUE(c->replace(QString::fromLatin1(k.field), k.value));
        QString why;
        ASSERT_TRUE(settleUnnumberedLines(*c, false, &why)) << why.toStdString();
        EXPECT_EQ(numbers(*c), QLatin1String(k.after));
        session.closeAll();
    }
}

TEST_F(ItemLinesTest, NumbersFollowTheHighestOrRenumberEveryLine)
{
    for (bool renumber : {false, true}) {
        SCOPED_TRACE(renumber);
        exec(QStringLiteral("DELETE FROM outritem"));
        store::Cursor* c = lines(2, 5);   // lines 5 and 6
        ASSERT_TRUE(c);
        // The blank row stands between two typed ones to show that it uses up no number: after 6,
        // A becomes 7 and B becomes 8. Renumbering starts over at 1 and covers the stored lines
        // too, giving 1 to 4.
        for (const char* good : {"A", "", "B"}) {
            ASSERT_TRUE(c->append());
            ASSERT_TRUE(c->replace(QStringLiteral("goodno"), QString::fromLatin1(good)));
        }
        ASSERT_TRUE(settleUnnumberedLines(*c, renumber, nullptr));
        EXPECT_EQ(numbers(*c), renumber ? QStringLiteral("1 2 3 4") : QStringLiteral("5 6 7 8"));
        session.closeAll();
    }
}

TEST_F(ItemLinesTest, ANumberThatDoesNotFitIsRefusedAndNothingChanges)
{
    store::Cursor* c = lines(1, 999);   // the highest number N(5,1) holds
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->append());
    ASSERT_TRUE(c->replace(QStringLiteral("goodno"), QStringLiteral("G2")));
    ASSERT_TRUE(c->append());   // a blank one, which would go
    QString why;
    EXPECT_FALSE(settleUnnumberedLines(*c, false, &why));
    EXPECT_EQ(why, QStringLiteral("明細最多 999 行,無法再增加"));
    // Both appended rows are still there at 0: the typed one was not numbered and the blank one
    // was not removed.
    EXPECT_EQ(numbers(*c), QStringLiteral("999 0 0"));
}
