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

// The records a text file hands over at a time: few enough that their values stay in the
// processor's caches while they are staged and packed, and that the memory of one part
// serves the next.
constexpr qsizetype kRecordsAtOnce = 512;

// A record whose every field is blank carries no sale.
bool blankRecord(const SaleRecord& r)
{
    for (const QString& f : r.fields)
        if (!f.trimmed().isEmpty())
            return false;
    return true;
}

// The lines of a text given a part at a time, each handed to `line` with its number as it
// ends: CR LF, LF and CR alone each end one, and the text's end ends the last. A part other
// than the last never ends in a CR (see filePart()), so a CR LF is never cut.
class TextLines {
public:
    template <typename F>
    void feed(QStringView text, bool last, F line)
    {
        qsizetype from = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] != QLatin1Char('\n') && text[i] != QLatin1Char('\r'))
                continue;
            line(++m_line, whole(text.mid(from, i - from)));
            if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            from = i + 1;
        }
        if (last)
            line(++m_line, whole(text.mid(from)));
        else
            m_partial.append(text.mid(from));
    }

private:
    // The line with the start it had in the parts before.
    QString whole(QStringView end)
    {
        if (m_partial.isEmpty())
            return end.toString();
        QString out = std::move(m_partial);
        out.append(end);
        m_partial = QString();
        return out;
    }
    QString m_partial;
    int m_line = 0;
};

// Adds a column to a comma-separated record: one of its eight fields while it has room, and
// counted in its size either way.
void addColumn(SaleRecord& r, QString& field)
{
    if (r.size < kSaleFields)
        r.fields[size_t(r.size)] = std::move(field);
    ++r.size;
    field = QString();
}

// The comma-separated records of a text given a part at a time, each handed to `record` as a
// sale record with the line it begins on and the fields it lacks marked cut: fields in double
// quotes may hold commas, line breaks and doubled quotes. A part other than the last never ends
// in a quote or a CR (see filePart()), so no sign that depends on the next one is cut from it.
// A quote still open at the end gives openedAt() its line.
class CsvRecords {
public:
    template <typename F>
    void feed(QStringView text, bool last, F record)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (m_quoted) {
                if (c == QLatin1Char('"')) {
                    if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                        m_field += c;
                        ++i;
                    } else {
                        m_quoted = false;
                    }
                    continue;
                }
                // The characters up to the next quote in one piece, the line breaks among them counted.
                qsizetype end = i;
                for (; end < text.size() && text[end] != QLatin1Char('"'); ++end)
                    if (text[end] == QLatin1Char('\n') ||
                        (text[end] == QLatin1Char('\r') && (end + 1 >= text.size() || text[end + 1] != QLatin1Char('\n'))))
                        ++m_lineNo;
                m_field.append(text.mid(i, end - i));
                i = end - 1;
                continue;
            }
            if (c == QLatin1Char('"') && m_field.trimmed().isEmpty()) {
                m_field.clear();
                m_quoted = m_any = true;
                m_openedAt = m_lineNo;
            } else if (c == QLatin1Char(',')) {
                addColumn(m_record, m_field);
                m_any = true;
            } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
                if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                    ++i;
                endRecord(record);
                m_any = false;
                m_begins = ++m_lineNo;
            } else {
                // The plain characters up to the next sign that means something, in one piece.
                qsizetype end = i + 1;
                while (end < text.size() && text[end] != QLatin1Char('"') && text[end] != QLatin1Char(',') &&
                       text[end] != QLatin1Char('\n') && text[end] != QLatin1Char('\r'))
                    ++end;
                if (m_field.isEmpty())
                    m_field = text.mid(i, end - i).toString();
                else
                    m_field.append(text.mid(i, end - i));
                i = end - 1;
                m_any = true;
            }
        }
        if (!last)
            return;
        if (!m_quoted)
            m_openedAt = 0;
        if (m_any || !m_field.isEmpty())
            endRecord(record);
    }
    int openedAt() const { return m_openedAt; }

private:
    template <typename F>
    void endRecord(F& record)
    {
        addColumn(m_record, m_field);
        m_record.line = m_begins;
        for (int f = 0; f < kSaleFields; ++f)
            m_record.cut[size_t(f)] = f >= m_record.size;
        record(std::move(m_record));
        m_record = SaleRecord();
    }
    SaleRecord m_record;
    QString m_field;
    bool m_quoted = false;
    bool m_any = false;   // the record has begun
    int m_lineNo = 1, m_begins = 1;
    int m_openedAt = 0;
};

// A TXT line as a record, its fields at their Big5 positions; nothing for a blank line.
bool txtRecord(int number, const QString& text, const TxtLayout& layout, SaleRecord& r)
{
    const QString line = big5Mid(text, 1, kTxtLineWidth);
    if (line.trimmed().isEmpty())
        return false;
    r = SaleRecord();
    r.line = number;
    r.size = text::big5Width(line);
    for (int f = 0; f < kSaleFields; ++f) {
        const int start = layout.start[size_t(f)], length = layout.length[size_t(f)];
        r.fields[size_t(f)] = big5Mid(line, start, length);
        r.cut[size_t(f)] = start > 0 && length > 0 && start <= kTxtLineWidth && r.size < start;
    }
    return true;
}

// The message of a quote that never closes.
QString openQuote(int line)
{
    return QStringLiteral("W匯入檔第 %1 行的雙引號(\")沒有結束，無法匯入；以雙引號括住的欄位需以另一個雙引號結束").arg(line);
}

// The bytes of a file read about kPartBytes at a time, each part handed to `part(bytes, last)`
// cut after a byte that no character of UTF-8 or Big5 goes on from and that no sign of the
// text forms looks past: the last line break of the part, else its last byte below 0x40 that
// is neither a quote nor a CR (a part of neither is read on). False when the file fails to read.
constexpr qint64 kPartBytes = qint64(1) << 20;

template <typename F>
bool fileParts(QFile& file, F part)
{
    if (!file.seek(0))
        return false;
    QByteArray bytes;
    for (;;) {
        const QByteArray more = file.read(kPartBytes);
        if (more.isEmpty() && file.error() != QFileDevice::NoError)
            return false;
        bytes += more;
        if (more.isEmpty() || file.atEnd()) {
            part(QByteArrayView(bytes), true);
            return true;
        }
        qsizetype cut = bytes.lastIndexOf('\n');
        for (qsizetype i = bytes.size() - 1; cut < 0 && i >= 0; --i) {
            const uchar b = uchar(bytes[i]);
            if (b < 0x40 && b != '"' && b != '\r')
                cut = i;
        }
        if (cut < 0)
            continue;
        if (!part(QByteArrayView(bytes).first(cut + 1), false))
            return true;
        bytes.remove(0, cut + 1);
    }
}

// Whether the file is valid UTF-8, read a part at a time (stopping at the first fault).
bool isUtf8File(QFile& file, bool& readOk)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    readOk = fileParts(file, [&](QByteArrayView bytes, bool) {
        const QString text = utf8.decode(bytes);
        return !utf8.hasError();
    });
    return !utf8.hasError();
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
    TextLines lines;
    SaleRecord r;
    lines.feed(decodeSaleText(bytes), true, [&](int number, const QString& text) {
        if (txtRecord(number, text, layout, r))
            out.append(std::move(r));
    });
    return out;
}

QList<SaleRecord> readCsv(const QByteArray& bytes, QString* error)
{
    CsvRecords parser;
    QList<SaleRecord> records;
    parser.feed(decodeSaleText(bytes), true, [&](SaleRecord&& r) { records.append(std::move(r)); });
    if (parser.openedAt() > 0) {
        if (error)
            *error = openQuote(parser.openedAt());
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

bool readSaleFileInParts(SaleForm form, const QString& path, const TxtLayout& layout,
                         const std::function<void(QList<SaleRecord>& part)>& take, QString& error)
{
    error.clear();
    if (form == SaleForm::Xls) {
        if (path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) {
            error = QStringLiteral("S只能匯入 Excel 97-2003 活頁簿(.xls)，請將 .xlsx 檔另存為 .xls 後再匯入");
            return false;
        }
        QList<SaleRecord> records;
        if (!readXls(path, records, error))
            return false;
        take(records);
        return true;
    }
    QFile file(path);
    bool readOk = file.open(QIODevice::ReadOnly);
    const bool utf8 = readOk && isUtf8File(file, readOk);
    if (!readOk) {
        error = QStringLiteral("S找不到銷貨資料匯入的檔名");
        return false;
    }
    // The parts decoded as the whole file would be: UTF-8 without its byte-order mark, else Big5.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    bool first = true;
    const auto decoded = [&](QByteArrayView bytes) {
        if (first && utf8 && bytes.startsWith("\xEF\xBB\xBF"))
            bytes = bytes.sliced(3);
        first = false;
        return utf8 ? QString(decoder.decode(bytes)) : text::fromCp950(bytes.toByteArray());
    };
    // The records handed over kRecordsAtOnce at a time, the last of them at the file's end.
    QList<SaleRecord> records;
    records.reserve(kRecordsAtOnce);
    const auto add = [&](SaleRecord&& r) {
        records.append(std::move(r));
        if (records.size() < kRecordsAtOnce)
            return;
        take(records);
        records.clear();
    };
    const auto end = [&] {
        if (!records.isEmpty())
            take(records);
    };
    if (form == SaleForm::Txt) {
        TextLines lines;
        SaleRecord r;
        readOk = fileParts(file, [&](QByteArrayView bytes, bool last) {
            lines.feed(decoded(bytes), last, [&](int number, const QString& text) {
                if (txtRecord(number, text, layout, r))
                    add(std::move(r));
            });
            return true;
        });
        if (readOk)
            end();
    } else {
        CsvRecords parser;
        bool header = true;   // the first record is the header line
        readOk = fileParts(file, [&](QByteArrayView bytes, bool last) {
            parser.feed(decoded(bytes), last, [&](SaleRecord&& r) {
                if (header)
                    header = false;
                else if (!blankRecord(r))
                    add(std::move(r));
            });
            return true;
        });
        if (readOk && parser.openedAt() > 0) {
            error = openQuote(parser.openedAt());
            return false;
        }
        if (readOk)
            end();
    }
    if (!readOk) {
        error = QStringLiteral("S找不到銷貨資料匯入的檔名");
        return false;
    }
    return true;
}

bool readSaleFile(SaleForm form, const QString& path, const TxtLayout& layout, QList<SaleRecord>& out, QString& error)
{
    out.clear();
    if (readSaleFileInParts(form, path, layout, [&](QList<SaleRecord>& part) { out.append(std::move(part)); }, error))
        return true;
    out.clear();
    return false;
}

}  // namespace tav::import
