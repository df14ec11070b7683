#pragma once
// The text of a page as rows of cells, for the exports that write lines rather than
// drawings (spreadsheet, word processor, plain text): text items whose middles lie within
// a row's height are one row, cells ordered from left to right.

#include "platform/report/page_model.h"

namespace tav::report {

struct TextRow {
    double topMm = 0;
    double bottomMm = 0;
    QList<const Item*> cells;
};

QList<TextRow> textRows(const Page& page);

// Display width of text in character cells: East Asian wide characters take two.
int displayWidth(const QString& text);

}  // namespace tav::report
