#pragma once
// SQLite's integrity check of a database file, read for what maintenance must know before it
// packs, re-indexes or rebuilds: which table or index each finding is in, and whether it lies
// in index entries that do not match their table or in pages that no table uses (which the
// re-index and the pack, or a rebuild, make anew) or in the pages of a table or an index
// (which neither can read whole).

#include <QString>
#include <vector>

namespace tav::schema {

struct IntegrityFinding {
    QString text;         // SQLite's words
    QString object;       // "資料表<name>" or "索引<name>" whose page or entries it is; empty when unknown
    bool repairable = false;   // an index's entries out of step with its table, or a page no table uses
};

// PRAGMA integrity_check of `file` (with the BIG5 collation its indexes use): its findings,
// at most `limit`; none when the file is sound. A check that cannot run at all is one finding
// with SQLite's message.
std::vector<IntegrityFinding> integrityFindings(const QString& file, int limit = 20);

// Whether the re-index and the pack (or a rebuild) repair every finding.
bool allRepairable(const std::vector<IntegrityFinding>& findings);

// The first finding as a message names it: its object, then SQLite's words in brackets
// ("資料表outrecp[Page 3: btreeInitPage() returns error code 11]").
QString describe(const std::vector<IntegrityFinding>& findings);

}  // namespace tav::schema
