#pragma once
// What the document and register query windows do alike with their boxes: a date box read
// back, the earliest and latest date of a field shown at opening, a code's name shown in its
// name box, the code lists of a code table, and a box's text taken at its width.

#include "framework/grids/grid_model.h"
#include "framework/patterns/query_window.h"

#include <QDate>
#include <utility>

namespace tav::lookup::windows {

// The query window that holds a control (nullptr outside one).
framework::QueryWindow* queryOf(QWidget* control);

// The first `width` positions of a box, trailing blanks filled to the width.
QString boxText(const framework::QueryWindow& w, const QString& box, int width);
// A date box's date (the empty date when it holds none).
QDate boxDate(const framework::QueryWindow& w, const QString& box);
void showDate(framework::QueryWindow& w, const QString& box, const QDate& date);

// The earliest and the latest non-empty `field` of `table` (catalogue names); empty dates
// when the table has none.
std::pair<QDate, QDate> dateSpan(const QString& table, const QString& field);

// The `name` of the row of `table` whose `key` equals `code` (trimmed); found tells whether
// there is one.
QString nameOf(const QString& table, const QString& key, const QString& name, const QString& code, bool* found = nullptr);

// Fills a list box with a blank entry and the rows of a code table, "code name" each; the
// code chosen or typed is the list's text up to its first blank.
void fillCodeList(framework::QueryWindow& w, const QString& box, const QString& table, const QString& code,
                  const QString& name);
QString listCode(const framework::QueryWindow& w, const QString& box);

// A list column of an amount in the amount mask `camopic` (fourteen positions with the
// amount decimals of parameter 203 when no window has set it).
framework::GridColumn amountColumn(const QString& field, const QString& caption);

// Enables or disables the boxes named.
void enableBoxes(framework::QueryWindow& w, const QStringList& boxes, bool enabled);

}  // namespace tav::lookup::windows
