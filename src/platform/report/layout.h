#pragma once
// A banded report layout, kept as a JSON file in the site's `rpt` folder.
//
// Bands, in the order they print: the title (first page), the page header (each page),
// group headers (when a group's key changes, outer groups first), the detail (each row),
// group footers (before a key changes and at the end, inner groups first), the summary
// (at the end) and the page footer (at the foot of each page). Element positions are in
// millimetres from the band's top-left corner, or from the paper's corner for elements
// marked `page` (pre-printed forms). Expressions are JavaScript over the row's fields, the
// caller's variables, the layout's totals and `_pageno`, `_pagetotal`, `_rowno`.

#include "platform/report/page_model.h"
#include "platform/report/printer_setup.h"

#include <QList>
#include <QMarginsF>
#include <QString>

namespace tav::report {

struct Element {
    enum class Type { Label, Field, Line, Box, Picture };
    Type type = Type::Label;
    QRectF rect;                  // mm
    bool pagePosition = false;    // rect is from the paper's corner, not the band's
    QString text;                 // label text
    QString expression;           // field expression
    QString pattern;              // display pattern
    bool blankWhenZero = false;
    QString printWhen;            // expression; empty: always
    FontSpec font{QString(), 0, false, false};   // empty family, size 0: the layout's
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    double penMm = 0.2;
    QColor fill;
    QString file;                 // picture file, relative to the site folder or the layout
    // A picture may instead take its expression's value on each row: a picture kept in a
    // field as a data URI ("data:image/png;base64,..."), or the name of a picture file.
};

struct Band {
    double heightMm = 0;
    QString printWhen;
    QList<Element> elements;
    bool isEmpty() const { return heightMm <= 0 && elements.isEmpty(); }
};

struct Group {
    QString name;
    QString expression;           // the group key
    Band header, footer;
    bool newPage = false;         // each group starts on a new page
    bool repeatHeader = false;    // the header prints again at the top of a continued page
};

// A total: the expression summed (or counted, averaged, least, greatest) over the rows,
// started again at each page, each group of the named group, or never ("report").
struct Variable {
    enum class Calc { Sum, Count, Average, Min, Max };
    QString name;
    QString expression;
    Calc calc = Calc::Sum;
    QString reset = QStringLiteral("report");
};

struct Layout {
    QString name;
    QString folder;               // where the file lies (pictures are found from there)
    PrinterSetup printer;
    QMarginsF marginsMm{10, 10, 10, 10};
    FontSpec font;
    QString dateFormat = QStringLiteral("yyyy/MM/dd");
    QList<Variable> variables;
    QList<Group> groups;
    Band title, pageHeader, detail, pageFooter, summary;
};

// Reads a layout file; false with `error` (a message for the user) when it cannot be read
// or is malformed. A file read again with the same text is not parsed again.
bool loadLayout(const QString& path, Layout& layout, QString* error = nullptr);
bool layoutFromJson(const QByteArray& json, Layout& layout, QString* error = nullptr);
QByteArray layoutToJson(const Layout& layout);
// Writes the whole file anew beside the old one and then replaces it. A layout that
// layoutFromJson would refuse is not written (false with the reader's message).
bool saveLayout(const QString& path, const Layout& layout, QString* error = nullptr);

// False with `error` (a message for the user) when the margins and the bands that every
// page repeats (the page header, the footer and the group headers printed again at the top
// of a continued page) leave no room on the paper.
bool checkPageRoom(const Layout& layout, QString* error = nullptr);

// The file of layout `name` (without extension) in `folder`, names matched without regard
// to case; empty when there is none.
QString findLayout(const QString& folder, const QString& name);

}  // namespace tav::report
