#pragma once
// The checked repair of a table file with messages.

#include <QString>

namespace tav::core {

// Checks the type byte and the record count of a table file and repairs them: an
// unaccepted type byte becomes 0x30, a wrong count the count of whole records. An empty
// name asks for the file. With `backup` 1 the file is first copied to the same name
// with ".FIX" for its last four characters; with `display` 1 each step is shown.
// Returns the number of repairs; -1 no file chosen; -2 the file cannot be opened (or its
// copy cannot be made); -3 the file is no table whose header can be repaired, left as
// it was.
int FixTable(const QString& fileName = QString(), int backup = 0, int display = 0);

}  // namespace tav::core
