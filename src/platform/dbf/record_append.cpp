#include "platform/dbf/record_append.h"

#include "platform/dbf/byte_order.h"
#include "platform/dbf/file_access.h"
#include "platform/dbf/table_layout.h"
#include "platform/text/big5.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <limits>
#include <unistd.h>

namespace tav::dbf {

namespace {

constexpr unsigned char kStructuralIndex = 0x01;   // header byte 28: a .cdx / .mdx is kept with the file
constexpr unsigned char kAutoIncrement = 0x0C;     // field flags: Visual FoxPro's auto-increment

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

QString unwritableType(const Field& f)
{
    return QStringLiteral("欄位 %1 的型態 %2 無法寫入").arg(f.name, QString(QLatin1Char(f.type)));
}

// The empty value of a field as its type stores it; false for a type the append does not know.
bool emptyBytes(const Field& f, QByteArray& out)
{
    switch (f.type) {
    case 'C': case 'V': case 'N': case 'F': case 'D': case 'L':
        out = QByteArray(f.width, ' ');
        return true;
    case 'I': case 'Y': case 'B': case 'T': case '@': case 'O': case '0':
        out = QByteArray(f.width, '\0');
        return true;
    case 'M': case 'G': case 'P': case 'W': case 'Q':
        out = QByteArray(f.width, f.width == 4 ? '\0' : ' ');   // binary pointers of Visual FoxPro
        return true;
    default:
        return false;
    }
}

// A whole number as a binary integer field of 4 or 8 bytes, low byte first; false for a field
// of another width or a number that does not fit.
bool integerBytes(qint64 value, int width, QByteArray& out)
{
    if (width != 4 && width != 8)
        return false;
    if (width == 4 && (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max()))
        return false;
    out = QByteArray(width, '\0');
    for (int i = 0; i < width; ++i)
        out[i] = static_cast<char>((static_cast<quint64>(value) >> (8 * i)) & 0xFF);
    return true;
}

bool valueBytes(const Field& f, const QVariant& v, QByteArray& out, QString* error)
{
    const QString badValue = QStringLiteral("欄位 %1 的值[ %2 ]無法寫入").arg(f.name, v.toString());
    switch (f.type) {
    case 'C':
    case 'V':
        out = text::toCp950(text::big5Left(v.toString(), f.width)).leftJustified(f.width, ' ');
        return true;
    case 'N':
    case 'F': {
        bool ok = false;
        const double d = v.toDouble(&ok);
        const QByteArray t = ok && std::isfinite(d) ? QByteArray::number(d, 'f', f.decimals) : QByteArray();
        if (t.isEmpty() || t.size() > f.width)
            return fail(error, badValue);
        out = t.rightJustified(f.width, ' ');
        return true;
    }
    case 'D': {
        const QDate d = v.toDate();
        if (f.width != 8 || !d.isValid())
            return fail(error, badValue);
        out = d.toString(QStringLiteral("yyyyMMdd")).toLatin1();
        return true;
    }
    case 'T': {
        const QDateTime t = v.metaType().id() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
        if (f.width != 8 || !t.isValid())
            return fail(error, badValue);
        out = toLittleEndian(static_cast<quint32>(t.date().toJulianDay()), 4) + toLittleEndian(static_cast<quint32>(t.time().msecsSinceStartOfDay()), 4);
        return true;
    }
    case 'L':
        out = QByteArray(1, v.toBool() ? 'T' : 'F');
        return f.width == 1 || fail(error, badValue);
    case 'I': {
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        return (ok && integerBytes(n, f.width, out)) || fail(error, badValue);
    }
    default:
        return fail(error, unwritableType(f));
    }
}

}  // namespace

AppendOutcome appendRecord(const QString& path, const QVariantMap& values, QString* error, const KeepTrying& keepTrying)
{
    const Descriptor fd(openReadWrite(path));
    if (fd.get() < 0) {
        fail(error, QStringLiteral("表格檔案無法開啟: ") + path);
        return AppendOutcome::Failed;
    }
    const auto unreadable = [&] {
        fail(error, QStringLiteral("表格檔案無法讀取: ") + path);
        return AppendOutcome::Failed;
    };
    // The header's length, which no append changes, tells the bytes of the header's lock; the
    // header is read again under it, with the count as it is now.
    QByteArray header;
    if (!readAt(fd.get(), 0, header, 32))
        return unreadable();
    const qint64 headerLength = qMax<qint64>(header.size() >= 10 ? Word2Dec(header.mid(8, 2)) : 0, 32);
    if (!lockBytes(fd.get(), 0, headerLength, keepTrying, error))
        return AppendOutcome::Failed;
    const qint64 size = fileSize(fd.get());
    if (size < 0 || !readAt(fd.get(), 0, header, headerLength))
        return unreadable();
    Layout layout;
    if (!readLayout(header, size, path, layout, error))
        return AppendOutcome::Failed;
    if (static_cast<unsigned char>(header.at(28)) & kStructuralIndex) {
        fail(error, QStringLiteral("表格檔案有結構索引: ") + path);
        return AppendOutcome::StructuralIndex;
    }
    if (!countFits(layout, size, path, error))
        return AppendOutcome::Failed;

    QVariantMap given;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        given.insert(it.key().toLower(), it.value());
    QByteArray record(1, ' ');
    QByteArray newHeader = header;
    for (int i = 0; i < layout.fields.size(); ++i) {
        const Field& f = layout.fields[i];
        QByteArray bytes;
        const auto value = given.constFind(f.name.toLower());
        if (f.type == 'I' && (layout.flags[i] & kAutoIncrement) == kAutoIncrement) {
            // The field's entry holds the next value (bytes 19 to 22) and the step (byte 23).
            const int at = layout.entries[i];
            const quint32 next = Word2Dec(header.mid(at + 19, 4));
            if (!integerBytes(static_cast<qint32>(next), f.width, bytes)) {
                fail(error, unwritableType(f));
                return AppendOutcome::Failed;
            }
            newHeader.replace(at + 19, 4, toLittleEndian(next + static_cast<unsigned char>(header.at(at + 23)), 4));
        } else if (value != given.constEnd()) {
            if (!valueBytes(f, *value, bytes, error))
                return AppendOutcome::Failed;
        } else if (!emptyBytes(f, bytes)) {
            fail(error, unwritableType(f));
            return AppendOutcome::Failed;
        }
        record += bytes;
    }
    const QDate today = QDate::currentDate();
    newHeader[1] = static_cast<char>(today.year() - 1900);
    newHeader[2] = static_cast<char>(today.month());
    newHeader[3] = static_cast<char>(today.day());
    newHeader.replace(4, 4, toLittleEndian(static_cast<quint32>(layout.count + 1), 4));

    // The record with the end mark behind it goes after the last counted record, over whatever
    // lies there, and the file ends with it; then the header that counts it. Until the header
    // is written the file still reads as it was. A failed write puts back the bytes it covered.
    const qint64 end = recordsEnd(layout);
    const QByteArray tail = record + '\x1a';
    if (!lockBytes(fd.get(), end, tail.size(), keepTrying, error))
        return AppendOutcome::Failed;
    QByteArray beyond;
    if (!readAt(fd.get(), end, beyond, size - end))
        return unreadable();
    const auto failWrite = [&] {
        [[maybe_unused]] const bool restored = writeAt(fd.get(), end, beyond) && ::ftruncate(fd.get(), size) == 0;
        fail(error, QStringLiteral("表格檔案無法寫入: ") + path);
        return AppendOutcome::Failed;
    };
    if (!writeAt(fd.get(), end, tail) || ::ftruncate(fd.get(), end + tail.size()) != 0)
        return failWrite();
    // Only the header bytes that change are written: the date, the count and an auto-increment's next value.
    qint64 last = 7;
    for (qint64 b = 8; b < newHeader.size(); ++b)
        if (newHeader.at(b) != header.at(b))
            last = b;
    if (!writeAt(fd.get(), 1, newHeader.mid(1, last))) {
        writeAt(fd.get(), 1, header.mid(1, last));
        return failWrite();
    }
    return AppendOutcome::Appended;   // closing the descriptor lets go of both locks
}

}  // namespace tav::dbf
