// The supplier query: five boxes, typing in one disabling the others; the first filled one
// in the fixed order wins. A code, or the first supplier of a business number, is handed
// back at once; the other criteria open the list `looksup`, whose cancel value "NOSHOW" is
// handed back too. With every box blank nothing is handed back.
#include "lookup/windows/master_queries.h"

namespace tav::lookup::windows {

using framework::ControlKind;
using framework::QueryRule;

framework::QueryDeclaration supssfmtDeclaration()
{
    framework::QueryDeclaration d;
    d.caption = QStringLiteral("廠商資料查詢");
    d.controls = {
        {.kind = ControlKind::fgetkey, .name = "supno", .label = "廠商代號", .width = 10,
         .lookup = {.picker = "seeksup", .table = "sup", .key = "supno"}, .start = QString(10, QLatin1Char(' '))},
        {.kind = ControlKind::getkey, .name = "idno", .label = "統一編號", .width = 8, .start = QString(8, QLatin1Char(' '))},
        {.kind = ControlKind::getkey, .name = "tel1", .label = "電        話", .width = 20, .start = QString(20, QLatin1Char(' '))},
        {.kind = ControlKind::getkey, .name = "supname", .label = "廠商名稱", .width = 50, .start = QString(50, QLatin1Char(' '))},
        {.kind = ControlKind::getkey, .name = "addressc", .label = "公司地址", .width = 60, .start = QString(60, QLatin1Char(' '))},
    };
    d.criteria = {{"supno", QueryRule::HandBackCode},
                  {"idno", QueryRule::FirstEqual, "idno"},
                  {"tel1", QueryRule::BeginsWith, "tel1", {"tel1"}},
                  {"supname", QueryRule::Contains, "supname", {"supname"}},
                  {"addressc", QueryRule::Contains, "addressc", {"addressc"}}};
    d.table = QStringLiteral("sup");
    d.keyField = QStringLiteral("supno");
    d.keyWidth = 10;
    d.resultList = QStringLiteral("looksup");
    d.handBack = QStringLiteral("cSupno");
    d.alwaysList = true;
    d.oneBoxAtATime = true;
    d.size = {560, 280};
    return d;
}

framework::PickDeclaration looksupDeclaration()
{
    framework::PickDeclaration d;
    d.caption = QStringLiteral("廠商資料瀏覽視窗");
    d.rows = framework::PickRows::CallerSelected;
    d.columns = {{"supno", "廠商代號"}, {"supname", "廠  商  名  稱"}, {"tel1", "電      話"},
                 {"idno", "統一編號"}, {"addressc", "公  司  地  址"}};
    d.cancelValue = QStringLiteral("NOSHOW");
    d.size = {700, 400};
    return d;
}

}  // namespace tav::lookup::windows
