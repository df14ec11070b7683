// The number window: the company's filing months from the date, the range offered, the
// last-issue refusal, OK's checks and its fixed-width answer.

#include "../../core/windows/usermark_site.h"
#include "core/globals.h"
#include "core/init.h"
#include "framework/focus_controller.h"
#include "framework/simple_controls.h"
#include "invoices/windows/recpseqform.h"
#include "support/boxes.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tav;
using invoices::windows::Recpseqform;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

bool moveTo(Recpseqform& w, const char* box)
{
    return framework::focusController().moveFocusTo(w.controls()->entryWidget(S(box)));
}

void siteRows()
{
    for (const char* sql : {"INSERT INTO company (titleno, titlename, busitypeno) VALUES ('T1', '甲公司', '1')",
                            "INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth, rphead3, init3, final3, "
                            "nowcount3, rpdate3) VALUES ('R1', 'T1', '9601', '9602', 'AB', '12345600', '12345649', "
                            "'12345648', '2007-02-10')"})
        ASSERT_TRUE(store::connection().exec(S(sql))) << store::connection().lastError().toStdString();
}

}  // namespace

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
    ASSERT_TRUE(moveTo(w, "recpdate"));
    EXPECT_EQ(w.text(S("titlename")).trimmed(), S("甲公司"));
    w.setText(S("recpdate"), core::dateText(QDate(2007, 2, 28)));
    ASSERT_TRUE(moveTo(w, "tradeno"));
    EXPECT_EQ(w.text(S("brecpmoth")).trimmed(), S("9601"));
    EXPECT_EQ(w.text(S("erecpmoth")).trimmed(), S("9602"));
    EXPECT_EQ(w.text(S("tradeno")).trimmed(), S("R1"));

    // A date before the range's last issue keeps the focus in the date box.
    ASSERT_TRUE(moveTo(w, "recpdate"));
    w.setText(S("recpdate"), core::dateText(QDate(2007, 2, 9)));
    boxes.expect(S("此日期小於此發票最後日期!!"));
    EXPECT_FALSE(moveTo(w, "titleno"));
    w.setText(S("recpdate"), core::dateText(QDate(2007, 2, 10)));
    ASSERT_TRUE(moveTo(w, "titleno"));

    w.Command1->click();
    const QString answer = w.pkeyvalue.toString();
    ASSERT_EQ(answer.size(), 53) << answer.toStdString();
    EXPECT_EQ(answer.left(22), S("T1        9601  9602  "));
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
    EXPECT_NE(w.pkeyvalue.toString().size(), 53);
    w.Command2->click();
    EXPECT_EQ(w.pkeyvalue.toString(), S("NOSHOW"));
}
