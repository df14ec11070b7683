/*
 * Builds two one-box prompts from a shared template, plus a list of invoice ranges, and registers
 * all three as modal windows. The prompts differ only in their strings; each names its picker
 * (`seekrecpseq`, `seekcompany`) as registered with the pick windows. The range prompt and the
 * range list both answer in `cTradeno`, so a caller reads the serial from the same variable either
 * way.
 */
#include "lookup/windows/key_prompts.h"

#include "core/window_registry.h"

namespace tav::lookup::windows {

using framework::ControlKind;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// A prompt of one key box with its picker at row 10, column 5; a code not on file is accepted
// and handed back all the same, cut or padded to ten positions.
framework::CriteriaDeclaration prompt(const char* caption, const char* label, const char* picker, const char* table,
                                      const char* key, const char* order, const char* handBack)
{
    // The seven arguments are all plain strings, so a swapped pair still compiles. Note that
    // `order` follows `key` in the parameters but precedes it in the lookup below.
    framework::CriteriaDeclaration d;
    d.caption = S(caption);
    d.controls = {{.kind = ControlKind::fgetkey,
                   .name = S("fgetkey1"),
                   .label = S(label),
                   .lookup = {.picker = S(picker), .table = S(table), .order = S(order), .key = S(key), .exitcond = true,
                              .row = 10, .column = 5},
                   .start = QString(15, QLatin1Char(' ')),
                   .tooltip = S("按滑鼠二下可瀏覽資料及按滑鼠右鍵可代入客貨代號")}};
    // Has to equal the control's name above, since the answer is read from the box by that name.
    // The box starts with 15 blanks, yet only ten positions go back.
    d.answerControl = S("fgetkey1");
    d.answerWidth = 10;
    d.handBack = S(handBack);
    return d;
}

}  // namespace

framework::CriteriaDeclaration rangePrompt()
{
    return prompt("銷項發票經辦人指定查詢", "序  號", "seekrecpseq", "recpseq", "tradeno", "recpseqn", "cTradeno");
}

framework::CriteriaDeclaration companyPrompt()
{
    return prompt("公司資料查詢", "公司代號", "seekcompany", "company", "titleno", "companyn", "cTitleno");
}

framework::PickDeclaration rangeList()
{
    framework::PickDeclaration d;
    d.caption = S("發票號碼資料瀏覽");
    // No source view is set in this declaration, because the rows are those the caller has
    // selected.
    d.rows = framework::PickRows::CallerSelected;
    d.columns = {{S("tradeno"), S("序    號")}, {S("datadate"), S("建立日期")}, {S("rphead"), S("字軌")},
                 {S("tinit"), S("起始號碼")},  {S("final"), S("終止號碼")},    {S("nowcount"), S("目前號碼")}};
    d.widths = {100, 90, 50, 90, 90, 90};
    d.handBack = S("cTradeno");
    d.okKeepsLastClick = true;
    d.centred = true;
    d.size = QSize(600, 320);
    return d;
}

void registerKeyPrompts(core::WindowRegistry& registry)
{
    registry.add(S("recpisfmt"), core::WindowMode::Modal, framework::CriteriaWindow::factory(rangePrompt()));
    registry.add(S("companysfmt"), core::WindowMode::Modal, framework::CriteriaWindow::factory(companyPrompt()));
    registry.add(S("lookrecpseq"), core::WindowMode::Modal, framework::PickWindow::factory(rangeList()));
}

}  // namespace tav::lookup::windows
