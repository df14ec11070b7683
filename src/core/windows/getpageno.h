#pragma once
// The page-range prompt `getpageno` that the report routine shows before printing when
// parameter 78 is "1": the window "列印頁數選擇視窗" with the number of pages and a
// from/to pair of four-digit boxes. A reversed range is corrected and the user told.

#include <QDialog>
#include <QVariant>

class QSpinBox;

namespace tav::core::windows {

struct PageChoice {
    int lnbegpageno = 1;   // first page to print
    int lnendpageno = 1;   // last page to print
};

// Asks for the range of a report of `nTotpage` pages (100 when it is no number). Goes
// through ui::ask, answered in a test by a list {first, last}; a cancelled or unanswered
// prompt keeps the preset range, all pages.
PageChoice getpageno(const QVariant& nTotpage);

// The window itself.
class PageNumberDialog : public QDialog {
    Q_OBJECT
public:
    explicit PageNumberDialog(int totalPages, QWidget* parent = nullptr);
    QSpinBox* fromBox() const { return m_from; }
    QSpinBox* toBox() const { return m_to; }

private:
    QSpinBox* m_from;
    QSpinBox* m_to;
};

}  // namespace tav::core::windows
