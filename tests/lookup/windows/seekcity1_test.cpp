// The address pick `seekcity1` over the rows its caller just put into its cursor `addr_sv`:
// it opens on the caller's current row (the last appended), shows the note trimmed, and
// answers name, serial and area code at their full widths, 27 characters.

#include "framework/patterns/pick_window.h"
#include "lookup_site.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"

using namespace tav;
using namespace tav::framework;

namespace {

class Seekcity1Test : public test::LookupSite {
protected:
    void SetUp() override
    {
        LookupSite::SetUp();
        exec(QStringLiteral("DELETE FROM addr"));   // a new site ships the counties and districts
        exec(QStringLiteral("INSERT INTO addr (serno, fatherno, name, areano, scoop) VALUES "
                            "('000001', '', '臺北市', '100', '  北部  '), ('000002', '', '新竹縣', '302', ''), "
                            "('000003', '', '嘉義市', '60001', '南部')"));
        // As the callers do: the rows to offer in the cursor addr_sv, the last appended current.
        caller.session().setKeyValue(QStringLiteral(""));
        store::Cursor* c = caller.session().openView(QStringLiteral("addr_sv"), QStringLiteral("addr_sv"));
        ASSERT_TRUE(c);
        ASSERT_TRUE(c->goBottom());
    }
    framework::stdforms caller{QStringLiteral("getaddr")};
};

TEST_F(Seekcity1Test, ItOpensOnTheCallersCurrentRowAndAnswersTheComposedText)
{
    struct Case {
        const char* what;
        std::function<void(PickWindow&)> act;
        QString answer;
    } cases[] = {
        {"Enter at once: the last row", [](PickWindow& w) { enterOnCell(w.Showgrid1->Grid1, w.Showgrid1->Grid1->currentIndex().row(), 0); },
         QStringLiteral("嘉義市          00000360001")},
        {"a double-click on a short name", [](PickWindow& w) { doubleClickCell(w.Showgrid1->Grid1, 0, 1); },
         QStringLiteral("臺北市          000001100  ")},
        {"OK on the second", [](PickWindow& w) {
             w.Showgrid1->Grid1->setCurrentIndex(w.Showgrid1->model()->index(1, 0));
             QTest::mouseClick(w.Showgrid1->Command1, Qt::LeftButton);
         }, QStringLiteral("新竹縣          000002302  ")},
        {"cancel", [](PickWindow& w) { QTest::mouseClick(w.Showgrid1->Command2, Qt::LeftButton); }, QStringLiteral("NOSHOW")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        caller.session().cursor(QStringLiteral("addr_sv"))->goBottom();
        const PickAnswer a = pickFrom<PickWindow>(caller, QStringLiteral("seekcity1"), QVariant(), [&](PickWindow& w) {
            EXPECT_EQ(w.windowTitle(), QStringLiteral("縣市資料瀏覽"));
            EXPECT_EQ(w.Showgrid1->Grid1->currentIndex().row(), 2);
            EXPECT_EQ(columnTexts(w.Showgrid1, 1), (QStringList{"北部", "", "南部"}));
            k.act(w);
        });
        const QString answer = a.value.toString();
        EXPECT_EQ(answer, k.answer);
        if (answer != QLatin1String("NOSHOW")) {
            // The name takes 16 positions (a Chinese character two), then 6 and 5.
            EXPECT_EQ(answer.size(), 3 + 10 + 6 + 5);
        }
        // The caller's cursor stays open.
        EXPECT_TRUE(caller.session().used(QStringLiteral("addr_sv")));
    }
}

}  // namespace
