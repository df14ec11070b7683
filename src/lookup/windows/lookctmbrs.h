#pragma once
// The customer browse `lookctmbrs` ("客戶基本資料瀏覽"): every customer that the caller copied
// into its browse cursor, sortable on six fields with a quick search, handing the chosen code
// back in `cCtmno`.

#include "framework/patterns/browse_window.h"

namespace tav::core {
class WindowRegistry;
}

namespace tav::lookup::windows {

framework::BrowseDeclaration customerBrowse();

void registerLookctmbrs(core::WindowRegistry& registry);

}  // namespace tav::lookup::windows
