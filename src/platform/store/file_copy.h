#pragma once
// Copies of database files that stay safe while the program (or another workstation) has
// them open: SQLite's backup of a consistent state, then a check of the copy.

#include <QString>

namespace tav::store {

// Whether the file begins with the SQLite header.
bool isDatabaseFile(const QString& path);

// Copies the database `from` to `to` (created or replaced) through SQLite's backup and
// checks the copy (`PRAGMA quick_check`, with the BIG5 collation that its indexes use).
// Waits up to about ten seconds for a writer of `from`. False, with the reason, on failure.
bool copyDatabaseFile(const QString& from, const QString& to, QString* error = nullptr);

}  // namespace tav::store
