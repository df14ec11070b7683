#pragma once
// The header of a table file as the reader and the in-place append see it: the file type,
// the record count, the lengths and the fields with their places in the record.

#include "platform/dbf/table_file.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tav::dbf {

struct Layout {
    unsigned char type = 0;
    qint64 count = 0;
    int headerLength = 0;
    int recordLength = 0;
    QList<Field> fields;
    QList<int> offsets;            // of each field in the record (the deletion mark is 0)
    QList<unsigned char> flags;    // Visual FoxPro's field flags (byte 18 of the field entry); 0 in
                                   // the other types, where that byte means nothing
    QList<int> entries;            // where each field's entry begins in the header
    bool hasMemo = false;
};

// Visual FoxPro tables (0x30, 0x31, 0x32): long text widths are their own, the header is
// followed by the database backlink.
bool isVisualFoxPro(unsigned char type);

// Reads the header of a file of `fileSize` bytes from `bytes`, which hold at least its whole
// header. Refuses (with the reason, naming `path`) a header whose lengths or fields do not add up.
bool readLayout(const QByteArray& bytes, qint64 fileSize, const QString& path, Layout& out, QString* error);

// Whether the file holds every counted record. The count is the file's truth: what lies after
// the counted records (the end-of-file mark, a record cut off or not yet counted) is no record.
bool countFits(const Layout& layout, qint64 fileSize, const QString& path, QString* error);

// The byte after the counted records.
inline qint64 recordsEnd(const Layout& l) { return l.headerLength + l.count * l.recordLength; }

}  // namespace tav::dbf
