/*
 * Converts header numbers to and from bytes in either order; the readers take at most four bytes,
 * and the writers drop the high bytes that do not fit the count.
 */
#include "platform/dbf/byte_order.h"

namespace tav::dbf {

QByteArray Dec2Word(quint32 value) { return toLittleEndian(value, 2); }

quint32 Word2Dec(QByteArrayView bytes)
{
    quint32 v = 0;
    // Starting from the last byte makes the first one lowest: 10 02 (hex) reads as 0x0210, 528.
    for (qsizetype i = qMin<qsizetype>(bytes.size(), 4) - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes.at(i));
    return v;
}

quint32 UnMSBLSB(QByteArrayView bytes)
{
    quint32 v = 0;
    for (qsizetype i = 0; i < qMin<qsizetype>(bytes.size(), 4); ++i)
        v = (v << 8) | static_cast<unsigned char>(bytes.at(i));
    return v;
}

QByteArray ToMSBLSB(quint32 value, int count)
{
    QByteArray out(qMax(count, 0), '\0');
    for (int i = count - 1; i >= 0; --i, value >>= 8)
        out[i] = static_cast<char>(value & 0xFF);
    return out;
}

QByteArray toLittleEndian(quint32 value, int count)
{
    QByteArray out(qMax(count, 0), '\0');
    for (int i = 0; i < count; ++i, value >>= 8)
        out[i] = static_cast<char>(value & 0xFF);
    return out;
}

}  // namespace tav::dbf
