#include "import/sale_file.h"

#include "core/dates.h"
#include "core/param_catalogue.h"
#include "import/xls_rows.h"
#include "platform/text/big5.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>

namespace tav::import {

namespace {

// How long the reading helper may take to start, and then to read a spreadsheet.
constexpr int kXlsReaderWait = 120000;

// A record whose every field is blank carries no sale.
bool blankRecord(const SaleRecord& r)
{
    for (const QString& f : r.fields)
        if (!f.trimmed().isEmpty())
            return false;
    return true;
}

// The lines of a text: CR LF, LF and CR alone each end one.
QList<QString> textLines(const QByteArray& bytes)
{
    const QString text = decodeSaleText(bytes);
    QList<QString> lines;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\n') && text[i] != QLatin1Char('\r'))
            continue;
        lines.append(text.mid(from, i - from));
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        from = i + 1;
    }
    lines.append(text.mid(from));
    return lines;
}

// Adds a column to a comma-separated record: one of its eight fields while it has room, and
// counted in its size either way.
void addColumn(SaleRecord& r, QString& field)
{
    if (r.size < kSaleFields)
        r.fields[size_t(r.size)] = std::move(field);
    ++r.size;
    field = QString();
}

// The comma-separated records of a text as sale records, each with the line it begins on and
// the fields it lacks marked cut: fields in double quotes may hold commas, line breaks and
// doubled quotes. A quote still open at the end gives `openedAt` its line.
QList<SaleRecord> csvRecords(const QString& text, int& openedAt)
{
    QList<SaleRecord> records;
    records.reserve(text.count(QLatin1Char('\n')) + 1);
    SaleRecord record;
    QString field;
    bool quoted = false;
    bool any = false;   // the record has begun
    int line = 1, begins = 1;
    openedAt = 0;
    const auto endRecord = [&] {
        addColumn(record, field);
        record.line = begins;
        for (int f = 0; f < kSaleFields; ++f)
            record.cut[size_t(f)] = f >= record.size;
        records.append(std::move(record));
        record = SaleRecord();
    };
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
                continue;
            }
            // The characters up to the next quote in one piece, the line breaks among them counted.
            qsizetype end = i;
            for (; end < text.size() && text[end] != QLatin1Char('"'); ++end)
                if (text[end] == QLatin1Char('\n') ||
                    (text[end] == QLatin1Char('\r') && (end + 1 >= text.size() || text[end + 1] != QLatin1Char('\n'))))
                    ++line;
            field.append(QStringView(text).mid(i, end - i));
            i = end - 1;
            continue;
        }
        if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
            field.clear();
            quoted = any = true;
            openedAt = line;
        } else if (c == QLatin1Char(',')) {
            addColumn(record, field);
            any = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            endRecord();
            any = false;
            begins = ++line;
        } else {
            // The plain characters up to the next sign that means something, in one piece.
            qsizetype end = i + 1;
            while (end < text.size() && text[end] != QLatin1Char('"') && text[end] != QLatin1Char(',') && text[end] != QLatin1Char('\n') &&
                   text[end] != QLatin1Char('\r'))
                ++end;
            if (field.isEmpty())
                field = text.mid(i, end - i);
            else
                field.append(QStringView(text).mid(i, end - i));
            i = end - 1;
            any = true;
        }
    }
    if (!quoted)
        openedAt = 0;
    if (any || !field.isEmpty())
        endRecord();
    return records;
}

// A spreadsheet date as the date style writes it, so that it reads like a typed one.
QString styledDate(const QString& iso)
{
    const QDate d = QDate::fromString(iso.left(10), Qt::ISODate);
    if (!d.isValid())
        return iso;
    const QString dd = QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
    const QString mm = QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
    switch (core::dateStyle().unicode()) {
    case '1': return mm + QLatin1Char('/') + dd + QLatin1Char('/') + QString::number(d.year());
    case '2': return QString::number(d.year()) + QLatin1Char('/') + mm + QLatin1Char('/') + dd;
    case '3': return dd + QLatin1Char('/') + mm + QLatin1Char('/') + QString::number(d.year());
    default: return QStringLiteral("%1").arg(d.year() - 1911, 4, 10, QLatin1Char('0')) + QLatin1Char('.') + mm + QLatin1Char('.') + dd;
    }
}

QString cellText(const XlsCell& cell)
{
    return cell.kind == 'D' ? styledDate(cell.text) : cell.text;
}

// The reading helper: beside the program, or where the build made it.
QString xlsReaderProgram()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/tavonel_xlsread");
    if (QFileInfo(beside).isExecutable())
        return beside;
    const QString built = QStringLiteral(TAV_XLS_READER);
    return QFileInfo(built).isExecutable() ? built : QString();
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
        r.size = text::big5Width(line);
        for (int f = 0; f < kSaleFields; ++f) {
            const int start = layout.start[size_t(f)], length = layout.length[size_t(f)];
            r.fields[size_t(f)] = big5Mid(line, start, length);
            r.cut[size_t(f)] = start > 0 && length > 0 && start <= kTxtLineWidth && r.size < start;
        }
        if (!line.trimmed().isEmpty())
            out.append(r);
    }
    return out;
}

QList<SaleRecord> readCsv(const QByteArray& bytes, QString* error)
{
    int openedAt = 0;
    QList<SaleRecord> records = csvRecords(decodeSaleText(bytes), openedAt);
    if (openedAt > 0) {
        if (error)
            *error = QStringLiteral("W匯入檔第 %1 行的雙引號(\")沒有結束，無法匯入；以雙引號括住的欄位需以另一個雙引號結束").arg(openedAt);
        return {};
    }
    if (!records.isEmpty())
        records.removeFirst();   // the header line
    records.removeIf(blankRecord);
    return records;
}

bool readXls(const QString& path, QList<SaleRecord>& out, QString& error)
{
    out.clear();
    const QString program = xlsReaderProgram();
    if (program.isEmpty()) {
        error = QStringLiteral("W找不到試算表讀取程式 tavonel_xlsread,無法讀取 XLS 檔");
        return false;
    }
    QProcess reader;
    reader.setProcessChannelMode(QProcess::SeparateChannels);
    reader.setStandardInputFile(QProcess::nullDevice());
    reader.setStandardErrorFile(QProcess::nullDevice());
    reader.start(program, {path});
    const bool ended = reader.waitForStarted(kXlsReaderWait) && reader.waitForFinished(kXlsReaderWait);
    if (!ended) {
        reader.kill();
        reader.waitForFinished(kXlsReaderWait);
    }
    const int code = ended && reader.exitStatus() == QProcess::NormalExit ? reader.exitCode() : -1;
    QList<XlsRow> rows;
    if (code == kXlsNotASpreadsheet) {
        error = QStringLiteral("S此檔案不是 Excel 97-2003 活頁簿(.xls)，無法匯入");
        return false;
    }
    if (code == kXlsTooLarge) {
        error = QStringLiteral("S此檔案太大,無法讀入；請將工作表的資料分成幾個較小的檔案後再匯入");
        return false;
    }
    if (code == kXlsSheetUnreadable) {
        error = QStringLiteral("S此 Excel 檔案的工作表無法讀取，無法匯入");
        return false;
    }
    if (code != 0 || !decodeXlsRows(reader.readAllStandardOutput(), rows)) {
        error = QStringLiteral("W匯入檔無法讀取(檔案損壞或不是 XLS 檔):") + path;
        return false;
    }
    for (const XlsRow& row : rows) {
        SaleRecord r;
        r.line = row.row;
        r.size = int(row.cells.size());
        for (int col = 0; col < kSaleFields; ++col) {
            r.cut[size_t(col)] = col >= row.cells.size();
            if (col < row.cells.size())
                r.fields[size_t(col)] = cellText(row.cells[col]);
        }
        if (!blankRecord(r))
            out.append(r);
    }
    return true;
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
    error.clear();
    out = form == SaleForm::Txt ? readTxt(bytes, layout) : readCsv(bytes, &error);
    return error.isEmpty();
}

}  // namespace tav::import
