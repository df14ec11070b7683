#pragma once
// The return query windows `appnosfmt` (403) and `appnosfmt1` (401) with their result lists
// `lookbusi` and `lookbusi1`: a serial typed is handed back in `cAppno` at once; otherwise the
// returns created within the date range, of the company when one is typed, are listed by
// creation date for a pick. Cancel hands back "NOSHOW" in ten positions, the list's cancel
// ten blanks.

#include "core/window_registry.h"
#include "filing/return_form.h"
#include "framework/patterns/pick_window.h"
#include "framework/patterns/query_window.h"

namespace tav::filing::windows {

// The declaration of a form's query window, its dates starting at today.
framework::QueryDeclaration returnQueryDeclaration(ReturnForm form);
framework::PickDeclaration returnListDeclaration(ReturnForm form);

// Makes the query window at each opening, with the serial box's rule over the other boxes.
core::WindowFactory returnQueryFactory(ReturnForm form);

}  // namespace tav::filing::windows
