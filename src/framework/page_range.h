#pragma once
// The page-range choice of the print frame's right-click: the container `getppage` on a
// bare modal dialog "列印頁數選擇視窗" without a close box, so that it is left only by its
// two buttons. Its answer `lcPagescope`: "ALL", "NOPRT" or the range as typed ("1-20").

#include <QString>

namespace tav::framework {

// Shows the dialog (through the prompt layer, so a test answers it) and gives its answer.
QString askPageScope();

struct PageRange {
    bool print = false;   // false for "NOPRT"
    int first = 0;        // 0 and 0: all pages
    int last = 0;
};

// Reads an answer: "NOPRT" prints nothing; a text with "-" gives the numbers before and
// after its first "-" (blanks ignored, 0 where no digits stand); anything else all pages.
PageRange pageRangeOf(const QString& lcPagescope);

}  // namespace tav::framework
