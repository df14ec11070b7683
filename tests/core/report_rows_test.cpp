// The rows of a report over a cursor: a cursor that holds its rows is read in place, its
// changes as they stand and its deleted rows passed over, the same rows as a cursor of the
// table read on demand once the changes are written.

#include "core/report_rows.h"

#include "report_site.h"

#include <gtest/gtest.h>

using namespace tav;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The rows by their fields, as the report reads them.
QList<QVariantList> read(const core::CursorRows& rows)
{
    QList<QVariantList> out;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList row;
        for (int f = 0; f < rows.fieldNames().size(); ++f)
            row << rows.value(r, f);
        out << row;
    }
    return out;
}

}  // namespace

TEST(CursorRows, AHeldCursorIsReadInPlaceAsItStands)
{
    test::ReportSite r(6);
    store::Cursor* held = r.cursor();
    ASSERT_TRUE(held->goTo(2));
    ASSERT_TRUE(held->remove());
    ASSERT_TRUE(held->goTo(4));
    ASSERT_TRUE(held->replace(S("amount"), 99.0));
    ASSERT_TRUE(held->goBottom());

    const core::CursorRows rows(*held);
    ASSERT_TRUE(rows.error().isEmpty()) << rows.error().toStdString();
    EXPECT_EQ(held->recno(), 1);   // left at the first row
    EXPECT_EQ(rows.fieldNames(), QStringList({S("ctmno"), S("ctmname"), S("recpno"), S("recpdate"), S("amount")}));
    const QList<QVariantList> values = read(rows);
    ASSERT_EQ(values.size(), 5);
    QStringList numbers;
    for (const QVariantList& row : values)
        numbers << row.at(2).toString();
    EXPECT_EQ(numbers, QStringList({S("AB10000000"), S("AB10000002"), S("AB10000003"), S("AB10000004"), S("AB10000005")}));
    EXPECT_EQ(values.at(3).at(4).toDouble(), 99.0);      // the change as it stands
    EXPECT_EQ(values.at(0).at(3).typeId(), QMetaType::QDate);   // dates stay dates

    // Written, the table read on demand gives the same rows.
    ASSERT_TRUE(held->update());
    store::Cursor* onDemand = r.session.openTable(r.def, S("again"), store::Buffering::None);
    ASSERT_NE(onDemand, nullptr);
    const core::CursorRows again(*onDemand);
    EXPECT_EQ(read(again), values);
}

// A query long enough to be kept in a file is read a page at a time: the same rows, in the
// same order and form, as the same query held in memory, across the pages' edges and back.
TEST(CursorRows, ASpilledQueryIsReadAsTheSameQueryHeld)
{
    const int count = store::Cursor::kSpillAfter + 1500;
    test::ReportSite r(count);
    const QString sql = S("SELECT ctmno, ctmname, recpno, recpdate, amount FROM temp.rsales ORDER BY recpno DESC");
    store::Cursor* held = r.session.query(sql, {}, S("held"), r.def.fields);
    store::Cursor* spilled = r.session.query(sql, {}, S("spilled"), r.def.fields, store::QueryRows::SpilledWhenLong);
    ASSERT_TRUE(held && spilled);
    ASSERT_FALSE(held->spilled());
    ASSERT_TRUE(spilled->spilled());
    const core::CursorRows heldRows(*held);
    const core::CursorRows spilledRows(*spilled);
    ASSERT_TRUE(spilledRows.error().isEmpty()) << spilledRows.error().toStdString();
    EXPECT_EQ(spilledRows.rowCount(), count);
    EXPECT_EQ(read(spilledRows), read(heldRows));
    for (int row : {count - 1, 0, 1023, 1024, 1023, 2047, 2048, count - 1})   // out of order too
        EXPECT_EQ(spilledRows.value(row, 2), heldRows.value(row, 2)) << row;
    EXPECT_TRUE(spilledRows.readError().isEmpty());
}
