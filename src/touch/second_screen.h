#pragma once
// The second-screen table `Scr2_data` (Scr2_data.DBF), one row that the customer-display
// program reads: the lines and totals of the last order line, and `Autoexit`, negative
// while the program has to be started.

#include <QString>

namespace tav::touch {

// The table's name in the current folder.
QString secondScreenFile();

// What the table plan does after ordering: makes the table when it is missing (one blank row,
// `Autoexit` -1); when `Autoexit` is negative, blanks the row, writes `Autoexit` 1 and answers
// true: the display program is to be started. False when nothing is to be started.
bool serveSecondScreen(const QString& path);

// The values of the last order line on the second screen; nothing when the table is missing
// or cannot be read.
struct SecondScreenLines {
    QString line1, line2, line3;
    int itemCount = 0;
    double amount = 0;
};
bool writeSecondScreen(const QString& path, const SecondScreenLines& lines);

}  // namespace tav::touch
