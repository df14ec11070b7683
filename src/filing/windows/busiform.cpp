/*
 * Declares the prompt as data: two masked boxes, two notes and a function that joins the boxes
 * into one fixed-width answer.
 */
#include "filing/windows/busiform.h"
#include "platform/text/big5.h"

namespace tav::filing::windows {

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
    d.notes = {QStringLiteral("(90年1月請輸入 90 , 01)"), QStringLiteral("(空白=無上期資料)")};
    // The year and the month, each trimmed and filled to its width ("115 02").
    d.composeAnswer = [](framework::CriteriaWindow& w) {
        // Each part is padded even when blank, so the month starts at the fifth position whatever
        // the year's length: 90 and 01 give "90", two spaces, "01", and two blank boxes give six
        // spaces.
        const auto part = [&w](const char* box, int width) {
            return text::big5Pad(w.controls()->value(QLatin1String(box)).toString().trimmed(), width);
        };
        return part("year", 4) + part("month", 2);
    };
    d.size = QSize(460, 180);
    return d;
}

}  // namespace tav::filing::windows
