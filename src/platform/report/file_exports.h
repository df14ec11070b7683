#pragma once
// File exports of the page model: spreadsheet (XLSX), word processor (RTF, which word
// processors open as a document), HTML, plain text and the engine's own document format,
// which the previewer opens again. Each writes the whole file beside the target and only
// then puts it in place, so a failed export never leaves a half file or loses the old one.

#include "platform/report/page_model.h"
#include "platform/report/page_range.h"
#include "platform/report/page_source.h"

namespace tav::report {

bool writeXlsx(const Document& document, const QString& path, const PageRange& range = {}, QString* error = nullptr);
bool writeRtf(const Document& document, const QString& path, const PageRange& range = {}, QString* error = nullptr);
bool writeHtml(const Document& document, const QString& path, const PageRange& range = {}, QString* error = nullptr);
// UTF-8 text, columns by position (a wide character takes two), pages parted by a form feed.
bool writeText(const Document& document, const QString& path, const PageRange& range = {}, QString* error = nullptr);

// The engine's own format: the whole page model as JSON, pictures included.
inline constexpr const char* documentFileCode = "TVR";
bool writeDocumentFile(const Document& document, const QString& path, const PageRange& range = {},
                       QString* error = nullptr);
bool readDocumentFile(const QString& path, Document& document, QString* error = nullptr);
QByteArray documentToJson(const Document& document, const QList<int>& pages);
bool documentFromJson(const QByteArray& json, Document& document, QString* error = nullptr);

// The export of a target code: "XLS", "DOC", "PDF", "HTML", "TXT" or documentFileCode.
bool exportDocument(const Document& document, const QString& target, const QString& path, const PageRange& range = {},
                    QString* error = nullptr);
// The same of pages as they are laid out: the PDF drawn page by page, the other files from
// the pages of the range gathered first.
bool exportPages(PageSource& pages, const QString& target, const QString& path, const PageRange& range = {},
                 QString* error = nullptr);

}  // namespace tav::report
