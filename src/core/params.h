#pragma once
// The system parameters (ten strings of 500 positions) and the rights lookup.

#include <QString>

namespace tav::core {

// `length` characters of the first string from `position` (1-based); shorter past 500,
// empty beyond it. A blank position reads as a blank.
QString getmark(int position, int length);
// The same on the second string.
QString get2mark(int position, int length);
// The same on the string named by `string` ("" first, "2" ... "9", "0"; blanks ignored).
QString getNmark(const QString& string, int position, int length);

// True when the logged-in user may not enter the function at (pad, function). With login
// and rights checking on (parameter 40 "1"), a cell that the login never filled denies.
bool isgetright(int pad, int function);

}  // namespace tav::core
