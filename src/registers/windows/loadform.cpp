/*
 * Declares a prompt for two dates and turns them into one answer string. Each date is parsed and
 * written out again before it is padded, so the answer depends on the date and not on how it was
 * typed: the first stands in positions 1 to 10, the second in 11 to 20.
 */
#include "registers/windows/loadform.h"

#include "core/init.h"
#include "platform/text/big5.h"
#include "platform/ui/msgbox.h"

namespace tav::registers::windows {

namespace {
const QString kNoDates = QStringLiteral("S資料日期區間沒有輸入");
}

framework::CriteriaDeclaration loadformDeclaration()
{
    using framework::ControlKind;
    framework::CriteriaDeclaration d;
    d.caption = QStringLiteral("載入發票資料功能視窗");
    d.controls = {
        {.kind = ControlKind::stextbox, .name = "date1", .label = "資料日期區間", .width = 10,
         .place = {.row = 0, .column = 0}, .start = QString()},
        {.kind = ControlKind::stextbox, .name = "date2", .label = "至", .width = 10,
         .place = {.row = 0, .column = 1}, .start = QString()},
    };
    d.requiredBoxes = {QStringLiteral("date1"), QStringLiteral("date2")};
    d.requiredMessage = kNoDates;
    // Both dates as the date style writes them; a text that reads as no date is no date given.
    d.composeAnswer = [](framework::CriteriaWindow& w) {
        QString answer;
        for (const char* box : {"date1", "date2"}) {
            const QDate date = core::textDate(w.controls()->value(QLatin1String(box)).toString().trimmed());
            // The first box that holds no valid date ends the loop with an empty answer, so one
            // message is shown at most and a half-built answer is never returned.
            if (!date.isValid()) {
                ui::msgbox(kNoDates);
                return QString();
            }
            answer += text::big5Pad(core::dateText(date), 10);
        }
        return answer;
    };
    d.size = QSize(420, 140);
    return d;
}

}  // namespace tav::registers::windows
