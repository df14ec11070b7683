#pragma once

#include <QString>

namespace tav::core {

// A new temporary name: "_" and nine random letters and digits, never repeated in a run.
// Kind "F" gives the name under the temporary folder, any other kind the bare name.
// The bare name is left in the global `_xalias`. Touches no file.
QString tempfile(const QString& kind);

// The temporary folder: `_xtemppath` resolved against the site folder, ending with "/".
QString tempPath();

}  // namespace tav::core
