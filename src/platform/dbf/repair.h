#pragma once
// Repair of damaged table and memo file headers: the record count of a table file and
// the next-free-block pointer of a memo file.

#include <QByteArray>
#include <QString>

namespace tav::dbf {

// Opens `path` for reading and writing with the platform's call: the descriptor, or
// the negative error number.
int openForRepair(const QString& path);

// The header fields the repairs read, from the first 32 bytes.
struct TableHeader {
    unsigned char type = 0;
    quint32 storedCount = 0;
    int headerLength = 0;
    int recordLength = 0;
};
TableHeader parseHeader(const QByteArray& first32);

// True when the field descriptors of `header` (the whole header) add up to the record
// length: the file is a table whose count can be computed, not some other file.
bool fieldsMatchRecordLength(const QByteArray& header, int recordLength);

// The count of whole records between the header's end and the file's end.
quint32 correctRecordCount(qint64 fileSize, int headerLength, int recordLength);

// Rewrites a wrong record count. 0 when it was right, the type byte when it was
// rewritten; -errno when the file cannot be opened, -11 a file of 64 bytes or less, -12 a
// type byte not accepted, -13 a header length above the file size or of 64 or less, -14 a
// record length of 0 or field descriptors that do not add up to it. Only the count is
// ever written, and only after every check passed.
int UFIXDBF(const QString& path);

// Rewrites the next-free-block number of a memo file (.fpt) to the first block after the
// file's end (a partly used last block counts as used). The block size stored 0 counts as
// 1 byte, 33 as 16896. 0, or -errno when it cannot be opened, -11 when the file is shorter
// than a memo file's 512-byte header (nothing is written then).
int UFIXFPT(const QString& path);

}  // namespace tav::dbf
