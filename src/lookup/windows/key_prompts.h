#pragma once
// The key prompts `recpisfmt` (a bought range's serial into `cTradeno`) and `companysfmt`
// (a company code into `cTitleno`), and the range list `lookrecpseq` over the candidate
// ranges that its caller selected, answering in `cTradeno`.

#include "framework/patterns/criteria_window.h"
#include "framework/patterns/pick_window.h"

namespace tav::core {
class WindowRegistry;
}

namespace tav::lookup::windows {

framework::CriteriaDeclaration rangePrompt();
framework::CriteriaDeclaration companyPrompt();
framework::PickDeclaration rangeList();

void registerKeyPrompts(core::WindowRegistry& registry);

}  // namespace tav::lookup::windows
