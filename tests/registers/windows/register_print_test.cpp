// The output register window's Print through the real entry print, opened by name: the
// entry on screen is the one printed, and the window is left as it was.

#include "lists_site.h"

#include "core/window_registry.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/bars/prtseter.h"
#include "registers/windows/entry_prints.h"
#include "registers/windows/register_window.h"
#include "support/while_modal.h"

#include <QPushButton>

using namespace tav;

namespace {

// Adds nothing to ListsSite, which supplies the entries, the PDF output and the reading back of
// its text; the name groups the test.
class RegisterPrint : public test::ListsSite {};

TEST_F(RegisterPrint, PrintPrintsTheEntryOnScreen)
{
    outputEntry("T1", "C1", "11502");
    outputEntry("T2", "C1", "11502");
    // The two entries have different invoice numbers, so the printed text shows which of them was
    // printed.
    outputLine("T1", 1, QStringLiteral("AB00000001"), "31", "1", 100, 5);
    outputLine("T2", 1, QStringLiteral("AB00000007"), "31", "1", 700, 35);
    test::Boxes boxes;
    boxes.allowWaitWindows();
    // The registry keeps the window it opens, which is why the test ends with closeAll instead of
    // deleting w.
    auto* w = qobject_cast<framework::RecordWindow*>(core::windowRegistry().open(QStringLiteral("trecp")).window);
    ASSERT_TRUE(w);
    // Go to T2, so that printing the first entry by mistake would be noticed.
    w->navigator()->nextbtn->click();
    ASSERT_EQ(w->header()->value(QStringLiteral("billno")).toString().trimmed(), QStringLiteral("T2"));
    // The output has to be directed to the file before Print is clicked.
    const QString out = pdf("entry.pdf");
    EXPECT_TRUE(test::whileModal<registers::windows::Ptrecp>([&] { w->toolbar()->click(framework::cmdmenu::Print); }, [](registers::windows::Ptrecp& print) {
        EXPECT_TRUE(print.printsFromCaller());
        print.printBar()->prtbtn->click();
        // The print window stays up after printing; leaving it lets the modal call return.
        print.printBar()->exitbtn->click();
    }));
    const QString text = printed(out);
    EXPECT_TRUE(text.contains(QStringLiteral("AB00000007"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("AB00000001")));
    EXPECT_EQ(w->header()->value(QStringLiteral("billno")).toString().trimmed(), QStringLiteral("T2"));
    EXPECT_EQ(w->pcondflag, framework::COND_IDLE);
    core::windowRegistry().closeAll();
}

}  // namespace
