#pragma once
// The print frame `prtseter`: the button bar of every print window. Its output buttons
// call the run hook with an output kind and pages 0, 0 (all pages); the export button adds
// the export program "ex_" followed by the window's name; a right-click on the print
// button asks for a page range first, in the page-range dialog `getppage` opened by name.
// The window gives the run hook, which gathers its report's rows and hands them to
// xReport2 (framework/base/report_handoff.h; the print window pattern, framework/patterns/print_window.h).
//
// Rights (when parameter 40 is "1"): print 2, preview 3, to file 4, printer set-up 5,
// export 6, program adjust 7; a denied button is disabled and hidden for the window's life.
// Parameter 111 "1" hides program adjust, parameter 108 "!" hides export, from creation.
// Esc in the window presses the exit button.

#include "framework/base/stdforms.h"

#include <QFrame>
#include <functional>

class QLabel;
class QPushButton;

namespace tav::framework {

// The answer of the page-range dialog read as pages: "NOPRT" prints nothing; a text with "-"
// gives the numbers before and after its first "-" (blanks ignored, 0 where no digits
// stand); anything else, an empty answer too, all pages.
struct PageRange {
    bool print = false;   // false for "NOPRT"
    int first = 0;        // 0 and 0: all pages
    int last = 0;
};
PageRange pageRangeOf(const QString& lcPagescope);

class prtseter : public QFrame, public RightsBearer {
    Q_OBJECT
public:
    explicit prtseter(stdforms* window, const QString& name = QStringLiteral("prtseter1"));

    using RunHook = std::function<void(int kind, int firstPage, int lastPage, const QString& exportProgram)>;
    // The window's run hook (the class's own is empty).
    void setRunHook(RunHook hook) { m_hook = std::move(hook); }

    QPushButton* prvbtn;
    QPushButton* trsbtn;
    QPushButton* prtbtn;
    QPushButton* exitbtn;
    QPushButton* runbtn;
    QPushButton* prtsetbtn;
    QPushButton* prgsetbtn;
    QPushButton* exportbtn;
    QLabel* runboy;
    QLabel* pmark;

    // The buttons' actions.
    void run(int kind, int firstPage, int lastPage, const QString& exportProgram = QString());
    void output(int kind);          // a click on preview, to file, print or export
    void printPageRange();          // the right-click on print
    void printerSetUp();            // a click on printer set-up
    void choosePrinter();           // its right-click
    void adjustProgram();
    void exit();

    void checkRights() override;

protected:
    // Esc in the window leaves it as the exit button does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    stdforms* m_window;
    RunHook m_hook;
};

}  // namespace tav::framework
