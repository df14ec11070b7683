// The Search button of the register windows through the real query windows and
// result lists, opened by name: the entry (or, in the zero-rate details, the line) chosen in
// the list is the one shown; a cancelled query leaves the window where it was.

#include "lists_site.h"

#include "core/init.h"
#include "core/window_registry.h"
#include "support/search_driver.h"

using namespace tav;

namespace {

class RegisterSearch : public test::ListsSite {
protected:
    void SetUp() override
    {
        ListsSite::SetUp();
        outputEntry("T1", "C1", "11502");
        outputEntry("T2", "C1", "11502");
        outputLine("T1", 1, QStringLiteral("AB00000001"), "31", "1", 100, 5);
        outputLine("T2", 1, QStringLiteral("AB00000003"), "31", "2", 300, 0);
        outputLine("T2", 2, QStringLiteral("AB00000004"), "31", "2", 400, 0);
        exec(QStringLiteral("INSERT INTO elsrecp (billno, titleno, monthno, datadate) VALUES ('E1', 'C1', '11502', '2026-02-10'), "
                            "('E2', 'C1', '11502', '2026-02-11')"));
        exec(QStringLiteral("INSERT INTO elsritem (billno, line_no, recpno, recpfmt, recpdate) VALUES "
                            "('E1', 1, 'CD00000001', '21', '2026-02-05'), ('E2', 1, 'CD00000009', '21', '2026-02-05')"));
    }
    void TearDown() override
    {
        core::windowRegistry().closeAll();
        QCoreApplication::processEvents();
        ListsSite::TearDown();
    }
};

TEST_F(RegisterSearch, TheChosenEntryOrLineIsShownACancelStays)
{
    struct Case {
        const char* window;
        int row;              // the list's row chosen (the zero-rate list holds zero-rate lines only)
        const char* first;    // where the window opens: entry and line
        const char* chosen;   // where it is afterwards
        const char* recpno;   // the invoice of the current line
    } cases[] = {
        {"trecp", 1, "T1:1", "T2:1", "AB00000003"},
        {"elsrecp", 1, "E1:1", "E2:1", "CD00000009"},
        {"outrecp0", 1, "T1:1", "T2:2", "AB00000004"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        test::Boxes boxes;
        auto* w = qobject_cast<framework::RecordWindow*>(core::windowRegistry().open(QString::fromLatin1(c.window)).window);
        ASSERT_TRUE(w);
        const bool lines = QLatin1String(c.window) == QLatin1String("outrecp0");
        store::Cursor* items = lines ? w->header() : w->session().cursor(w->decl().items.front().view);
        ASSERT_TRUE(items);
        const auto now = [&] {
            store::Cursor* line = lines ? w->header() : items;
            return w->header()->value(QStringLiteral("billno")).toString().trimmed() + QLatin1Char(':') +
                   QString::number(line->rowCount() == 0 || line->eof() ? 0 : line->value(QStringLiteral("line_no")).toDouble());
        };
        EXPECT_EQ(now(), QLatin1String(c.first));
        EXPECT_EQ(test::searchAndChoose(*w, -1), QStringList{QStringLiteral("query")});
        EXPECT_EQ(now(), QLatin1String(c.first)) << "a cancelled query leaves the window where it was";
        EXPECT_EQ(test::searchAndChoose(*w, c.row, {{QStringLiteral("recpdate1"), core::dateText(QDate(2026, 2, 1))}, {QStringLiteral("recpdate2"), core::dateText(QDate(2026, 2, 28))}}), (QStringList{QStringLiteral("query"), QStringLiteral("list")}));
        if (!lines)
            items->goTop();
        EXPECT_EQ(now(), QLatin1String(c.chosen));
        EXPECT_EQ((lines ? w->header() : items)->value(QStringLiteral("recpno")).toString().trimmed(), QLatin1String(c.recpno));
        w->close();
    }
}

}  // namespace
