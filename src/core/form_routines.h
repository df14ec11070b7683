#pragma once
// Small routines for forms: the run-time error note and the start of a customer pick list.

#include <QString>
#include <QVariant>

class QWidget;

namespace tav::store {
class DataSession;
}

namespace tav::core {

// Clears the wait window and shows the details of a run-time error in a wait window
// that stays until a key is pressed.
void errHandler(int errorNumber, const QString& message, const QString& codeLine, const QString& program,
                int lineNumber);

// Starts a pick window's customer list at `key`: the session's start value (`pkeyvalue`)
// set to it, the window placed at `top`, `left`, and the search view `ctm_sv` (open in the
// session) queried again from that key on. False when the view is not open or fails.
bool Showinit(const QVariant& key, int top, int left, QWidget* window, store::DataSession& session);

}  // namespace tav::core
