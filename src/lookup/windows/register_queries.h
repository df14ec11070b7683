#pragma once
// The query windows of the VAT registers and their result lists: output entries
// (trecpsfmt, looktrecp), input entries (elsrecpsfmt, lookelsrecp) and the zero-rate lines
// of the output register (outrecp0sfmt, lookoutrecp0). A typed entry number is handed back
// at once; otherwise the lines that meet every criterion given are listed, each entry once
// (the zero-rate search: every line), and the choice handed back in `cBillno` (and
// `nLine_no`).

#include "framework/patterns/pick_window.h"
#include "framework/patterns/query_window.h"

namespace tav::core {
class WindowRegistry;
}

namespace tav::lookup::windows {

enum class RegisterSearch { OutputEntries, InputEntries, ZeroRateLines };

framework::QueryDeclaration registerQueryDeclaration(RegisterSearch search);
framework::PickDeclaration registerListDeclaration(RegisterSearch search);

// Registers the six windows by name.
void registerRegisterQueries(core::WindowRegistry& registry);

}  // namespace tav::lookup::windows
