#pragma once
// A layout's printer set-up, kept as named values: printer, paper, size, orientation,
// source and copies. Values this program does not know are kept as read.

#include <QSizeF>
#include <QString>
#include <QVariantMap>

class QPrinter;

namespace tav::report {

struct PrinterSetup {
    QString printerName;                         // empty: the default printer
    QString paper = QStringLiteral("A4");        // a paper key ("A4", "Letter", "B5") or "Custom"
    QSizeF sizeMm{210, 297};                     // the paper, upright
    QString orientation = QStringLiteral("portrait");   // or "landscape"
    QString source = QStringLiteral("auto");     // paper source: auto, manual, upper, lower, ...
    int copies = 1;
    QVariantMap others;

    // The page as printed: the paper turned by the orientation.
    QSizeF pageSizeMm() const;
    QVariantMap toMap() const;
    // Unknown or malformed values fall back to the defaults above.
    static PrinterSetup fromMap(const QVariantMap& map);
    bool operator==(const PrinterSetup&) const = default;
};

// Sets the printer to print this set-up on the whole paper (positions from the corner).
void applyPrinterSetup(const PrinterSetup& setup, QPrinter& printer);
// The set-up a printer now holds (after a page set-up dialog), keeping `base`'s others.
PrinterSetup printerSetupFrom(const QPrinter& printer, const PrinterSetup& base = PrinterSetup());

}  // namespace tav::report
