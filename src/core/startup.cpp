#include "core/startup.h"

#include "core/globals.h"
#include "core/params.h"
#include "core/settings_file.h"
#include "core/window_registry.h"
#include "platform/ui/msgbox.h"

namespace tav::core {

bool upgradeOnVersionChange()
{
    Globals& g = globals();
    if (getmark(105, 1) != QLatin1String("0"))
        return true;
    const QString version = g.text(QStringLiteral("_xverno"));
    const Value stored = g.get(QStringLiteral("_xoldverno"));
    if (stored.isText() && stored.toText() == version)
        return true;

    if (ui::msgbox(QStringLiteral("Y請確認已先作備份及所有使用者已離線,是否繼續")) != ui::IDYES) {
        ui::msgbox(QStringLiteral("S請重新確認後再執行本系統!"));
        return false;
    }
    // Without the maintenance window nothing was upgraded: the old version stays recorded,
    // so the question comes back at the next start.
    if (!windowRegistry().open(QStringLiteral("autondx")).ok) {
        ui::msgbox(QStringLiteral("W系統資料索引(資料庫維護)作業無法開啟,資料庫未更新;下次啟動時會再詢問。"));
        return true;
    }
    g.setText(QStringLiteral("_xoldverno"), version);
    QString error;
    if (!writeSettings(g, &error)) {
        ui::msgbox(QStringLiteral("W設定檔 sysinit.ovl 無法寫入(%1),版本未記錄;下次啟動時會再詢問。").arg(error));
        return true;
    }
    ui::msgbox(QStringLiteral("S版本已更新為") + version);
    return true;
}

}  // namespace tav::core
