#pragma once
// Steps of the start-up program that need no window of their own.

namespace tav::core {

// The version-change upgrade: when parameter 105 is "0" and the stored version `_xoldverno`
// is not set or differs from `_xverno`, asks to go on and runs the database maintenance
// window. The new version is recorded only after the maintenance window has run. False
// when the user said no: the program then ends at once.
bool upgradeOnVersionChange();

// Opens the databases of the data folder; a database that the data folder lacks is sought
// along the search path (a linked product's st or ga). False, with the user told, when
// they cannot be opened or one of them is damaged (the program then ends).
bool openDatabases();

}  // namespace tav::core
