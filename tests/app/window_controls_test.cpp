// The controls each window places, window by window, opened through the registry as the menu
// opens it on a site with a few rows: the help bar, calendar buttons, the grids' key boxes
// with their real pickers, range pickers, and the boxes, hints and captions of the windows'
// own. A modal window is checked while it runs and then closed.

#include "core/window_registry.h"
#include "core/windows/main_window.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fhelp.h"
#include "framework/base/focus_controller.h"
#include "framework/base/stdforms.h"
#include "framework/controls/bgetkey.h"
#include "framework/controls/slabel.h"
#include "framework/controls/stdpage.h"
#include "framework/controls/stextbox.h"
#include "framework/grids/showgrid.h"
#include "framework/grids/xbrowse.h"
#include "framework/panels/pchoice_w.h"
#include "framework/panels/pchoice_x.h"
#include "framework/patterns/pick_window.h"
#include "framework/patterns/record_pattern.h"
#include "platform/store/cursor.h"
#include "platform/store/database.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"
#include "support/every_window.h"
#include "support/pick_answer.h"
#include "support/temp_site.h"
#include "support/while_modal.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace tav;

namespace {

// Decodes the literal as UTF-8 explicitly, as the captions compared below are Chinese.
QString S(const char* s) { return QString::fromUtf8(s); }

// One check of a window as it is shown.
struct Check {
    // Put into the failure trace by openAndCheck. The pointer is kept without a copy, so it has to
    // be a literal or other text that outlives the table.
    const char* what;
    // Returns nothing, so a check may use ASSERT: a failed one leaves that check and the window's
    // other checks still run.
    std::function<void(QWidget& w)> run;
};

// A window's name in the registry, the arguments to open it with, and the checks in the order they
// run. Checks share the one opened window, so one that changes its state has to put it back for
// the next.
struct WindowCase {
    const char* window;
    core::WindowArgs args;
    std::vector<Check> checks;
};

// Whether a label of the window shows `text` exactly.
bool shows(QWidget& w, const QString& text)
{
    // isVisibleTo asks whether the label would show if the window did, so a label inside a hidden
    // row does not count. The comparison is exact, down to the trailing space of "％ " in the "ctm"
    // case.
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->text() == text && l->isVisibleTo(&w))
            return true;
    return false;
}

Check helpBar()
{
    return {"the help bar Fhelp1 with its pictures", [](QWidget& w) {
                auto* bar = w.findChild<framework::fhelp*>(S("Fhelp1"));
                ASSERT_NE(bar, nullptr);
                EXPECT_TRUE(bar->isVisibleTo(&w));
                for (const QLabel* picture : {bar->Image1, bar->Image2, bar->Image3})
                    EXPECT_FALSE(picture->pixmap().isNull()) << picture->objectName().toStdString();
            }};
}

Check calendarButtons(std::vector<const char*> names)
{
    // The names are captured by value because the check runs long after this function and its
    // parameter are gone. The other makers of checks do the same.
    return {"the calendar buttons beside the dates", [names](QWidget& w) {
                for (const char* name : names) {
                    auto* b = w.findChild<QPushButton*>(S(name));
                    ASSERT_NE(b, nullptr) << name;
                    // The icon is rendered to 16 by 16 before it is tested, since an icon object
                    // can exist and still give no picture.
                    EXPECT_FALSE(b->icon().pixmap(QSize(16, 16)).isNull()) << name;
                    EXPECT_EQ(b->toolTip(), S("萬年曆")) << name;
                }
            }};
}

Check labels(std::vector<const char*> texts)
{
    return {"the labels and hints", [texts](QWidget& w) {
                for (const char* t : texts)
                    EXPECT_TRUE(shows(w, S(t))) << t;
            }};
}

Check caption(const char* text)
{
    return {"the caption", [text](QWidget& w) { EXPECT_EQ(w.windowTitle(), S(text)); }};
}

// The box `name` of a record or boxes window, the labelled box's own text box.
QLineEdit* lineOf(QWidget& w, const char* name)
{
    // A name may belong to the line edit itself or to a frame holding one; both give the inner
    // line edit. The result is null if the name is unknown or the frame has none, so callers check
    // it before use.
    auto* box = w.findChild<QWidget*>(S(name));
    if (!box)
        return nullptr;
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line;
    return box->findChild<QLineEdit*>();
}

Check eightDigits(std::vector<const char*> boxes)
{
    return {"boxes of eight digits", [boxes](QWidget& w) {
                for (const char* name : boxes) {
                    QLineEdit* line = lineOf(w, name);
                    ASSERT_NE(line, nullptr) << name;
                    // Qt appends the blank character after a semicolon when it is not a space, as
                    // in "00000000;_". Only the part before the semicolon is compared, so the
                    // choice of blank does not matter.
                    EXPECT_EQ(line->inputMask().section(QLatin1Char(';'), 0, 0), S("00000000")) << name << " " << line->inputMask().toStdString();
                }
            }};
}

Check tenDigitNumbers(std::vector<const char*> boxes)
{
    return {"boxes of ten digits keeping a sign", [boxes](QWidget& w) {
                for (const char* name : boxes) {
                    QLineEdit* line = lineOf(w, name);
                    ASSERT_NE(line, nullptr) << name;
                    EXPECT_EQ(line->maxLength(), 10) << name;
                    ASSERT_NE(line->validator(), nullptr) << name;
                    // Ten characters with the sign counted: the minus takes one place and leaves
                    // nine digits.
                    QString negative = S("-123456789");
                    int at = 0;
                    EXPECT_EQ(line->validator()->validate(negative, at), QValidator::Acceptable) << name;
                    QString eleven = S("12345678901");
                    // The validator is asked directly, so maxLength cannot cut the text first.
                    // Both Invalid and Intermediate are accepted as a refusal of eleven digits.
                    EXPECT_NE(line->validator()->validate(eleven, at), QValidator::Acceptable) << name;
                }
            }};
}

// A range picker captioned `caption`: a right-click on its begin label copies the begin
// value into the end box.
template <class Picker>
Check rangePicker(const char* caption)
{
    return {"a range picker", [caption](QWidget& w) {
                Picker* found = nullptr;
                // A window can hold several pickers of one class, as "pgoutrecp" does with
                // customer and goods, so the caption decides which one is meant. If two had the
                // same caption, the last would be used.
                for (Picker* p : w.findChildren<Picker*>())
                    if (p->Slabel1->text() == S(caption))
                        found = p;
                ASSERT_NE(found, nullptr) << caption;
                // The two ends start out different, so that "Z9" turning into "A1" can only come
                // from the copy.
                found->xbeginno->setText(S("A1"));
                found->xendno->setText(S("Z9"));
                QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(2, 2));   // as a right-click sends it
                QApplication::sendEvent(found->Slabel1, &rightClick);
                EXPECT_EQ(found->xendno->text().trimmed(), S("A1")) << caption;
            }};
}

// The date range of a query window: a right-click on its begin label copies the begin date
// into the end box.
Check dateRange(const char* caption, const char* begin, const char* end)
{
    return {"a date range picker", [caption, begin, end](QWidget& w) {
                // The label is found by its name, "label_" followed by the name of the begin box,
                // so "recpdate1" gives "label_recpdate1".
                auto* label = w.findChild<QLabel*>(S("label_") + S(begin));
                ASSERT_NE(label, nullptr) << begin;
                EXPECT_EQ(label->text(), S(caption));
                QLineEdit* from = lineOf(w, begin);
                QLineEdit* to = lineOf(w, end);
                ASSERT_TRUE(from && to) << begin;
                from->setText(S("2026/12/01"));
                to->setText(S("2026/12/31"));
                QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(2, 2));
                QApplication::sendEvent(label, &rightClick);
                // The two boxes are compared with each other, not with a literal, so the way they
                // format a date does not matter. The end date goes from 2026/12/31 to the begin
                // date.
                EXPECT_EQ(to->text(), from->text()) << caption;
            }};
}

Check notTyped(const char* box)
{
    return {"a box shown and never typed", [box](QWidget& w) {
                auto* r = qobject_cast<framework::RecordWindow*>(&w);
                ASSERT_NE(r, nullptr);
                QLineEdit* line = lineOf(w, box);
                ASSERT_NE(line, nullptr);
                // The box is tried in a new record, where boxes are normally open to typing, and
                // again after the entry is dropped. Abort comes last and so also leaves the window
                // out of its entry state.
                for (framework::cmdmenu::Button b : {framework::cmdmenu::New, framework::cmdmenu::Abort}) {
                    r->toolbar()->click(b);
                    EXPECT_TRUE(line->isReadOnly());
                    // Being read-only is not enough: the focus controller must refuse the box as
                    // well, so that moving through the entry passes it by.
                    EXPECT_FALSE(framework::focusController().moveFocusTo(line)) << "state " << r->pcondflag;
                }
            }};
}

// The goods-code cell of the first grid in the edit state: the key box `bgetkey1` whose F2
// opens the real goods picker.
Check goodsCodeCell()
{
    return {"the goods-code cell is the goods key box", [](QWidget& w) {
                auto* r = qobject_cast<framework::RecordWindow*>(&w);
                ASSERT_NE(r, nullptr);
                // The grid takes an editor only in the edit state, so the state is confirmed
                // before a cell is touched. This relies on the test's data having a record to
                // edit.
                r->toolbar()->click(framework::cmdmenu::Edit);
                ASSERT_EQ(r->pcondflag, framework::COND_EDIT);
                framework::xbrowse* grid = r->grid(0);
                // Some record windows have no pages, and then pageFrame() is null. Where there are
                // pages, the first is brought forward for its grid.
                if (framework::stdpage* pages = r->pageFrame())
                    pages->setCurrentIndex(0);
                grid->prepareEntry();
                // Row 0, column 1 is the goods code of the first line.
                const QModelIndex at = grid->model()->index(0, 1);
                grid->Grid1->setCurrentIndex(at);
                // The view makes the cell's editor on this call, so `bgetkey1` is looked for under
                // the grid after it and not before.
                grid->Grid1->edit(at);
                auto* box = grid->Grid1->findChild<framework::bgetkey*>(S("bgetkey1"));
                ASSERT_NE(box, nullptr);
                EXPECT_TRUE(box->pexitcond);
                QString opened;
                // F2 does not return until the picker is closed, so the key press is handed to
                // whileModal and the second function works on the picker while it runs.
                EXPECT_TRUE(test::whileModal<framework::PickWindow>([box] { QTest::keyClick(box, Qt::Key_F2); },
                                                                    [&opened](framework::PickWindow& pick) {
                                                                        opened = pick.windowTitle();
                                                                        test::answerPickList(pick, -1);
                                                                    }));
                EXPECT_EQ(opened, S("貨品查詢視窗"));   // the goods picker
                // Leaves the edit state so that the window can be closed without an entry in
                // progress.
                r->toolbar()->click(framework::cmdmenu::Abort);
            }};
}

// The county list of the address pad opens on its last row.
Check countyListOnItsLastRow(std::function<void(QWidget&)> openList)
{
    return {"the county list opens on the last row", [openList](QWidget& w) {
                int current = -1, rows = 0;
                EXPECT_TRUE(test::whileModal<framework::PickWindow>([&] { openList(w); },
                                                                    [&](framework::PickWindow& pick) {
                                                                        // The row numbers are copied out while the picker
                                                                        // runs, since it may be gone once whileModal
                                                                        // returns.
                                                                        current = pick.Showgrid1->Grid1->currentIndex().row();
                                                                        rows = pick.Showgrid1->model()->rowCount();
                                                                        test::answerPickList(pick, -1);
                                                                    }));
                // Needed for the next check to mean something: with one row the first is also the
                // last, and with none a current row of -1 would equal rows - 1.
                EXPECT_GT(rows, 1);
                EXPECT_EQ(current, rows - 1);
            }};
}

Check twoCopyRowHidden()
{
    return {"the two-copy row of a fixed range is hidden", [](QWidget& w) {
                auto* init2 = w.findChild<QWidget*>(S("init2"));
                ASSERT_NE(init2, nullptr);
                EXPECT_FALSE(init2->isVisibleTo(&w));
                // The caption "二聯" has to disappear along with the box. The three-copy box `init3`
                // must stay, so hiding the whole group would fail.
                EXPECT_FALSE(shows(w, S("二聯")));
                EXPECT_TRUE(w.findChild<QWidget*>(S("init3"))->isVisibleTo(&w));
            }};
}

Check companyName(const char* box, const char* name)
{
    return {"the company's name", [box, name](QWidget& w) {
                QLineEdit* line = lineOf(w, box);
                ASSERT_NE(line, nullptr);
                EXPECT_EQ(line->text().trimmed(), S(name));
            }};
}

Check newButtonUncovered()
{
    return {"nothing covers 新增", [](QWidget& w) {
                auto* r = qobject_cast<framework::RecordWindow*>(&w);
                ASSERT_NE(r, nullptr);
                QPushButton* b = r->toolbar()->newbtn;
                const QPoint centre = b->mapTo(&w, b->rect().center());
                // childAt gives the topmost visible child at that point, in the window's
                // coordinates, hence the mapping of the button's centre. A child of the button
                // itself is accepted; a label or frame lying over it is not.
                QWidget* there = w.childAt(centre);
                EXPECT_TRUE(there == b || b->isAncestorOf(there))
                    << (there ? there->metaObject()->className() : "nothing") << " "
                    << (there ? there->objectName().toStdString() : std::string());
            }};
}

Check clerkName()
{
    return {"the clerk's name beside the clerk", [](QWidget& w) {
                QLineEdit* name = lineOf(w, "wakename");
                ASSERT_NE(name, nullptr);
                // The record holds the clerk's number W1, and the name comes from the clerk's row
                // added by the test. The box only displays it and is therefore disabled.
                EXPECT_EQ(name->text().trimmed(), S("王經辦"));
                EXPECT_FALSE(name->isEnabled());
            }};
}

// The amount boxes and columns of an input-register entry: the amount mask of parameter 203
// (no decimals on a new site: fourteen digits), the tax column ten digits.
Check inputAmountMasks()
{
    return {"the amount masks", [](QWidget& w) {
                for (const char* total : {"inpamt", "taxamt"}) {
                    QLineEdit* line = lineOf(w, total);
                    ASSERT_NE(line, nullptr) << total;
                    EXPECT_EQ(line->maxLength(), 14) << total;
                }
                auto* r = qobject_cast<framework::RecordWindow*>(&w);
                ASSERT_NE(r, nullptr);
                framework::GridModel* m = r->grid(0)->model();
                // The fourteen nines match the length of 14 asked of the two total boxes above, so
                // a column and its total take amounts of the same size.
                EXPECT_EQ(m->mask(7), S("99999999999999"));   // 進貨金額
                EXPECT_EQ(m->mask(9), S("9999999999"));       // 營業稅額
            }};
}

Check f7ToTheEntryDate()
{
    return {"F7 goes to the entry date", [](QWidget& w) {
                auto* r = qobject_cast<framework::RecordWindow*>(&w);
                ASSERT_NE(r, nullptr);
                r->toolbar()->click(framework::cmdmenu::Edit);
                ASSERT_EQ(r->pcondflag, framework::COND_EDIT);
                QLineEdit* from = lineOf(w, "fgetkey2");
                // F7 is sent to a box that really has the focus; if the move were refused, the
                // check would stop here and not blame the key. The window must be active, which
                // openAndCheck sees to before the checks of a modeless window.
                ASSERT_TRUE(framework::focusController().moveFocusTo(from));
                QTest::keyClick(from, Qt::Key_F7);
                EXPECT_EQ(QApplication::focusWidget(), lineOf(w, "datadate"));
                r->toolbar()->click(framework::cmdmenu::Abort);
            }};
}

Check buyerNameByTheCustomer()
{
    return {"the buyer's name is the line's customer's", [](QWidget& w) {
                auto* r = qobject_cast<framework::RecordWindow*>(&w);
                ASSERT_NE(r, nullptr);
                framework::GridModel* m = r->grid(0)->model();
                ASSERT_GE(m->rowCount(), 2);
                EXPECT_EQ(m->index(0, 10).data().toString().trimmed(), S("客戶一"));
                EXPECT_EQ(m->index(1, 10).data().toString().trimmed(), QString());   // no buyer number
            }};
}

Check noDefaultLabel()
{
    return {"no box keeps the default caption 欄位說明", [](QWidget& w) { EXPECT_FALSE(shows(w, S("欄位說明"))); }};
}

// The table is built on the first call and shared afterwards. Windows of the menu are given their
// pad and function, such as {1, 1} for "outrecp"; those listed with {} are opened with default
// arguments.
const std::vector<WindowCase>& cases()
{
    static const std::vector<WindowCase> all = {
        {"outrecp", {1, 1, {}}, {helpBar(), goodsCodeCell()}},
        {"inprecp", {2, 1, {}}, {helpBar()}},
        {"obrecp", {1, 2, {}}, {helpBar()}},
        {"ipbrecp", {2, 2, {}}, {helpBar()}},
        {"elsrecp", {4, 1, {}}, {helpBar(), newButtonUncovered(), clerkName(), inputAmountMasks()}},
        {"trecp", {3, 1, {}}, {helpBar(), newButtonUncovered(), f7ToTheEntryDate(), buyerNameByTheCustomer()}},
        {"recphead", {6, 8, {}}, {helpBar(), calendarButtons({"cale_rpbdate", "cale_rpedate"})}},
        {"usermark", {10, 5, {}}, {helpBar()}},
        {"ctm", {6, 1, {}}, {helpBar(), labels({"％ ", "(0～ 5)"}), notTyped("usecredit")}},
        {"sup", {6, 2, {}}, {helpBar()}},
        {"goods", {6, 3, {}}, {helpBar()}},
        {"company", {6, 7, {}}, {helpBar()}},
        {"business", {5, 1, {}},
         {helpBar(), tenDigitNumbers({"irat50", "iptax51", "ta101", "ta103", "ta108", "ta110", "ta115"})}},
        {"busi401", {5, 2, {}}, {helpBar()}},
        {"helpkv", {10, 2, {}}, {helpBar()}},
        {"recpseq", {1, 3, {}},
         {calendarButtons({"cale_datadate", "cale_rpdate3"}), companyName("titlename", "甲公司"),
          labels({"(例如：90年10月，請輸入 9010)", "※該發票購買序號設定時目前號碼需為啟始號碼減1號,且需輸入)"}),
          eightDigits({"init3", "final3", "init2", "final2"})}},
        {"recpitem", {6, 9, {}},
         {companyName("titlename", "甲公司"), labels({"類別", "啟始字母", "啟始號碼", "終止號碼", "目前號碼", "三聯"}),
          twoCopyRowHidden()}},
        {"pgoutrecp", {1, 4, {}},
         {rangePicker<framework::pchoice_x>("發票期間 從"), rangePicker<framework::pchoice_w>("客戶代號 從"),
          rangePicker<framework::pchoice_w>("貨品代號 從")}},
        {"trecpsfmt", {}, {dateRange("發票日期 從", "recpdate1", "recpdate2"), dateRange("登錄日期 從", "datadate1", "datadate2")}},
        {"elsrecpsfmt", {}, {dateRange("發票日期 從", "recpdate1", "recpdate2"), dateRange("登錄日期 從", "datadate1", "datadate2")}},
        {"outrecp0sfmt", {}, {dateRange("發票日期 從", "recpdate1", "recpdate2"), dateRange("登錄日期 從", "datadate1", "datadate2")}},
        {"recpseqform", {}, {caption("提取發票號碼功能視窗"), noDefaultLabel()}},
        {"busiform", {}, {labels({"(90年1月請輸入 90 , 01)", "(空白=無上期資料)"})}},
        {"getaddr", {},
         {countyListOnItsLastRow([](QWidget& w) {
             // Without the button nothing opens, and `rows` keeps its starting 0, so the check
             // reports a failure and does not crash.
             if (auto* b = w.findChild<QPushButton*>(S("Level1")))
                 b->click();
         })}},
        {"addredit", {10, 13, {}},
         {countyListOnItsLastRow([](QWidget& w) {
             // This window opens the list by a double-click in the county box, where "getaddr" has
             // a button for it.
             if (auto* county = w.findChild<QLineEdit*>(S("County")))
                 QTest::mouseDClick(county, Qt::LeftButton);
         })}},
    };
    return all;
}

// Opens `c.window` and runs its checks on it: a modal window while it runs, then closed.
void openAndCheck(const WindowCase& c)
{
    const QString name = S(c.window);
    bool checked = false;
    // Shared by the modal and the modeless path. The flag is raised before the checks run, so a
    // check that turns the event loop cannot cause them to be started again.
    auto runChecks = [&](QWidget& w) {
        checked = true;
        for (const Check& check : c.checks) {
            SCOPED_TRACE(check.what);
            check.run(w);
        }
    };
    // For a modal window open() does not return until the window closes, so its checks have to
    // come from a timer that fires inside the window's own loop.
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* w = qobject_cast<framework::stdforms*>(QApplication::activeModalWidget());
        if (!w || checked)
            return;
        // Stopped first, because some checks open pickers and so run further event loops in which
        // it would fire again.
        timer.stop();
        runChecks(*w);
        // Closes the modal window, which lets the open() call below return.
        w->release();
    });
    timer.start();
    const core::Opened o = core::windowRegistry().open(name, c.args);
    // A modeless window has not stopped the timer by now; left running, it could take a picker
    // opened by a check for the window under test.
    timer.stop();
    if (o.window) {
        o.window->activateWindow();
        // Lets the activation and the first layout take effect before the checks look at focus,
        // positions and visibility.
        QCoreApplication::processEvents();
        runChecks(*o.window);
        if (auto* f = qobject_cast<framework::stdforms*>(o.window))
            f->release();
        // Deferred deletions otherwise wait for an event loop, which this test does not enter
        // here. Sending them now removes the window before the next one opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Fails when the registry gave no window and no modal one appeared, so that a case cannot pass
    // with its checks unrun.
    EXPECT_TRUE(checked) << "did not open";
}

}  // namespace

TEST(WindowControls, EachWindowPlacesTheControlsOfItsMakeUp)
{
    test::TempSite site;
    ASSERT_TRUE(site.openData());
    // The rows depend on one another. The number range AB 00000100 to 00000149 has its current
    // number at 00000099, one below the first, so 00000100 is the next to use. Its months 11511 to
    // 11512 are November and December of year 115, that is 2026, which takes in the invoice of
    // 2026-12-01. T1, G1, W1 and K1 are the keys that the later rows point to.
    for (const char* sql : {
             "INSERT INTO ga.company (titleno, titlename, busitypeno) VALUES ('T1', '甲公司', '1')",
             "INSERT INTO recpseq (tradeno, titleno, brecpmoth, erecpmoth, rfixmark, rphead3, init3, final3, nowcount3) "
             "VALUES ('R1', 'T1', '11511', '11512', 1, 'AB', '00000100', '00000149', '00000099')",
             "INSERT INTO st.goods (goodno, goodname, unit) VALUES ('G1', '螺絲', '支'), ('G2', '螺帽', '個')",
             "INSERT INTO outrecp (recpno, titleno, recpdate, recptype, taxmark, imaxnop) VALUES ('AB00000100', 'T1', '2026-12-01', 1, 1, 1)",
             "INSERT INTO outritem (recpno, line_no, goodno, goodname, pkno) VALUES ('AB00000100', 1, 'G1', '螺絲', 1)",
             "INSERT INTO waker (wakerno, wakename) VALUES ('W1', '王經辦')",
             "INSERT INTO elsrecp (billno, titleno, wakerno) VALUES ('E1', 'T1', 'W1')",
             "INSERT INTO st.ctm (ctmno, ctmname, idno) VALUES ('K1', '客戶一', '99999999')",
             "INSERT INTO trecp (billno, titleno) VALUES ('B1', 'T1')",
             "INSERT INTO trecitem (billno, line_no, recpfmt, idno, ctmno) VALUES ('B1', 1, '31', '12345675', 'K1'), "
             "('B1', 2, '31', '', 'K1')",
         })
        ASSERT_TRUE(store::connection().exec(S(sql))) << sql << store::connection().lastError().toStdString();

    // The main window comes before the cases, since its registry opens them. Its size leaves the
    // windows room to be laid out.
    test::ProgramMainWindow program(QSize(1280, 800));
    core::WindowRegistry& registry = program.registry();

    for (const WindowCase& c : cases()) {
        SCOPED_TRACE(c.window);
        // An unknown name ends the whole test here, before openAndCheck would report it merely as
        // a window that did not open.
        ASSERT_TRUE(registry.has(S(c.window)));
        // Made anew for each window, so that nothing about message boxes carries over from one
        // case to the next.
        test::Boxes boxes;
        openAndCheck(c);
    }
}
