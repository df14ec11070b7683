#include "import/sale_staging.h"

#include "core/dates.h"
#include "core/globals.h"
#include "core/site.h"
#include "platform/store/database.h"
#include "platform/store/round.h"
#include "platform/text/big5.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <cmath>

namespace tav::import {

namespace {

bool allDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool isDigit(const QString& s, int position)   // position from 1
{
    return position <= s.size() && s[position - 1].isDigit();
}

// The field trimmed and cut to `width` Big5 positions; a field that fits is not copied.
QString cut(const QString& s, int width)
{
    QString t = s.trimmed();
    return text::big5Width(t) <= width ? t : text::big5Left(t, width);
}

// How a text of plain ASCII signs, digits and points (with the blanks and commas a whole
// amount drops) reads, without the pattern of readWholeNumber(): the same answer for such
// texts, found at a fraction of the cost.
enum class PlainNumber { NotPlain, Empty, Invalid, Read };

PlainNumber readPlainNumber(const QString& text, double& value)
{
    char plain[64];
    int n = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u',' || u == u' ' || u == u'\t' || u == 0x3000)
            continue;
        if (!((u >= u'0' && u <= u'9') || u == u'.' || u == u'+' || u == u'-') || n == int(sizeof plain))
            return PlainNumber::NotPlain;
        plain[n++] = char(u);
    }
    if (n == 0)
        return PlainNumber::Empty;
    const int from = plain[0] == '-' || plain[0] == '+' ? 1 : 0;
    int whole = 0, fraction = 0;
    bool point = false;
    qint64 units = 0;
    for (int i = from; i < n; ++i) {
        if (plain[i] == '.' && !point)
            point = true;
        else if (plain[i] < '0' || plain[i] > '9')
            return PlainNumber::Invalid;
        else if (point)
            ++fraction;
        else if (++whole <= 15)
            units = units * 10 + (plain[i] - '0');
    }
    if (whole == 0 && fraction == 0)
        return PlainNumber::Invalid;
    if (point || whole > 15)   // exact as a double only up to 15 whole digits
        value = QString::fromLatin1(plain, n).toDouble();
    else
        value = plain[0] == '-' ? -double(units) : double(units);
    return PlainNumber::Read;
}

// The grid's names of the file's eight fields, in the file's order.
const QString& columnName(int field)
{
    static const QString names[kSaleFields] = {QStringLiteral("發票日期"), QStringLiteral("發票號碼"), QStringLiteral("其他憑證"),
                                               QStringLiteral("銷貨金額"), QStringLiteral("課稅別"),   QStringLiteral("營業稅額"),
                                               QStringLiteral("買受人統編"), QStringLiteral("格式")};
    return names[field];
}

// What a line of the file is counted in: the worksheet's rows, the text's lines.
QString lineUnit(SaleForm form) { return form == SaleForm::Xls ? QStringLiteral("列") : QStringLiteral("行"); }

// A message for an unreadable line of the file, naming it, the field and, when given, what
// the field takes.
QString unreadable(SaleForm form, int line, const QString& what, const QString& takes = QString())
{
    return QStringLiteral("W匯入檔第 %1 %2的%3有錯，無法匯入；%4原有資料未變更")
        .arg(line)
        .arg(lineUnit(form), what, takes.isEmpty() ? QString() : takes + QStringLiteral("；"));
}

// A line that ends before a field it needs: the field by the grid's column, what it holds.
QString cutLine(SaleForm form, const SaleRecord& r, int field)
{
    const QString& column = columnName(field);
    if (form == SaleForm::Txt)
        return QStringLiteral("W匯入檔第 %1 行只有 %2 個字，到不了%3欄的位置(此行不完整)，無法匯入；每行應寫到%3欄為止，"
                              "各欄位置依系統參數的設定")
            .arg(r.line)
            .arg(r.size)
            .arg(column);
    QStringList columns;
    for (int f = 0; f < kSaleFields; ++f)
        columns << columnName(f);
    return QStringLiteral("W匯入檔第 %1 %2只有 %3 欄，沒有%4欄，無法匯入；每%2應有 8 欄%5：%6")
        .arg(r.line)
        .arg(lineUnit(form))
        .arg(r.size)
        .arg(column, form == SaleForm::Csv ? QStringLiteral("，以逗號(,)分隔") : QString(), columns.join(QLatin1Char(',')));
}

// The code of the first control character of a text (a tab, a line break, a NUL...), or -1.
int controlCharacter(QStringView s)
{
    for (const QChar c : s)
        if (c.category() == QChar::Other_Control)
            return c.unicode();
    return -1;
}

// Whether an invoice number reads as one: two capital letters and eight digits.
bool invoiceNumberReads(QStringView number)
{
    if (number.size() != 10)
        return false;
    for (int i = 0; i < 10; ++i) {
        const char16_t c = number[i].unicode();
        if (i < 2 ? c < u'A' || c > u'Z' : c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// The formats whose lines carry a track and number: every one but 36 (sales without an
// invoice) among 31 to 38.
bool carriesTrackAndNumber(const QString& recpfmt)
{
    static const QStringList formats{QStringLiteral("31"), QStringLiteral("32"), QStringLiteral("33"), QStringLiteral("34"),
                                     QStringLiteral("35"), QStringLiteral("37"), QStringLiteral("38")};
    return formats.contains(recpfmt);
}

// Whether a text is all half-width letters, digits, signs and blanks, as a media file's line
// carries them.
bool halfWidth(QStringView s)
{
    for (const QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// The date as the CSV and XLS forms read it, through a ten-character column.
QString dateText(SaleForm form, const QString& field) { return form == SaleForm::Txt ? field : text::big5Left(field, 10); }

// A spreadsheet's title row: neither its amount nor its tax holds a number, and its date or
// its invoice number does not read as one (a void invoice, whose figures are blank, is a line).
bool titleRow(const SaleRecord& r, QChar dateStyle)
{
    double unused = 0;
    const auto number = [&](const QString& f) { return !f.trimmed().isEmpty() && readWholeNumber(f, 300, unused); };
    if (number(r.fields[AmountField]) || number(r.fields[TaxField]))
        return false;
    return !readSaleDate(dateText(SaleForm::Xls, r.fields[DateField]), dateStyle).isValid() ||
           !invoiceNumberReads(QStringView(r.fields[NumberField]).trimmed());
}

QVariant lookupText(const QString& sql, const QVariantList& params)
{
    return store::connection().scalar(sql, params);
}

}  // namespace

QDate readSaleDate(const QString& text, QChar style)
{
    struct Layout {
        int year, month, day, sep1, sep2;
    };
    Layout at{1, 6, 9, 5, 8};
    if (style == QLatin1Char('1'))
        at = {7, 1, 4, 3, 6};
    else if (style == QLatin1Char('3'))
        at = {7, 4, 1, 3, 6};
    if (isDigit(text, at.sep1) || isDigit(text, at.sep2))
        return {};
    const QStringView y = QStringView(text).mid(at.year - 1, 4).trimmed();
    const QStringView m = QStringView(text).mid(at.month - 1, 2).trimmed();
    const QStringView d = QStringView(text).mid(at.day - 1, 2).trimmed();
    if (!allDigits(y) || !allDigits(m) || !allDigits(d))
        return {};
    int year = y.toInt();
    const int month = m.toInt();
    const int day = d.toInt();
    const bool roc = style != QLatin1Char('1') && style != QLatin1Char('2') && style != QLatin1Char('3');
    if (roc)
        year += 1911;
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31)
        return {};
    const QDate first(year, month, 1);
    return QDate(year, month, std::min(day, first.daysInMonth()));
}

bool readWholeNumber(const QString& text, int digits, double& out)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    double value = 0;
    switch (readPlainNumber(text, value)) {
    case PlainNumber::Empty: out = 0; return true;
    case PlainNumber::Invalid: return false;
    case PlainNumber::Read: break;
    case PlainNumber::NotPlain: {
        QString s = text;
        s.remove(QLatin1Char(',')).remove(QLatin1Char(' ')).remove(QChar(0x3000)).remove(QLatin1Char('\t'));
        if (s.isEmpty()) {
            out = 0;
            return true;
        }
        if (!number.match(s).hasMatch())
            return false;
        value = s.toDouble();
        break;
    }
    }
    out = store::round(value, 0);
    return std::fabs(out) < std::pow(10.0, digits);
}

QString formatClass(const QString& recpfmt)
{
    const QString f = recpfmt.trimmed();
    if (f == QLatin1String("31") || f == QLatin1String("33") || f == QLatin1String("35"))
        return QStringLiteral("3");
    if (f == QLatin1String("32") || f == QLatin1String("34"))
        return QStringLiteral("2");
    if (f == QLatin1String("36") || f == QLatin1String("37") || f == QLatin1String("38"))
        return QStringLiteral("1");
    return QString();
}

RecordStager::RecordStager(SaleForm form, const LoadOptions& options, QChar dateStyle, const QDate& today)
    : m_form(form), m_options(options), m_dateStyle(dateStyle), m_today(today)
{
}

bool RecordStager::add(const QList<SaleRecord>& records, QList<WorkLine>& out)
{
    const SaleForm form = m_form;
    const LoadOptions& options = m_options;
    for (const SaleRecord& r : records) {
        if (!m_error.isEmpty())
            return false;
        const auto& f = r.fields;
        const bool first = m_first;
        m_first = false;
        if (form == SaleForm::Xls && first && titleRow(r, m_dateStyle)) {
            m_header = r.line;
            continue;
        }
        if (r.cut[TaxTypeField] && !options.defaultTaxType) {
            m_error = cutLine(form, r, TaxTypeField);
            break;
        }
        if (r.cut[FormatField] && !options.defaultFormat) {
            m_error = cutLine(form, r, FormatField);
            break;
        }
        for (int field = 0; field < kSaleFields && m_error.isEmpty(); ++field)
            if (const int code = controlCharacter(f[size_t(field)]); code >= 0)
                m_error = unreadable(form, r.line, columnName(field),
                                     QStringLiteral("欄內有看不見的控制字元(字碼 0x%1)，請刪除後再匯入")
                                         .arg(QString::number(code, 16).rightJustified(2, QLatin1Char('0')).toUpper()));
        if (!m_error.isEmpty())
            break;
        const QString number = form == SaleForm::Txt ? f[NumberField] : cut(f[NumberField], 10);
        double amount = 0, tax = 0;
        if (!readWholeNumber(f[AmountField], 12, amount)) {
            m_error = unreadable(form, r.line, QStringLiteral("銷貨金額[ %1 ]").arg(f[AmountField].trimmed()));
            break;
        }
        if (!readWholeNumber(f[TaxField], 10, tax)) {
            m_error = unreadable(form, r.line, QStringLiteral("營業稅額[ %1 ]").arg(f[TaxField].trimmed()));
            break;
        }
        QDate date = m_today;
        if (!options.today) {
            if (f[DateField] != m_dateField || m_dateField.isNull()) {
                m_dateField = f[DateField];
                m_dateText = dateText(form, m_dateField);
                m_date = readSaleDate(m_dateText, m_dateStyle);
            }
            date = m_date;
            if (!date.isValid()) {
                m_error = unreadable(form, r.line, QStringLiteral("發票日期[ %1 ]").arg(m_dateText.trimmed()));
                break;
            }
        }
        const QString recpfmt = options.defaultFormat ? options.recpfmt.trimmed() : cut(f[FormatField], 2);
        const QStringView written = QStringView(f[NumberField]).trimmed();
        if (!written.isEmpty() && carriesTrackAndNumber(recpfmt) && !invoiceNumberReads(written)) {
            m_error = unreadable(form, r.line, QStringLiteral("發票號碼[ %1 ]").arg(written.toString()),
                                 QStringLiteral("格式 %1 的發票號碼應為 2 個大寫英文字母加 8 個數字，如 AB12345678").arg(recpfmt));
            break;
        }
        const QString recphead = cut(number.left(2), 2);
        const QString erecpno = cut(f[VoucherField], 10);
        // A line without a track has its other voucher laid out in the media file's track and
        // number places, which take half-width characters only.
        if (recphead.isEmpty() && !halfWidth(erecpno)) {
            m_error = unreadable(form, r.line, QStringLiteral("其他憑證[ %1 ]").arg(erecpno),
                                 QStringLiteral("沒有發票號碼時，其他憑證填入媒體檔的字軌及號碼欄，只能有半形的英文字母、數字及符號"));
            break;
        }
        // A text equal to the line before's is taken from it: the lines of a file mostly share
        // their format, tax type, track and buyer, and one text for them all keeps the list small.
        const WorkLine* before = m_staged > 0 ? &m_before : nullptr;
        const auto shared = [before](WorkField field, const QString& now) {
            if (before) {
                const QVariant& was = before->value(field);
                if (was.typeId() == QMetaType::QString && was.toString() == now)
                    return was;
            }
            return QVariant(now);
        };
        // The fields in place order, each put at the line's end.
        WorkLine w;
        w[WorkField::Recpno] = form == SaleForm::Txt ? QString() : number.trimmed();
        w[WorkField::LineNo] = ++m_staged;
        w[WorkField::Recpfmt] = shared(WorkField::Recpfmt, recpfmt);
        w[WorkField::Recpdate] = date;
        w[WorkField::Recphead] = shared(WorkField::Recphead, recphead);
        w[WorkField::Recpno3] = cut(number.mid(2, 8), 8);
        w[WorkField::Erecpno] = shared(WorkField::Erecpno, erecpno);
        w[WorkField::Amount] = amount;
        w[WorkField::Tax] = tax;
        w[WorkField::Idno] = shared(WorkField::Idno, cut(f[BuyerField], 8));
        w[WorkField::Taxno] = shared(WorkField::Taxno, options.defaultTaxType ? options.taxno.trimmed() : cut(f[TaxTypeField], 1));
        m_before = w;
        out.append(std::move(w));
    }
    return m_error.isEmpty();
}

QString RecordStager::note() const
{
    if (!m_error.isEmpty() || m_header == 0)
        return QString();
    return QStringLiteral("S工作表第 %1 列的銷貨金額及營業稅額都不是數字，視為標題列，未匯入；已讀入 %2 筆資料").arg(m_header).arg(m_staged);
}

Staging stageRecords(SaleForm form, const QList<SaleRecord>& records, const LoadOptions& options, QChar dateStyle,
                     const QDate& today)
{
    Staging out;
    out.lines.reserve(records.size());
    RecordStager stager(form, options, dateStyle, today);
    if (!stager.add(records, out.lines)) {
        out.error = stager.error();
        out.lines.clear();
    }
    out.note = stager.note();
    return out;
}

LineCompleter::LineCompleter(bool customerCode) : m_customerCode(customerCode)
{
    // The clerk sub-ranges with their ranges' tracks, in stored order, read once.
    QSqlQuery& q = store::connection().prepared(QStringLiteral(
        "SELECT i.taxno, s.rphead3, s.rphead2, i.brecpno, i.erecpno, i.wakerno, i.typeno, i.mnote FROM recpitem i "
        "JOIN recpseq s ON s.tradeno = i.tradeno ORDER BY i._rid"));
    if (q.exec())
        while (q.next())
            m_ranges.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                                q.value(3).toString().leftJustified(8, QLatin1Char(' ')), q.value(4).toString().leftJustified(8, QLatin1Char(' ')),
                                q.value(5).toString(), q.value(6).toString(), q.value(7).toString()});
    q.finish();
}

QString LineCompleter::complete(QList<WorkLine>& lines)
{
    // Customers looked up once per code (by code) or ID (by ID).
    const char* const sql = m_customerCode ? "SELECT idno FROM st.ctm WHERE ctmno = ? ORDER BY _rid LIMIT 1"
                                           : "SELECT ctmno FROM st.ctm WHERE idno = ? ORDER BY _rid LIMIT 1";
    const auto customer = [this, sql](const QString& key) {
        const auto found = m_customers.constFind(key);
        return found != m_customers.constEnd() ? *found : *m_customers.insert(key, lookupText(QString::fromLatin1(sql), {key}));
    };
    for (WorkLine& w : lines) {
        const QString cls = formatClass(w.value(WorkField::Recpfmt).toString());
        const QString id = w.value(WorkField::Idno).toString();
        const SubRange* clerk = nullptr;
        if (!cls.isEmpty()) {
            m_lastClass = cls;
            const QString head = w.text(WorkField::Recphead);
            const QString number = w.value(WorkField::Recpno3).toString().leftJustified(8, QLatin1Char(' '), true);
            for (const SubRange& r : m_ranges)
                if (r.taxno == cls && (cls == QLatin1String("3") ? r.head3 : r.head2) == head && r.begin <= number && r.end >= number) {
                    clerk = &r;
                    break;
                }
        }
        if (clerk) {
            w[WorkField::Wakerno] = clerk->wakerno;
            w[WorkField::Ttype] = clerk->typeno;
            w[WorkField::Mnote] = clerk->mnote;
        }
        if (m_customerCode) {
            const QString code = id.left(8);
            const QVariant found = customer(code);
            w[WorkField::Idno] = found.isValid() ? found.toString() : code;
            w[WorkField::Ctmno] = code;
        } else {
            const QVariant found = customer(id);
            w[WorkField::Ctmno] = found.isValid() ? found.toString() : QString();
        }
    }
    return m_lastClass;
}

QString completeLines(QList<WorkLine>& lines, bool customerCode) { return LineCompleter(customerCode).complete(lines); }

QString outsideFile(const QString& path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    return core::resolveCaseInsensitive(info.path(), info.fileName());
}

QString checkSaleFile(SaleForm form, const QString& path)
{
    const QFileInfo file(outsideFile(path.trimmed()));
    if (path.trimmed().isEmpty() || !file.isFile())
        return QStringLiteral("S找不到銷貨資料匯入的檔名");
    if (!extensionFits(form, path))
        return QStringLiteral("S所選擇匯入的檔案,與選擇的標準型態不一致,無法匯入");
    return QString();
}

namespace {

// What a load comes to besides its lines: the message that stopped it, or its closing note.
struct LoadEnd {
    QString error, note;
};

// The load's file tests and steps up to the completed lines, a part of the file at a time:
// each part's lines handed to `take`. Once a line is refused the rest of the file is only read
// to its end, for a fault that comes before (a quote left open); after an error the lines
// handed over are not the load's.
template <typename Take>
LoadEnd loadInParts(SaleForm form, const QString& path, const LoadOptions& options, Take take)
{
    LoadEnd out;
    out.error = checkSaleFile(form, path);
    if (!out.error.isEmpty())
        return out;
    RecordStager stager(form, options, core::dateStyle(), core::globals().get(QStringLiteral("_xtoday")).toDate());
    LineCompleter completer(options.customerCode);
    bool anyRecord = false;
    QList<WorkLine> lines;
    if (!readSaleFileInParts(form, outsideFile(path.trimmed()), txtLayoutFromParams(),
                             [&](QList<SaleRecord>& records) {
                                 anyRecord = anyRecord || !records.isEmpty();
                                 lines.clear();
                                 if (stager.error().isEmpty() && stager.add(records, lines)) {
                                     completer.complete(lines);
                                     take(lines);
                                 }
                             },
                             out.error))
        return out;
    if (!anyRecord)
        out.error = QStringLiteral("S匯入檔內沒有任何資料");
    else if (!stager.error().isEmpty())
        out.error = stager.error();
    else if (stager.staged() == 0)
        out.error = QStringLiteral("S匯入檔內沒有任何資料");
    if (stager.error().isEmpty())
        out.note = stager.note();
    return out;
}

}  // namespace

Staging loadSaleFile(SaleForm form, const QString& path, const LoadOptions& options)
{
    Staging out;
    const LoadEnd end = loadInParts(form, path, options, [&](QList<WorkLine>& part) { out.lines.append(std::move(part)); });
    out.error = end.error;
    out.note = end.note;
    if (!out.error.isEmpty())
        out.lines.clear();
    return out;
}

PackedStaging stageSaleFile(SaleForm form, const QString& path, const LoadOptions& options)
{
    PackedStaging out;
    const LoadEnd end = loadInParts(form, path, options, [&](const QList<WorkLine>& part) {
        for (const WorkLine& w : part)
            out.lines.append(w);
    });
    out.error = end.error;
    out.note = end.note;
    if (!out.error.isEmpty())
        out.lines = PackedLines();
    return out;
}

}  // namespace tav::import
