#pragma once
// The company master `company`: the taxpayer rows of `company` (ga) that invoices, registers,
// returns and media files take their settings from. A company is saved only with its
// invoice check-code method and its invoice layout chosen. The code fields are drop-downs of
// their code tables (code and name); the three date boxes have calendar buttons.

#include "framework/patterns/record_pattern.h"

class QPushButton;

namespace tav::master::windows {

class company : public framework::RecordWindow {
    Q_OBJECT
public:
    company();

    // The calendar button beside a date box ("datadate", "clsdate", "clsdate1").
    QPushButton* calendarButton(const QString& date) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void save();
    void search();
    void browse();
    void goToCode(const QString& code);
    void showNames();
};

}  // namespace tav::master::windows
