// The help-text query: a number handed back at once, or the entries whose topic contains
// the text, by topic, in the list `lookhelp`. Typing in one box disables the other; with
// both blank nothing is handed back.
#include "lookup/windows/master_queries.h"

namespace tav::lookup::windows {

using framework::ControlKind;
using framework::QueryRule;

framework::QueryDeclaration helpsfmtDeclaration()
{
    framework::QueryDeclaration d;
    d.caption = QStringLiteral("Korvane操作說明查詢視窗");
    d.controls = {
        {.kind = ControlKind::fgetkey, .name = "helpno", .label = "編    號", .width = 10,
         .lookup = {.picker = "seekhelp", .table = "helpkv", .key = "helpno"}, .start = QString(10, QLatin1Char(' '))},
        {.kind = ControlKind::getkey, .name = "topic", .label = "說明主題", .width = 40, .start = QString(40, QLatin1Char(' '))},
    };
    d.criteria = {{"helpno", QueryRule::HandBackCode}, {"topic", QueryRule::Contains, "topic", {"topic"}}};
    d.table = QStringLiteral("helpkv");
    d.keyField = QStringLiteral("helpno");
    d.keyWidth = 10;
    d.resultList = QStringLiteral("lookhelp");
    d.handBack = QStringLiteral("cHelpno");
    d.alwaysList = true;
    d.oneBoxAtATime = true;
    d.size = {460, 200};
    return d;
}

framework::PickDeclaration lookhelpDeclaration()
{
    framework::PickDeclaration d;
    d.caption = QStringLiteral("操作說明資料瀏覽視窗");
    d.rows = framework::PickRows::CallerSelected;
    d.columns = {{"helpno", "編  號"}, {"topic", "說明主題"}};
    d.cancelValue = QString(10, QLatin1Char(' '));
    d.size = {460, 360};
    return d;
}

}  // namespace tav::lookup::windows
