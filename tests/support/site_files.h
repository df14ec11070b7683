#pragma once
// What the backup, restore and data-link tests look at: marker rows in each database of a
// folder, and a fingerprint of every file under a folder.

#include <QMap>
#include <QString>

namespace tav::test {

// Writes `mark` as the only row of phrase (tax), ctm (st) and dept (ga) of the folder's
// databases that exist.
void writeMarks(const QString& dir, const QString& mark);
// The marks read back, "tax=..,st=..,ga=.." ("-" for a missing database).
QString marks(const QString& dir);
// Every file under `dir` (subfolders included, lock files left out) with its bytes' hash.
QMap<QString, QByteArray> fingerprint(const QString& dir);

}  // namespace tav::test
