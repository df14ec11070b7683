#pragma once
// Page ranges of printing and export: 1-based pages, 0 in either end meaning all pages.

#include <QString>

namespace tav::report {

struct PageRange {
    int first = 0;
    int last = 0;
    bool all() const { return first <= 0 || last <= 0; }
    // Whether 1-based `page` is in the range.
    bool contains(int page) const { return all() || (page >= first && page <= last); }
};

// A page-scope text as typed in the range boxes ("5-9", "ALL", "", "9-3"). Without a dash
// it is the whole report; otherwise each side is its leading number (blanks skipped, no
// digits 0), a first page of 0 becomes 1, then a last page of 0 the first page, and a
// reversed pair is exchanged.
PageRange pageRangeFromScope(const QString& scope);

}  // namespace tav::report
