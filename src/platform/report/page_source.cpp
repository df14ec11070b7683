/*
 * Hands the pages of a document in memory to a sink, and gathers the pages of a source back into a
 * document by their index.
 */
#include "platform/report/page_source.h"

namespace tav::report {

bool DocumentPages::eachPage(const PageRange& range, const PageSink& sink, int* pageCount, QString* error)
{
    for (int i = 0; i < m_document.pageCount(); ++i)
        if (range.contains(i + 1) && !sink(i, m_document.pages.at(i)))
            return false;
    // The loop runs on past the range's last page, so this is the whole document's count, not -1.
    if (pageCount)
        *pageCount = m_document.pageCount();
    return true;
}

bool PageSource::check(const PageRange& range, QString* error)
{
    return eachPage(range, [](int, const Page&) { return true; }, nullptr, error);
}

bool collectPages(PageSource& source, const PageRange& range, Document& document, QString* error)
{
    // Filled aside, so a failed run leaves the caller's `document` as it was.
    Document gathered;
    gathered.name = source.name();
    gathered.pageSizeMm = source.pageSizeMm();
    gathered.printer = source.printer();
    int count = 0;
    const bool ok = source.eachPage(
        range,
        [&gathered](int index, const Page& page) {
            if (gathered.pages.size() <= index)
                gathered.pages.resize(index + 1);
            gathered.pages[index] = page;
            return true;
        },
        &count, error);
    if (!ok)
        return false;
    // For range 3-4 of 10 pages, a run stopped after the range counts -1 and the 4 slots stay; one
    // that reached the end counts 10 and adds 6 empty pages.
    gathered.pages.resize(std::max<qsizetype>(count, gathered.pages.size()));
    document = std::move(gathered);
    return true;
}

}  // namespace tav::report
