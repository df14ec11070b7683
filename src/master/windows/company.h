#pragma once
// The company master `company`: the taxpayer rows of `company` (ga) that invoices, registers,
// returns and media files take their settings from. A company is saved only with its
// invoice check-code method and its invoice layout chosen.

#include "framework/record_pattern.h"

namespace tav::master::windows {

class company : public framework::RecordWindow {
    Q_OBJECT
public:
    company();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void save();
    void search();
    void browse();
    void goToCode(const QString& code, bool firstWhenMissing);
    void showNames();
};

}  // namespace tav::master::windows
