#pragma once
// The ten incremental-search browses of the entry windows' browse buttons: sales and
// purchase invoices, sales and purchase returns and allowances, bought ranges, 403 and 401
// returns, companies, suppliers and goods. Each lists its caller's browse cursor (see
// lookup/browse_rows.h), sorts it on the column of the chosen sort choice, jumps to the
// first row not below the typed text and hands the first column's key back in its caller's
// hand-back variable.

namespace tav::core {
class WindowRegistry;
}

namespace tav::lookup::windows {

void registerBrowseWindows(core::WindowRegistry& registry);

}  // namespace tav::lookup::windows
