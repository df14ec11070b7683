#pragma once
// The pull windows of the documents that take stock lines: `obrecpform` (sales returns),
// `ipbrecpform` (purchase returns) and `inprecpform` (receipts). Each is a criteria window
// of three ranges, the note dates, the note numbers (with the notes' picker) and the goods
// codes, starting at the earliest and latest note date and the lowest and highest number
// and code, and answers the 80-character criteria text or "NOSHOW".

#include "framework/criteria_window.h"
#include "invoices/stock_pulls.h"

#include <vector>

namespace tav::core {
class WindowRegistry;
}

namespace tav::framework {
class pchoice_w;
class pchoice_x;
}  // namespace tav::framework

namespace tav::invoices::windows {

struct StockPullDecl {
    QString name;
    QString caption;
    QString dateLabel;     // "銷退期間 從"
    QString noteLabel;     // "銷退單號 從"
    QString notePicker;    // "seekoutpback"
    QString noteTable;     // "outback"
    QString noteOrder;     // "outbn"
    PullSource source = PullSource::SalesReturns;
    bool todayWithoutNotes = true;   // both dates today when there is no note; else empty
};

class StockPullWindow : public framework::CriteriaWindow {
    Q_OBJECT
public:
    explicit StockPullWindow(StockPullDecl decl);

    framework::pchoice_x* Pchoice_x1;   // dates
    framework::pchoice_w* Pchoice_w1;   // note numbers
    framework::pchoice_w* Pchoice_w3;   // goods codes

private:
    QString compose();
    StockPullDecl m_decl;
};

// The declarations of the three windows, by window name.
const std::vector<StockPullDecl>& stockPullDecls();
void registerStockPullWindows(core::WindowRegistry& registry);

}  // namespace tav::invoices::windows
