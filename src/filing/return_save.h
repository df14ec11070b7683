#pragma once
// The save of a return: a blank serial is refused, and the serial is checked against the
// saved returns inside the save's own transaction, so that of two workstations saving one
// serial at once the second is refused (the table has no unique key to refuse it).

#include "filing/return_form.h"

#include <QString>

namespace tav::store {
class Cursor;
}

namespace tav::filing {

enum class SaveOutcome { Saved, BlankSerial, SerialTaken, Failed };

// Writes the row buffered in `row` (the current row of the form's table) in one transaction.
// A blank or taken serial is told ("W序號不可空白", "此編號已存在檔內") and nothing is
// written; Failed leaves the buffer as it was and the reason in `error`.
SaveOutcome saveReturn(ReturnForm form, store::Cursor& row, QString* error = nullptr);

}  // namespace tav::filing
