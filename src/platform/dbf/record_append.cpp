#include "platform/dbf/record_append.h"

#include "platform/dbf/byte_order.h"
#include "platform/dbf/table_layout.h"
#include "platform/text/big5.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <cmath>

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

// The empty value of a field as its type stores it.
QByteArray emptyBytes(const Field& f)
{
    switch (f.type) {
    case 'I': case 'Y': case 'B': case 'T': case '@': case 'O': case '0':
        return QByteArray(f.width, '\0');
    case 'M': case 'G': case 'P': case 'W': case 'Q':
        return QByteArray(f.width, f.width == 4 ? '\0' : ' ');   // binary pointers of Visual FoxPro
    default:
        return QByteArray(f.width, ' ');
    }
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
    case 'I':
        out = toLittleEndian(static_cast<quint32>(v.toInt()), 4);
        return f.width == 4 || fail(error, badValue);
    default:
        return fail(error, QStringLiteral("欄位 %1 的型態 %2 無法寫入").arg(f.name, QString(QLatin1Char(f.type))));
    }
}

}  // namespace

AppendOutcome appendRecord(const QString& path, const QVariantMap& values, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        fail(error, QStringLiteral("表格檔案無法開啟: ") + path);
        return AppendOutcome::Failed;
    }
    const qint64 size = file.size();
    QByteArray header = file.read(32);
    if (const qint64 rest = header.size() == 32 ? qint64(Word2Dec(header.mid(8, 2))) - 32 : 0; rest > 0)
        header += file.read(rest);
    Layout layout;
    if (!readLayout(header, size, path, layout, error))
        return AppendOutcome::Failed;
    if (static_cast<unsigned char>(header.at(28)) & kStructuralIndex) {
        fail(error, QStringLiteral("表格檔案有結構索引: ") + path);
        return AppendOutcome::StructuralIndex;
    }
    const qint64 end = recordsEnd(layout);
    char atEnd = '\x1a';
    if (end < size && (!file.seek(end) || !file.getChar(&atEnd))) {
        fail(error, QStringLiteral("表格檔案無法讀取: ") + path);
        return AppendOutcome::Failed;
    }
    if (!countFits(layout, size, atEnd, path, error))
        return AppendOutcome::Failed;

    QVariantMap given;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        given.insert(it.key().toLower(), it.value());
    QByteArray record(1, ' ');
    QByteArray newHeader = header;
    for (int i = 0; i < layout.fields.size(); ++i) {
        const Field& f = layout.fields[i];
        QByteArray bytes = emptyBytes(f);
        const auto value = given.constFind(f.name.toLower());
        if (f.type == 'I' && (layout.flags[i] & kAutoIncrement) == kAutoIncrement) {
            // The field's entry holds the next value (bytes 19 to 22) and the step (byte 23).
            const int at = layout.entries[i];
            const quint32 next = Word2Dec(header.mid(at + 19, 4));
            bytes = toLittleEndian(next, 4);
            newHeader.replace(at + 19, 4, toLittleEndian(next + static_cast<unsigned char>(header.at(at + 23)), 4));
        } else if (value != given.constEnd() && !valueBytes(f, *value, bytes, error)) {
            return AppendOutcome::Failed;
        }
        record += bytes;
    }
    const QDate today = QDate::currentDate();
    newHeader[1] = static_cast<char>(today.year() - 1900);
    newHeader[2] = static_cast<char>(today.month());
    newHeader[3] = static_cast<char>(today.day());
    newHeader.replace(4, 4, toLittleEndian(static_cast<quint32>(layout.count + 1), 4));

    // The record first, then the header that counts it: until the header is written the file
    // still reads as it was. A failed write puts back the bytes it covered.
    const QByteArray tail = record + '\x1a';
    QByteArray covered;
    if (file.seek(end))
        covered = file.read(tail.size());
    const auto failWrite = [&] {
        if (file.seek(end))
            file.write(covered);
        file.resize(size);
        file.flush();
        fail(error, QStringLiteral("表格檔案無法寫入: ") + path);
        return AppendOutcome::Failed;
    };
    if (!file.seek(end) || file.write(tail) != tail.size() || !file.flush())
        return failWrite();
    // Only the header bytes that change are written: the date, the count and an auto-increment's next value.
    qint64 last = 7;
    for (qint64 b = 8; b < newHeader.size(); ++b)
        if (newHeader.at(b) != header.at(b))
            last = b;
    const QByteArray changed = newHeader.mid(1, last);
    if (!file.seek(1) || file.write(changed) != changed.size() || !file.flush()) {
        if (file.seek(1))
            file.write(header.mid(1, last));
        return failWrite();
    }
    return AppendOutcome::Appended;
}

}  // namespace tav::dbf
