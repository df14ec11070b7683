// The print window pattern built from a declaration: criteria boxes laid out from a control
// table, a run that gathers the rows of the criteria and hands them to the report runner
// (seen through the hand-off's seam), the run's cursor closed and the selection restored
// afterwards, and a refusal of the window's own rule that prints nothing.

#include "framework/bars/prtseter.h"
#include "framework/base/report_handoff.h"
#include "framework/framework_site.h"
#include "framework/patterns/print_window.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"

#include <QPushButton>
#include <QTest>

using namespace tav;
using namespace tav::framework;

namespace {

// The clerks from one code to another, as a list window would print them.
class ClerkPrint : public PrintWindow {
public:
    // printDeclaration() is static, so it can be called here before the base class has been
    // constructed.
    ClerkPrint() : PrintWindow(printDeclaration()) {}

protected:
    // Returning false ends the run before anything reaches the report runner. On true, the
    // selected cursor holds the report's rows and the variables travel with the hand-off.
    bool prepareRun(PrintRun& run, QVariantMap& variables) override
    {
        const QString from = criteria()->value(QStringLiteral("xbeginno")).toString().trimmed();
        const QString to = criteria()->value(QStringLiteral("xendno")).toString().trimmed();
        // The codes are compared as text after trimming, and equal bounds pass. With "C" to "A",
        // "A" sorts before "C" and the run is refused.
        if (to < from) {
            ui::msgbox(QStringLiteral("W範圍不正確"));
            return false;
        }
        const QString alias = QStringLiteral("_rows");
        // BETWEEN includes both bounds. From "B" to "ZZ" it takes B01 and C01 but not A01. A
        // failed query leaves before the alias is registered for closing.
        if (!run.session().query(QStringLiteral("SELECT wakerno, wakename FROM waker WHERE wakerno BETWEEN ? AND ? ORDER BY wakerno"),
                                 {from, to}, alias))
            return false;
        // The rows must stay open while the report reads them, so closing is left to the run
        // instead of being done here.
        run.closeLater(alias);
        run.session().select(alias);
        variables.insert(QStringLiteral("lcfrom"), from);
        return true;
    }

private:
    static PrintDeclaration printDeclaration()
    {
        PrintDeclaration d;
        d.name = QStringLiteral("pwaker");
        d.caption = QStringLiteral("經辦人資料列印");
        d.report = QStringLiteral("rpwaker");
        // The start values span the seeded codes. A test that changes one box therefore still has
        // a usable bound in the other.
        d.criteria = {{.kind = ControlKind::getkey, .name = QStringLiteral("xbeginno"), .label = QStringLiteral("經  辦  人 從"),
                       .width = 10, .start = QStringLiteral("A")},
                      {.kind = ControlKind::getkey, .name = QStringLiteral("xendno"), .label = QStringLiteral("至"),
                       .width = 10, .start = QStringLiteral("ZZ")}};
        return d;
    }
};

class PrintWindowTest : public test::FrameworkSite {
protected:
    void SetUp() override
    {
        FrameworkSite::SetUp();
        exec(QStringLiteral("INSERT INTO waker (wakerno, wakename) VALUES ('A01', '王'), ('B01', '林'), ('C01', '陳')"));
        w.open();
        w.show();
    }
    // Constructed with the fixture, before SetUp runs. SetUp opens it only after the site is ready
    // and the clerks are inserted.
    ClerkPrint w;
};

TEST_F(PrintWindowTest, ARunHandsTheCriteriaRowsToTheReportAndClosesThem)
{
    EXPECT_EQ(w.windowTitle(), QStringLiteral("經辦人資料列印"));
    EXPECT_EQ(w.printBar()->objectName(), QStringLiteral("prtseter1"));
    EXPECT_EQ(w.resolve(QStringLiteral("xbeginno")), w.criteria()->control(QStringLiteral("xbeginno")));
    w.criteria()->setValue(QStringLiteral("xbeginno"), QStringLiteral("B"));
    // A cursor of the test's own is selected first, so that the last check can tell whether the
    // run gave the selection back.
    w.session().query(QStringLiteral("SELECT 1 AS one"), {}, QStringLiteral("mine"));
    w.session().select(QStringLiteral("mine"));

    QList<ReportCall> calls;
    QStringList rows;
    QVariantMap variables;
    // The rows and variables are collected inside the callback, because the "_rows" cursor is gone
    // once the click has returned. The lists it fills are declared earlier and so outlive it.
    HandoffObserver seam([&](const ReportCall& call, const core::ReportCaller& caller) {
        calls << call;
        variables = caller.variables;
        store::Cursor* c = caller.cursor();
        for (bool more = c && c->goTop(); more && !c->eof(); more = c->skip())
            rows << c->value(QStringLiteral("wakerno")).toString();
        c->goTop();
    });
    {
        test::Boxes boxes;
        boxes.expect(QStringLiteral("報表格式檔不存在:rpwaker"));   // the runner's own word on the layout
        QTest::mouseClick(w.printBar()->prtbtn, Qt::LeftButton);
    }
    EXPECT_EQ(calls, (QList<ReportCall>{{RUN_PRINTER, QStringLiteral("rpwaker"), 0, 0, QString()}}));
    EXPECT_EQ(rows, (QStringList{"B01", "C01"}));
    EXPECT_EQ(variables.value(QStringLiteral("lcfrom")).toString(), QStringLiteral("B"));
    // prepareRun does not set nTotpage, so this value was added outside the window's own rule.
    EXPECT_EQ(variables.value(QStringLiteral("nTotpage")).toDouble(), -1.0);
    EXPECT_FALSE(w.session().used(QStringLiteral("_rows")));
    EXPECT_EQ(w.session().selectedAlias(), QStringLiteral("mine"));
}

TEST_F(PrintWindowTest, ARefusedRunPrintsNothing)
{
    // Both boxes are set so that the upper code sorts before the lower one. The preview button is
    // pressed here, where the other test uses the print button.
    w.criteria()->setValue(QStringLiteral("xbeginno"), QStringLiteral("C"));
    w.criteria()->setValue(QStringLiteral("xendno"), QStringLiteral("A"));
    int calls = 0;
    HandoffObserver seam([&](const ReportCall&, const core::ReportCaller&) { ++calls; });
    test::Boxes boxes;
    boxes.expect(QStringLiteral("範圍不正確"));
    QTest::mouseClick(w.printBar()->prvbtn, Qt::LeftButton);
    EXPECT_EQ(calls, 0);
}

}  // namespace
