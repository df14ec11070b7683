// How a value crosses between a control and a field of each type: a table of cases, each
// shown from the stored value and read back to it.

#include "core/init.h"
#include "framework/base/stdforms.h"
#include "framework/forms/control_table.h"
#include "framework/forms/field_binding.h"
#include "framework/grids/grid_model.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/store/field_value.h"
#include "support/temp_site.h"

#include <QDate>
#include <QGridLayout>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace tav;
using namespace tav::framework;
using store::FieldDef;
using store::FieldType;

namespace {

// Each stored value goes through shownValue, is compared with what the control should hold, then
// goes through storedValue and must come back equal. The result depends on the control and the
// field type together: a logical true is the text "T" in a getkey, while a chkbox holds a bool.
// The later tests take the texts storedValue refuses, and a null read through a bound window and
// through a grid.
TEST(FieldBindingValues, EachControlShowsAndStoresEachFieldType)
{
    const FieldDef c40{"name", FieldType::Char, 40};
    const FieldDef n122{"amount", FieldType::Numeric, 12, 2};
    const FieldDef n1{"kind", FieldType::Numeric, 1};
    const FieldDef i{"count", FieldType::Integer};
    const FieldDef d{"day", FieldType::Date};
    const FieldDef l{"done", FieldType::Logical};
    const FieldDef m{"note", FieldType::Memo};
    struct Case {
        ControlKind kind;
        const FieldDef* field;
        // An empty mask leaves the format to the field, so 12.5 in a field with two decimals shows
        // as "12.50". The mask 99999.99 is eight characters wide and pads the same number to "
        // 12.50".
        const char* mask;
        QVariant stored;
        // Carries the type the control works with: text for 42 in a getkey, the number 7 in a
        // spin, true for a stored 1 in a chkbox.
        QVariant shown;
    } cases[] = {
        {ControlKind::getkey, &c40, "", QStringLiteral("台北市"), QStringLiteral("台北市")},
        {ControlKind::getkey, &c40, "", QStringLiteral(" 前導"), QStringLiteral(" 前導")},
        {ControlKind::fgetkey, &c40, "", QStringLiteral("A001"), QStringLiteral("A001")},
        {ControlKind::getkey, &n122, "", 12.5, QStringLiteral("12.50")},
        {ControlKind::getkey, &n122, "", -0.25, QStringLiteral("-0.25")},
        {ControlKind::stextbox, &n122, "99999.99", 12.5, QStringLiteral("   12.50")},
        {ControlKind::getkey, &i, "", 42, QStringLiteral("42")},
        {ControlKind::stextbox, &d, "", QDate(2026, 3, 4), core::dateText(QDate(2026, 3, 4))},
        {ControlKind::stextbox, &d, "", QDate(), QString()},
        {ControlKind::getkey, &l, "", true, QStringLiteral("T")},
        {ControlKind::textget, &m, "", QStringLiteral("一\n二  "), QStringLiteral("一\n二  ")},
        {ControlKind::chkbox, &l, "", false, false},
        {ControlKind::chkbox, &n1, "", 1, true},
        {ControlKind::opkey, &n1, "", 2, 2},
        {ControlKind::spin, &i, "", 7, 7},
        {ControlKind::combo, &c40, "", QStringLiteral("A5"), QStringLiteral("A5")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.field->name.toStdString() + " " + k.stored.toString().toStdString());
        const QVariant shown = FieldBinding::shownValue(k.kind, *k.field, QString::fromLatin1(k.mask), k.stored);
        EXPECT_EQ(shown, k.shown);
        QVariant back;
        // What shownValue gave is fed back, not the expected text, so the two conversions are
        // tested as a pair.
        ASSERT_TRUE(FieldBinding::storedValue(k.kind, *k.field, QString::fromLatin1(k.mask), shown, back));
        // The comparison goes by the field's definition, because a value read back from text need
        // not have the same variant type as the one stored.
        EXPECT_TRUE(store::sameValue(*k.field, back, k.stored)) << back.toString().toStdString();
    }
}

TEST(FieldBindingValues, TextThatIsNoNumberOrDateIsRefused)
{
    const FieldDef n{"amount", FieldType::Numeric, 12, 2};
    const FieldDef d{"day", FieldType::Date};
    QVariant out;
    // Digits at the start are not enough: the trailing letter makes the whole text refused.
    EXPECT_FALSE(FieldBinding::storedValue(ControlKind::getkey, n, {}, QStringLiteral("12a"), out));
    EXPECT_FALSE(FieldBinding::storedValue(ControlKind::getkey, d, {}, QStringLiteral("2026/13/45"), out));
    // Blank text is no error for a numeric field: it is accepted and stored as 0.
    EXPECT_TRUE(FieldBinding::storedValue(ControlKind::getkey, n, {}, QStringLiteral("  "), out));
    EXPECT_EQ(out.toDouble(), 0);
}

// A field that holds a null (the kinds table's name and date may) shows as empty text,
// in a bound box and in a grid cell alike.
TEST(FieldBindingValues, ANullFieldReadsAsEmptyTextInABoxAndInAGridCell)
{
    test::TempSite site;
    ASSERT_TRUE(site.openData());
    ASSERT_TRUE(store::connection().exec(
        QStringLiteral("INSERT INTO tkind (tkindno, tkindname, deldate) VALUES ('K1', NULL, NULL)")));
    // Makes sure that the nulls reached the table; a default filled in on the insert would leave
    // the rest of the test without its subject.
    ASSERT_TRUE(store::connection().scalar(QStringLiteral("SELECT tkindname IS NULL AND deldate IS NULL FROM tkind")).toBool());

    stdforms window(QStringLiteral("nulls"));
    store::Cursor* kinds = window.session().openTable(QStringLiteral("tkind"));
    ASSERT_NE(kinds, nullptr);
    ASSERT_TRUE(kinds->goTop());
    ASSERT_TRUE(kinds->value(QStringLiteral("tkindname")).isNull());
    ControlSet* controls = layOutControls(&window, new QGridLayout(&window),
                                          {boundBox("tkindname", "名稱", 0, 0), boundBox("deldate", "日期", 1, 0)});
    new FieldBinding(&window, QStringLiteral("tkind"), controls);
    // Both boxes get a text first, since a box that was empty from the start would pass even if
    // refreshForm never wrote to it.
    for (const char* box : {"tkindname", "deldate"})
        controls->setValue(QString::fromLatin1(box), QStringLiteral("stale"));
    window.refreshForm();
    for (const char* box : {"tkindname", "deldate"}) {
        SCOPED_TRACE(box);
        auto* text = qobject_cast<QLineEdit*>(controls->entryWidget(QString::fromLatin1(box)));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), QString());
    }

    GridModel grid;
    grid.setColumns({{QStringLiteral("tkindno"), QStringLiteral("代號")},
                     {QStringLiteral("tkindname"), QStringLiteral("名稱")},
                     {QStringLiteral("deldate"), QStringLiteral("日期")}});
    grid.setCursor(kinds);
    ASSERT_EQ(grid.rowCount(), 1);
    // The filled column shows that the grid does read this row, so the two empty cells after it
    // come from the nulls.
    EXPECT_EQ(grid.data(grid.index(0, 0)).toString(), QStringLiteral("K1"));
    EXPECT_EQ(grid.data(grid.index(0, 1)).toString(), QString());
    EXPECT_EQ(grid.data(grid.index(0, 2)).toString(), QString());
}

}  // namespace
