#pragma once
// The previous-period prompt `busiform` of the returns' load: the year and month of the
// previous return, whose carried credit the load takes. OK answers the trimmed year filled
// to four positions followed by the trimmed month filled to two (blank: no previous return);
// cancel answers "NOSHOW". The year box takes four digits, so that a Gregorian year can be
// typed as well as an ROC one.

#include "framework/patterns/criteria_window.h"

namespace tav::filing::windows {

framework::CriteriaDeclaration busiformDeclaration();

}  // namespace tav::filing::windows
