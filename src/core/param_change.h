#pragma once
// The report of the system parameters changed since a snapshot.

#include <QString>

namespace tav::core {

// "INIT": copies the ten parameter strings into their snapshots `_ysysmark` ... and
// returns "INIT". "COMP": the positions that differ, per string, as
// "<參 >  40:0/1," (length changes first as "原長:n新長:m,"); with parameter 107 "!" the
// result is also shown, "參數無異動" when nothing changed. Any other kind: "INIT".
QString chksysMark(const QString& kind);

}  // namespace tav::core
