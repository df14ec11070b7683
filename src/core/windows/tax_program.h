#pragma once
// The tax authority's own programs (offline check, filing link): Windows programs run in
// their folder through the configured command, the main window blocked until they end.

#include <QString>

namespace tav::core::windows {

// The folder of the authority's programs: `_xblrdir`, or C:\tvis\BLR\BIN of the
// compatibility layer when it is empty.
QString taxProgramFolder();

// Runs `program` ("BLRCheck.Exe", "BLRMENU.exe") and waits until it ends. A missing folder,
// program or runner is told to the user; false then.
bool runTaxProgram(const QString& program);

}  // namespace tav::core::windows
