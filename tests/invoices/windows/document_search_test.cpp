// The Search button of each document window through the real query window and its result
// list, all opened by name: a document chosen in the list is the one the window shows
// afterwards, with its lines; a cancelled query leaves the window where it was.

#include "app/window_libraries.h"
#include "core/init.h"
#include "core/window_registry.h"
#include "framework/bars/cmdmenu.h"
#include "framework/patterns/record_pattern.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "support/boxes.h"
#include "support/search_driver.h"
#include "support/temp_site.h"

#include <gtest/gtest.h>

using namespace tav;

namespace {

// Seeds four kinds of document with three records each, then runs the same search against each
// kind's window. The fixture opens a temporary site, fills a fresh window registry and inserts the
// rows through this helper, which reports the failed SQL and the database's error. The test takes
// each window from the registry by name and compares its header and line cursors before and after
// a search. The registry and the connection are global, so teardown closes the windows and empties
// the registry for the next test.
void exec(const char* sql)
{
    ASSERT_TRUE(store::connection().exec(QString::fromUtf8(sql))) << sql << store::connection().lastError().toStdString();
}

class DocumentSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The data must be open before anything else here, because the inserts below run on its
        // connection.
        ASSERT_TRUE(site.openData());
        core::Init(2);
        // The registry outlives a test, so an empty one is assigned before registering; windows
        // left by an earlier test cannot mix with these.
        core::windowRegistry() = core::WindowRegistry();
        app::registerEveryWindow(core::windowRegistry());
        exec("INSERT INTO ga.company (titleno, titlename, recpform) VALUES ('C1', '甲公司', 1)");
        exec("INSERT INTO outrecp (recpno, recpdate, titleno) VALUES ('AB00000001', '2026-04-01', 'C1'), "
             "('AB00000002', '2026-04-02', 'C1'), ('AB00000003', '2026-04-03', 'C1')");
        // In each kind only the second document gets a line, so finding G2 later proves that the
        // lines were read again for the chosen document.
        exec("INSERT INTO outritem (recpno, pkno, line_no, goodno) VALUES ('AB00000002', 1, 1, 'G2')");
        exec("INSERT INTO inprecp (recpno, recpdate, titleno) VALUES ('CD00000001', '2026-04-01', 'C1'), "
             "('CD00000002', '2026-04-02', 'C1'), ('CD00000003', '2026-04-03', 'C1')");
        exec("INSERT INTO inpritem (recpno, line_no, goodno) VALUES ('CD00000002', 1, 'G2')");
        exec("INSERT INTO obrecp (billno, datadate, titleno) VALUES ('B00001', '2026-04-01', 'C1'), "
             "('B00002', '2026-04-02', 'C1'), ('B00003', '2026-04-03', 'C1')");
        exec("INSERT INTO obritem (billno, line_no, goodno) VALUES ('B00002', 1, 'G2')");
        exec("INSERT INTO ipbrecp (billno, datadate, titleno) VALUES ('P00001', '2026-04-01', 'C1'), "
             "('P00002', '2026-04-02', 'C1'), ('P00003', '2026-04-03', 'C1')");
        exec("INSERT INTO ipbritem (billno, line_no, goodno) VALUES ('P00002', 1, 'G2')");
    }
    void TearDown() override
    {
        // Windows are closed while their registry still exists, and pending events run before the
        // fixture's site is destroyed, which happens after TearDown.
        core::windowRegistry().closeAll();
        core::windowRegistry() = core::WindowRegistry();
        QCoreApplication::processEvents();
    }
    test::TempSite site;
};

TEST_F(DocumentSearch, TheChosenDocumentIsShownWithItsLinesACancelStays)
{
    struct Case {
        const char* window;   // the document window, opened by name
        const char* number;   // its number field
        const char* lines;    // its goods lines' view
        const char* first;    // where it opens
        const char* second;   // the list's second row
    } cases[] = {
        {"outrecp", "recpno", "outritem_v", "AB00000001", "AB00000002"},
        {"inprecp", "recpno", "inpritem_v", "CD00000001", "CD00000002"},
        {"obrecp", "billno", "obritem_v", "B00001", "B00002"},
        {"ipbrecp", "billno", "ipbritem_v", "P00001", "P00002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        test::Boxes boxes;
        auto* w = qobject_cast<framework::RecordWindow*>(core::windowRegistry().open(QString::fromLatin1(c.window)).window);
        ASSERT_TRUE(w);
        const auto number = [&] { return w->header()->value(QLatin1String(c.number)).toString().trimmed(); };
        // The first document must be showing, or the cancel check below would prove nothing.
        ASSERT_EQ(number(), QLatin1String(c.first));

        // Row -1 cancels in the query window, so the list is not reached and only "query" is
        // reported.
        EXPECT_EQ(test::searchAndChoose(*w, -1), QStringList{QStringLiteral("query")});
        EXPECT_EQ(number(), QLatin1String(c.first)) << "a cancelled query leaves the window where it was";

        // Rows count from zero: 1 picks the second document, such as AB00000002.
        EXPECT_EQ(test::searchAndChoose(*w, 1), (QStringList{QStringLiteral("query"), QStringLiteral("list")}));
        EXPECT_EQ(number(), QLatin1String(c.second));
        store::Cursor* lines = w->session().cursor(QLatin1String(c.lines));
        ASSERT_TRUE(lines);
        // The cursor's position after a search is not assumed, so it is moved to the first line
        // before reading.
        lines->goTop();
        EXPECT_EQ(lines->value(QStringLiteral("goodno")).toString().trimmed(), QStringLiteral("G2")) << "the lines follow";
        w->close();
    }
}

}  // namespace
