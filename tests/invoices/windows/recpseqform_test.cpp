// The number window: the company's filing months from the date, the range offered, the
// last-issue refusal, OK's checks and its fixed-width answer.

#include "../../core/windows/usermark_site.h"
#include "core/globals.h"
#include "core/init.h"
#include "framework/base/focus_controller.h"
#include "framework/controls/simple_controls.h"
#include "core/window_registry.h"
#include "framework/grids/showgrid.h"
#include "framework/patterns/pick_window.h"
#include "invoices/windows/recpseqform.h"
#include "lookup/windows/register_windows.h"
#include "support/boxes.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tav;
using invoices::windows::Recpseqform;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The result tells whether the focus really arrived. It is false when the box being left holds on
// to it, which is how a refusal on leaving is tested.
bool moveTo(Recpseqform& w, const char* box)
{
    return framework::focusController().moveFocusTo(w.controls()->entryWidget(S(box)));
}

// R1 has been issued up to 12345648 of 12345649, so one number is left and the range can still be
// offered. Its last issue, 10 February 2007, is the limit for the date checks.
void siteRows()
{
    for (const char* sql : {"INSERT INTO company (titleno, titlename, busitypeno) VALUES ('T1', '甲公司', '1')",
                            "INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth, rphead3, init3, final3, "
                            "nowcount3, rpdate3) VALUES ('R1', 'T1', '9601', '9602', 'AB', '12345600', '12345649', "
                            "'12345648', '2007-02-10')"})
        ASSERT_TRUE(store::connection().exec(S(sql))) << store::connection().lastError().toStdString();
}

// Presses F2 in the range box and runs `drive` on the range list while it is open.
void onRangeList(Recpseqform& w, const std::function<void(framework::PickWindow&)>& drive)
{
    bool seen = false;
    // The range list is modal, so the key press below does not return until the list closes. The
    // timer is therefore set first and fires inside the list's own event loop, while the locals it
    // captures by reference are still alive.
    QTimer::singleShot(0, [&] {
        auto* list = qobject_cast<framework::PickWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(list, nullptr);
        seen = true;
        drive(*list);
        // If drive left the list open it is closed here; otherwise the key press would never
        // return.
        if (list->isVisible())
            list->release();
    });
    QTest::keyClick(w.controls()->entryWidget(S("tradeno")), Qt::Key_F2);
    // Catches the case where F2 opened no list and drive never ran, which would leave the checks
    // inside it silently skipped.
    EXPECT_TRUE(seen);
}

QStringList column(framework::PickWindow& list, int c)
{
    QStringList out;
    for (int r = 0; r < list.Showgrid1->model()->rowCount(); ++r)
        out << list.Showgrid1->model()->text(r, c).trimmed();
    return out;
}

}  // namespace

TEST(Recpseqform, CompanyListOffersEveryCompanyInCodeOrderAndStartsEmpty)
{
    test::AdminSite site;
    // T2 is stored before T1, so finding T1 first shows that the list is sorted by code.
    for (const char* sql : {"INSERT INTO company (titleno, titlename, prntype) VALUES ('T2', '乙公司', 2)",
                            "INSERT INTO company (titleno, titlename, prntype) VALUES ('T1', '甲公司', 1)"})
        ASSERT_TRUE(store::connection().exec(S(sql)));
    Recpseqform w;
    auto* list = w.controls()->control<QComboBox>(S("titleno"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentIndex(), -1);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), S("T1"));
    EXPECT_EQ(list->model()->index(1, 1).data().toString(), S("乙公司"));
    EXPECT_EQ(list->model()->index(1, 2).data().toString().trimmed(), S("2"));
}

// The range list: every range of the company and months (used-up ones too), by the copy
// class that the last chosen range's mark gives; a choice fills the range box, a cancel
// leaves it and hands back "NOSHOW".
TEST(Recpseqform, RangeListOnF2ListsThePeriodsRangesAndFillsTheRangeBox)
{
    test::AdminSite site;
    // The registry is shared by the whole test program, so it is reset and given the lookup
    // windows here, then emptied again at the end of the test.
    core::windowRegistry() = core::WindowRegistry();
    lookup::windows::registerWindows(core::windowRegistry());
    // R2 is stored before R1 to test the order by serial. R2's two-copy numbers are used up
    // (50000099 of 50000099) yet it must be listed, while R3 belongs to another company and R4 to
    // other months, so both must be absent.
    for (const char* sql :
         {"INSERT INTO company (titleno, titlename, busitypeno) VALUES ('T1', '甲公司', '1')",
          "INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth, rphead3, final3, nowcount3, rphead2, final2, "
          "nowcount2, rfixmark) VALUES ('R2', 'T1', '9601', '9602', 'AB', '12345649', '12345601', 'XY', '50000099', "
          "'50000099', 0)",
          "INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth, rphead3, final3, nowcount3, rphead2, final2, "
          "nowcount2, rfixmark) VALUES ('R1', 'T1', '9601', '9602', 'CD', '22345649', '22345601', 'UV', '60000099', "
          "'60000010', 1)",
          "INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth) VALUES ('R3', 'T2', '9601', '9602')",
          "INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth) VALUES ('R4', 'T1', '9603', '9604')"})
        ASSERT_TRUE(store::connection().exec(S(sql))) << store::connection().lastError().toStdString();
    Recpseqform w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    test::Boxes boxes;
    w.setText(S("titleno"), S("T1"));
    w.controls()->setValue(S("copytype"), 2);
    w.setText(S("brecpmoth"), S("9601"));
    w.setText(S("erecpmoth"), S("9602"));
    w.setText(S("recpdate"), QString());
    ASSERT_TRUE(moveTo(w, "tradeno"));

    // The cases run in order on one window. With nothing handed back, copy type 2 gives the
    // two-copy tracks. R1 has mark 1, so handing it back switches to the three-copy tracks; R2 has
    // mark 0 and switches back. The cancel case relies on the R2 that the case before it left in
    // the box.
    struct Case {
        const char* what;
        const char* handedBack;   // cTradeno as the list opens
        QStringList tracks;
        int pick;                 // the row double-clicked; -1 cancels
        const char* box;          // the range box afterwards
        const char* after;        // cTradeno afterwards
    } cases[] = {
        {"two-copy columns, R1 chosen", "", {"UV", "XY"}, 0, "R1", "R1"},
        {"R1's mark gives three-copy columns", "R1", {"CD", "AB"}, 1, "R2", "R2"},
        {"a cancel leaves the box", "R2", {"UV", "XY"}, -1, "R2", "NOSHOW"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Set before F2, because the list takes its columns from the range handed back at the time
        // it opens.
        core::globals().setText(S("cTradeno"), S(k.handedBack));
        onRangeList(w, [&](framework::PickWindow& list) {
            EXPECT_EQ(column(list, 0), (QStringList{"R1", "R2"}));
            // Tracks follow the serials in column 0, so each list starts with R1's track: UV
            // before XY, and CD before AB.
            EXPECT_EQ(column(list, 2), k.tracks);
            if (k.pick < 0) {
                list.Showgrid1->Command2->click();
                return;
            }
            QTableView* grid = list.Showgrid1->Grid1;
            const QPoint at = grid->visualRect(grid->model()->index(k.pick, 0)).center();
            // The single click makes the row current, as a user's first click would, and the
            // double click then chooses it.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        });
        EXPECT_EQ(w.text(S("tradeno")).trimmed(), S(k.box));
        EXPECT_EQ(core::globals().text(S("cTradeno")).trimmed(), S(k.after));
    }
    core::windowRegistry() = core::WindowRegistry();
}

TEST(Recpseqform, DateGivesTheMonthsAndTheRangeAndOkAnswersTheFixedText)
{
    test::AdminSite site;
    siteRows();
    Recpseqform w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    test::Boxes boxes;
    ASSERT_TRUE(moveTo(w, "titleno"));
    w.setText(S("titleno"), S("T1"));
    // Setting the text looks nothing up; the company's name appears once the box has been left.
    ASSERT_TRUE(moveTo(w, "recpdate"));
    EXPECT_EQ(w.text(S("titlename")).trimmed(), S("甲公司"));
    w.setText(S("recpdate"), core::dateText(QDate(2007, 2, 28)));
    // Leaving the date box works out the months and the range. 2007 - 1911 = 96 and February falls
    // in the two-month period 01 to 02, giving 9601 and 9602, for which R1 is the company's range.
    ASSERT_TRUE(moveTo(w, "tradeno"));
    EXPECT_EQ(w.text(S("brecpmoth")).trimmed(), S("9601"));
    EXPECT_EQ(w.text(S("erecpmoth")).trimmed(), S("9602"));
    EXPECT_EQ(w.text(S("tradeno")).trimmed(), S("R1"));

    // A date before the range's last issue keeps the focus in the date box.
    ASSERT_TRUE(moveTo(w, "recpdate"));
    // One day before the last issue is refused; the 10th itself, tried next, is accepted, so the
    // limit is inclusive.
    w.setText(S("recpdate"), core::dateText(QDate(2007, 2, 9)));
    boxes.expect(S("此日期小於此發票最後日期!!"));
    EXPECT_FALSE(moveTo(w, "titleno"));
    w.setText(S("recpdate"), core::dateText(QDate(2007, 2, 10)));
    ASSERT_TRUE(moveTo(w, "titleno"));

    w.Command1->click();
    const QString answer = w.pkeyvalue.toString();
    // Callers can cut the answer by position because blanks pad each part: company 10, months 6
    // and 6, date 10, then 21 more that end with the serial in 10, together 53.
    ASSERT_EQ(answer.size(), 53) << answer.toStdString();
    EXPECT_EQ(answer.left(22), S("T1        9601  9602  "));
    // The date is parsed back before it is compared, so the test fixes its place and width but not
    // its written form.
    EXPECT_EQ(core::textDate(answer.mid(22, 10)), QDate(2007, 2, 10));
    EXPECT_EQ(answer.mid(32), S("1          R1        "));
    EXPECT_EQ(core::globals().text(S("cTradeno")).trimmed(), S("R1"));
}

TEST(Recpseqform, OkRefusesAMissingRangeAndCancelAnswersNoshow)
{
    test::AdminSite site;
    Recpseqform w;
    w.show();
    test::Boxes boxes;
    boxes.expect(S("發票設定序號沒有輸入"));
    w.Command1->click();
    // The refused OK must not leave behind anything of the length of a real answer.
    EXPECT_NE(w.pkeyvalue.toString().size(), 53);
    w.Command2->click();
    EXPECT_EQ(w.pkeyvalue.toString(), S("NOSHOW"));
}
