#pragma once
// The return windows: `business` (form 403) and `busi401` (form 401), one record window over
// the return table's header view, its boxes laid out as the pages of the paper form. Besides
// typing, three things fill the boxes: the load "自動載入" from the registers (with the
// carried credit named in the prompt `busiform`), the calculation "開始計算", and the live
// subtotals run on entering and leaving a box. The serial is checked at save, also inside
// the save's transaction; the period boxes fill the invoice months by the company's filing
// kind; the company box copies the company's title.

#include "filing/return_load.h"
#include "filing/windows/tax_return_kind.h"
#include "framework/patterns/record_pattern.h"

class QPushButton;

namespace tav::filing::windows {

class TaxReturnWindow : public framework::RecordWindow {
    Q_OBJECT
public:
    explicit TaxReturnWindow(const TaxReturnKind& kind);

    const TaxReturnKind& kind() const { return m_kind; }
    QPushButton* loadButton() const { return m_load; }
    QPushButton* calculateButton() const { return m_calculate; }
    QPushButton* calendarButton() const { return m_calendar; }
    // The entry widget of a box by its field or control name.
    QWidget* box(const QString& name) const;

    // The button handlers (each acts only while a return is entered).
    void load();
    void calculateReturn();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool entering() const;
    void liveAction(int event, const QString& box);
    void writeBoxes(const ReturnBoxes& boxes);
    bool companyLeft();
    void periodLeft();
    void showCompanyName();
    void startEntry();
    void save();
    void search();
    void browse();
    void print();
    void goToSerial(const QString& appno, bool lastWhenMissing);
    QString boxText(const char* name) const;

    TaxReturnKind m_kind;
    QPushButton* m_load = nullptr;
    QPushButton* m_calculate = nullptr;
    QPushButton* m_calendar = nullptr;
    bool m_loadedThisEdit = false;
};

}  // namespace tav::filing::windows
