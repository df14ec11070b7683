#pragma once
// One record appended to a table file in place, as the product that owns the file would:
// the record after the last counted one with the end-of-file mark behind it, then the header's
// record count and last-update date. Every other byte of the file stays as it was (the header's
// flags, code page and database backlink, the field layout, the records), so a file kept by
// another program stays that program's file. The header's count is the file's truth: bytes
// after the counted records (a record cut off, or written and not yet counted) are written over.
//
// While it appends it holds POSIX record locks (see record_lock.h) on the header and on the
// bytes of the new record, so that appends of two workstations never interleave and a program
// that locks the file or its records waits; it leaves no file of its own beside the table.

#include "platform/dbf/record_lock.h"

#include <QString>
#include <QVariantMap>

namespace tav::dbf {

enum class AppendOutcome {
    Appended,
    StructuralIndex,   // the header marks a structural index, which would go stale: not written
    Failed,            // not written (the reason given): the file as it was
};

// Appends a record to the table file at `path`: `values` by field name (any case) for
// fields of type C, V, N, F, D, T (a date at midnight), L and I (4 or 8 bytes); every other
// field empty as its type has it (blanks; binary zeros for the binary types I, Y, B, T, @, O,
// the null flags and 4-byte memo and general pointers). In a Visual FoxPro table an
// auto-increment field takes its next value, which the header then advances. Every field is
// written at its declared width. A value that does not fit its field, a value for a field of
// another type, a field of a type the append cannot write or a file that holds fewer records
// than its header counts is refused and nothing is written. The locks are waited for as
// `keepTrying` says; a lock not had is a failure ("目前檔案被鎖定").
AppendOutcome appendRecord(const QString& path, const QVariantMap& values, QString* error = nullptr,
                           const KeepTrying& keepTrying = {});

}  // namespace tav::dbf
