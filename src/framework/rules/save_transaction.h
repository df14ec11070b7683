#pragma once
// Writing a record in one transaction: the header cursor first, then each item view in
// slot order. Every write is attempted and its result recorded, so that the result code
// names every cursor that failed; no dialog runs between the begin and the commit. Before
// an item view is saved, its new rows without a line number are settled (item_lines.h): a
// row with a typed value is numbered and kept, a blank one dropped.

#include "framework/rules/record_settings.h"

#include <QString>

namespace tav::store {
class DataSession;
}

namespace tav::framework {

struct WriteOutcome {
    bool ok = false;
    // Eleven characters "1"/"0": the header, then the ten item slots ("1" for a blank slot).
    QString code;
    QString error;   // the store's message of the first failure
};

enum class WriteMode {
    Save,     // the header forced when there are item views, unforced alone; items forced
    Delete,   // the current header row and every row of each item view deleted, all forced
};

// Writes (and, for Delete, first deletes) within one transaction, committed only when every
// write succeeded and rolled back otherwise. Item views are written only when `potom`.
WriteOutcome writeRecord(store::DataSession& session, const RecordSettings& settings, WriteMode mode);

}  // namespace tav::framework
