#pragma once
// The rows of a spreadsheet as the reading helper `tavonel_xlsread` hands them over on its
// standard output: the program never opens a spreadsheet itself, so a damaged file can end
// only the helper. The text is checked whole (a head line, one line per row, and an end line
// with the row count and a SHA-1 of all before it), so a helper that died half-way is seen.
// Qt Core only: the helper is built from this file and its own main.

#include <QByteArray>
#include <QList>
#include <QString>

namespace tav::import {

// One cell: its kind and its text ('N' a number as text, 'T' text, 'D' a date or date-time
// as ISO text, ' ' empty).
struct XlsCell {
    char kind = ' ';
    QString text;
};

struct XlsRow {
    int row = 0;   // of the worksheet, from 1
    QList<XlsCell> cells;
};

// The helper's exit codes besides 0.
constexpr int kXlsNotASpreadsheet = 3;   // the library does not take the file as .xls
constexpr int kXlsSheetUnreadable = 4;   // the first worksheet cannot be read
constexpr int kXlsTooLarge = 5;          // reading met the helper's memory or time bound

QByteArray encodeXlsRows(const QList<XlsRow>& rows);

// False when the text is not whole: head, rows, count and checksum must all agree.
bool decodeXlsRows(const QByteArray& text, QList<XlsRow>& rows);

}  // namespace tav::import
