/*
 * Turns the header bytes of a table into a Layout: type, record count, lengths, and per field its
 * definition, offset in the record, descriptor position and flags. Lengths are checked before the
 * descriptors are walked, and the field widths must then add up to the record length. countFits
 * works on the finished layout and compares its end of records with the file size.
 */
#include "platform/dbf/table_layout.h"

#include "platform/dbf/byte_order.h"

namespace tav::dbf {

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

}  // namespace

bool isVisualFoxPro(unsigned char type) { return type == 0x30 || type == 0x31 || type == 0x32; }

bool readLayout(const QByteArray& bytes, qint64 fileSize, const QString& path, Layout& out, QString* error)
{
    out = Layout();
    const QString damaged = QStringLiteral("表格檔案已損壞: ") + path;
    if (bytes.size() < 33 || fileSize < 33) {
        setError(error, damaged);
        return false;
    }
    out.type = static_cast<unsigned char>(bytes.at(0));
    out.count = static_cast<qint64>(Word2Dec(bytes.mid(4, 4)));
    out.headerLength = static_cast<int>(Word2Dec(bytes.mid(8, 2)));
    out.recordLength = static_cast<int>(Word2Dec(bytes.mid(10, 2)));
    if (out.headerLength > fileSize || out.headerLength > bytes.size() || out.headerLength < 33 || out.recordLength < 1) {
        setError(error, damaged);
        return false;
    }
    int offset = 1;
    for (int at = 32; at + 32 <= out.headerLength && bytes.at(at) != '\x0d'; at += 32) {
        Field fd;
        fd.name = QString::fromLatin1(bytes.mid(at, 11).split('\0').first()).trimmed();
        fd.type = bytes.at(at + 11);
        fd.width = static_cast<unsigned char>(bytes.at(at + 16));
        fd.decimals = static_cast<unsigned char>(bytes.at(at + 17));
        // The decimals byte is the high byte of the width here: a width byte of 44 with a decimals
        // byte of 1 makes 44 + 256 = 300.
        if (fd.type == 'C' && !isVisualFoxPro(out.type))
            fd.width += 256 * fd.decimals, fd.decimals = 0;   // long text fields of FoxPro
        out.hasMemo = out.hasMemo || fd.type == 'M';
        out.offsets << offset;
        out.entries << at;
        out.flags << (isVisualFoxPro(out.type) ? static_cast<unsigned char>(bytes.at(at + 18)) : 0);
        offset += fd.width;
        out.fields << fd;
    }
    // readTable cuts records by these widths, so a sum other than the record length would shift or
    // overrun the fields.
    if (out.fields.isEmpty() || offset != out.recordLength) {
        setError(error, damaged);
        return false;
    }
    return true;
}

bool countFits(const Layout& l, qint64 fileSize, const QString& path, QString* error)
{
    if (recordsEnd(l) <= fileSize)
        return true;
    setError(error, QStringLiteral("表格檔案記錄數目錯誤,請先修復: ") + path);
    return false;
}

}  // namespace tav::dbf
