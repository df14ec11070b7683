/*
 * Declares the small criteria window that asks for the year and month of the previous return, both
 * starting blank, whose unused credit is to be carried over.
 */
#include "returns/windows/busiform.h"

namespace tav::returns::windows {

framework::CriteriaDeclaration busiformDeclaration()
{
    using framework::ControlKind;
    framework::CriteriaDeclaration d;
    d.name = QStringLiteral("busiform");
    d.caption = QStringLiteral("取上期申報留抵稅額視窗");
    d.controls = {
        {.kind = ControlKind::getkey, .name = "year", .label = "請輸入上期(月)申報資料  所屬年月份   年", .width = 4,
         .mask = "9999", .place = {.row = 0, .column = 0}, .start = QString()},
        {.kind = ControlKind::getkey, .name = "month", .label = "月", .width = 2, .mask = "99",
         .place = {.row = 0, .column = 1}, .start = QString()},
    };
    // Each part names a control above and repeats its width, so the two must be changed together.
    d.answerParts = {{QStringLiteral("year"), 4}, {QStringLiteral("month"), 2}};
    d.size = QSize(460, 140);
    return d;
}

}  // namespace tav::returns::windows
