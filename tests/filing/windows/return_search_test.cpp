// The Search button of both return windows through the real return query and its result
// list, opened by name: the return chosen is the one shown; a cancelled query hands back a
// serial no return has, on which the window moves to the last return.

#include "tax_return_window_site.h"

#include "support/boxes.h"
#include "support/search_driver.h"

using namespace tav;

namespace {

class ReturnSearch : public filing::test::TaxReturnWindowSite {};

TEST_F(ReturnSearch, TheChosenReturnIsShownACancelGoesToTheLast)
{
    exec("INSERT INTO business (appno, titleno, datadate) VALUES ('A1', 'C1', '2026-03-01'), ('A2', 'C1', '2026-03-02'), ('A3', 'C1', '2026-03-03')");
    exec("INSERT INTO busi401 (appno, titleno, datadate) VALUES ('B1', 'C1', '2026-03-01'), ('B2', 'C1', '2026-03-02'), ('B3', 'C1', '2026-03-03')");
    struct Case {
        const char* window;
        const char* first;
        const char* second;
        const char* last;
    } cases[] = {{"business", "A1", "A2", "A3"}, {"busi401", "B1", "B2", "B3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        tav::test::Boxes boxes;
        auto* w = qobject_cast<framework::RecordWindow*>(core::windowRegistry().open(QString::fromLatin1(c.window)).window);
        ASSERT_TRUE(w);
        const auto serial = [&] { return w->header()->value(QStringLiteral("appno")).toString().trimmed(); };
        ASSERT_EQ(serial(), QLatin1String(c.first));
        EXPECT_EQ(tav::test::searchAndChoose(*w, -1), QStringList{QStringLiteral("query")});
        EXPECT_EQ(serial(), QLatin1String(c.last));
        EXPECT_EQ(tav::test::searchAndChoose(*w, 1, {{QStringLiteral("datefrom"), core::dateText(QDate(2026, 3, 1))}, {QStringLiteral("dateto"), core::dateText(QDate(2026, 3, 31))}}), (QStringList{QStringLiteral("query"), QStringLiteral("list")}));
        EXPECT_EQ(serial(), QLatin1String(c.second));
        w->close();
    }
}

}  // namespace
