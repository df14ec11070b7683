#pragma once
// The printer of the program: chosen once, used by every print for the rest of the run.

#include <QString>

class QPrinter;

namespace tav::core {

// The program's printer (the system's default printer until one is chosen).
QPrinter& programPrinter();

// Parameter 60 "0": the page set-up dialog over the program's printer; otherwise the
// printer chooser, whose choice becomes the program's printer. A cancelled dialog
// changes nothing. Returns the program's printer name afterwards.
QString getPrn();

}  // namespace tav::core
