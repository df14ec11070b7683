#pragma once
// Pages as the outputs draw them, one after another: a finished document's pages, or a
// layout's pages laid out as they are drawn (paginator.h), so that no more than the page at
// hand needs to be in memory.

#include "platform/report/page_model.h"
#include "platform/report/page_range.h"
#include "platform/report/printer_setup.h"

#include <QSizeF>
#include <QString>
#include <functional>

namespace tav::report {

// Takes page `index` (0-based) as it is laid out; false stops the run (an output failed).
using PageSink = std::function<bool(int index, const Page& page)>;

class PageSource {
public:
    virtual ~PageSource() = default;
    virtual QString name() const = 0;
    virtual QSizeF pageSizeMm() const = 0;
    virtual PrinterSetup printer() const = 0;
    // Hands the pages of `range` to `sink` in order and stops after the range's last page.
    // `pageCount`, when given, is set to the number of pages when the run went on to the end,
    // and to -1 when it stopped after the range. False with `error` when a page could not be
    // made or `sink` said false.
    virtual bool eachPage(const PageRange& range, const PageSink& sink, int* pageCount, QString* error) = 0;
    // Whether the pages of `range` can all be made, found as a run that makes them would find
    // it, without them being kept; false with `error` when one cannot.
    virtual bool check(const PageRange& range, QString* error);
};

// The pages of a document held in memory.
class DocumentPages : public PageSource {
public:
    explicit DocumentPages(const Document& document) : m_document(document) {}
    QString name() const override { return m_document.name; }
    QSizeF pageSizeMm() const override { return m_document.pageSizeMm; }
    PrinterSetup printer() const override { return m_document.printer; }
    bool eachPage(const PageRange& range, const PageSink& sink, int* pageCount, QString* error) override;

private:
    const Document& m_document;
};

// The pages of `range` gathered into a document, the pages before it kept empty so that each
// page keeps its number (and the pages after it too when the source went on to the end);
// false with `error` when the source fails.
bool collectPages(PageSource& source, const PageRange& range, Document& document, QString* error = nullptr);

}  // namespace tav::report
