/*
 * Builds the print window's button bar from one table and turns clicks into calls of the window's
 * run hook. Preview, file, print and export pass through output(), which shows the running picture
 * around the call; a right-click on print asks for pages and calls run() directly. The other
 * buttons leave the window, set up or choose the printer, or open the adjust window. Rights are
 * applied separately by checkRights(), which reads the same table and finds the buttons by object
 * name.
 */
#include "framework/bars/prtseter.h"

#include "framework/controls/bar_button.h"
#include "framework/panels/pchoice_p.h"

#include "core/audit_log.h"
#include "core/page_setup.h"
#include "core/param_catalogue.h"
#include "core/printer_choice.h"
#include "core/site.h"
#include "framework/base/adjust_window.h"
#include "framework/base/pick_call.h"
#include "framework/base/report_handoff.h"
#include "framework/controls/simple_controls.h"
#include "framework/rules/audit.h"
#include "platform/ui/prompt.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>

namespace tav::framework {

namespace {

// In the order of the bar.
const BarButton kButtons[] = {
    {"prvbtn", "螢幕預視", "V", "", "kvprtview.bmp", 3},
    {"trsbtn", "報表轉檔", "T", "", "kvfile.bmp", 4},
    {"prtbtn", "印表列印", "W", "按左鍵列印至印表機,按右鍵可選擇列印頁數", "kvprinter.bmp", 2},
    {"exitbtn", " 結束離開", "H", "", "kvexit.bmp", 0},
    {"runbtn", "執行程序", "", "", "", 0},
    {"prtsetbtn", "印表機設定", "X", "", "kvsetprt.bmp", 5},
    {"prgsetbtn", "程式調整", "G", "", "kvsetprg.bmp", 7},
    {"exportbtn", "資料匯出", "E", "", "kvexport.bmp", 6},
};

// Collects ASCII digits, passing over blanks, and stops at the first other character: "1 2x3"
// gives 12, "x3" gives 0. Nine digits at most are converted, so the result fits an int.
int pageNumber(const QString& part)
{
    QString digits;
    for (QChar c : part)
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
        else if (c != QLatin1Char(' '))
            break;
    return digits.isEmpty() ? 0 : digits.left(9).toInt();
}

// The page-range dialog `getppage`, opened by name through the prompt layer (so that a test
// answers it); its answer is its `pkeyvalue`. Without the dialog nothing is printed.
QString askPageScope(stdforms* window)
{
    // "NOPRT" is the default here and in the picker call, so leaving without an answer counts as a
    // refusal to print.
    const ui::Prompt p{ui::PromptKind::Input, QChar(), QStringLiteral("列印頁數選擇視窗"),
                       QStringLiteral("請輸入頁數範圍   [例: 1-20]"), QStringLiteral("NOPRT")};
    return ui::ask(p, [window] {
               return callPicker(window, QStringLiteral("getppage"), QStringLiteral("NOPRT"), 0, 0, false).value;
           }).toString();
}

}  // namespace

// "3-8" gives pages 3 and 8, "2-" gives 2 and 0, and "5" has no dash and so means all pages, not
// page 5. In "1-20-30" the split is at the first dash and the second number ends at the next one,
// giving 1 and 20.
PageRange pageRangeOf(const QString& lcPagescope)
{
    PageRange r;
    if (lcPagescope.trimmed() == QLatin1String("NOPRT"))
        return r;
    r.print = true;
    const qsizetype dash = lcPagescope.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return r;
    r.first = pageNumber(lcPagescope.left(dash).trimmed());
    r.last = pageNumber(lcPagescope.mid(dash + 1).trimmed());
    return r;
}

prtseter::prtseter(stdforms* window, const QString& name) : QFrame(window), m_window(window)
{
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    // Same order as kButtons: the loop pairs the two by index, so a button added or moved in one
    // must be added or moved in the other, and the count of 8 kept in step.
    QPushButton** slots[] = {&prvbtn, &trsbtn, &prtbtn, &exitbtn, &runbtn, &prtsetbtn, &prgsetbtn, &exportbtn};
    for (int i = 0; i < 8; ++i) {
        auto* b = new scmdbtn(this);
        dressBarButton(b, kButtons[i], false);
        lay->addWidget(b);
        *slots[i] = b;
    }
    // Stays in the bar without a click action of its own.
    runbtn->setVisible(false);
    runboy = new QLabel(this);
    runboy->setObjectName(QStringLiteral("runboy"));
    runboy->setPixmap(QPixmap(picturePath(QStringLiteral("kvrun.gif"))));
    runboy->setVisible(false);
    pmark = new QLabel(QStringLiteral("   0%"), this);
    pmark->setObjectName(QStringLiteral("pmark"));
    pmark->setVisible(false);
    lay->addWidget(runboy);

    connect(prvbtn, &QPushButton::clicked, this, [this] { output(RUN_PREVIEW); });
    connect(trsbtn, &QPushButton::clicked, this, [this] { output(RUN_FILE); });
    connect(prtbtn, &QPushButton::clicked, this, [this] { output(RUN_PRINTER); });
    connect(exportbtn, &QPushButton::clicked, this, [this] { output(RUN_EXPORT); });
    connect(exitbtn, &QPushButton::clicked, this, &prtseter::exit);
    connect(prtsetbtn, &QPushButton::clicked, this, &prtseter::printerSetUp);
    connect(prgsetbtn, &QPushButton::clicked, this, &prtseter::adjustProgram);
    // With this policy Qt reports a right-click as customContextMenuRequested, which serves here
    // as a second action of the button and not as a menu.
    prtbtn->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(prtbtn, &QWidget::customContextMenuRequested, this, &prtseter::printPageRange);
    prtsetbtn->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(prtsetbtn, &QWidget::customContextMenuRequested, this, &prtseter::choosePrinter);

    if (core::markIs(core::param::mark111_noadjust, "1"))
        stdforms::hideForGood(prgsetbtn);
    if (core::markIs(core::param::mark108_noexport, "!"))
        stdforms::hideForGood(exportbtn);
    // The filter sits on the window, not the bar, so key presses delivered to the window are seen
    // here.
    window->installEventFilter(this);
}

bool prtseter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Plain Esc only, and only while the exit button could itself be pressed; otherwise the
        // key goes on to its usual handling.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && exitbtn->isEnabled()
            && exitbtn->isVisible()) {
            // Goes through the button's click, so Esc takes the same way out as the mouse, audit
            // row included.
            exitbtn->click();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// Without a hook the call does nothing. Pages 0 and 0 stand for the whole report.
void prtseter::run(int kind, int firstPage, int lastPage, const QString& exportProgram)
{
    if (m_hook)
        m_hook(kind, firstPage, lastPage, exportProgram);
}

void prtseter::output(int kind)
{
    runboy->setVisible(true);
    // For a window named "prt01" the export program is "ex_prt01"; the other kinds pass an empty
    // name.
    run(kind, 0, 0, kind == RUN_EXPORT ? QStringLiteral("ex_") + m_window->name() : QString());
    runboy->setVisible(false);
}

void prtseter::printPageRange()
{
    // A right-click obeys the button's state too, so a print right that was denied also closes
    // this way to the printer.
    if (!prtbtn->isEnabled() || !prtbtn->isVisible())
        return;
    const PageRange r = pageRangeOf(askPageScope(m_window));
    if (r.print)
        run(RUN_PRINTER, r.first, r.last);
    // Runs after a refused page range as well as after printing.
    m_window->refreshForm();
}

void prtseter::printerSetUp() { framework::printerSetUp(m_window); }

void prtseter::choosePrinter()
{
    if (!prtsetbtn->isEnabled() || !prtsetbtn->isVisible())
        return;
    // A cancelled choice (empty answer) keeps the printer in use.
    const ui::Prompt p{ui::PromptKind::Printer, QChar(), QStringLiteral("選擇印表機"), QStringLiteral("選擇印表機"), QString()};
    const QString chosen = ui::ask(p, [&] {
        // The dialog works on a printer object of its own, starting from the name in use; the
        // program's printer changes only after acceptance, and only by name.
        QPrinter candidate;
        candidate.setPrinterName(core::programPrinter().printerName());
        QPrintDialog dialog(&candidate, m_window);
        return QVariant(dialog.exec() == QDialog::Accepted ? candidate.printerName() : QString());
    }).toString();
    if (!chosen.isEmpty())
        core::programPrinter().setPrinterName(chosen);
}

// Passes the window's name as the opening argument, with no fallback: if the adjust window does
// not open, nothing else is tried.
void prtseter::adjustProgram() { openAdjustWindow(*m_window, {m_window->name()}, false); }

void prtseter::exit()
{
    // Written before the release, while the window and its title are still at hand.
    if (core::auditLogExists())
        auditRow(m_window->windowTitle(), QStringLiteral("離開列印"), QStringLiteral("exitbtn"));
    m_window->release();
}

void prtseter::checkRights()
{
    // A right of 0 in the table marks a button that needs none, such as exit, and is skipped. The
    // table's names must match the buttons' object names for the lookup to find them.
    for (const BarButton& d : kButtons)
        if (d.right)
            m_window->applyRight(findChild<QPushButton*>(QString::fromLatin1(d.name)), d.right);
}

}  // namespace tav::framework
