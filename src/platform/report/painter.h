#pragma once
// Draws pages of the page model on any paint device: printer, PDF writer, picture, preview.

#include "platform/report/page_model.h"

#include <QFont>
#include <QRawFont>

class QPainter;

namespace tav::report {

// The font of a spec, falling back to the report font for characters the family lacks.
QFont fontFor(const FontSpec& spec);
// That font's own glyphs at its point size, made once for each spec.
QRawFont rawFontFor(const FontSpec& spec);

// Draws `page` with the painter's origin at the paper's top-left corner, `dotsPerMm` device
// pixels to the millimetre. Fonts are sized in points by the device's own resolution.
void paintPage(QPainter& painter, const Page& page, double dotsPerMm);

}  // namespace tav::report
