#pragma once
// A shortcut on the user's desktop: a desktop entry file that starts a program.

#include <QString>

namespace tav::core {

// The description every shortcut carries.
inline constexpr const char* shortcutDescription = "Tavonel 系統執行捷徑 2005.05.10";

// The text of the desktop entry of `linkName` that starts `target` in `workingFolder`
// with the icon `icon`.
QString desktopEntry(const QString& linkName, const QString& target, const QString& icon, const QString& workingFolder);

// Writes `<desktop folder>/<link name>.desktop` (an existing one of that name is replaced,
// the new file whole first). The desktop folder is `desktopFolder` when given, else the
// user's. False with `error` when the name is empty or no bare file name, or the file
// cannot be written.
bool genlnk(const QString& linkName, const QString& target, const QString& icon, const QString& workingFolder,
            QString* error = nullptr, const QString& desktopFolder = QString());

}  // namespace tav::core
