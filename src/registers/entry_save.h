#pragma once
// The save of a register entry, output or input: every question and message first, on the
// entry as the window holds it (its header row and its lines in the data session); then
// one transaction that asks nothing, in which the test against the other entries is made
// again (so that of two workstations saving the same invoice number at once one is
// refused), the serial is taken, the lines are cleaned and renumbered and the entry is
// written. A stop writes nothing and takes no number.

#include "registers/bought_ranges.h"
#include "registers/line_rules.h"

#include <QString>
#include <optional>
#include <vector>

namespace tav::store {
class DataSession;
}

namespace tav::registers {

// An entry holds at most this many lines (its line number is N(5,1)).
constexpr int kMaxEntryLines = 999;

enum class SaveResult {
    Stopped,   // a check or the transaction's test refused the save; nothing written, the
               // entry stays as typed and the window in its edit state
    Saved,     // written and committed
    Failed,    // the write failed and was rolled back; both buffers reverted
};

struct EntrySave {
    SaveResult result = SaveResult::Stopped;
    QString billno;      // the entry's number as written
    QString message;     // why the transaction refused or failed (already shown)
    QString stoppedAt;   // the invoice (track and number, or other voucher) of the line that
                         // stopped the save; empty when the header or the write did
};

// Saves the entry of the header cursor `headerAlias` (its current row) with the lines of
// `itemAlias`; `isNew` in the state COND_NEW. Every message goes through `prompter`.
EntrySave saveEntry(Register side, store::DataSession& session, const QString& headerAlias, const QString& itemAlias,
                    bool isNew, const Prompter& prompter);

// The tests and the numbering of the save, for the sales-data import's save of the same
// entries. The rules' track look-up (see TrackLookup), each track asked of the table once
// for the life of the look-up; the entry other than `billno` that holds the line's track,
// number and format (empty when none); the next serial taken inside the caller's transaction
// (empty when the serials are used up, or with `error` when it could not be read or
// written). The bought-range test is inBoughtRanges().
TrackLookup rememberedTracks();
QString otherEntryHolding(Register side, const RegisterLine& l, const QString& billno);
QString takeSerial(Register side, QString* error = nullptr);

// The serial a new entry would get, without taking it (the preview at New).
QString previewSerial(Register side);

}  // namespace tav::registers
