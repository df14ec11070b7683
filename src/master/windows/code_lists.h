#pragma once
// The code-list editors: goods kinds (kind), salespeople (sales), sale types (saletype),
// clerks (waker) and phrases (phrase), each a two-column grid over the view of its whole
// table, saved in one transaction.

namespace tav::core {
class WindowRegistry;
}

namespace tav::framework {
class CodeTableWindow;
}

namespace tav::master::windows {

// Registers the five editors by name.
void registerCodeLists(core::WindowRegistry& registry);

// The phrase editor's own rule: a row whose number is blank, entered at its number cell
// while the list is edited, is numbered by its place in the list ("00001" the first).
void numberBlankPhrases(framework::CodeTableWindow* window);

}  // namespace tav::master::windows
