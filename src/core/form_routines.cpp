/*
 * Shows the details of a run-time error, and restarts a customer list at a given key.
 */
#include "core/form_routines.h"

#include "platform/store/data_session.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/wait_window.h"

#include <QWidget>

namespace tav::core {

void errHandler(int errorNumber, const QString& message, const QString& codeLine, const QString& program,
                int lineNumber)
{
    // Removes an earlier wait text before the error note appears.
    ui::clearWaitWindow();
    // Joined, not formatted: the message and code line may hold "%" of their own.
    ui::msgbox(QStringLiteral("DError number: ") + QString::number(errorNumber) + QStringLiteral("\nError message: ")
               + message + QStringLiteral("\nLine of code with error: ") + codeLine
               + QStringLiteral("\nLine number of error: ") + QString::number(lineNumber)
               + QStringLiteral("\nProgram with error: ") + program);
}

bool Showinit(const QVariant& key, int top, int left, QWidget* window, store::DataSession& session)
{
    // Must come before the requery, which starts from this key.
    session.setKeyValue(key);
    if (window)
        window->move(left, top);
    // A view that is not open is never requeried; the key and window position stay changed even
    // then.
    return session.used(QStringLiteral("ctm_sv")) && session.requery(QStringLiteral("ctm_sv"));
}

}  // namespace tav::core
