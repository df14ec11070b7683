#pragma once
// The value rules of the system-parameter window that the service console shares: how a
// typed temporary folder is stored and how a stored run of zeros is shown.

#include <QString>

namespace tav::core::windows {

// A typed temporary folder as `_xtemppath` keeps it: trimmed, "\" written as "/", with a
// closing "/" added when it has none. An empty box keeps the site's own folder "tmp/"
// (a bare "/" would put the temporary files at the root of the file system).
QString storedTempPath(const QString& typed);

// A stored run as its box shows it: blank when every character is "0".
QString blankWhenZeros(const QString& stored);

}  // namespace tav::core::windows
