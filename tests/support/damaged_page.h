#pragma once
// A database file with one page of a table (or an index) damaged, its catalogue intact: the
// first (root) page of it overwritten with zeros, as a failing disk leaves it. The file must
// not be open on the process's connection meanwhile.

#include <QByteArray>
#include <QString>

namespace tav::test {

// Zeroes the root page of the table or index `name` in the database `file`; the page's bytes
// as they were, to put back with restorePage() (empty, with a failure of the test, when there
// is no such table or index).
QByteArray zeroRootPage(const QString& file, const QString& name);
// Zeroes the last leaf page of the table `name` (found through SQLite's page statistics), so
// that a read of the table fails part-way, after the rows of its earlier pages; the file's
// change counter is moved on, so that a connection holding the file open reads it anew.
void zeroLastLeafPage(const QString& file, const QString& name);
// Writes the bytes that zeroRootPage() took back in their place.
void restorePage(const QString& file, const QString& name, const QByteArray& page);

}  // namespace tav::test
