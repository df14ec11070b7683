#pragma once
// A page of a return window declared as the paper form shows it: heading lines, then rows of
// captions followed by the row's boxes, then notes. Each box is a bare text box bound to its
// field, or a labelled one where the box has a caption of its own.

#include "filing/windows/tax_return_kind.h"

#include <vector>

namespace tav::filing::windows {

struct PageCell {
    const char* field = nullptr;   // nullptr: an empty cell
    const char* label = nullptr;   // the box's own caption
};

struct PageRow {
    std::vector<const char*> captions;   // in the caption columns
    std::vector<PageCell> cells;         // after them
};

struct FormPage {
    int captionColumns = 1;
    std::vector<std::vector<const char*>> headings;   // each a line over every column
    std::vector<PageRow> rows;
    std::vector<const char*> notes;                   // lines under the rows
};

// Adds the boxes and texts of `page` to the kind as its page number `number`.
void addPage(TaxReturnKind& kind, int number, const FormPage& page);

}  // namespace tav::filing::windows
