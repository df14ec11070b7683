#include "core/windows/help_view.h"

#include "framework/bars/help_viewer.h"

namespace tav::core::windows {

// The help viewer over every help text; with none it says "S目前沒有操作說明資料".
void showHelp() { framework::showHelpTopic(QString()); }

}  // namespace tav::core::windows
