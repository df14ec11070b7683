#pragma once
// The pull criteria window `outrecpform` of the sales invoice: the shipment dates, numbers
// and goods codes from and to, the document kind and the department, answered as the
// 102-character text of invoices/shipment_pull.h (or "NOSHOW").

#include "core/window_registry.h"

namespace tav::invoices::windows {

// Registers the window: its defaults (the earliest and latest shipment date, the lowest and
// highest shipment number and goods code) are read as it opens.
void registerOutrecpform(core::WindowRegistry& registry);

}  // namespace tav::invoices::windows
