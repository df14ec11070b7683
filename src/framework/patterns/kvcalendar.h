#pragma once
// The calendar window `kvcalendar` ("萬年曆"), the date picker of the text controls and of
// the windows' calendar buttons: opened by the picker call with (date text, row, column),
// it shows that date (today when the text holds none) and answers the chosen day as date
// text, or the empty text when it is cancelled. It works in no data of its own.

#include "framework/base/stdforms.h"

class QCalendarWidget;
class QPushButton;

namespace tav::framework {

class kvcalendar : public stdforms {
    Q_OBJECT
public:
    // `extra` as the picker call passes it: the date text, row and column (and the caller).
    explicit kvcalendar(const QVariantList& extra = {}, QWidget* parent = nullptr);

    QCalendarWidget* Calendar1;
    QPushButton* Command1;   // takes the selected day
    QPushButton* Command2;   // cancels

private:
    void choose();
    void cancel();
};

}  // namespace tav::framework
