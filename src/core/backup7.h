#pragma once
// The weekday backup rotation: seven generations of the report layouts, the data folder,
// the customisation programs and the settings file.

#include <QDate>
#include <functional>

namespace tav::core {

enum class Backup7Result {
    NotStarted,   // the drive is missing, the user declined, or the folders cannot be made
    Done,         // the day's copy replaced the one made on that weekday before
    Failed,       // a copy failed; the previous copy of that weekday is kept
};

// The backup drive is the folder `_xbkdisk` names; empty or a bare drive letter stands for
// the root folder "/".
// Copies rpt/, data/ and prg/ of the site (files only) and sysinit.ovl and nwc.dbf into the
// day folder "1" (Monday) to "7" (Sunday) under `_xbkdisk`/`_xbkdir`/<program code>. The
// new copy is made whole beside the old one first and only then replaces it. Databases
// are copied through SQLite's backup, consistent while the program has them open. After
// the copy step it asks the program to end (`quit`, by default `endProgram`).
Backup7Result backup7(const QDate& today = QDate::currentDate(), const std::function<void()>& quit = {});

}  // namespace tav::core
