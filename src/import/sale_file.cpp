#include "import/sale_file.h"

#include "core/dates.h"
#include "core/param_catalogue.h"
#include "platform/text/big5.h"

#include <QFile>
#include <QStringDecoder>
#include <freexl.h>

namespace tav::import {

namespace {

// A record whose every field is blank carries no sale.
bool blankRecord(const SaleRecord& r)
{
    for (const QString& f : r.fields)
        if (!f.trimmed().isEmpty())
            return false;
    return true;
}

QList<QString> textLines(const QByteArray& bytes)
{
    QList<QString> lines = decodeSaleText(bytes).split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return lines;
}

// The comma-separated records of a text: fields in double quotes may hold commas, line
// breaks and doubled quotes.
QList<QList<QString>> csvRecords(const QString& text)
{
    QList<QList<QString>> records;
    QList<QString> fields;
    QString field;
    bool quoted = false;
    bool any = false;   // the record has begun
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
            field.clear();
            quoted = any = true;
        } else if (c == QLatin1Char(',')) {
            fields.append(field);
            field.clear();
            any = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            fields.append(field);
            records.append(fields);
            fields.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (any || !field.isEmpty()) {
        fields.append(field);
        records.append(fields);
    }
    return records;
}

SaleRecord fromColumns(int line, const QList<QString>& columns)
{
    SaleRecord r;
    r.line = line;
    for (int f = 0; f < kSaleFields && f < columns.size(); ++f)
        r.fields[size_t(f)] = columns[f];
    return r;
}

// A spreadsheet date as the date style writes it, so that it reads like a typed one.
QString styledDate(const char* iso)
{
    const QDate d = QDate::fromString(QString::fromLatin1(iso).left(10), Qt::ISODate);
    if (!d.isValid())
        return QString::fromUtf8(iso);
    const QString dd = QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
    const QString mm = QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
    switch (core::dateStyle().unicode()) {
    case '1': return mm + QLatin1Char('/') + dd + QLatin1Char('/') + QString::number(d.year());
    case '2': return QString::number(d.year()) + QLatin1Char('/') + mm + QLatin1Char('/') + dd;
    case '3': return dd + QLatin1Char('/') + mm + QLatin1Char('/') + QString::number(d.year());
    default: return QStringLiteral("%1").arg(d.year() - 1911, 4, 10, QLatin1Char('0')) + QLatin1Char('.') + mm + QLatin1Char('.') + dd;
    }
}

QString cellText(const FreeXL_CellValue& cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT: return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE: return QString::number(cell.value.double_value, 'g', 15);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_TIME: return QString::fromUtf8(cell.value.text_value);
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME: return styledDate(cell.value.text_value);
    default: return QString();
    }
}

}  // namespace

TxtLayout txtLayoutFromParams()
{
    using namespace core::param;
    static const core::Param* const starts[kSaleFields] = {&mark2_31_datecol,   &mark2_37_invnocol,  &mark2_43_othercol,
                                                          &mark2_49_salescol,  &mark2_55_taxtypecol, &mark2_61_taxcol,
                                                          &mark2_67_buyeridcol, &mark2_73_formatcol};
    static const core::Param* const lengths[kSaleFields] = {&mark2_34_datelen,   &mark2_40_invnolen,  &mark2_46_otherlen,
                                                           &mark2_52_saleslen,  &mark2_58_taxtypelen, &mark2_64_taxlen,
                                                           &mark2_70_buyeridlen, &mark2_76_formatlen};
    TxtLayout layout;
    for (int f = 0; f < kSaleFields; ++f) {
        layout.start[size_t(f)] = core::mark(*starts[f]).trimmed().toInt();
        layout.length[size_t(f)] = core::mark(*lengths[f]).trimmed().toInt();
    }
    return layout;
}

QString decodeSaleText(const QByteArray& bytes)
{
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(body);
    if (!utf8.hasError())
        return text;
    return text::fromCp950(bytes);
}

QString big5Mid(const QString& s, int start, int length)
{
    if (start <= 0 || length <= 0)
        return QString();
    const int last = start + length - 1;
    QString out;
    int pos = 1;
    for (const char32_t cp : s.toUcs4()) {
        const int w = text::big5Width(cp);
        if (pos > last)
            break;
        if (pos >= start && pos + w - 1 <= last)
            out.append(QString::fromUcs4(&cp, 1));
        pos += w;
    }
    return out;
}

bool extensionFits(SaleForm form, const QString& path)
{
    static const char* const marks[] = {".TXT", ".CSV", ".XLS"};
    const int i = int(form) - 1;
    return i >= 0 && i < 3 && path.toUpper().contains(QLatin1String(marks[i]));
}

QList<SaleRecord> readTxt(const QByteArray& bytes, const TxtLayout& layout)
{
    QList<SaleRecord> out;
    const QList<QString> lines = textLines(bytes);
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = big5Mid(lines[i], 1, kTxtLineWidth);
        SaleRecord r;
        r.line = i + 1;
        for (int f = 0; f < kSaleFields; ++f)
            r.fields[size_t(f)] = big5Mid(line, layout.start[size_t(f)], layout.length[size_t(f)]);
        if (!line.trimmed().isEmpty())
            out.append(r);
    }
    return out;
}

QList<SaleRecord> readCsv(const QByteArray& bytes)
{
    QList<SaleRecord> out;
    const QList<QList<QString>> records = csvRecords(decodeSaleText(bytes));
    for (int i = 1; i < records.size(); ++i) {   // the first is the header line
        SaleRecord r = fromColumns(i + 1, records[i]);
        if (!blankRecord(r))
            out.append(r);
    }
    return out;
}

bool readXls(const QString& path, QList<SaleRecord>& out, QString& error)
{
    const void* handle = nullptr;
    const QByteArray name = QFile::encodeName(path);
    if (freexl_open(name.constData(), &handle) != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        error = QStringLiteral("S此檔案不是 Excel 97-2003 活頁簿(.xls)，無法匯入");
        return false;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    bool ok = freexl_select_active_worksheet(handle, 0) == FREEXL_OK &&
              freexl_worksheet_dimensions(handle, &rows, &columns) == FREEXL_OK;
    for (unsigned int row = 0; ok && row < rows; ++row) {
        SaleRecord r;
        r.line = int(row) + 1;
        for (unsigned short col = 0; col < columns && col < kSaleFields; ++col) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle, row, col, &cell) != FREEXL_OK) {
                ok = false;
                break;
            }
            r.fields[col] = cellText(cell);
        }
        if (ok && !blankRecord(r))
            out.append(r);
    }
    freexl_close(handle);
    if (!ok)
        error = QStringLiteral("S此 Excel 檔案的工作表無法讀取，無法匯入");
    return ok;
}

bool readSaleFile(SaleForm form, const QString& path, const TxtLayout& layout, QList<SaleRecord>& out, QString& error)
{
    out.clear();
    if (form == SaleForm::Xls) {
        if (path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) {
            error = QStringLiteral("S只能匯入 Excel 97-2003 活頁簿(.xls)，請將 .xlsx 檔另存為 .xls 後再匯入");
            return false;
        }
        return readXls(path, out, error);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("S找不到銷貨資料匯入的檔名");
        return false;
    }
    const QByteArray bytes = file.readAll();
    out = form == SaleForm::Txt ? readTxt(bytes, layout) : readCsv(bytes);
    return true;
}

}  // namespace tav::import
