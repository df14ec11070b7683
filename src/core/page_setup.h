#pragma once
// Printer page set-up: the page set-up dialog over the program's printer with what it
// answered as rows of settings, and the printer set-up kept in the report layouts (the
// layout's "printer" section of named values).

#include <QString>
#include <vector>

class QPrinter;

namespace tav::core {

// One setting of the page set-up: its source block, its label and its value as text.
struct SetupRow {
    QString src;     // "PAGESETUPDLG", "DEVMODE" or "DEVNAMES"
    QString name;
    QString value;
};

// The settings of a printer as `setprinter` records them: the paper and margins (hundredths
// of a millimetre; widths and heights given in tenths), the device mode (paper codes, sizes
// in tenths of a millimetre) and the device names. Numbers have two decimals.
std::vector<SetupRow> setupRows(const QPrinter& printer);

// The page set-up dialog over the program's printer (through the prompt layer: a printer
// prompt "版面設定", answered true or false). The settings chosen, or none when cancelled.
std::vector<SetupRow> setprinter();

// Parameter 92 not "0": the program printer's paper, size, source and copies written into
// the printer section of the layout file, in place of the values the section holds (a
// value it does not hold is not added), and the designer's printer dropped. False with
// `error` when the file cannot be read or written; the layout is then as it was.
bool set92pzno(const QString& layoutFile, QString* error = nullptr);

// Removes the printer section of a layout file, so that it prints with the printer chosen
// at print time. A layout without one is left untouched. False with `error` on failure.
bool resetLayoutPrinter(const QString& layoutFile, QString* error = nullptr);

}  // namespace tav::core
