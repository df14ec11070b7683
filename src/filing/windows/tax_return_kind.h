#pragma once
// What sets the 403 window `business` and the 401 window `busi401` apart: their table and
// header view, the windows they open, their pages with the boxes and texts of each, and the
// header boxes only one of them has. The tax return window (tax_return_window.h) is one class over
// either.

#include "filing/return_form.h"
#include "framework/forms/control_table.h"

#include <QStringList>
#include <vector>

namespace tav::filing::windows {

// A plain text of the window: on page `page` (0: the header area) at a cell of its grid.
struct PageText {
    QString text;
    int page = 0;
    int row = 0;
    int column = 0;
    int columnSpan = 1;
};

struct TaxReturnKind {
    ReturnForm form = ReturnForm::f403;
    QString name;            // the window and its adjust program's stem
    QString caption;
    QString view;            // the header view of the return table
    QString picker;          // the serial box's picker
    QString query;           // the search's query window
    QString browse;          // the navigator's browse
    QString print;           // the print window
    QStringList pages;
    int calculationPage = 0;     // the page of "開始計算"
    QString yearMask, monthMask; // the period boxes' masks (blank: none)
    framework::ControlTable boxes;   // the header's own boxes and every page's
    std::vector<PageText> texts;
};

const TaxReturnKind& kind403();
const TaxReturnKind& kind401();

}  // namespace tav::filing::windows
