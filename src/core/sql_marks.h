#pragma once
// The parameter strings kept in the server table `sysinit` (one row per program name:
// `prgname`, `sysmark`, `sysmark1` unused, `sysmark2` ... `sysmark9`, `sysmark0`), over
// the SQL pass-through connection `_xconnectionid`.

#include <QString>

namespace tav::core {

// Stores one string ("sysmark", "sysmark2" ... "sysmark0": its global without "_x"),
// filled or cut to 500 characters, in the program's row. 1 stored; -1 reading the row
// failed; -2 the update failed; -3 the insert failed; -4 no such string.
int savesqlmark(const QString& program, const QString& stringName);

// Loads the ten strings from the program's row. 1 loaded; -1 reading failed; -2 no row
// for the program (the strings stay as they were).
int getsqlmark(const QString& program);

}  // namespace tav::core
