#pragma once
// The page model: a finished report as pages of placed items, in millimetres from the
// paper's top-left corner. Every output (printer, preview, PDF, pictures, file exports)
// draws or writes this one model.

#include "platform/report/printer_setup.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

namespace tav::report {

struct FontSpec {
    QString family;
    double sizePt = 10;
    bool bold = false;
    bool italic = false;
    bool operator==(const FontSpec&) const = default;
};

// The family every report falls back to for characters its own font lacks.
QString defaultFontFamily();

struct Item {
    enum class Kind { Text, Line, Box, Picture };
    Kind kind = Kind::Text;
    QRectF rect;                 // mm; a line runs from the top-left to the bottom-right corner
    QString text;                // as printed
    QVariant value;              // a field's value before formatting (numbers stay numbers)
    int decimals = -1;           // decimals of a numeric pattern, -1 when none
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    double penMm = 0.2;          // lines and boxes
    QColor fill;                 // boxes; invalid for none
    QImage picture;
};

struct Page {
    QList<Item> items;
};

struct Document {
    QString name;                // the layout's name
    QSizeF pageSizeMm{210, 297};
    PrinterSetup printer;
    QList<Page> pages;
    int pageCount() const { return int(pages.size()); }
};

}  // namespace tav::report
