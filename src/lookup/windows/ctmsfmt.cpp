// The customer query: six boxes tested in a fixed order, the first filled one winning; with
// every box blank every customer. No row hands nothing back, one row its code, several the
// list `lookcsales`.
#include "lookup/windows/master_queries.h"

namespace tav::lookup::windows {

using framework::ControlKind;
using framework::QueryRule;

namespace {
// A blank code at full width, used as the start value of the two code boxes and as the list's
// answer on cancel.
const QString kTen(10, QLatin1Char(' '));
}

// Joins three things by name: the boxes, the tests that read them and the fields of the rows
// found. A test names its box first and the field it looks at after the rule, so renaming a box
// means changing its test too.
framework::QueryDeclaration ctmsfmtDeclaration()
{
    framework::QueryDeclaration d;
    d.caption = QStringLiteral("客戶主檔查詢視窗");
    d.controls = {
        {.kind = ControlKind::fgetkey, .name = "ctmno", .label = "客戶代號", .width = 10,
         .lookup = {.picker = "seekctm", .table = "ctm", .key = "ctmno"}, .start = kTen},
        {.kind = ControlKind::getkey, .name = "idno", .label = "統一編號", .width = 8, .start = QString(8, QLatin1Char(' '))},
        {.kind = ControlKind::getkey, .name = "tel1", .label = "電        話", .width = 20, .start = QString(20, QLatin1Char(' '))},
        {.kind = ControlKind::getkey, .name = "ctmname", .label = "客戶名稱", .width = 50, .start = QString(50, QLatin1Char(' '))},
        {.kind = ControlKind::getkey, .name = "addressc", .label = "公司地址", .width = 60, .start = QString(60, QLatin1Char(' '))},
        {.kind = ControlKind::fgetkey, .name = "salesno", .label = "業務代號", .width = 10,
         .lookup = {.picker = "seeksales", .table = "sales", .key = "salesno"}, .start = kTen},
    };
    // The order of this list is the order of testing. With both a telephone and a name filled in,
    // only the telephone is tested and the name is ignored; a customer code outranks everything
    // else.
    d.criteria = {{"ctmno", QueryRule::HandBackCode},
                  {"idno", QueryRule::FirstEqual, "idno"},
                  {"tel1", QueryRule::BeginsWith, "tel1", {"tel1"}},
                  {"ctmname", QueryRule::Contains, "ctmname", {"ctmname"}},
                  {"addressc", QueryRule::Contains, "addressc", {"addressc"}},
                  {"salesno", QueryRule::Equals, "salesno", {"ctmno"}}};
    d.table = QStringLiteral("ctm");
    d.keyField = QStringLiteral("ctmno");
    d.keyWidth = 10;
    // The columns of lookcsales below are these same fields; a column added there needs its field
    // here as well.
    d.resultFields = {"ctmno", "ctmname", "tel1", "idno", "addressc", "addresss", "addresss2", "addresss3"};
    d.resultList = QStringLiteral("lookcsales");
    d.handBack = QStringLiteral("cCtmno");
    d.listAllWhenBlank = true;
    d.size = {560, 300};
    return d;
}

framework::PickDeclaration lookcsalesDeclaration()
{
    framework::PickDeclaration d;
    d.caption = QStringLiteral("客戶資料瀏覽視窗");
    // The rows come from the query that opens the list, so no table or condition is declared here.
    d.rows = framework::PickRows::CallerSelected;
    d.columns = {{"ctmno", "客戶代號"},        {"ctmname", "客  戶  名  稱"},   {"tel1", "電      話"},
                 {"idno", "統一編號"},         {"addressc", "公  司  地  址"},  {"addresss", "送 貨 地 址 1"},
                 {"addresss2", "送 貨 地 址 2"}, {"addresss3", "送 貨 地 址 3"}};
    d.cancelValue = kTen;
    d.size = {700, 400};
    return d;
}

}  // namespace tav::lookup::windows
