#pragma once
// Byte orders of table and memo file headers.

#include <QByteArray>
#include <QByteArrayView>

namespace tav::dbf {

// A number below 65536 as two bytes, low byte first.
QByteArray Dec2Word(quint32 value);
// The value of up to four bytes, low byte first (a missing second byte counts as 0).
quint32 Word2Dec(QByteArrayView bytes);
// The value of up to four bytes, most significant first.
quint32 UnMSBLSB(QByteArrayView bytes);
// The number as `count` bytes, most significant first.
QByteArray ToMSBLSB(quint32 value, int count);
// The number as `count` bytes, low byte first.
QByteArray toLittleEndian(quint32 value, int count);

}  // namespace tav::dbf
