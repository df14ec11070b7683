#pragma once
// Table files made byte by byte, as other products write them: any type byte, header flags,
// field types and flags, a database backlink, records given as their raw bytes.

#include <QByteArray>
#include <QList>
#include <QString>

namespace tav::test {

struct HandField {
    QByteArray name;
    char type = 'C';
    int width = 0;
    int decimals = 0;
    unsigned char flags = 0;    // byte 18 of the field's entry
    QByteArray extra;           // bytes 19 on of the entry (an auto-increment's next value and step)
};

struct HandTable {
    unsigned char type = 0x03;
    unsigned char tableFlags = 0;   // header byte 28: 0x01 structural index, 0x02 memo, 0x04 database
    unsigned char codePage = 0x78;
    QList<HandField> fields;
    QList<QByteArray> records;      // each with its deletion mark, of the record length
    QByteArray backlink;            // Visual FoxPro types: padded to 263 bytes after the terminator
    bool endMark = true;            // 0x1A after the records
};

// `v` as `n` little-endian bytes, as the header and binary fields hold numbers.
QByteArray little(quint32 v, int n);

// The whole file's bytes; the last-update date is 1999-09-09 so that an append shows its own.
QByteArray handTableBytes(const HandTable& t);

// The header's length (where the first record begins) and the record length.
int handHeaderLength(const HandTable& t);
int handRecordLength(const HandTable& t);

}  // namespace tav::test
