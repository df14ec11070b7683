#include "filing/windows/return_pages.h"

namespace tav::filing::windows {

void addPage(TaxReturnKind& kind, int number, const FormPage& page)
{
    using framework::ControlKind;
    int row = 0;
    int width = page.captionColumns;
    for (const PageRow& r : page.rows)
        width = std::max(width, page.captionColumns + int(r.cells.size()));
    for (const std::vector<const char*>& line : page.headings) {
        for (size_t c = 0; c < line.size(); ++c)
            if (line[c] && *line[c])
                kind.texts.push_back({QString::fromUtf8(line[c]), number, row, int(c)});
        ++row;
    }
    for (const PageRow& r : page.rows) {
        for (size_t c = 0; c < r.captions.size(); ++c)
            if (r.captions[c] && *r.captions[c])
                kind.texts.push_back({QString::fromUtf8(r.captions[c]), number, row, int(c)});
        for (size_t c = 0; c < r.cells.size(); ++c) {
            const PageCell& cell = r.cells[c];
            if (!cell.field)
                continue;
            kind.boxes.push_back({.kind = cell.label ? ControlKind::getkey : ControlKind::stextbox,
                                  .name = QString::fromLatin1(cell.field),
                                  .label = cell.label ? QString::fromUtf8(cell.label) : QString(),
                                  .field = QString::fromLatin1(cell.field),
                                  .place = {.row = row, .column = page.captionColumns + int(c), .page = number}});
        }
        ++row;
    }
    for (const char* note : page.notes)
        kind.texts.push_back({QString::fromUtf8(note), number, row++, 0, width});
}

}  // namespace tav::filing::windows
