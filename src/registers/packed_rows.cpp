/*
 * Packs rows of QVariant values into byte blocks and reads them back by row number. begin() starts
 * a scratch row, the put calls add a head byte and a body for each value, and end() fills in the
 * count, copies the row into a block and notes its place. A Reader starts at that place and moves
 * one pointer through the values, so they come out in the order they went in, and a value must be
 * read or skipped to reach the next. No value offsets are stored, so writer and reader have to
 * agree on the length of every kind.
 */
#include "registers/packed_rows.h"

#include <cmath>
#include <cstring>

namespace tav::registers {

namespace {

// A value's first byte: its kind in the high four bits, a text's length (0 to 14; 15: the
// length follows) or a logical in the low four.
enum Kind : quint8 {
    None = 0x00,
    NullText = 0x10,
    Latin1Text = 0x20,
    Utf16Text = 0x30,
    Int = 0x40,
    LongLong = 0x50,
    Double = 0x60,
    WholeDouble = 0x70,   // a double that is a whole number, kept as one
    Date = 0x80,
    NullDate = 0x90,
    Logical = 0xA0,
};
constexpr quint8 kLongLength = 0x0F;
// The count of values that heads a row takes this many bytes, written when the row ends.
constexpr qsizetype kCountBytes = 3;

// Folds the sign into the lowest bit so that small negatives stay short as varints: 0, -1, 1, -2
// become 0, 1, 2, 3.
quint64 zigzag(qint64 v) { return (quint64(v) << 1) ^ quint64(v >> 63); }
qint64 unzigzag(quint64 v) { return qint64(v >> 1) ^ -qint64(v & 1); }

}  // namespace

void PackedRows::putVarint(quint64 v)
{
    // Seven bits go into a byte, lowest first, and the high bit says that more follow: 300 is
    // written as 0xAC 0x02.
    while (v >= 0x80) {
        putByte(quint8(v) | 0x80);
        v >>= 7;
    }
    putByte(quint8(v));
}

void PackedRows::putKindAndLength(quint8 kind, qsizetype length)
{
    // Lengths up to 14 fit in the head byte. A Latin-1 text of 15 characters takes 0x2F and then
    // the length 0x0F.
    if (length < kLongLength) {
        putByte(kind | quint8(length));
        return;
    }
    putByte(kind | kLongLength);
    putVarint(quint64(length));
}

void PackedRows::begin()
{
    m_used = 0;
    // Leaves room at the head for the count, which is not known until end() writes it.
    room(kCountBytes);
    m_values = 0;
}

void PackedRows::putText(const QString& s)
{
    ++m_values;
    // Null has its own kind so that it comes back null; an empty text is stored as Latin-1 of
    // length 0.
    if (s.isNull()) {
        putByte(NullText);
        return;
    }
    const qsizetype n = s.size();
    const ushort* from = s.utf16();
    bool latin1 = true;
    for (qsizetype i = 0; i < n && latin1; ++i)
        latin1 = from[i] <= 0xFF;
    // The length counts UTF-16 units in both forms, so the reader doubles it to get the bytes of a
    // Utf16Text.
    putKindAndLength(latin1 ? Latin1Text : Utf16Text, n);
    if (latin1) {
        char* to = room(n);
        for (qsizetype i = 0; i < n; ++i)
            to[i] = char(from[i]);
    } else {
        std::memcpy(room(n * qsizetype(sizeof(char16_t))), from, size_t(n) * sizeof(char16_t));
    }
}

void PackedRows::putNumber(double d)
{
    ++m_values;
    // Exact as a whole number up to 2^53; minus zero keeps its sign as a double.
    if (std::fabs(d) < 9007199254740992.0 && d == std::trunc(d) && !(d == 0 && std::signbit(d))) {
        // 12.0 takes two bytes, 0x70 and 0x18, in place of nine.
        putByte(WholeDouble);
        putVarint(zigzag(qint64(d)));
    } else {
        putByte(Double);
        std::memcpy(room(sizeof d), &d, sizeof d);
    }
}

void PackedRows::putDate(const QDate& d)
{
    ++m_values;
    if (!d.isValid()) {
        putByte(NullDate);
        return;
    }
    putByte(Date);
    putVarint(zigzag(d.toJulianDay()));
}

void PackedRows::put(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType: putByte(None); break;
    // The put functions for text, numbers and dates count the value themselves, so these cases
    // return; the ones that break are counted below the switch. A type without a case is stored as
    // its text and comes back as a QString.
    case QMetaType::QString: putText(*static_cast<const QString*>(v.constData())); return;
    case QMetaType::Double: putNumber(*static_cast<const double*>(v.constData())); return;
    case QMetaType::QDate: putDate(*static_cast<const QDate*>(v.constData())); return;
    case QMetaType::Int:
        putByte(Int);
        putVarint(zigzag(*static_cast<const int*>(v.constData())));
        break;
    case QMetaType::LongLong:
        putByte(LongLong);
        putVarint(zigzag(*static_cast<const qlonglong*>(v.constData())));
        break;
    case QMetaType::Bool: putByte(Logical | (v.toBool() ? 1 : 0)); break;
    default: putText(v.toString()); return;
    }
    ++m_values;
}

void PackedRows::end()
{
    // The count in a fixed room at the head, seven bits to a byte.
    for (qsizetype i = 0; i < kCountBytes; ++i)
        m_row[size_t(i)] = char(quint8((m_values >> (7 * i)) & 0x7F) | (i + 1 < kCountBytes ? 0x80 : 0));
    // A row is not split: if it does not fit in what the last block has left, a new block is
    // begun, larger than kBlock when the row needs it. Reader relies on this to walk a row with
    // one pointer.
    if (m_blocks.empty() || m_blocks.back().size() + m_used > m_blocks.back().capacity()) {
        m_blocks.emplace_back();
        m_blocks.back().reserve(std::max(kBlock, m_used));
    }
    QByteArray& block = m_blocks.back();
    // The block index goes in the high 32 bits and the offset in the low 32. It must be taken
    // before the append, while the block's size is still the start of the row.
    m_places.push_back(quint64(m_blocks.size() - 1) << 32 | quint64(block.size()));
    block.append(m_row.data(), m_used);
}

void PackedRows::append(std::span<const QVariant> values)
{
    begin();
    for (const QVariant& v : values)
        put(v);
    end();
}

PackedRows::Reader::Reader(const PackedRows& rows, qsizetype row)
{
    // `row` must be the number of a finished row, and `rows` must outlive the Reader, which points
    // straight into its block.
    const quint64 place = rows.m_places[size_t(row)];
    m_at = reinterpret_cast<const quint8*>(rows.m_blocks[size_t(place >> 32)].constData() + (place & 0xFFFFFFFFu));
    m_count = qsizetype(varint());
}

quint64 PackedRows::Reader::varint()
{
    quint64 v = 0;
    for (int shift = 0;; shift += 7) {
        const quint8 b = *m_at++;
        v |= quint64(b & 0x7F) << shift;
        if (!(b & 0x80))
            return v;
    }
}

qsizetype PackedRows::Reader::length(quint8 head)
{
    return (head & 0x0F) == kLongLength ? qsizetype(varint()) : qsizetype(head & 0x0F);
}

QString PackedRows::Reader::text()
{
    // The next value has to be a text: for another kind only the head byte is consumed, which is
    // right for NullText, as it has no body.
    const quint8 head = *m_at++;
    switch (head & 0xF0) {
    case Latin1Text: {
        const qsizetype n = length(head);
        const QString s = QString::fromLatin1(reinterpret_cast<const char*>(m_at), n);
        m_at += n;
        return s;
    }
    case Utf16Text: {
        const qsizetype n = length(head);
        QString s(n, Qt::Uninitialized);
        std::memcpy(s.data(), m_at, size_t(n) * sizeof(char16_t));
        m_at += n * qsizetype(sizeof(char16_t));
        return s;
    }
    default: return QString();
    }
}

bool PackedRows::Reader::sameText(const QString& s)
{
    const quint8 head = *m_at;
    // Only Latin-1 texts of up to 14 characters are compared. For anything else false means
    // "decode it", not "different", and the position is left at the head byte for that.
    if ((head & 0xF0) != Latin1Text || (head & 0x0F) == kLongLength || qsizetype(head & 0x0F) != s.size() || s.isNull())
        return false;
    const qsizetype n = head & 0x0F;
    const quint8* at = m_at + 1;
    const QChar* p = s.constData();
    for (qsizetype i = 0; i < n; ++i)
        if (p[i].unicode() != at[i])
            return false;
    m_at = at + n;
    return true;
}

const QString& PackedRows::Reader::text(QString& previous)
{
    // On a match the caller's string is kept and no new one is built, which pays when a column
    // repeats its value from row to row.
    if (!sameText(previous))
        previous = text();
    return previous;
}

bool PackedRows::Reader::nextIsText() const
{
    const quint8 kind = *m_at & 0xF0;
    return kind == NullText || kind == Latin1Text || kind == Utf16Text;
}

bool PackedRows::Reader::nextIsNumber() const
{
    const quint8 kind = *m_at & 0xF0;
    return kind == WholeDouble || kind == Double || kind == Int || kind == LongLong;
}

bool PackedRows::Reader::nextIsDate() const
{
    const quint8 kind = *m_at & 0xF0;
    return kind == Date || kind == NullDate;
}

void PackedRows::Reader::skip()
{
    const quint8 head = *m_at++;
    // Moves past the body by the length its kind implies; kinds that are a head byte alone need
    // nothing more.
    switch (head & 0xF0) {
    case Latin1Text: m_at += length(head); break;
    case Utf16Text: m_at += length(head) * qsizetype(sizeof(char16_t)); break;
    case Int:
    case LongLong:
    case WholeDouble:
    case Date: varint(); break;
    case Double: m_at += sizeof(double); break;
    default: break;
    }
}

double PackedRows::Reader::number()
{
    const quint8 head = *m_at++;
    switch (head & 0xF0) {
    case WholeDouble:
    case Int:
    case LongLong: return double(unzigzag(varint()));
    // The eight raw bytes of a Double are read here, so the next value must be a number, as
    // nextIsNumber() tells.
    default: {
        double d;
        std::memcpy(&d, m_at, sizeof d);
        m_at += sizeof d;
        return d;
    }
    }
}

QDate PackedRows::Reader::date()
{
    const quint8 head = *m_at++;
    return (head & 0xF0) == Date ? QDate::fromJulianDay(unzigzag(varint())) : QDate();
}

QVariant PackedRows::Reader::value(const QVariant& like)
{
    if (like.typeId() == QMetaType::QString && sameText(*static_cast<const QString*>(like.constData())))
        return like;
    return value();
}

void PackedRows::Reader::update(QVariant& v)
{
    const quint8 head = *m_at;
    const int type = v.typeId();
    switch (head & 0xF0) {
    case Latin1Text:
        if (type == QMetaType::QString && sameText(*static_cast<const QString*>(v.constData())))
            return;
        break;
    case WholeDouble:
    case Double:
        if (type == QMetaType::Double) {
            const double d = number();
            // Comparing bytes rather than values makes a change from 0 to minus zero count, and
            // leaves an identical NaN alone.
            if (std::memcmp(&d, v.constData(), sizeof d) != 0)
                v = d;
            return;
        }
        break;
    case Int:
        if (type == QMetaType::Int) {
            ++m_at;
            const int i = int(integer());
            if (i != *static_cast<const int*>(v.constData()))
                v = i;
            return;
        }
        break;
    case Date:
        if (type == QMetaType::QDate) {
            const QDate d = date();
            if (d != *static_cast<const QDate*>(v.constData()))
                v = d;
            return;
        }
        break;
    default: break;
    }
    // Reached when the stored kind and the type of `v` differ, or when a text did not match; the
    // position is still at the head byte, so the value is decoded afresh.
    v = value();
}

QVariant PackedRows::Reader::value()
{
    const quint8 head = *m_at;
    switch (head & 0xF0) {
    case NullText:
    case Latin1Text:
    case Utf16Text: return text();
    // A WholeDouble comes back as a double, so packing does not change the type of a number.
    case WholeDouble:
    case Double: return number();
    case Date:
    case NullDate: return date();
    case Int: ++m_at; return int(unzigzag(varint()));
    case LongLong: ++m_at; return qlonglong(unzigzag(varint()));
    case Logical: ++m_at; return bool(head & 1);
    default: ++m_at; return QVariant();
    }
}

void PackedRows::read(qsizetype row, QVariantList& out, qsizetype count) const
{
    Reader in(*this, row);
    // A negative `count` means the whole row, and one beyond the row's end is cut to it, so `out`
    // can be shorter than asked for.
    const qsizetype n = count >= 0 && count < in.count() ? count : in.count();
    out.resize(n);
    for (qsizetype i = 0; i < n; ++i)
        out[i] = in.value();
}

}  // namespace tav::registers
