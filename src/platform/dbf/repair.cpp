/*
 * Corrects one header value in place, computed from the file's size: the record count of a table,
 * or the next free block of a memo file. Both repairs open the file, get its size, read the start
 * of it and check what they read before a single write. Failures come back as negative numbers.
 */
#include "platform/dbf/repair.h"

#include "platform/dbf/byte_order.h"
#include "platform/dbf/file_access.h"

#include <algorithm>
#include <cerrno>

namespace tav::dbf {

namespace {

constexpr unsigned char kAcceptedTypes[] = {0x02, 0x03, 0x30, 0x31, 0x32, 0x43, 0x63, 0x83, 0x8B, 0xCB, 0xF5, 0xFB};

}  // namespace

int openForRepair(const QString& path) { return openReadWrite(path); }

TableHeader parseHeader(const QByteArray& first32)
{
    TableHeader h;
    if (first32.size() < 12)
        return h;
    h.type = static_cast<unsigned char>(first32.at(0));
    h.storedCount = Word2Dec(QByteArrayView(first32).sliced(4, 4));
    h.headerLength = static_cast<int>(Word2Dec(QByteArrayView(first32).sliced(8, 2)));
    h.recordLength = static_cast<int>(Word2Dec(QByteArrayView(first32).sliced(10, 2)));
    return h;
}

bool fieldsMatchRecordLength(const QByteArray& header, int recordLength)
{
    // One byte goes to the deleted mark, so a record with a field has at least 2.
    if (recordLength < 2)
        return false;
    int sum = 1;   // the deleted mark
    int fields = 0;
    for (int at = 32; at + 32 <= header.size(); at += 32) {
        if (header.at(at) == '\x0d')
            return fields > 0 && sum == recordLength;
        sum += static_cast<unsigned char>(header.at(at + 16));
        ++fields;
    }
    // No terminator: a header of descriptors only (some writers omit it).
    return fields > 0 && sum == recordLength;
}

quint32 correctRecordCount(qint64 fileSize, int headerLength, int recordLength)
{
    if (recordLength <= 0 || fileSize <= headerLength)
        return 0;
    // The division drops a partial record and the end-of-file mark: 1000 bytes with a 296-byte
    // header and 50-byte records give 704 / 50 = 14.
    return static_cast<quint32>((fileSize - headerLength) / recordLength);
}

int UFIXDBF(const QString& path)
{
    const Descriptor fd(openForRepair(path));
    if (fd.get() < 0)
        return fd.get();
    const qint64 size = fileSize(fd.get());
    if (size <= 64)
        return -11;
    QByteArray head;
    if (!readAt(fd.get(), 0, head, 32) || head.size() < 32)
        return -11;
    const TableHeader h = parseHeader(head);
    if (std::find(std::begin(kAcceptedTypes), std::end(kAcceptedTypes), h.type) == std::end(kAcceptedTypes))
        return -12;
    if (h.headerLength > size || h.headerLength <= 64)
        return -13;
    QByteArray header;
    if (!readAt(fd.get(), 0, header, h.headerLength) || !fieldsMatchRecordLength(header, h.recordLength))
        return -14;
    const quint32 correct = correctRecordCount(size, h.headerLength, h.recordLength);
    if (correct == h.storedCount)
        return 0;
    if (!writeAt(fd.get(), 4, toLittleEndian(correct, 4)))
        return -errno;
    // No accepted type is 0, so this result can't be taken for a count that was already right.
    return h.type;
}

int UFIXFPT(const QString& path)
{
    const Descriptor fd(openForRepair(path));
    if (fd.get() < 0)
        return fd.get();
    const qint64 size = fileSize(fd.get());
    QByteArray head;
    if (size < 512 || !readAt(fd.get(), 0, head, 8) || head.size() < 8)
        return -11;
    const quint32 stored = UnMSBLSB(QByteArrayView(head).sliced(6, 2));
    const qint64 blockSize = stored == 0 ? 1 : stored == 33 ? 512 * 33 : stored;
    // Rounded up, so a partly filled block counts as used: 1000 bytes in blocks of 64 give 1063 /
    // 64 = 16, which starts at byte 1024.
    const auto next = static_cast<quint32>((size + blockSize - 1) / blockSize);
    head.replace(0, 4, ToMSBLSB(next, 4));
    head[4] = 0;
    head[5] = 0;
    // The block size in bytes 6 and 7 goes back as it was read.
    if (!writeAt(fd.get(), 0, head))
        return -errno;
    return 0;
}

}  // namespace tav::dbf
