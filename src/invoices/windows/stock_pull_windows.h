#pragma once
// The pull windows of the documents that take stock lines: `outrecpform` (shipments),
// `obrecpform` (sales returns), `ipbrecpform` (purchase returns) and `inprecpform`
// (receipts). Each is a criteria window of three ranges, the note dates, the note numbers
// (with the notes' picker) and the goods codes, starting at the earliest and latest note
// date and the lowest and highest number and code, with the boxes of its own below them,
// and answers its criteria text (the 80-character one unless declared) or "NOSHOW".

#include "framework/patterns/criteria_window.h"
#include "invoices/stock_pulls.h"

#include <functional>
#include <vector>

namespace tav::core {
class WindowRegistry;
}

namespace tav::framework {
class ControlSet;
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
    bool todayWithoutNotes = true;   // both dates today when there is no note; else empty
    // The window's boxes below the ranges, made as it opens (their lists read then).
    std::function<framework::ControlTable()> controls = {};
    QStringList typedLists = {};     // those of its lists whose text may also be typed
    // OK's answer from the ranges and those boxes; unset: pullAnswer() of the ranges.
    std::function<QString(const PullCriteria&, const framework::ControlSet&)> answer = {};
    QSize size{520, 190};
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

// The declarations of the four windows, by window name.
const std::vector<StockPullDecl>& stockPullDecls();
void registerStockPullWindows(core::WindowRegistry& registry);

}  // namespace tav::invoices::windows
