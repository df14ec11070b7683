#pragma once
// Renumbering the line numbers of an item table or cursor.

#include <QString>

namespace tav::store {
class DataSession;
}

namespace tav::core {

// Puts the rows of the open alias in the order of their numeric line field (rows of equal
// numbers keep their order) and numbers that field 1, 2, 3 ... in the new order. The rows
// are rewritten in place, all or none: a cursor that writes at once does it in one
// transaction, a buffered one keeps the changes for its save (a failure there leaves
// the buffer as it stands, for the save to refuse or the user to revert). Ends on the first row; the
// session's selected alias is kept. False (nothing changed) when the alias or the field
// is unknown or a write fails.
bool chkline(const QString& alias, const QString& lineField, store::DataSession& session);

}  // namespace tav::core
