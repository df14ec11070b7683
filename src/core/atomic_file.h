#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace tav::core {

// Writes `bytes` as the file `path` so that a reader always finds the old file whole or the
// new file whole: written to a temporary file beside it, flushed to disk, renamed over the
// old one, the folder flushed. With `keepBackup` the old file is kept as `<path>.bak` first.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, bool keepBackup, QString* error = nullptr);

// Tests set this to end the process at the last moment before the rename.
void setBeforeRenameHook(std::function<void()> hook);

}  // namespace tav::core
