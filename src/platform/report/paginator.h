#pragma once
// Lays a layout out over rows into the page model. When the page total is not known it
// runs twice: a first pass that only counts the pages, then the pass that places every
// item with `_pagetotal` set to that count.

#include "platform/report/layout.h"
#include "platform/report/page_model.h"
#include "platform/report/row_source.h"

#include <QVariantMap>

namespace tav::report {

struct RenderOptions {
    QVariantMap variables;       // the caller's named variables, seen by every expression
    int pageTotal = -1;          // a total the caller already knows; -1: count the pages first
    QString siteFolder;          // pictures are found from here first, then from the layout
    int timeLimitMs = 10000;     // longest single expression before it is interrupted
};

// False with `error` (a message for the user) when an expression fails or a picture is
// missing; `document` is then left as it was.
bool paginate(const Layout& layout, const RowSource& rows, const RenderOptions& options, Document& document,
              QString* error = nullptr);

}  // namespace tav::report
