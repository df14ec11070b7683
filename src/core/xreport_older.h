#pragma once
// The older report runner `xReport`, which no window calls: the printer (all pages, or the
// range asked by `getpageno` when parameter 78 is "1"), the platform's preview, or a list:
// the list writer `eprint` over the report cursor, or the report as a plain text file in
// the temporary folder. It counts no pages; `nTotpage` is left as the caller set it.

#include "platform/report/page_range.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace tav::core {

class ListWriter;
struct ReportCaller;

// The page-range question of the printer output: the range of a report of `nTotpage`
// pages (100 when it is no number). The windows library of the core sets `getpageno`
// here; until then every page is printed.
using PageRangeQuestion = std::function<report::PageRange(const QVariant& nTotpage)>;
void setPageRangeQuestion(PageRangeQuestion question);

// Kind 1 the printer, 2 the preview, 3 a list of `listType`: 0 the type of parameter 58 (3
// when that is 0), 1 the list writer `list` as the caller set it up (columns, titles,
// hooks) over the selected cursor from its current row, 3 a plain text file. Any other kind
// or list type does nothing.
void xReport(ReportCaller& caller, int kind, const QString& report, int listType, ListWriter* list = nullptr);

}  // namespace tav::core
