// The goods query: six boxes, typing in one disabling the others; the first filled one in
// the fixed order wins. A code is handed back at once; every other criterion opens the list
// `lookgood`, however many goods it found. With every box blank nothing is handed back.
#include "lookup/windows/master_queries.h"

namespace tav::lookup::windows {

using framework::ControlKind;
using framework::QueryRule;

framework::QueryDeclaration goodsfmtDeclaration()
{
    framework::QueryDeclaration d;
    d.caption = QStringLiteral("貨品查詢視窗");
    d.controls = {
        {.kind = ControlKind::fgetkey, .name = "goodno", .label = "貨品代號", .width = 20,
         .lookup = {.picker = "seekgood", .table = "goods", .key = "goodno"}, .start = QString(20, QLatin1Char(' '))},
        {.kind = ControlKind::getkey, .name = "goodname", .label = "貨品名稱", .width = 40, .start = QString(40, QLatin1Char(' '))},
        {.kind = ControlKind::getkey, .name = "spec", .label = "規        格", .width = 40, .start = QString(40, QLatin1Char(' '))},
        {.kind = ControlKind::fgetkey, .name = "supno", .label = "主供應商", .width = 10,
         .lookup = {.picker = "seeksup", .table = "sup", .key = "supno"}, .start = QString(10, QLatin1Char(' '))},
        {.kind = ControlKind::getkey, .name = "sgoodno", .label = "原廠貨號", .width = 25, .start = QString(25, QLatin1Char(' '))},
        {.kind = ControlKind::getkey, .name = "gbarcode", .label = "條碼編號", .width = 25, .start = QString(25, QLatin1Char(' '))},
    };
    d.criteria = {{"goodno", QueryRule::HandBackCode},
                  {"goodname", QueryRule::Contains, "goodname", {"goodname"}},
                  {"spec", QueryRule::Contains, "spec", {"spec"}},
                  {"supno", QueryRule::Equals, "supno", {"supno"}},
                  {"sgoodno", QueryRule::Contains, "sgoodno", {"sgoodno"}},
                  {"gbarcode", QueryRule::Contains, "gbarcode", {"gbarcode"}}};
    d.table = QStringLiteral("goods");
    d.keyField = QStringLiteral("goodno");
    d.keyWidth = 20;
    d.resultList = QStringLiteral("lookgood");
    d.handBack = QStringLiteral("cGoodno");
    d.alwaysList = true;
    d.oneBoxAtATime = true;
    d.size = {480, 300};
    return d;
}

framework::PickDeclaration lookgoodDeclaration()
{
    framework::PickDeclaration d;
    d.caption = QStringLiteral("貨品資料瀏覽視窗");
    d.rows = framework::PickRows::CallerSelected;
    d.columns = {{"goodno", "貨品代號"}, {"goodname", "貨品名稱"}, {"spec", "規     格"},
                 {"supno", "主供應商"}, {"sgoodno", "原廠貨號"}, {"gbarcode", "條碼編號"}};
    d.cancelValue = QString(10, QLatin1Char(' '));
    d.size = {700, 400};
    return d;
}

}  // namespace tav::lookup::windows
