#pragma once
// The date prompt `loadform` ("載入發票資料功能視窗") of both registers' bring-in: two date
// boxes, "資料日期區間" and "至"; OK answers the two dates in the date style, ten positions
// each, and keeps the window open with "S資料日期區間沒有輸入" while either is empty or no
// date; cancel answers "NOSHOW".

#include "framework/patterns/criteria_window.h"

namespace tav::registers::windows {

framework::CriteriaDeclaration loadformDeclaration();

}  // namespace tav::registers::windows
