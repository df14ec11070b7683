#include "core/windows/help_view.h"

#include "core/init.h"
#include "platform/ui/msgbox.h"

namespace tav::core::windows {

void showHelp()
{
    if (environment().helpSource.isEmpty()) {
        ui::msgbox(QStringLiteral("S目前沒有操作說明資料"));
        return;
    }
}

}  // namespace tav::core::windows
