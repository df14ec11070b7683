#pragma once
// The file search path: where a file that is not where it was first looked for is sought.
// The toolkit folders, then the program's folder list `_xsyspath`, then the linked stock and
// ledger folders.

#include <QString>
#include <QStringList>

namespace tav::core {

// The linked stock folder (parameters 257 and 2/1, used when parameter 213 is "1") and the
// linked ledger folder (parameters 334 and 2/16, used when parameter 333 is "1"); empty when
// not linked or both stretches are blank.
QString linkedStockFolder();
QString linkedLedgerFolder();

// The path of the run from the globals and parameters, as absolute folders in order.
QStringList buildSearchPath();

void setSearchPath(const QStringList& folders);
const QStringList& searchPath();

// The file `name`: in the site folder, else in the first folder of the search path that
// holds it (names without regard to case); empty when nowhere.
QString findFile(const QString& name);

}  // namespace tav::core
