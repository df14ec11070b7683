// The return query windows opened by name as the return windows open them: a serial handed
// back at once, the creation-date range with and without a company listed by date, the
// dates starting at today, the cancel values of the query and of its list, a serial of the
// other form refused, and the serial box showing its return in the boxes it disables.
#include "core/globals.h"
#include "core/init.h"
#include "core/window_registry.h"
#include "filing/windows/register_windows.h"
#include "framework/controls/simple_controls.h"
#include "framework/framework_site.h"
#include "framework/grids/showgrid.h"
#include "framework/patterns/pick_window.h"
#include "framework/patterns/query_window.h"
#include "lookup/windows/register_windows.h"
#include "support/boxes.h"
#include "support/pick_answer.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>

using namespace tav;
using framework::PickWindow;
using framework::QueryWindow;

namespace {

// Pads to the ten characters the serial is handed back in: "R5" gets eight blanks after it and ""
// becomes ten blanks. A longer text is not cut.
QString pad(const char* s) { return QString::fromUtf8(s).leftJustified(10, QLatin1Char(' ')); }

// What one run of the result list showed. `opened` stays false and `rows` empty when the query
// ended without a list.
struct Listed {
    bool opened = false;
    QStringList rows;   // serial and name of each row
};

class ReturnQueriesTest : public test::FrameworkSite {
protected:
    void SetUp() override
    {
        FrameworkSite::SetUp();
        core::windowRegistry() = core::WindowRegistry();
        lookup::windows::registerWindows(core::windowRegistry());
        filing::windows::registerWindows(core::windowRegistry());
        // Read once, so that the stored rows, the `_xtoday` global and the expected dates agree
        // even if midnight passes during a test.
        today = QDate::currentDate();
        core::globals().set(QStringLiteral("_xtoday"), core::Value::date(today));
        exec(QStringLiteral("INSERT INTO ga.company (titleno, titlename) VALUES ('A01', '甲公司'), ('B02', '乙公司')"));
        const QString t = today.toString(Qt::ISODate);
        const QString y = today.addDays(-1).toString(Qt::ISODate);
        const QString old = today.addDays(-40).toString(Qt::ISODate);
        // R3 and R5 are dated today, R1 and R4 yesterday, R2 forty days ago. They go in out of
        // date order, so a list sorted by date differs from the order of insertion, and R4 names a
        // company that does not exist.
        exec(QStringLiteral("INSERT INTO business (appno, titleno, datadate) VALUES "
                            "('R3', 'A01', ?), ('R1', 'B02', ?), ('R2', 'A01', ?), ('R4', 'GONE', ?), ('R5', 'A01', ?)"),
             {t, y, old, y, t});
        // S1 has the date and company of R3 but sits in the other table, so a query reading the
        // wrong table shows at once.
        exec(QStringLiteral("INSERT INTO busi401 (appno, titleno, datadate) VALUES ('S1', 'A01', ?)"), {t});
    }
    void TearDown() override
    {
        core::windowRegistry() = core::WindowRegistry();
        FrameworkSite::TearDown();
    }

    // Opens the query by name with `cAppno` preset empty, lets `fill` type into it, then
    // presses OK (or cancel); in the list picks row `pick` (-1 its cancel, -2 its OK).
    Listed query(const char* name, const std::function<void(QueryWindow&)>& fill, int pick = 0, bool cancel = false)
    {
        core::globals().setText(QStringLiteral("cAppno"), QString());
        Listed listed;
        bool filled = false;
        QTimer timer;
        timer.setInterval(5);
        // Each tick looks at the modal window on top and handles the query and the list once each.
        // The locals captured by reference outlive the timer's use of them, as the timer ends with
        // this call.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* top = QApplication::activeModalWidget();
            if (auto* q = qobject_cast<QueryWindow*>(top); q && !filled) {
                // The query can still be on top at later ticks, for instance after a refused
                // serial. Without this flag it would be filled and pressed again.
                filled = true;
                q->activateWindow();
                // `fill` may move the focus and type keys, which needs an active window.
                EXPECT_TRUE(QTest::qWaitForWindowActive(q));
                fill(*q);
                // Pressed from an event of its own: the list it opens is met by this timer.
                QTimer::singleShot(0, q, [q, cancel] { QTest::mouseClick(cancel ? q->Command2 : q->Command1, Qt::LeftButton); });
            } else if (auto* list = qobject_cast<PickWindow*>(top); list && !listed.opened) {
                listed.opened = true;
                // Read before the list is answered, since the answer may close it. Columns 0 and 3
                // are joined trimmed, so a return without a company reads "R4/".
                for (int r = 0; r < list->Showgrid1->model()->rowCount(); ++r)
                    listed.rows << list->Showgrid1->model()->text(r, 0).trimmed() + QLatin1Char('/')
                                       + list->Showgrid1->model()->text(r, 3).trimmed();
                test::answerPickList(*list, pick);
            }
        });
        // Must run before the open below, which returns only after the modal windows are done;
        // nothing else would answer them.
        timer.start();
        EXPECT_TRUE(core::windowRegistry().open(QString::fromLatin1(name)).ok);
        EXPECT_TRUE(filled);
        return listed;
    }
    // Puts the value straight into the control, without keys or a change of focus. Tests of what
    // happens on leaving a box type into it instead.
    static void set(QueryWindow& q, const char* box, const QString& text)
    {
        q.controls()->setValue(QString::fromLatin1(box), text);
    }
    // Left untrimmed, because the tests compare the trailing blanks too.
    QString cAppno() const { return core::globals().text(QStringLiteral("cAppno")); }
    QDate today;
};

TEST_F(ReturnQueriesTest, TheRangeAndTheCompanyListReturnsByCreationDate)
{
    struct Case {
        const char* what;
        std::function<void(QueryWindow&)> fill;
        int pick;
        QStringList rows;
        QString handedBack;
    };
    // With `dateto` left at today, a first date of yesterday spans two days: R1, R4, R3 and R5
    // fall inside and R2 stays out.
    const QString from = core::dateText(today.addDays(-1));
    const QString to = core::dateText(today);
    // `pick` counts rows from 0, so 1 in the first case takes the second row, R5. The empty list
    // is answered with its OK (-2), which hands back ten blanks just as the list's cancel (-1)
    // does.
    const std::vector<Case> cases{
        {"the dates start at today: today's returns", [](QueryWindow&) {}, 1, {"R3/甲公司", "R5/甲公司"}, pad("R5")},
        {"every company within the range, oldest first", [&](QueryWindow& q) { set(q, "datefrom", from); }, 0,
         {"R1/乙公司", "R4/", "R3/甲公司", "R5/甲公司"}, pad("R1")},
        {"one company within the range", [&](QueryWindow& q) { set(q, "datefrom", from); set(q, "titleno", "A01"); }, 0,
         {"R3/甲公司", "R5/甲公司"}, pad("R3")},
        {"one row is listed too", [&](QueryWindow& q) { set(q, "datefrom", from); set(q, "titleno", "B02"); }, 0,
         {"R1/乙公司"}, pad("R1")},
        {"a first date after the second: an empty list", [&](QueryWindow& q) { set(q, "datefrom", to); set(q, "dateto", from); },
         -2, {}, pad("")},
        {"the list's cancel leaves ten blanks", [](QueryWindow&) {}, -1, {"R3/甲公司", "R5/甲公司"}, pad("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Boxes boxes;
        const Listed listed = query("appnosfmt", c.fill, c.pick);
        EXPECT_TRUE(listed.opened);
        // Compares the order of the rows as well as their contents.
        EXPECT_EQ(listed.rows, c.rows);
        EXPECT_EQ(cAppno(), c.handedBack);
    }
}

TEST_F(ReturnQueriesTest, ASerialIsHandedBackWithoutAListAndCancelHandsBackNoshow)
{
    // R2 belongs to A01 and is forty days old, so it lies outside both the company typed here and
    // the default dates. A query that applied either would not find it.
    Listed listed = query("appnosfmt", [](QueryWindow& q) {
        set(q, "appno", "R2");
        set(q, "titleno", "B02");   // the range and the company play no part
    });
    EXPECT_FALSE(listed.opened);
    EXPECT_EQ(cAppno(), pad("R2"));
    // Cancelling the query itself gives NOSHOW filled to ten characters, unlike the ten blanks
    // from the list's cancel.
    listed = query("appnosfmt1", [](QueryWindow&) {}, 0, true);
    EXPECT_FALSE(listed.opened);
    EXPECT_EQ(cAppno(), QStringLiteral("NOSHOW    "));
}

TEST_F(ReturnQueriesTest, The401WindowListsAndTakesOnly401Returns)
{
    // The default pick takes row 0, the only one here, although R3 and R5 carry the same date and
    // company in the other table.
    Listed listed = query("appnosfmt1", [](QueryWindow&) {});
    EXPECT_EQ(listed.rows, QStringList{"S1/甲公司"});
    EXPECT_EQ(cAppno(), pad("S1"));
    test::Boxes boxes;
    boxes.expect(QStringLiteral("此資料不在檔內"));
    // The cancel is queued 50 ms ahead and the helper's OK at 0 ms, so the OK is refused first.
    // The helper presses only once, so without this cancel the window would stay up.
    listed = query("appnosfmt1", [](QueryWindow& q) {
        auto* serial = qobject_cast<QLineEdit*>(q.controls()->entryWidget(QStringLiteral("appno")));
        serial->setFocus();
        QTest::keyClicks(serial, QStringLiteral("R3"));
        // Refused on OK, the window stays open: the serial cleared, it is cancelled.
        QTimer::singleShot(50, &q, [&q] {
            q.controls()->setValue(QStringLiteral("appno"), QString());
            QTest::mouseClick(q.Command2, Qt::LeftButton);
        });
    });
    EXPECT_FALSE(listed.opened);
    EXPECT_EQ(cAppno(), QStringLiteral("NOSHOW    "));
}

TEST_F(ReturnQueriesTest, LeavingASerialShowsItsReturnInTheBoxesItDisables)
{
    // Only tested for null afterwards; the window is not touched once the query has returned. For
    // the same reason the box values are copied out inside the callback.
    QueryWindow* seen = nullptr;
    QString company, name, dateFrom, dateTo;
    bool enabledAfter = false, enabledAgain = false;
    query("appnosfmt", [&](QueryWindow& q) {
        seen = &q;
        auto* serial = qobject_cast<QLineEdit*>(q.controls()->entryWidget(QStringLiteral("appno")));
        serial->setFocus();
        QTest::keyClicks(serial, QStringLiteral("R2"));
        // Moving the focus away is what makes the window look up the serial; the values read next
        // depend on it.
        q.controls()->entryWidget(QStringLiteral("datefrom"))->setFocus();   // leaves the serial
        company = q.controls()->value(QStringLiteral("titleno")).toString().trimmed();
        name = q.controls()->value(QStringLiteral("titlename")).toString().trimmed();
        dateFrom = q.controls()->value(QStringLiteral("datefrom")).toString();
        dateTo = q.controls()->value(QStringLiteral("dateto")).toString();
        // Must be read before the focus goes back to the serial, which enables the box again.
        enabledAfter = q.controls()->control(QStringLiteral("titleno"))->isEnabled();
        serial->setFocus();
        enabledAgain = q.controls()->control(QStringLiteral("titleno"))->isEnabled();
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(company, QStringLiteral("A01"));
    EXPECT_EQ(name, QStringLiteral("甲公司"));
    EXPECT_EQ(dateFrom, core::dateText(today.addDays(-40)));
    // Both ends of the range show the one creation date of the return.
    EXPECT_EQ(dateTo, dateFrom);
    EXPECT_FALSE(enabledAfter);
    EXPECT_TRUE(enabledAgain);
    // The helper's OK comes after the focus went back to the serial, and R2 is still handed back.
    EXPECT_EQ(cAppno(), pad("R2"));
}

}  // namespace
