#pragma once
// The value rules of the system-parameter window that the service console shares: how a
// typed temporary folder is stored and how a text box's value fills a run of a string.

#include <QString>

namespace tav::core::windows {

// A typed temporary folder as `_xtemppath` keeps it: trimmed, "\" written as "/", with a
// closing "/" added when it has none. An empty box keeps the site's own folder "tmp/"
// (a bare "/" would put the temporary files at the root of the file system).
QString storedTempPath(const QString& typed);

// A box's value for a run of `length` positions: trimmed on both sides, then padded with
// blanks or cut to the length.
QString runValue(const QString& box, int length);

// A stored run as its box shows it: blank when every character is "0".
QString blankWhenZeros(const QString& stored);

}  // namespace tav::core::windows
