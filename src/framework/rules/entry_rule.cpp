/*
 * Answers from a control's rule and the window's edit state whether input is allowed; an unknown
 * rule value is refused.
 */
#include "framework/rules/entry_rule.h"

namespace tav::framework {

bool entryAllowed(EntryRule rule, int pcondflag)
{
    switch (rule) {
    case EntryRule::Free: return true;
    case EntryRule::Editing: return pcondflag == COND_NEW || pcondflag == COND_EDIT;
    case EntryRule::MainKey: return pcondflag == COND_NEW;
    }
    return false;
}

}  // namespace tav::framework
