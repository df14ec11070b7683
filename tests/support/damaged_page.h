#pragma once
// A database file with one page of a table damaged, its catalogue intact: the table's first
// (root) page overwritten with zeros, as a failing disk leaves it. The file must not be open
// on the process's connection meanwhile.

#include <QByteArray>
#include <QString>

namespace tav::test {

// Zeroes the root page of `table` in the database `file`; the page's bytes as they were, to
// put back with restorePage() (empty, with a failure of the test, when there is no such table).
QByteArray zeroTablePage(const QString& file, const QString& table);
// Writes the bytes that zeroTablePage() took back in their place.
void restorePage(const QString& file, const QString& table, const QByteArray& page);

}  // namespace tav::test
