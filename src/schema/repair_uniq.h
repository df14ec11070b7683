#pragma once
// The repairs of old sales-invoice data that the structure update runs before a rebuild,
// each on a `tax` database file that maintenance holds exclusively, each in one
// transaction (all of it or, on a failure, nothing), each counting in the audit log what
// it dropped.
//
// uniqdbf: one `outrecp` row per invoice number, the first in stored order; the others are
// dropped whole; the kept rows are stored in `recpno` order.
// uniqdetail: the counters `imaxnop`/`imaxnor` and the line key `pkno` added where missing;
// the lines of `outritem` and `outritem2` renumbered 1 to n per invoice number in `line_no`
// order (`line_no` = `pkno`), grouped by invoice in the stored order of the headers; lines
// whose number has no header dropped; each header's counter set to its count of lines.
// Both work per distinct invoice number, so a number on two headers never doubles a line.

#include <QString>

namespace tav::schema {

struct UniqCounts {
    qint64 headersDropped = 0;   // uniqdbf
    qint64 linesDropped = 0;     // uniqdetail, outritem
    qint64 printedDropped = 0;   // uniqdetail, outritem2
};

// A database without `outrecp` is left as it is (true).
bool uniqdbf(const QString& taxFile, UniqCounts* counts = nullptr, QString* error = nullptr);
bool uniqdetail(const QString& taxFile, UniqCounts* counts = nullptr, QString* error = nullptr);

}  // namespace tav::schema
