#pragma once
// The live subtotals of the return windows: entering a sum box recomputes it from its lines,
// leaving a line box recomputes the sums it feeds. Each action writes only its direct
// results, in its own order; nothing cascades from a box an action writes.

#include "filing/return_boxes.h"
#include "filing/return_form.h"

#include <QStringList>

namespace tav::filing {

enum class BoxEvent { Enter, Leave };

// Runs the action of the event on the box, if the form's window has one, and gives the
// boxes it wrote in order (empty: no action).
QStringList runLiveAction(ReturnForm form, BoxEvent event, const QString& box, ReturnBoxes& boxes);

// Whether entering the box recomputes it (instead of selecting its text).
bool recomputesOnEntry(ReturnForm form, const QString& box);

}  // namespace tav::filing
