#pragma once
// The calculation of a return: its subtotals, on the 403 the non-deductible ratio with the
// deductible input tax and the tax on services bought abroad, and the result: the tax
// payable, or the credit declared split into the refund and the credit carried forward.

#include "filing/return_boxes.h"
#include "filing/return_form.h"

namespace tav::filing {

// Runs the form's calculation over the boxes. A negative ratio is warned of and kept; a
// ratio that does not fit its box (three positions) is told naming the box, and the
// calculation stops there, before anything that would follow from it. False then.
bool calculate(ReturnForm form, ReturnBoxes& boxes);

// Line 13 left: line 12 split again into the refund (at most line 13) and the credit
// carried forward.
void splitRefund(ReturnBoxes& boxes);

// The non-deductible ratio of the 403 from the boxes: the percentage truncated toward zero,
// with the warning of a negative one. A ratio that does not fit its box is told naming the
// box and gives false.
bool nonDeductibleRatio(const ReturnBoxes& boxes, qint64& ratio);

// The output totals, the special-rate totals (403) and the input totals of the boxes.
void computeTotals(ReturnForm form, ReturnBoxes& boxes);

}  // namespace tav::filing
