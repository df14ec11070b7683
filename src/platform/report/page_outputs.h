#pragma once
// The outputs that draw pages: PDF, page pictures, the printer and the platform's preview.
// Each draws the pages of a page source as they come (page_source.h), a finished document's
// or a layout's laid out as they are drawn, and keeps none of them. Each takes a page range
// (all pages by default) and fails, with a message for the user, when the range holds no
// page. Files are written whole beside the target and only then put in its place.

#include "platform/report/page_model.h"
#include "platform/report/page_range.h"
#include "platform/report/page_source.h"

#include <QImage>
#include <QPageLayout>
#include <QStringList>

class QPrinter;

namespace tav::report {

// The paper of a document, without margins.
QPageLayout pageLayoutOf(const QSizeF& pageSizeMm);
QPageLayout pageLayoutOf(const Document& document);

// The 0-based indexes of the pages in `range`; a range past the last page is cut there.
QList<int> pagesInRange(const Document& document, const PageRange& range, QString* error = nullptr);

// PDF with the fonts embedded (subsets) and a text layer that names each glyph by the
// character drawn (pdf_text_map.h), so that the Chinese text is searchable. A printer that
// prints to a PDF file leaves it with the same text layer.
bool writePdf(PageSource& pages, const QString& path, const PageRange& range = {}, QString* error = nullptr);
bool writePdf(const Document& document, const QString& path, const PageRange& range = {}, QString* error = nullptr);

// One page as a picture of `dpi` dots per inch on white.
QImage pageImage(const Page& page, const QSizeF& pageSizeMm, int dpi = 150);
QImage pageImage(const Document& document, int pageIndex, int dpi = 150);
// Every page as `stem` + page number + "." + format ("JPG", "PNG"): stem1.JPG, stem2.JPG...
// Returns the files written; empty with `error` when one could not be written.
QStringList writePageImages(PageSource& pages, const QString& stem, const QString& format = QStringLiteral("JPG"),
                            int dpi = 150, int quality = 80, QString* error = nullptr);
QStringList writePageImages(const Document& document, const QString& stem, const QString& format = QStringLiteral("JPG"),
                            int dpi = 150, int quality = 80, QString* error = nullptr);

// Prints on `printer` as it is set up (the pages' printer set-up applied first). A printer
// that writes a PDF file writes it beside the file and puts it in place when it is whole; one
// that writes no file gets the pages only once they have all been laid out without a fault
// (a run that only runs what can fail).
bool printDocument(PageSource& pages, QPrinter& printer, const PageRange& range = {}, QString* error = nullptr);
bool printDocument(const Document& document, QPrinter& printer, const PageRange& range = {},
                   QString* error = nullptr);

// The platform's preview window over the pages, through the prompt layer (a test's
// answerer sees it as a printer prompt "預覽列印:" and the report's name).
void previewDocument(PageSource& pages);
void previewDocument(const Document& document);

}  // namespace tav::report
