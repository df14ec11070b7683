#pragma once
// The check that a database file can serve, made before the start opens the databases and
// before maintenance works on them.

#include <QString>

namespace tav::core {

// Empty when `file` is a sound database; otherwise why it is damaged: missing, of 0 bytes
// (SQLite would take such a file as a new, empty database), no database at all, or a
// database that holds no table. Read through SQLite alone, so that no lock that the
// process holds on the file is dropped.
QString databaseDamage(const QString& file);

}  // namespace tav::core
