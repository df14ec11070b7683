/*
 * Reads a table with its memo file into memory and writes one back whole. Reading passes the bytes
 * through readLayout and countFits first, then cuts each record by the field widths and lets
 * readValue convert the pieces; the first fault empties the result and ends the read. Writing
 * makes one pass over the records that fills the table body and the memo bytes together, because a
 * record stores the block its memo landed in. The header follows, and the files are opened for
 * writing once the content is complete, memo file before table.
 */
#include "platform/dbf/table_file.h"
#include "platform/text/trim.h"

#include "platform/dbf/byte_order.h"
#include "platform/dbf/table_layout.h"
#include "platform/text/big5.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>

namespace tav::dbf {

namespace {

// With blocks of 64 bytes the header fills blocks 0 to 7, so the first memo lands in block 8 and
// pointer 0 is free to mean no memo.
constexpr int kMemoHeaderSize = 512;
constexpr int kMemoBlockSize = 64;
constexpr int kBacklinkSize = 263;   // Visual FoxPro: the database container's path
constexpr char kCodePageMark950 = 0x78;

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

bool usesDbt(unsigned char type) { return type == 0x83 || type == 0x8B || type == 0xCB; }

// Keeps the whole memo file in memory while the records are read. open() has to succeed before
// text() is of use; readTable hands readValue a null pointer otherwise.
struct MemoReader {
    QByteArray bytes;
    bool dbt = false;
    int blockSize = kMemoBlockSize;

    bool open(const QString& path, bool dBase3)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        bytes = f.readAll();
        dbt = dBase3;
        if (dbt) {
            blockSize = 512;
        } else {
            if (bytes.size() < 8)
                return false;
            const int stored = static_cast<int>(UnMSBLSB(bytes.mid(6, 2)));
            blockSize = stored == 0 ? 1 : stored;
        }
        return true;
    }

    // The memo of a block; false when the block lies outside the file.
    bool text(qint64 block, QString& out) const
    {
        out.clear();
        if (block == 0)
            return true;
        // A damaged pointer may be any number: test it before it is multiplied.
        if (block < 0 || bytes.isEmpty() || block > (bytes.size() - 1) / blockSize)
            return false;
        // The check above keeps this inside the file: 1000 bytes in blocks of 64 end in block 999
        // / 64 = 15, so 16 (byte 1024) was refused.
        const qint64 at = block * blockSize;
        if (dbt) {
            qsizetype end = bytes.indexOf('\x1a', at);
            if (end < 0)
                end = bytes.size();
            out = tav::text::fromCp950(bytes.mid(at, end - at));
            return true;
        }
        if (at + 8 > bytes.size())
            return false;
        // Eight bytes precede the text: four that are not looked at, then the length with its high
        // byte first. As qint64 it can't turn negative or overflow the sum below.
        const qint64 len = static_cast<qint64>(UnMSBLSB(bytes.mid(at + 4, 4)));
        if (at + 8 + len > bytes.size())
            return false;
        out = tav::text::fromCp950(bytes.mid(at + 8, len));
        return true;
    }
};

enum class ValueFault { None, Unreadable, Memo };

// The bytes of a number or date field with the padding of other writers (NUL) as blanks.
QByteArray blanked(QByteArrayView raw)
{
    QByteArray b = raw.toByteArray();
    b.replace('\0', ' ');
    return b.trimmed();
}

// A blank number is 0; anything else must read whole as a finite number.
QVariant numberValue(QByteArrayView raw, ValueFault& fault)
{
    const QByteArray text = blanked(raw);
    if (text.isEmpty())
        return 0.0;
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        fault = ValueFault::Unreadable;
    return ok ? d : 0.0;
}

// A blank date (or one of zeros) is the empty date; anything else must be a real yyyyMMdd.
QVariant dateValue(QByteArrayView raw, ValueFault& fault)
{
    const QByteArray text = blanked(raw);
    if (text.isEmpty() || text == "00000000")
        return QDate();
    const QDate d = QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyyMMdd"));
    if (!d.isValid())
        fault = ValueFault::Unreadable;
    return d;
}

// A good value leaves fault untouched, so the caller must start it at None for each field.
QVariant readValue(const Field& f, QByteArrayView raw, const MemoReader* memo, ValueFault& fault)
{
    switch (f.type) {
    case 'C': {
        QByteArray b = raw.toByteArray();
        b.replace('\0', ' ');
        return tav::text::rightTrimmed(tav::text::fromCp950(b));
    }
    case 'N':
    case 'F':
        return numberValue(raw, fault);
    case 'D':
        return dateValue(raw, fault);
    case 'L':
        return raw.size() > 0 && QByteArray("TtYy").contains(raw.at(0));
    case 'I':
        // Going through quint32 keeps the bit pattern, so FF FF FF FF reads as -1.
        return static_cast<int>(static_cast<quint32>(Word2Dec(raw.toByteArray().left(4))));
    case 'M': {
        qint64 block = 0;
        // A pointer of 4 bytes is binary; at other widths it is decimal digits, and a blank one
        // converts to 0, no memo.
        if (raw.size() == 4)
            block = static_cast<qint64>(Word2Dec(raw.toByteArray()));
        else
            block = blanked(raw).toLongLong();
        QString text;
        // A record without a memo passes even when the memo file is absent; a pointer other than 0
        // needs the file.
        if (block != 0 && (!memo || !memo->text(block, text)))
            fault = ValueFault::Memo;
        return text;
    }
    default:
        return QString::fromLatin1(raw.toByteArray()).trimmed();
    }
}

}  // namespace

// Compares names without regard to case, since TABLE.FPT may stand beside table.dbf on a file
// system that tells them apart. The first match is returned, .fpt or .dbt, so a caller that needs
// one kind must check the suffix.
QString memoFilePath(const QString& tablePath)
{
    const QFileInfo fi(tablePath);
    const QDir dir = fi.dir();
    const QString base = fi.completeBaseName();
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden)) {
        const QFileInfo e(entry);
        if (e.completeBaseName().compare(base, Qt::CaseInsensitive) == 0
            && (e.suffix().compare(QLatin1String("fpt"), Qt::CaseInsensitive) == 0
                || e.suffix().compare(QLatin1String("dbt"), Qt::CaseInsensitive) == 0))
            return dir.filePath(entry);
    }
    return QString();
}

bool readTable(const QString& path, TableData& out, QString* error)
{
    out = TableData();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("表格檔案無法開啟: ") + path);
        return false;
    }
    const QByteArray bytes = f.readAll();
    Layout layout;
    if (!readLayout(bytes, bytes.size(), path, layout, error))
        return false;
    // Must come before the loop: sliced() requires its range to lie inside the bytes, and the
    // count comes straight from the header.
    if (!countFits(layout, bytes.size(), path, error))
        return false;
    out.fields = layout.fields;
    const qint64 count = layout.count;
    const int headerLength = layout.headerLength;
    const int recordLength = layout.recordLength;

    MemoReader memo;
    bool memoOpen = false;
    if (layout.hasMemo) {
        const QString memoPath = memoFilePath(path);
        memoOpen = !memoPath.isEmpty() && memo.open(memoPath, usesDbt(layout.type));
    }

    out.records.reserve(count);
    for (qint64 r = 0; r < count; ++r) {
        const QByteArrayView rec = QByteArrayView(bytes).sliced(headerLength + r * recordLength, recordLength);
        Record record;
        record.deleted = rec.at(0) == '*';
        // Byte 0 is the deleted mark. readLayout has made sure that 1 plus the widths equals the
        // record length, so the slices stay inside the record.
        int pos = 1;
        for (const Field& fd : out.fields) {
            ValueFault fault = ValueFault::None;
            record.values << readValue(fd, rec.sliced(pos, fd.width), memoOpen ? &memo : nullptr, fault);
            pos += fd.width;
            if (fault == ValueFault::None)
                continue;
            setError(error, fault == ValueFault::Memo
                                ? QStringLiteral("備註檔案已損壞或不存在: ") + path
                                : QStringLiteral("表格檔案資料錯誤: %1 第 %2 筆 欄位 %3").arg(path, QString::number(r + 1), fd.name));
            out = TableData();
            return false;
        }
        out.records << record;
    }
    return true;
}

namespace {

bool checkField(const Field& f, QString* error)
{
    const QByteArray name = f.name.toLatin1();
    // Ten characters leave a closing NUL in the 11-byte name slot. toLatin1 replaces what it
    // cannot hold, so the comparison back refuses such names.
    bool ok = !name.isEmpty() && name.size() <= 10 && f.name == QString::fromLatin1(name);
    switch (f.type) {
    case 'C': ok = ok && f.width >= 1 && f.width <= 254; break;
    case 'N': ok = ok && f.width >= 1 && f.width <= 20 && f.decimals >= 0 && f.decimals < f.width; break;
    case 'D': case 'L': case 'I': case 'M': break;
    default: ok = false;
    }
    if (!ok)
        setError(error, QStringLiteral("欄位定義錯誤: ") + f.name);
    return ok;
}

// Field names in capitals: only the letters a to z change, so that a name keeps its length
// and every other byte as the caller gave it.
QByteArray asciiUpper(QByteArray name)
{
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return name;
}

// The one source for the widths in the record length, the descriptors and the displacements; it
// must agree with the bytes writeTable appends for the type, or the fields of a record shift.
int storedWidth(const Field& f)
{
    switch (f.type) {
    case 'D': return 8;
    case 'L': return 1;
    case 'I': case 'M': return 4;
    default: return f.width;
    }
}

QByteArray numberText(const QVariant& v, const Field& f, bool& ok)
{
    const double d = v.toDouble();
    if (!std::isfinite(d)) {
        ok = false;
        return {};
    }
    // For width 6 and 2 decimals, 3.14159 becomes 3.14 behind two blanks, while 12345.6 becomes
    // 12345.60, 8 characters, and is refused rather than cut.
    const QByteArray text = QByteArray::number(d, 'f', f.decimals);
    if (text.size() > f.width) {
        ok = false;
        return {};
    }
    return text.rightJustified(f.width, ' ');
}

}  // namespace

bool writeTable(const QString& path, const TableData& table, QString* error)
{
    if (table.fields.isEmpty() || table.fields.size() > 255) {
        setError(error, QStringLiteral("欄位定義錯誤"));
        return false;
    }
    bool hasMemo = false;
    int recordLength = 1;
    for (const Field& f : table.fields) {
        if (!checkField(f, error))
            return false;
        hasMemo = hasMemo || f.type == 'M';
        recordLength += storedWidth(f);
    }
    // Two fields make 32 + 64 + 1 + 263 = 360.
    const int headerLength = 32 + 32 * static_cast<int>(table.fields.size()) + 1 + kBacklinkSize;

    QByteArray memo;
    if (hasMemo) {
        memo = QByteArray(kMemoHeaderSize, '\0');
        memo.replace(6, 2, ToMSBLSB(kMemoBlockSize, 2));
    }

    QByteArray body;
    body.reserve(static_cast<qsizetype>(recordLength) * table.records.size() + 1);
    for (qsizetype r = 0; r < table.records.size(); ++r) {
        const Record& rec = table.records.at(r);
        if (rec.values.size() != table.fields.size()) {
            setError(error, QStringLiteral("記錄欄位數目錯誤: 第 %1 筆").arg(r + 1));
            return false;
        }
        body += rec.deleted ? '*' : ' ';
        for (qsizetype i = 0; i < table.fields.size(); ++i) {
            const Field& f = table.fields.at(i);
            const QVariant& v = rec.values.at(i);
            bool ok = true;
            switch (f.type) {
            case 'C':
                // leftJustified pads but does not cut, so big5Left has to bring the text down to
                // the width first.
                body += tav::text::toCp950(tav::text::big5Left(v.toString(), f.width)).leftJustified(f.width, ' ');
                break;
            case 'N':
                body += numberText(v, f, ok);
                break;
            case 'D': {
                const QDate d = v.toDate();
                body += d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")).toLatin1() : QByteArray(8, ' ');
                break;
            }
            case 'L':
                body += v.toBool() ? 'T' : 'F';
                break;
            case 'I':
                body += toLittleEndian(static_cast<quint32>(v.toInt()), 4);
                break;
            case 'M': {
                const QByteArray bytes = tav::text::toCp950(v.toString());
                if (bytes.isEmpty()) {
                    body += QByteArray(4, '\0');
                    break;
                }
                // memo ends on a block boundary here, so the division gives the block where this
                // text begins.
                const qint64 block = memo.size() / kMemoBlockSize;
                body += toLittleEndian(static_cast<quint32>(block), 4);
                memo += ToMSBLSB(1, 4) + ToMSBLSB(static_cast<quint32>(bytes.size()), 4) + bytes;
                // A first memo of 100 bytes: 512 + 8 + 100 = 620, rounded up to 640, so the next
                // one starts at block 10.
                const qsizetype padded = (memo.size() + kMemoBlockSize - 1) / kMemoBlockSize * kMemoBlockSize;
                memo += QByteArray(padded - memo.size(), '\0');
                break;
            }
            }
            if (!ok) {
                setError(error, QStringLiteral("數值超過欄位寬度: 第 %1 筆 %2").arg(r + 1).arg(f.name));
                return false;
            }
        }
    }
    body += '\x1a';

    QByteArray header(headerLength, '\0');
    const QDate today = QDate::currentDate();
    header[0] = 0x30;
    header[1] = static_cast<char>(today.year() - 1900);
    header[2] = static_cast<char>(today.month());
    header[3] = static_cast<char>(today.day());
    header.replace(4, 4, toLittleEndian(static_cast<quint32>(table.records.size()), 4));
    header.replace(8, 2, Dec2Word(static_cast<quint32>(headerLength)));
    header.replace(10, 2, Dec2Word(static_cast<quint32>(recordLength)));
    header[28] = hasMemo ? 0x02 : 0x00;
    header[29] = kCodePageMark950;
    int displacement = 1;
    for (qsizetype i = 0; i < table.fields.size(); ++i) {
        const Field& f = table.fields.at(i);
        const int at = 32 + 32 * static_cast<int>(i);
        const QByteArray name = asciiUpper(f.name.toLatin1());
        header.replace(at, name.size(), name);
        header[at + 11] = f.type;
        // Offset of the field within the record: widths of 10 and 8 get 1 and 11, and the sum ends
        // at the record length, 19.
        header.replace(at + 12, 4, toLittleEndian(static_cast<quint32>(displacement), 4));
        header[at + 16] = static_cast<char>(storedWidth(f));
        header[at + 17] = static_cast<char>(f.type == 'N' ? f.decimals : 0);
        if (f.type == 'M')
            header[at + 18] = 0x04;   // binary field
        displacement += storedWidth(f);
    }
    header[32 + 32 * table.fields.size()] = '\x0d';

    if (hasMemo) {
        // Has to wait for the last record: the free block follows the last memo, 640 / 64 = 10
        // after a single memo of 100 bytes.
        memo.replace(0, 4, ToMSBLSB(static_cast<quint32>(memo.size() / kMemoBlockSize), 4));
        QString memoPath = memoFilePath(path);
        // A .fpt that memoFilePath finds keeps its own spelling, so no second one appears beside
        // it in another case; a found .dbt is left alone and a .fpt name is made instead.
        if (memoPath.isEmpty() || QFileInfo(memoPath).suffix().compare(QLatin1String("fpt"), Qt::CaseInsensitive) != 0) {
            const QFileInfo fi(path);
            memoPath = fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".fpt"));
        }
        QSaveFile m(memoPath);
        // QSaveFile writes to a temporary file and puts it in place on commit(), so an early
        // return here leaves the old memo file standing.
        if (!m.open(QIODevice::WriteOnly) || m.write(memo) != memo.size() || !m.commit()) {
            setError(error, QStringLiteral("備註檔案無法寫入: ") + memoPath);
            return false;
        }
    }
    QSaveFile t(path);
    if (!t.open(QIODevice::WriteOnly) || t.write(header) != header.size() || t.write(body) != body.size()
        || !t.commit()) {
        setError(error, QStringLiteral("表格檔案無法寫入: ") + path);
        return false;
    }
    return true;
}

}  // namespace tav::dbf
