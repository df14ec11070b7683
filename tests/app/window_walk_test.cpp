// Every registered window opened through the registry as the menu opens it, on a site with two
// rows in every table, and every button of each kind of window pressed once:
// - record and code-table windows: the toolbar's Search, Print and Adjust and the navigator's
//   Browse open their real partner windows (a browse lists both rows in key order; its OK hands
//   the chosen row back and the window goes to it, its Cancel hands nothing back); every key
//   box is reached by its name; New, Edit, Undo and F5 to F7 put the focus where the window's
//   `pgetkey` and `pfocus_f5` to `pfocus_f7` paths say;
// - print windows: the preview comes up (or a box says why) and the window keeps its size and
//   place, print writes a PDF file (or a box says why), the printer set-up, the file output,
//   the export and the adjust button each answer, and exit closes the window;
// - pick, query and criteria windows: OK hands the chosen key back (a query's result list, where
//   it opens, is answered by its own OK), Cancel hands back nothing.
// One row per record window; a window's row names what each button opens ("" where the button
// is not shown).

#include "framework/bars/cmdmenu.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/printer_choice.h"
#include "framework/bars/prtseter.h"
#include "framework/base/focus_controller.h"
#include "framework/base/stdforms.h"
#include "framework/controls/fgetkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/grids/grid_model.h"
#include "framework/grids/showgrid.h"
#include "framework/patterns/boxes_form.h"
#include "framework/patterns/browse_window.h"
#include "framework/patterns/criteria_window.h"
#include "framework/patterns/pick_window.h"
#include "framework/patterns/print_window.h"
#include "framework/patterns/query_window.h"
#include "framework/patterns/record_pattern.h"
#include "platform/store/cursor.h"
#include "platform/ui/answerer.h"
#include "support/every_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPointer>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tav;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

struct Walk {
    const char* name;
    const char* search;
    const char* browse;
    const char* print;
    const char* adjust;
    const char* firstKey;   // the key box focused after New ("": New not shown or not to a key box)
};

// The record windows and the code tables, with the windows their buttons open.
const std::vector<Walk>& walks()
{
    static const std::vector<Walk> all = {
        {"outrecp", "outrecpsfmt", "lookoutrbrs", "poutrecp", "scr_outrecp", ""},
        {"inprecp", "inprecpsfmt", "lookinprbrs", "", "scr_inprecp", ""},
        {"obrecp", "obrecpsfmt", "lookobrbrs", "pobrecpform", "scr_obrecp", ""},
        {"ipbrecp", "ipbrecpsfmt", "lookipbrbrs", "pipbrecpform", "scr_ipbrecp", ""},
        {"elsrecp", "elsrecpsfmt", "", "pelsrecp", "scr_elsrecp", ""},
        {"trecp", "trecpsfmt", "", "ptrecp", "scr_trecp", ""},
        {"recphead", "", "", "", "scr_recphead", ""},
        {"recpitem", "recpisfmt", "", "", "scr_recpitem", ""},
        {"usermark", "", "", "pusermark", "", ""},
        {"outrecp0", "outrecp0sfmt", "", "", "scr_outrecp0", ""},
        {"ctm", "ctmsfmt", "lookctmbrs", "pctm", "scr_ctm", "fgetkey1"},
        {"goods", "goodsfmt", "lookgoodbrs", "pgoods", "scr_goods", ""},
        {"sup", "supssfmt", "looksupbrs", "psup", "scr_sup", "fgetkey1"},
        {"helpkv", "helpsfmt", "", "phelpkv", "scr_helpkv", ""},
        {"company", "companysfmt", "lookcompanybrs", "", "scr_company", ""},
        {"business", "appnosfmt", "lookbusi403brs", "pbusi403", "scr_business", ""},
        {"busi401", "appnosfmt1", "lookbusi401brs", "pbusi401", "scr_busi401", ""},
        {"recpseq", "recpisfmt", "lookrecpseqbrs", "", "scr_recpseq", ""},
        {"kind", "", "", "", "scr_kind", ""},
        {"saletype", "", "", "", "scr_saletype", ""},
        {"waker", "", "", "", "scr_waker", ""},
        {"sales", "", "", "", "scr_sales", ""},
        {"phrase", "", "", "", "scr_phrase", ""},
    };
    return all;
}

QSet<QWidget*> shownWindows()
{
    QSet<QWidget*> out;
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<framework::stdforms*>(w) && w->isVisible())
            out.insert(w);
    return out;
}

// What a press brought up: the registered names newly open, in order, and the rows of the
// first browse window among them (its first column).
struct Pressed {
    QStringList opened;
    QStringList browsed;
    bool browseSeen = false;
};

// Presses `button` as a user does. Every window it brings up is noted by its registered name
// and closed again (a browse cancelled after its rows are read); modeless ones after the press.
Pressed press(test::EveryWindowSite& site, QAbstractButton* button)
{
    Pressed p;
    QSet<QString> before;
    for (const QString& n : site.names())
        if (site.registry().isOpen(n))
            before.insert(n);
    const QSet<QWidget*> shown = shownWindows();
    auto noteOpened = [&] {
        for (const QString& n : site.names())
            if (site.registry().isOpen(n) && !before.contains(n) && !p.opened.contains(n))
                p.opened << n;
    };
    QTimer timer;
    timer.setInterval(5);
    QPointer<QWidget> handled;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* top = QApplication::activeModalWidget();
        if (!top || top == handled || shown.contains(top))
            return;
        handled = top;
        noteOpened();
        if (auto* b = qobject_cast<framework::BrowseWindow*>(top)) {
            if (!p.browseSeen) {
                p.browseSeen = true;
                for (int r = 0; r < b->Showgrid1->model()->rowCount(); ++r)
                    p.browsed << b->Showgrid1->model()->text(r, 0).trimmed();
            }
            QTest::mouseClick(b->Showgrid1->Command2, Qt::LeftButton);
        }
        if (auto* d = qobject_cast<QDialog*>(top); d && d->isVisible())
            d->done(0);
    });
    timer.start();
    QTest::mouseClick(button, Qt::LeftButton);
    timer.stop();
    noteOpened();
    for (QWidget* w : shownWindows())
        if (!shown.contains(w))
            static_cast<framework::stdforms*>(w)->release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return p;
}

QAbstractButton* shownButton(framework::stdforms& w, const char* path)
{
    auto* b = qobject_cast<QAbstractButton*>(w.resolve(QLatin1String(path)));
    return b && b->isVisibleTo(&w) && b->isEnabled() ? b : nullptr;
}

// The path of `widget` in `w` by the names of the parts it stands in.
QString pathOf(framework::stdforms& w, QWidget* widget)
{
    QStringList parts;
    for (QWidget* p = widget; p && p != &w; p = p->parentWidget()) {
        const QString name = p->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && !qobject_cast<QAbstractScrollArea*>(p))
            parts.prepend(name);
    }
    return parts.join(QLatin1Char('.'));
}

void walk(test::EveryWindowSite& site, const Walk& walk, framework::stdforms& w)
{
    const struct {
        const char* button;
        const char* expected;
        const char* what;
    } buttons[] = {{"cmdmenu1.seabtn", walk.search, "Search"},
                   {"fpointer1.browbtn", walk.browse, "Browse"},
                   {"cmdmenu1.prnbtn", walk.print, "Print"},
                   {"cmdmenu1.showbtn", walk.adjust, "Adjust"}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.what);
        QAbstractButton* button = shownButton(w, b.button);
        const QString expected = QLatin1String(b.expected);
        if (expected.isEmpty()) {
            EXPECT_EQ(button, nullptr) << "shown, and reaching no window of the table";
            continue;
        }
        ASSERT_NE(button, nullptr) << "not shown";
        const Pressed p = press(site, button);
        ASSERT_FALSE(p.opened.isEmpty()) << "opened nothing";
        EXPECT_EQ(p.opened.first().toLower(), expected.toLower());
        if (b.button == std::string("fpointer1.browbtn")) {
            EXPECT_TRUE(p.browseSeen);
            EXPECT_EQ(p.browsed, (QStringList{S("1"), S("2")})) << "both rows in key order";
        }
    }
    // Every key box is reached by the path of the parts it stands in.
    for (framework::fgetkey* box : w.findChildren<framework::fgetkey*>()) {
        const QString path = pathOf(w, box);
        EXPECT_EQ(w.resolve(path), box) << path.toStdString();
    }
    if (*walk.firstKey) {
        QWidget* key = w.resolve(QLatin1String(walk.firstKey));
        ASSERT_NE(key, nullptr) << walk.firstKey;
        QAbstractButton* newbtn = shownButton(w, "cmdmenu1.newbtn");
        ASSERT_NE(newbtn, nullptr);
        w.window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.window()));
        press(site, newbtn);
        QWidget* focused = QApplication::focusWidget();
        EXPECT_TRUE(focused && (focused == key || key->isAncestorOf(focused)))
            << "after New the focus is on " << walk.firstKey << ", not on "
            << (focused ? focused->objectName().toStdString() : std::string("nothing"));
        // F5 from the next box brings the focus back to the key box.
        if (focused) {
            QTest::keyClick(focused, Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
            focused = QApplication::focusWidget();
            EXPECT_TRUE(focused && (focused == key || key->isAncestorOf(focused))) << "F5 goes to " << walk.firstKey;
        }
        if (QAbstractButton* undo = shownButton(w, "cmdmenu1.abortbtn"))
            press(site, undo);
    }
}

}  // namespace

TEST(WindowWalk, EveryWindowsButtonsOpenTheirRealPartnersAndItsKeyBoxesAreReachable)
{
    test::EveryWindowSite site;
    int walked = 0;
    for (const QString& name : site.names()) {
        SCOPED_TRACE(name.toStdString());
        const Walk* row = nullptr;
        for (const Walk& w : walks())
            if (name.compare(QLatin1String(w.name), Qt::CaseInsensitive) == 0)
                row = &w;
        const bool opened = site.visit(name, [&](QWidget& window) {
            auto* w = qobject_cast<framework::stdforms*>(&window);
            const bool recordWindow = w && w->resolve(QStringLiteral("cmdmenu1"));
            if (!recordWindow)
                return;
            if (!row) {
                ADD_FAILURE() << "a record or code-table window without its row";
                return;
            }
            ++walked;
            walk(site, *row, *w);
        });
        EXPECT_TRUE(opened) << "did not open";
    }
    EXPECT_EQ(walked, int(walks().size()));
}

namespace {

// Chooses the pick list's current row (its first row when none is current) with OK, after a
// click on its first cell where the list takes its answer from the last click.
void choose(framework::PickWindow& p)
{
    QTableView* grid = p.Showgrid1->Grid1;
    if (p.declared().okKeepsLastClick && p.Showgrid1->model()->rowCount() > 0) {
        const int row = std::max(0, grid->currentIndex().row());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
    }
    QTest::mouseClick(p.Showgrid1->Command1, Qt::LeftButton);
}

// Runs `step` while answering every modal window it brings up (other than those shown before):
// a pick, query or criteria window by its OK (by closing it when OK keeps it open), any other
// by closing it; each by its registered name, in `opened`.
void answeringModals(test::EveryWindowSite& site, const std::function<void()>& step, QStringList* opened = nullptr)
{
    const QSet<QWidget*> shown = shownWindows();
    QSet<QString> before;
    for (const QString& n : site.names())
        if (site.registry().isOpen(n))
            before.insert(n);
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* top = QApplication::activeModalWidget();
        if (!top || shown.contains(top))
            return;
        if (opened)
            for (const QString& n : site.names())
                if (site.registry().isOpen(n) && !before.contains(n) && !opened->contains(n))
                    *opened << n;
        const QPointer<QWidget> answered = top;
        if (auto* p = qobject_cast<framework::PickWindow*>(top))
            choose(*p);
        else if (auto* b = qobject_cast<framework::BoxesForm*>(top))
            QTest::mouseClick(b->Command1, Qt::LeftButton);
        if (!answered || !answered->isVisible())
            return;
        if (auto* f = qobject_cast<framework::stdforms*>(top))
            f->release();
        else if (auto* d = qobject_cast<QDialog*>(top))
            d->done(0);
    });
    timer.start();
    step();
    timer.stop();
    QCoreApplication::processEvents();
}

// The widget that takes the focus for `part` (a labelled box's text box).
QWidget* entryOf(QWidget* part)
{
    while (part && part->focusProxy())
        part = part->focusProxy();
    return part;
}

// Whether `entry` takes the focus and input now: shown, enabled and let in by its entry rule.
bool takesInput(const QWidget* entry)
{
    return entry && entry->isVisible() && entry->isEnabled() && framework::focusController().mayEnter(entry);
}

bool focusIsOn(const QWidget* target)
{
    const QWidget* f = QApplication::focusWidget();
    return target && f && (f == target || target->isAncestorOf(f));
}

std::string focusName(framework::stdforms& w)
{
    QWidget* f = QApplication::focusWidget();
    return f ? pathOf(w, f).toStdString() : std::string("nothing");
}

// After New and Edit the focus is on the key box that `pgetkey` names; where that box takes no
// input now (or the path names none), on a box of the window that does.
void expectFocusOnTheKeyBox(framework::stdforms& w, const char* step)
{
    SCOPED_TRACE(step);
    QWidget* key = entryOf(w.resolve(w.pgetkey));
    if (takesInput(key)) {
        EXPECT_TRUE(focusIsOn(key)) << "the focus is on " << focusName(w) << ", not on " << w.pgetkey.toStdString();
        return;
    }
    QWidget* f = QApplication::focusWidget();
    EXPECT_TRUE(f && w.isAncestorOf(f) && framework::focusController().joined(f) && takesInput(f))
        << w.pgetkey.toStdString() << " takes no input: the focus is on " << focusName(w);
}

// F5 to F7 from the focused box: the focus goes to the box the window's path names where it
// takes input now, and stays where it was otherwise.
void expectFunctionKeysFollowTheirPaths(framework::stdforms& w)
{
    for (int fkey : {5, 6, 7}) {
        SCOPED_TRACE("F" + std::to_string(fkey));
        QWidget* from = QApplication::focusWidget();
        ASSERT_NE(from, nullptr);
        QWidget* target = entryOf(w.resolve(w.focusTarget(fkey)));
        QTest::keyClick(from, Qt::Key(Qt::Key_F5 + (fkey - 5)));
        if (takesInput(target))
            EXPECT_TRUE(focusIsOn(target)) << "on " << focusName(w) << ", not on " << w.focusTarget(fkey).toStdString();
        else
            EXPECT_EQ(QApplication::focusWidget(), from) << w.focusTarget(fkey).toStdString() << " moved the focus";
    }
}

// Undo ends in the idle state with the focus on the key box, or where it was when the key box
// takes no input.
void undo(test::EveryWindowSite& site, framework::stdforms& w)
{
    QAbstractButton* button = shownButton(w, "cmdmenu1.abortbtn");
    ASSERT_NE(button, nullptr);
    QWidget* before = QApplication::focusWidget();
    answeringModals(site, [&] { QTest::mouseClick(button, Qt::LeftButton); });
    EXPECT_EQ(w.pcondflag, framework::COND_IDLE);
    QWidget* key = entryOf(w.resolve(w.pgetkey));
    EXPECT_TRUE(focusIsOn(key) || QApplication::focusWidget() == before) << "after Undo the focus is on " << focusName(w);
}

void walkFocus(test::EveryWindowSite& site, framework::stdforms& w)
{
    w.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window()));
    if (QAbstractButton* newbtn = shownButton(w, "cmdmenu1.newbtn")) {
        answeringModals(site, [&] { QTest::mouseClick(newbtn, Qt::LeftButton); });
        if (w.pcondflag == framework::COND_NEW) {   // a New that asks first may have been refused
            expectFocusOnTheKeyBox(w, "New");
            expectFunctionKeysFollowTheirPaths(w);
            undo(site, w);
        }
    }
    if (QAbstractButton* editbtn = shownButton(w, "cmdmenu1.editbtn")) {
        answeringModals(site, [&] { QTest::mouseClick(editbtn, Qt::LeftButton); });
        if (w.pcondflag == framework::COND_EDIT) {
            expectFocusOnTheKeyBox(w, "Edit");
            undo(site, w);
        }
    }
}

}  // namespace

TEST(WindowWalk, EveryRecordWindowsFocusFollowsItsDeclaredPathsAfterNewEditUndoAndTheFunctionKeys)
{
    test::EveryWindowSite site;
    int walked = 0;
    for (const QString& name : site.names()) {
        SCOPED_TRACE(name.toStdString());
        site.visit(name, [&](QWidget& window) {
            // The record toolbar's windows; the code tables' toolbar moves no focus of its own.
            auto* w = qobject_cast<framework::stdforms*>(&window);
            if (!w || !qobject_cast<framework::cmdmenu*>(w->resolve(QStringLiteral("cmdmenu1"))))
                return;
            ++walked;
            walkFocus(site, *w);
        });
    }
    EXPECT_EQ(walked, 18);   // the record windows of the table above; the five code tables aside
}

namespace {

// The prompts a step showed other than wait windows.
QStringList boxesShown(const ui::Answerer& a)
{
    QStringList out;
    for (const QString& t : a.shown())
        if (!t.startsWith(QLatin1Char('C')) && !t.startsWith(QLatin1Char('D')))
            out << t;
    return out;
}

void walkPrint(test::EveryWindowSite& site, framework::PrintWindow& w, const QString& pdf)
{
    framework::prtseter* bar = w.printBar();
    auto shown = [&w](QAbstractButton* b) { return b && b->isVisibleTo(&w) && b->isEnabled() ? b : nullptr; };
    QWidget* frame = qobject_cast<QMdiSubWindow*>(w.parentWidget()) ? w.parentWidget() : &w;
    {
        SCOPED_TRACE("preview");
        QAbstractButton* preview = shown(bar->prvbtn);
        ASSERT_NE(preview, nullptr);
        const QRect placed = frame->geometry();
        bool previewed = false;
        ui::Answerer a;
        a.expect(QStringLiteral("預覽列印"), ui::Answerer::showIt(), [&] { previewed = true; });
        answeringModals(site, [&] { QTest::mouseClick(preview, Qt::LeftButton); });
        EXPECT_TRUE(previewed || !boxesShown(a).isEmpty()) << "neither the preview nor a box came up";
        EXPECT_EQ(frame->geometry(), placed) << "the window moved or changed its size";
    }
    {
        SCOPED_TRACE("print to a PDF file");
        QAbstractButton* print = shown(bar->prtbtn);
        ASSERT_NE(print, nullptr);
        QFile::remove(pdf);
        core::programPrinter().setOutputFormat(QPrinter::PdfFormat);
        core::programPrinter().setOutputFileName(pdf);
        ui::Answerer a;
        answeringModals(site, [&] { QTest::mouseClick(print, Qt::LeftButton); });
        EXPECT_TRUE(QFileInfo(pdf).size() > 0 || !boxesShown(a).isEmpty()) << "no PDF file and no box";
    }
    {
        SCOPED_TRACE("printer set-up");
        QAbstractButton* setUp = shown(bar->prtsetbtn);
        ASSERT_NE(setUp, nullptr);
        ui::Answerer a;
        answeringModals(site, [&] { QTest::mouseClick(setUp, Qt::LeftButton); });
        EXPECT_FALSE(a.shown().isEmpty()) << "no printer dialog";
    }
    if (QAbstractButton* toFile = shown(bar->trsbtn)) {
        SCOPED_TRACE("file output");
        ui::Answerer a;
        QStringList opened;
        answeringModals(site, [&] { QTest::mouseClick(toFile, Qt::LeftButton); }, &opened);
        EXPECT_TRUE(opened.contains(QStringLiteral("kvpreview")) || !boxesShown(a).isEmpty()) << "no previewer and no box";
    }
    if (QAbstractButton* exported = shown(bar->exportbtn)) {
        SCOPED_TRACE("export");
        ui::Answerer a;
        answeringModals(site, [&] { QTest::mouseClick(exported, Qt::LeftButton); });
        EXPECT_FALSE(boxesShown(a).isEmpty()) << "the export said nothing";
    }
    if (QAbstractButton* adjust = shown(bar->prgsetbtn)) {
        SCOPED_TRACE("adjust");
        ui::Answerer a;
        QStringList opened;
        answeringModals(site, [&] { QTest::mouseClick(adjust, Qt::LeftButton); }, &opened);
        EXPECT_FALSE(opened.isEmpty()) << "no adjust window";
    }
    {
        SCOPED_TRACE("exit");
        QAbstractButton* exit = shown(bar->exitbtn);
        ASSERT_NE(exit, nullptr);
        QWidget* front = QApplication::activeModalWidget();
        ASSERT_TRUE(!front || front == &w) << front->metaObject()->className() << " is still in front";
        answeringModals(site, [&] { QTest::mouseClick(exit, Qt::LeftButton); });
        EXPECT_FALSE(w.isVisible()) << "still open";
    }
}

}  // namespace

TEST(WindowWalk, EveryPrintWindowPreviewsPrintsToPdfSetsUpItsPrinterAndExits)
{
    test::EveryWindowSite site;
    QTemporaryDir out;
    int walked = 0;
    for (const QString& name : site.names()) {
        SCOPED_TRACE(name.toStdString());
        site.visit(name, [&](QWidget& window) {
            if (auto* w = qobject_cast<framework::PrintWindow*>(&window)) {
                ++walked;
                walkPrint(site, *w, QDir(out.path()).filePath(name + QStringLiteral(".pdf")));
            }
        });
    }
    core::programPrinter().setOutputFileName(QString());
    EXPECT_EQ(walked, 23);
}

namespace {

// What a pick, query or criteria window answered as it closed.
struct Answer {
    QString key;        // its `pkeyvalue`
    QString handBack;   // the caller's hand-back variable after it ("" when none is declared)
    bool closed = false;
    QStringList boxes;  // what it said
    QStringList lists;  // the windows it opened (a query's result list)
};

QString handBackOf(const QString& variable) { return variable.isEmpty() ? QString() : core::globals().text(variable); }

// Fills a query's boxes as a clerk who wants both rows does, where the query lists what it
// finds: every date range from the first row's date to the second's (a search over all its
// boxes at once, or a range criterion), a pattern that both rows match ("_" is any one
// character); else the first row's key in the first criterion. True when a list should open.
bool fillForBothRows(framework::QueryWindow& q)
{
    const framework::QueryDeclaration& d = q.declared();
    framework::ControlSet* boxes = q.controls();
    if (!d.resultList.isEmpty() && d.gather) {
        // Its date boxes stand in pairs, each range's begin before its end.
        QStringList dates;
        for (const framework::ControlDecl& c : d.controls)
            if (core::textDate(boxes->value(c.name).toString().trimmed()).isValid())
                dates << c.name;
        for (int i = 0; i + 1 < dates.size(); i += 2) {
            boxes->setValue(dates[i], core::dateText(QDate(2026, 11, 1)));
            boxes->setValue(dates[i + 1], core::dateText(QDate(2026, 11, 2)));
        }
        return true;
    }
    if (!d.resultList.isEmpty())
        for (const framework::QueryCriterion& c : d.criteria) {
            if (c.rule == framework::QueryRule::Between && core::textDate(boxes->value(c.control).toString().trimmed()).isValid()) {
                boxes->setValue(c.control, core::dateText(QDate(2026, 11, 1)));
                boxes->setValue(c.toControl, core::dateText(QDate(2026, 11, 2)));
                return true;
            }
            if (c.rule == framework::QueryRule::BeginsWith || c.rule == framework::QueryRule::Contains) {
                boxes->setValue(c.control, QStringLiteral("_"));
                return true;
            }
        }
    if (!d.criteria.empty())
        boxes->setValue(d.criteria.front().control, QStringLiteral("1"));
    return false;
}

// Presses OK or Cancel of the window, answering what it opens by its OK.
Answer press(test::EveryWindowSite& site, framework::stdforms& w, QAbstractButton* button, const QString& handBack)
{
    Answer a;
    ui::Answerer boxes;
    answeringModals(site, [&] { QTest::mouseClick(button, Qt::LeftButton); }, &a.lists);
    a.key = w.pkeyvalue.toString();
    a.handBack = handBackOf(handBack);
    a.closed = !w.isVisible();
    a.boxes = boxesShown(boxes);
    return a;
}

const QStringList kRowKeys{QStringLiteral("1"), QStringLiteral("2")};

}  // namespace

TEST(WindowWalk, EveryPickQueryAndCriteriaWindowHandsBackOnOkAndNothingOnCancel)
{
    test::EveryWindowSite site;
    const QString marker = QStringLiteral("walk");
    QStringList resultLists, listsOpened;
    int walked = 0;
    for (const QString& name : site.names()) {
        for (const bool ok : {true, false}) {
            SCOPED_TRACE(name.toStdString() + (ok ? " OK" : " Cancel"));
            site.visit(name, [&](QWidget& window) {
                if (auto* p = qobject_cast<framework::PickWindow*>(&window)) {
                    const framework::PickDeclaration& d = p->declared();
                    if (d.rows == framework::PickRows::CallerSelected || d.rows == framework::PickRows::CallerCursor)
                        return;   // its rows come from its caller: a query's result list is walked by the query
                    walked += ok ? 1 : 0;
                    const int row = p->Showgrid1->Grid1->currentIndex().row();
                    const QString chosen = p->Showgrid1->model()->text(row, 0).trimmed();
                    const Answer a = press(site, *p, ok ? p->Showgrid1->Command1 : p->Showgrid1->Command2, d.handBack);
                    EXPECT_TRUE(a.closed);
                    if (ok && !d.answer) {
                        EXPECT_TRUE(kRowKeys.contains(chosen)) << "the list opens on a row: " << chosen.toStdString();
                        EXPECT_EQ(a.key.trimmed(), chosen) << "OK hands back the chosen row";
                    } else if (ok) {
                        EXPECT_NE(a.key, d.cancelValue.toString()) << "OK hands back the answer made of the row";
                    } else {
                        EXPECT_EQ(a.key, d.cancelValue.toString());
                    }
                    if (!d.handBack.isEmpty())
                        EXPECT_EQ(a.handBack, a.key) << "the hand-back variable holds the answer";
                    return;
                }
                if (auto* q = qobject_cast<framework::QueryWindow*>(&window)) {
                    const framework::QueryDeclaration& d = q->declared();
                    walked += ok ? 1 : 0;
                    if (!d.handBack.isEmpty())
                        core::globals().setText(d.handBack, marker);
                    const bool listed = ok && fillForBothRows(*q);
                    if (listed)
                        resultLists << d.resultList;
                    const Answer a = press(site, *q, ok ? q->Command1 : q->Command2, d.handBack);
                    EXPECT_TRUE(a.closed) << a.boxes.join(QLatin1Char('|')).toStdString();
                    if (ok) {
                        EXPECT_TRUE(kRowKeys.contains(a.key.trimmed())) << "handed back [" << a.key.toStdString() << "]";
                        if (listed)
                            EXPECT_TRUE(a.lists.contains(d.resultList, Qt::CaseInsensitive)) << "its result list did not open";
                        listsOpened << a.lists;
                    } else {
                        EXPECT_FALSE(kRowKeys.contains(a.key.trimmed())) << "Cancel handed back a key";
                        if (!d.handBack.isEmpty())
                            EXPECT_EQ(a.handBack, d.cancelValue.isEmpty() ? marker : d.cancelValue);
                    }
                    if (ok && !d.handBack.isEmpty())
                        EXPECT_EQ(a.handBack, a.key);
                    return;
                }
                if (auto* c = qobject_cast<framework::CriteriaWindow*>(&window)) {
                    const framework::CriteriaDeclaration& d = c->declared();
                    walked += ok ? 1 : 0;
                    const Answer a = press(site, *c, ok ? c->Command1 : c->Command2, d.handBack);
                    if (ok) {
                        // OK answers the boxes, or says which one is missing and stays open.
                        EXPECT_TRUE(a.closed ? a.key != QLatin1String("NOSHOW") : !a.boxes.isEmpty())
                            << "answered [" << a.key.toStdString() << "]";
                    } else {
                        EXPECT_TRUE(a.closed);
                        EXPECT_EQ(a.key, QStringLiteral("NOSHOW"));
                    }
                    if (a.closed && !d.handBack.isEmpty())
                        EXPECT_EQ(a.handBack, a.key);
                }
            });
        }
    }
    EXPECT_EQ(walked, 23 + 13 + 14);   // the picks of their own rows, the queries, the criteria windows
    // Every query's result list was opened by its query and answered by its OK.
    EXPECT_FALSE(resultLists.isEmpty());
    for (const QString& list : resultLists)
        EXPECT_TRUE(listsOpened.contains(list, Qt::CaseInsensitive)) << list.toStdString() << " never opened by its query";
}

namespace {

// Opens the record window's browse and answers it with `answer` (run on the browse window);
// the hand-back variable it declared, as the browse leaves it.
QString browseAndAnswer(test::EveryWindowSite& site, framework::stdforms& w, QAbstractButton* browse,
                        const std::function<void(framework::BrowseWindow&)>& answer)
{
    QString handBack;
    bool seen = false;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* b = qobject_cast<framework::BrowseWindow*>(QApplication::activeModalWidget());
        if (!b || seen)
            return;
        seen = true;
        handBack = b->declared().handBack;
        answer(*b);
    });
    timer.start();
    answeringModals(site, [&] { QTest::mouseClick(browse, Qt::LeftButton); });
    timer.stop();
    EXPECT_TRUE(seen) << "no browse came up";
    return handBackOf(handBack);
}

}  // namespace

TEST(WindowWalk, EveryBrowseHandsTheChosenRowBackOnOkAndNothingOnCancel)
{
    test::EveryWindowSite site;
    int walked = 0;
    for (const QString& name : site.names()) {
        SCOPED_TRACE(name.toStdString());
        site.visit(name, [&](QWidget& window) {
            auto* w = qobject_cast<framework::RecordWindow*>(&window);
            QAbstractButton* browse = w ? shownButton(*w, "fpointer1.browbtn") : nullptr;
            if (!browse)
                return;
            ++walked;
            // OK on the second row: it is handed back and the window goes to it.
            const QString chosen = browseAndAnswer(site, *w, browse, [](framework::BrowseWindow& b) {
                QTableView* grid = b.Showgrid1->Grid1;
                ASSERT_EQ(grid->model()->rowCount(), 2);
                grid->setCurrentIndex(grid->model()->index(1, 0));
                QTest::mouseClick(b.Showgrid1->Command1, Qt::LeftButton);
            });
            EXPECT_EQ(chosen.trimmed(), QStringLiteral("2"));
            ASSERT_NE(w->header(), nullptr);
            EXPECT_EQ(w->header()->value(w->decl().mainkey).toString().trimmed(), QStringLiteral("2")) << "the window is not on the row chosen";
            // Cancel hands nothing back.
            const QString cancelled = browseAndAnswer(site, *w, browse, [](framework::BrowseWindow& b) {
                QTest::mouseClick(b.Showgrid1->Command2, Qt::LeftButton);
            });
            EXPECT_TRUE(cancelled.trimmed().isEmpty()) << "handed back [" << cancelled.toStdString() << "]";
        });
    }
    EXPECT_EQ(walked, 11);
}
