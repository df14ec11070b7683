#include "core/form_routines.h"

#include "platform/ui/msgbox.h"
#include "platform/ui/wait_window.h"

namespace tav::core {

void errHandler(int errorNumber, const QString& message, const QString& codeLine, const QString& program,
                int lineNumber)
{
    ui::clearWaitWindow();
    // Joined, not formatted: the message and code line may hold "%" of their own.
    ui::msgbox(QStringLiteral("DError number: ") + QString::number(errorNumber) + QStringLiteral("\nError message: ")
               + message + QStringLiteral("\nLine of code with error: ") + codeLine
               + QStringLiteral("\nLine number of error: ") + QString::number(lineNumber)
               + QStringLiteral("\nProgram with error: ") + program);
}

}  // namespace tav::core
