#pragma once
// The entry rule: entry controls take the focus and input only while the window is
// entering or editing a record; the record's own key box only while a new one is entered.

namespace tav::framework {

// Edit states of a window (`pcondflag`).
inline constexpr int COND_NEW = 1;
inline constexpr int COND_IDLE = 2;
inline constexpr int COND_EDIT = 3;
inline constexpr int COND_DELETE = 4;
inline constexpr int COND_UNDO = 7;

// Which rule a control follows.
enum class EntryRule {
    Free,      // no rule: always usable (plain buttons, a grid that is entered and scrolled)
    Editing,   // COND_NEW and COND_EDIT
    MainKey,   // COND_NEW only (the record's own key box)
};

// Whether a control under `rule` may take the focus and input in edit state `pcondflag`.
bool entryAllowed(EntryRule rule, int pcondflag);

}  // namespace tav::framework
