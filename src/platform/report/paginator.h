#pragma once
// Lays a layout out over rows into pages of the page model. The pages go to the caller one
// by one as they are laid out (an output draws each and lets it go), or are kept whole in a
// document. When the page total is not known it is counted first by passes that keep no
// page: the count, and when the bands hang on the total itself, counts again with it.

#include "platform/report/layout.h"
#include "platform/report/page_model.h"
#include "platform/report/page_range.h"
#include "platform/report/page_source.h"
#include "platform/report/row_source.h"

#include <QVariantMap>
#include <memory>

namespace tav::report {

struct RenderOptions {
    QVariantMap variables;       // the caller's named variables, seen by every expression
    int pageTotal = -1;          // a total the caller already knows; -1: count the pages first
    QString siteFolder;          // pictures are found from here first, then from the layout
    int timeLimitMs = 10000;     // longest single expression before it is interrupted
};

// A layout over rows as the pages an output asks for: each run lays the report out again
// from its first row and hands over the pages asked for, laid out only as far as they go.
// The layout and the rows must outlive it. A failure (an expression that fails, a missing
// picture) is the engine's message for the user.
class LaidOutPages : public PageSource {
public:
    LaidOutPages(const Layout& layout, const RowSource& rows, RenderOptions options);
    ~LaidOutPages() override;
    LaidOutPages(LaidOutPages&&) noexcept;

    QString name() const override;
    QSizeF pageSizeMm() const override;
    PrinterSetup printer() const override;
    bool eachPage(const PageRange& range, const PageSink& sink, int* pageCount, QString* error) override;
    // Lays the pages out running only what can fail: the scripts and the pictures of the rows.
    bool check(const PageRange& range, QString* error) override;

    // The number of pages, counted without keeping any.
    bool count(int& pages, QString* error = nullptr);
    // From now on the pages are laid out with these values of the caller's variables (the
    // same names as before) and this page total: the layout stays prepared as it is.
    void relayWith(const QVariantMap& variables, int pageTotal);
    // The number of pages of the last run of eachPage() that went to the end; -1 when none did.
    int pagesLaidOut() const { return m_laidOut; }

private:
    class Run;
    std::unique_ptr<Run> m_run;
    int m_laidOut = -1;
};

// Every page into `document`. False with `error` (a message for the user) when an
// expression fails or a picture is missing; `document` is then left as it was.
bool paginate(const Layout& layout, const RowSource& rows, const RenderOptions& options, Document& document,
              QString* error = nullptr);

// The number of pages of the layout over the rows, laid out with `options` and kept nowhere.
bool countPages(const Layout& layout, const RowSource& rows, const RenderOptions& options, int& pages,
                QString* error = nullptr);

// Whether any expression of the layout reads the page total, `_pagetotal` or the caller's
// `nTotpage`: a layout that reads neither prints the same pages whatever the count.
bool readsPageTotal(const Layout& layout);

}  // namespace tav::report
