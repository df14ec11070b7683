#pragma once
// One record appended to a table file in place, as the product that owns the file would:
// the record after the last one with the end-of-file mark behind it, then the header's record
// count and last-update date. Every other byte of the file stays as it was (the header's
// flags, code page and database backlink, the field layout, the records), so a file kept by
// another program stays that program's file.

#include <QString>
#include <QVariantMap>

namespace tav::dbf {

enum class AppendOutcome {
    Appended,
    StructuralIndex,   // the header marks a structural index, which would go stale: not written
    Failed,            // not written (the reason given): the file as it was
};

// Appends a record to the table file at `path`: `values` by field name (any case) for
// fields of type C, V, N, F, D, T (a date at midnight), L and I; every other field empty as
// its type has it (blanks; binary zeros for the binary types I, Y, B, T, @, O, the null flags
// and 4-byte memo and general pointers; an auto-increment field takes its next value, which
// the header then advances). A value that does not fit its field, a value for a field of
// another type, or a file whose header and size do not agree is refused and nothing is written.
AppendOutcome appendRecord(const QString& path, const QVariantMap& values, QString* error = nullptr);

}  // namespace tav::dbf
