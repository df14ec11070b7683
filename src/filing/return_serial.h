#pragma once
// The serial of a return is unique in its table, which has no unique key: a save checks it
// inside its own transaction, where no other workstation can add the same serial meanwhile.

#include "filing/return_form.h"

#include <QString>

namespace tav::filing {

// Whether another row of the form's table than `ownRid` (0: a row not yet saved) holds the
// serial.
bool serialTaken(ReturnForm form, const QString& appno, qint64 ownRid);

}  // namespace tav::filing
