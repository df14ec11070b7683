#include "filing/invoice_media.h"

#include "filing/media_line.h"
#include "platform/store/database.h"
#include "platform/store/failure_cause.h"
#include "platform/store/round.h"
#include "platform/text/trim.h"
#include "platform/ui/msgbox.h"

#include <QDate>
#include <QDir>
#include <QTemporaryFile>
#include <functional>

namespace tav::filing {

namespace {

// The entries of one side's period in the file's order, each with how many of its headers the
// period selects (its lines come once for each).
QString entriesSql(bool output)
{
    return QStringLiteral("SELECT h.billno, count(*) FROM main.%1 h "
                          "WHERE h.titleno = ? AND substr(h.monthno || '          ', 1, ?) = ? "
                          "GROUP BY h.billno ORDER BY h.billno")
        .arg(output ? QStringLiteral("trecp") : QStringLiteral("elsrecp"));
}

// The register lines of one entry of a side, in the file's order: read an entry at a time, so
// that no more than one entry's lines are ever sorted. The fields the other side has are
// selected as constants, so that one reader and one record rule serve both sides.
QString linesSql(bool output)
{
    const QString item = output ? QStringLiteral("trecitem") : QStringLiteral("elsritem");
    const QString sideOnly = output ? QStringLiteral("i.recpnoe, i.staxno, i.smoke, '', 0, ''")
                                    : QStringLiteral("'', '', 0, i.datatype, i.totbill, i.seatax");
    return QStringLiteral(
               "SELECT i.billno, i.line_no, i.recpfmt, i.recpdate, i.recphead, i.recpno3, i.erecpno, i.amount, "
               "i.tax, i.idno, i.taxno, i.tmark, %2 "
               "FROM main.%1 i WHERE i.billno = ? "
               "ORDER BY i.recpfmt, i.recphead, i.recpno3, i.recpdate, i._rid")
        .arg(item, sideOnly);
}

enum Column { Billno, LineNo, Fmt, Date, Head, No3, Erecpno, Amount, Tax, Idno, Taxno, Tmark, Recpnoe, Staxno,
              Smoke, Datatype, Totbill, Seatax };

// The year and month of a stored date ("2026-02-10"); false for the empty date or any text
// that is not a date.
bool isoDate(QStringView stored, int& year, int& month)
{
    if (stored.size() != 10 || stored[4] != QLatin1Char('-') || stored[7] != QLatin1Char('-'))
        return false;
    year = stored.left(4).toInt();
    month = stored.mid(5, 2).toInt();
    return QDate::isValid(year, month, stored.mid(8, 2).toInt());
}

// The year and month of an invoice date, laid out in `out`: the ROC year's last two digits
// and the month, or with the option the whole year (at least two digits) and the month in
// five positions.
QStringView yearMonth(int year, int month, bool threeDigit, QChar (&out)[8])
{
    const int roc = year - 1911;
    int shown = threeDigit ? roc : roc % 100;
    char digits[12];
    int count = 0;
    do {
        digits[count++] = char('0' + shown % 10);
        shown /= 10;
    } while (shown > 0);
    if (count < 2)
        digits[count++] = '0';
    qsizetype size = 0;
    while (count > 0)
        out[size++] = QLatin1Char(digits[--count]);
    out[size++] = QLatin1Char(char('0' + month / 10));
    out[size++] = QLatin1Char(char('0' + month % 10));
    if (!threeDigit)
        return QStringView(out, size);
    while (size < 5)
        out[size++] = QLatin1Char(' ');
    return QStringView(out, 5);
}

// A number of eight characters as the layout pads it; blank (none) for a blank number.
QStringView idOrBlank(QStringView id)
{
    const QStringView t = text::rightTrimmedView(id);
    return t.trimmed().isEmpty() ? QStringView() : t;
}

// Eight characters, or zeros for a blank number.
QString idOrZeros(const QString& id)
{
    const QStringView t = idOrBlank(id);
    return t.isEmpty() ? QStringLiteral("00000000") : leftPadded(t.toString(), 8);
}

// Where the records go, each with its line break.
using RecordSink = std::function<void(QByteArrayView)>;

struct Walk {
    const InvoiceMediaRequest& request;
    const MediaCompany& company;
    const RecordSink& put;
    qint64 running = 0;
};

// Adds one record per selected line of the side; false after the message naming the line.
// The texts of a line are read as views into rooms kept from line to line, and the record
// is laid out in place: a million lines make no text of their own.
bool addSide(bool output, Walk& walk)
{
    const InvoiceMediaRequest& r = walk.request;
    const QString period = text::rightTrimmed(r.period).left(10);
    // The entries' read holds the files still while their lines are read (one snapshot).
    store::Statement entries = store::connection().statement(entriesSql(output));
    store::Statement q = store::connection().statement(linesSql(output));
    // A read that fails, at its start or part-way, makes no file: the lines after it would be
    // missing from a file that looks whole.
    const auto readFailed = [](const store::Statement& read) {
        ui::msgbox(store::withCause(QStringLiteral("W資料讀取不成功,無法製作媒體"), read.lastError()));
        return false;
    };
    if (!entries.bind({text::rightTrimmed(r.titleno), period.size(), period}) || !entries.exec())
        return readFailed(entries);
    const QString side = output ? QStringLiteral("銷項") : QStringLiteral("進項");
    const QString ownId = idOrZeros(walk.company.idno.left(8));
    const QString taxId = leftPadded(walk.company.taxno, 9);
    const int monthWidth = r.threeDigitYear ? 5 : 4;
    QString rooms[Seatax + 1];
    const auto textOf = [&](Column c) { return q.textView(c, rooms[c]); };
    QChar monthText[8];
    MediaLine line(monthWidth + 76);
    bool any = false;
    QString refusal;
    for (bool more = entries.next(); more && refusal.isEmpty(); more = entries.next()) {
        const qint64 copies = entries.value(1).toLongLong();
        q.bindText(0, entries.value(0).toString());
        if (!q.exec())
            return readFailed(q);
        for (bool row = q.next(); row && refusal.isEmpty(); row = q.next())
            for (qint64 copy = 0; copy < copies && refusal.isEmpty(); ++copy) {
                any = true;
                const auto lineName = [&] {
                    return side + QStringLiteral("單號 ") + text::rightTrimmed(q.value(Billno).toString())
                           + QStringLiteral(" 項次 ") + QString::number(q.value(LineNo).toDouble());
                };
                const QStringView fmt = text::rightTrimmedView(textOf(Fmt));
                const QStringView taxno = text::rightTrimmedView(textOf(Taxno));
                // A void ("F") or unused ("D") number carries no figures and no codes: the
                // authority's layout fills those fields with zeros and blanks.
                const bool unusedNumber = taxno == u"F" || taxno == u"D";
                int year = 0, month = 0;
                const bool dated = isoDate(textOf(Date), year, month);
                const auto amount = unusedNumber ? 0 : static_cast<qint64>(store::round(q.value(Amount).toDouble(), 0));
                const auto tax = unusedNumber ? 0 : static_cast<qint64>(store::round(q.value(Tax).toDouble(), 0));
                const int tmark = q.value(Tmark).toInt();
                if (!dated || year < 1912) {
                    refusal = lineName() + QStringLiteral(" 沒有正確的發票日期");
                    break;
                }
                if (amount < 0 || tax < 0) {
                    refusal = lineName() + QStringLiteral(" 的金額或稅額為負數");
                    break;
                }
                // Track and number (each padded to its width as it is laid out): the line's own, else
                // the other voucher's, else blanks.
                QStringView head = text::rightTrimmedView(textOf(Head)).left(2);
                QStringView number = text::rightTrimmedView(textOf(No3)).left(8);
                if (head.trimmed().isEmpty()) {
                    const QStringView other = text::rightTrimmedView(textOf(Erecpno)).left(10);
                    head = other.left(2);
                    number = other.trimmed().isEmpty() ? QStringView() : other.mid(2, 8);
                }
                QStringView buyer, seller;
                QString sellerText, cert;
                if (output) {
                    // A summary line keeps its range's last number; a blank buyer, or any buyer of a
                    // void or unused number, is eight blanks.
                    buyer = tmark == 1 ? idOrBlank(textOf(Recpnoe)) : unusedNumber ? QStringView() : idOrBlank(textOf(Idno));
                    seller = ownId;
                } else {
                    buyer = ownId;
                    const qint64 vouchers = q.value(Totbill).toLongLong();
                    if (tmark == 1 && vouchers < 0) {
                        refusal = lineName() + QStringLiteral(" 的張數為負數");
                        break;
                    }
                    sellerText = tmark == 1 ? zeroFilled(vouchers % 10000, 4) + QStringLiteral("    ")
                                            : idOrZeros(q.value(Idno).toString());
                    if (fmt == u"28") {
                        // The customs certificate: zero-filled to 14 and split 4, 2 and 8.
                        cert = q.value(Seatax).toString().trimmed().rightJustified(14, QLatin1Char('0'));
                        sellerText = QStringLiteral("    ") + cert.left(4);
                        head = QStringView(cert).mid(4, 2);
                        number = QStringView(cert).mid(6, 8);
                    }
                    seller = sellerText;
                }
                const int smoke = unusedNumber ? 0 : q.value(Smoke).toInt();
                line.clear();
                line.addPadded("recpfmt", fmt, 2)
                    .add("titletaxno", taxId, 9)
                    .addZeroFilled("line_no", ++walk.running, 7)
                    .add("monthno", yearMonth(year, month, r.threeDigitYear, monthText), monthWidth)
                    .addPadded("buyidno", buyer, 8)
                    .add("sellidno", seller, 8)
                    .addPadded("recphead", head, 2)
                    .addPadded("recpno", number, 8)
                    .addZeroFilled("amount", amount, 12)
                    .addPadded("taxno", taxno, 1)
                    .addZeroFilled("tax", tax, 10);
                if (output || unusedNumber)
                    line.add("datatype", u" ", 1);
                else
                    line.addPadded("datatype", textOf(Datatype), 1);
                line.add("space5", u"     ", 5);
                if (output && !unusedNumber)
                    line.addPadded("staxno", textOf(Staxno), 1);
                else
                    line.add("staxno", u" ", 1);
                line.add("tmark", tmark == 1 ? u"A" : u" ", 1);
                if (smoke != 0)
                    line.add("smoke", QString::number(smoke), 1);
                else
                    line.add("smoke", u" ", 1);
                if (!line.ok()) {
                    refusal = lineName() + QStringLiteral(" ") + line.failure();
                    break;
                }
                walk.put(line.bytes());
                walk.put("\r\n");
            }
        if (refusal.isEmpty() && q.errorCode() != 0)
            return readFailed(q);
    }
    if (refusal.isEmpty() && entries.errorCode() != 0)
        return readFailed(entries);
    if (!refusal.isEmpty()) {
        ui::msgbox(QStringLiteral("W") + refusal + QStringLiteral("，無法製作媒體"));
        return false;
    }
    if (!any) {
        ui::msgbox(output ? QStringLiteral("W沒有銷項資料") : QStringLiteral("W沒有進項資料"));
        return false;
    }
    return true;
}

// Every record of the request's side or sides handed to `put` in the file's order. Both sides
// are tested output first, and the file holds the input lines first: the output records wait
// in a scratch file, then follow numbered on from the last input line. A scratch file that
// could not be written leaves its reason in `writeError`.
bool writeLines(const InvoiceMediaRequest& request, const MediaCompany& company, const RecordSink& put, QString& writeError)
{
    Walk walk{request, company, put};
    switch (request.side) {
    case MediaSide::Output: return addSide(true, walk);
    case MediaSide::Input: return addSide(false, walk);
    case MediaSide::Combined: {
        QTemporaryFile scratch(QDir::tempPath() + QStringLiteral("/tavonel_media_XXXXXX"));
        if (!scratch.open())
            writeError = scratch.errorString();
        const RecordSink toScratch = [&](QByteArrayView bytes) {
            if (writeError.isEmpty() && scratch.write(bytes.data(), bytes.size()) != bytes.size())
                writeError = scratch.errorString();
        };
        Walk outputWalk{request, company, toScratch};
        if (!addSide(true, outputWalk) || !addSide(false, walk))
            return false;
        if (!writeError.isEmpty() || !scratch.flush() || !scratch.seek(0)) {
            if (writeError.isEmpty())
                writeError = scratch.errorString();
            return true;
        }
        // The output lines, a run of records at a time, numbered on from the last input line.
        const qsizetype record = (request.threeDigitYear ? 81 : 80) + 2;
        QByteArray run;
        for (qint64 left = outputWalk.running; left > 0;) {
            const qint64 count = std::min<qint64>(left, 10000);
            run = scratch.read(count * record);
            if (run.size() != count * record) {
                writeError = scratch.errorString();
                return true;
            }
            for (qsizetype at = 0; at < run.size(); at += record)
                run.replace(at + 11, 7, zeroFilled(++walk.running, 7).toLatin1());
            put(run);
            left -= count;
        }
        return true;
    }
    }
    return false;
}

}  // namespace

bool invoiceMediaBytes(const InvoiceMediaRequest& request, const MediaCompany& company, QByteArray* bytes)
{
    bytes->clear();
    QString writeError;
    if (!writeLines(request, company, [bytes](QByteArrayView b) { bytes->append(b); }, writeError))
        return false;
    if (!writeError.isEmpty()) {
        ui::msgbox(QStringLiteral("W媒體檔案寫入不成功：") + writeError);
        return false;
    }
    return true;
}

bool writeInvoiceMedia(const InvoiceMediaRequest& request, const MediaCompany& company, WholeFile& file)
{
    QString writeError;
    if (!writeLines(request, company, [&file](QByteArrayView b) { file.write(b); }, writeError))
        return false;
    if (!writeError.isEmpty())
        file.fail(writeError);
    return true;
}

QString makeInvoiceMedia(const InvoiceMediaRequest& request)
{
    const QString folder = mediaFolderFor(request.folder, request.period, request.titleno);
    if (folder.isEmpty())
        return {};
    const MediaCompany company = readMediaCompany(request.titleno);
    if (!businessNumberNamesFile(company.idno))
        return {};
    if (company.taxno.trimmed().isEmpty()
        && ui::msgbox(QStringLiteral("Y找不到公司稅籍或統一編號資料，是否繼續?")) != 6)
        return {};
    ui::msgbox(QStringLiteral("C媒體資料製作中,請稍後!...."));
    const QString fileName = company.idno + QStringLiteral(".txt");
    WholeFile file(QDir(folder).filePath(fileName));
    if (!writeInvoiceMedia(request, company, file))
        return {};
    return putMediaFile(file) ? fileName : QString();
}

}  // namespace tav::filing
