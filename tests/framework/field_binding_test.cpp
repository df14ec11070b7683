// How a value crosses between a control and a field of each type: a table of cases, each
// shown from the stored value and read back to it.

#include "core/init.h"
#include "framework/field_binding.h"
#include "platform/store/field_value.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace tav;
using namespace tav::framework;
using store::FieldDef;
using store::FieldType;

namespace {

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
        const char* mask;
        QVariant stored;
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
        ASSERT_TRUE(FieldBinding::storedValue(k.kind, *k.field, QString::fromLatin1(k.mask), shown, back));
        EXPECT_TRUE(store::sameValue(*k.field, back, k.stored)) << back.toString().toStdString();
    }
}

TEST(FieldBindingValues, TextThatIsNoNumberOrDateIsRefused)
{
    const FieldDef n{"amount", FieldType::Numeric, 12, 2};
    const FieldDef d{"day", FieldType::Date};
    QVariant out;
    EXPECT_FALSE(FieldBinding::storedValue(ControlKind::getkey, n, {}, QStringLiteral("12a"), out));
    EXPECT_FALSE(FieldBinding::storedValue(ControlKind::getkey, d, {}, QStringLiteral("2026/13/45"), out));
    EXPECT_TRUE(FieldBinding::storedValue(ControlKind::getkey, n, {}, QStringLiteral("  "), out));
    EXPECT_EQ(out.toDouble(), 0);
}

}  // namespace
