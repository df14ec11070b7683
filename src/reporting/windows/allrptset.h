#pragma once
// The window `allrptset` ("報表整批重置處理"): removes the printer set-up kept in every report
// layout of the report folder, so that each prints with the printer chosen at print time.
// This system keeps no label layouts, so the reset runs over the report layouts alone.

#include "framework/base/stdforms.h"

class QPushButton;

namespace tav::reporting::windows {

class allrptset : public framework::stdforms {
    Q_OBJECT
public:
    allrptset();

    // The reset (button Scmdbtn1): every layout file of the report folder; ends with
    // "重置已完成", after a warning that names the layouts that could not be reset.
    void reset();

    QPushButton* Scmdbtn1;
    QPushButton* Scmdbtn2;
};

}  // namespace tav::reporting::windows
