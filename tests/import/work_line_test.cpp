// The work line: a place for every field of the work list, values that stay where they were
// put whatever the order they are given in, and names outside the list kept by name.

#include "import/work_line.h"

#include "import_site.h"
#include "platform/store/catalogue.h"

#include <QDate>
#include <set>

using namespace tav;
using namespace tav::import;
using test::S;

namespace {

class WorkLineTest : public ::testing::Test {
protected:
    test::TempSite site;
    void SetUp() override { ASSERT_TRUE(site.openData()); }
};

// A distinct value for each of the work list's fields, of the kinds a line holds.
QVariant valueFor(int place)
{
    if (place % 3 == 0)
        return QDate(2026, 1, 1).addDays(place);
    if (place % 3 == 1)
        return double(place) + 0.5;
    return S("值%1").arg(place);
}

}  // namespace

TEST_F(WorkLineTest, EveryFieldOfTheWorkListHasItsOwnPlace)
{
    const store::TableDef* work = store::findTable(S("tranout"));
    ASSERT_NE(work, nullptr);
    ASSERT_EQ(int(work->fields.size()), WorkLine::kFields);
    std::set<int> places;
    for (const store::FieldDef& f : work->fields) {
        const int place = WorkLine::placeOf(f.name);
        ASSERT_GE(place, 0) << f.name.toStdString();
        EXPECT_EQ(WorkLine::nameOf(WorkField(place)), f.name);
        places.insert(place);
    }
    EXPECT_EQ(int(places.size()), WorkLine::kFields);
    EXPECT_EQ(WorkLine::placeOf(S("goodname")), -1);   // a register line's zero-rate details have none
}

TEST_F(WorkLineTest, ValuesStayWhereTheyWerePutInWhateverOrderTheyAreGiven)
{
    const store::TableDef* work = store::findTable(S("tranout"));
    ASSERT_NE(work, nullptr);
    // By name in the list's order, by place backwards, and by place every other one first.
    WorkLine byName, backwards, interleaved;
    for (const store::FieldDef& f : work->fields)
        byName[f.name] = valueFor(WorkLine::placeOf(f.name));
    for (int place = WorkLine::kFields - 1; place >= 0; --place)
        backwards[WorkField(place)] = valueFor(place);
    for (const int from : {1, 0})
        for (int place = from; place < WorkLine::kFields; place += 2)
            interleaved[WorkField(place)] = valueFor(place);
    for (const WorkLine* w : {&byName, &backwards, &interleaved})
        for (const store::FieldDef& f : work->fields) {
            const int place = WorkLine::placeOf(f.name);
            EXPECT_EQ(w->value(f.name), valueFor(place)) << f.name.toStdString();
            EXPECT_EQ(w->value(WorkField(place)), valueFor(place)) << f.name.toStdString();
        }
    EXPECT_EQ(byName, backwards);
    EXPECT_EQ(byName, interleaved);

    // A field given again keeps its place; a copy changed leaves the line it was made from.
    WorkLine copy = byName;
    copy[WorkField::Amount] = 7.0;
    copy[S("recpno3")] = S("12345678");
    EXPECT_EQ(copy.value(S("amount")).toDouble(), 7.0);
    EXPECT_EQ(copy.value(WorkField::Recpno3).toString(), S("12345678"));
    EXPECT_EQ(byName, backwards);
    EXPECT_FALSE(copy == byName);
}

TEST_F(WorkLineTest, AFieldNotGivenIsBlankAndANameOutsideTheListIsKeptByName)
{
    WorkLine w{{S("recpno3"), S("12345601")}, {S("goodname"), S("貨品")}};
    EXPECT_FALSE(w.value(S("amount")).isValid());
    EXPECT_FALSE(w.value(WorkField::Billno).isValid());
    EXPECT_FALSE(w.value(S("noutna")).isValid());
    EXPECT_EQ(w.value(S("goodname")).toString(), S("貨品"));
    ASSERT_NE(w.other(S("goodname")), nullptr);
    EXPECT_EQ(w.other(S("noutna")), nullptr);
    w[S("goodqty")] = 3;
    EXPECT_EQ(w.value(S("goodqty")).toInt(), 3);
    // Lines compare by every field they hold, also outside the list.
    WorkLine same{{S("recpno3"), S("12345601")}, {S("goodname"), S("貨品")}, {S("goodqty"), 3}};
    EXPECT_EQ(w, same);
    same[S("goodname")] = S("別的");
    EXPECT_FALSE(w == same);
}
