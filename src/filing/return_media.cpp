/*
 * Builds the return media of one company and period as bytes in memory and hands them to the file
 * writer only once every record has been made. The run settles the folder, checks the company's
 * data, then gathers the 403 records followed by the 401 records, each laid out field by field
 * from the template table. A refusal text set while a record is being built travels up through an
 * out-parameter and is shown once, by the function that joins the two forms.
 */
#include "filing/return_media.h"

#include "filing/media_line.h"
#include "filing/return_form.h"
#include "filing/zoned_decimal.h"
#include "platform/store/catalogue.h"
#include "platform/store/database.h"
#include "platform/text/trim.h"
#include "platform/ui/msgbox.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tav::filing {

namespace {

// The return box written into a `valueN` field of the template.
QString boxOf(const QString& field)
{
    // `ta000` is already a box name, and the `value` test below would turn it away.
    if (field == QLatin1String("ta000"))
        return field;
    if (!field.startsWith(QLatin1String("value")))
        return {};
    // `toInt` gives 0 for a suffix that is not a number; 0 lies in none of the ranges, so such a
    // field ends without a box.
    const int n = field.mid(5).toInt();
    // The number carries over and the range picks the prefix: `value7` gives `on7`, `value25`
    // gives `ot25`, `value30` gives `ip30`.
    if (n >= 1 && n <= 24)
        return QStringLiteral("on%1").arg(n);
    if (n >= 25 && n <= 27)
        return QStringLiteral("ot%1").arg(n);
    if ((n >= 28 && n <= 49) || (n >= 78 && n <= 81))
        return QStringLiteral("ip%1").arg(n);
    if (n == 50)
        return QStringLiteral("irat50");
    if (n == 51)
        return QStringLiteral("iptax51");
    if (n >= 52 && n <= 66)
        return QStringLiteral("os%1").arg(n);
    if (n >= 73 && n <= 76)
        return QStringLiteral("fo%1").arg(n);
    if (n >= 101 && n <= 115)
        return QStringLiteral("ta%1").arg(n);
    // Numbers in the gaps, such as 67 to 72, have no box; the empty answer makes the record refuse
    // the field instead of writing a made-up zero.
    return {};
}

// Cuts a code to one character: "01" gives "1", and an empty code gives a space so that the field
// is still filled.
QString lastChar(const QString& s) { return s.isEmpty() ? QStringLiteral(" ") : s.right(1); }

// One record of a return; empty after the message naming the return and its box.
QByteArray returnRecord(const QString& kind, const QString& period, const MediaCompany& c, const QSqlQuery& q,
                        QString* refusal)
{
    const store::TableDef* layout = store::findTable(QStringLiteral("busidbf"));
    const QString appno = text::rightTrimmed(q.value(QStringLiteral("appno")).toString());
    // Kept for its column names: a box that the template asks for but this form's table lacks is
    // refused below.
    const QSqlRecord row = q.record();
    MediaLine line(1080);
    for (const store::FieldDef& f : layout->fields) {
        const QString& name = f.name;
        const int width = f.width;
        QString text;
        // `space8` carries company data in a branch of its own, so it has to be kept out of this
        // zero filler.
        if (name.startsWith(QLatin1String("space")) && name != QLatin1String("space8")) {
            text = QString(width, QLatin1Char('0'));
        } else if (name == QLatin1String("busino")) {
            text = kind;
        } else if (name == QLatin1String("space8")) {
            text = leftPadded(c.ap401no, width);
        } else if (name == QLatin1String("idno")) {
            text = leftPadded(c.idno.left(8), width);
        } else if (name == QLatin1String("monthno")) {
            text = leftPadded(period, width);
        } else if (name == QLatin1String("line_no")) {
            text = c.tpayno.trimmed() == QLatin1String("1") ? QStringLiteral("5") : QStringLiteral("1");
        } else if (name == QLatin1String("taxno")) {
            text = leftPadded(c.taxno.left(9), width);
        } else if (name == QLatin1String("tpayno")) {
            text = lastChar(c.tpayno);
        } else if (name == QLatin1String("buyno")) {
            text = lastChar(c.busitypeno);
        } else if (name == QLatin1String("cityno")) {
            text = lastChar(c.areano);
        } else {
            const QString box = name == QLatin1String("totuse") ? name : boxOf(name);
            if (box.isEmpty() || row.indexOf(box) < 0) {
                *refusal = QStringLiteral("媒體欄位 ") + name + QStringLiteral(" 沒有對應的申報欄位");
                return {};
            }
            const double value = q.value(box).toDouble();
            // These two boxes are written as plain digits with no sign, hence the refusal of a
            // negative; the other boxes go through `getcobol`, where a negative amount is allowed.
            const bool plain = box == QLatin1String("totuse") || box == QLatin1String("irat50");
            if (plain && value < 0) {
                *refusal = QStringLiteral("申請書 ") + appno + QStringLiteral(" 的 ") + box + QStringLiteral(" 為負數");
                return {};
            }
            // Tested before the text is made, so that an amount too large for its field stops the
            // run with the return and box named.
            if (!zonedFits(width, value)) {
                *refusal = QStringLiteral("申請書 ") + appno + QStringLiteral(" 的 ") + box
                           + QStringLiteral(" 超過 %1 位數").arg(width);
                return {};
            }
            // For the plain boxes the cast drops any fraction: 12.7 is written as 12, zero-filled
            // to the width.
            text = plain ? zeroFilled(static_cast<qint64>(value), width) : getcobol(width, value);
        }
        line.add(name.toLatin1().constData(), text, width);
    }
    if (!line.ok()) {
        *refusal = QStringLiteral("申請書 ") + appno + QStringLiteral(" ") + line.failure();
        return {};
    }
    return line.bytes() + "\r\n";
}

// The records of one form's returns of the company and period, in stored order.
bool addForm(ReturnForm form, const ReturnMediaRequest& r, const MediaCompany& c, QByteArray* bytes, QString* refusal)
{
    QSqlQuery q(store::connection().db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT * FROM main.%1 WHERE titleno = ? ORDER BY _rid").arg(returnTable(form)));
    q.addBindValue(text::rightTrimmed(r.titleno));
    if (!q.exec()) {
        *refusal = q.lastError().text();
        return false;
    }
    const QString kind = form == ReturnForm::f403 ? QStringLiteral("3") : QStringLiteral("1");
    while (q.next()) {
        // The period is compared here and not in the query, because year and month are trimmed,
        // joined and matched over the shorter length.
        if (!returnPeriodMatches(r.period, q.value(QStringLiteral("recpdatey")).toString(),
                                 q.value(QStringLiteral("recpdatem")).toString()))
            continue;
        // A finished record ends in CR LF and so is never empty, which lets an empty one stand for
        // a refusal.
        const QByteArray record = returnRecord(kind, r.period, c, q, refusal);
        if (record.isEmpty())
            return false;
        *bytes += record;
    }
    return true;
}

}  // namespace

bool returnPeriodMatches(const QString& typed, const QString& recpdatey, const QString& recpdatem)
{
    const QString mine = recpdatey.trimmed() + recpdatem.trimmed();
    const QString asked = typed.trimmed();
    // Without this test a blank side would give a length of 0, and two empty prefixes would agree
    // with every period.
    if (mine.isEmpty() || asked.isEmpty())
        return false;
    // A typed "90" thus takes both 9001 and 9012, and a return with year 90 and a blank month
    // agrees with a typed "9001".
    const qsizetype n = std::min(mine.size(), asked.size());
    return mine.left(n) == asked.left(n);
}

bool returnMediaBytes(const ReturnMediaRequest& request, const MediaCompany& company, QByteArray* bytes)
{
    bytes->clear();
    QString refusal;
    // The order of the calls is the order in the file. The first failure skips the rest, and
    // `bytes` may then hold some records already, so a caller must not use them after false.
    if (!addForm(ReturnForm::f403, request, company, bytes, &refusal)
        || !addForm(ReturnForm::f401, request, company, bytes, &refusal)) {
        ui::msgbox(QStringLiteral("W") + refusal + QStringLiteral("，無法製作媒體"));
        return false;
    }
    if (bytes->isEmpty()) {
        ui::msgbox(QStringLiteral("W沒有申報資料"));
        return false;
    }
    return true;
}

QString makeReturnMedia(const ReturnMediaRequest& request)
{
    const QString folder = mediaFolderFor(request.folder, request.period, request.titleno);
    if (folder.isEmpty())
        return {};
    const MediaCompany c = readMediaCompany(request.titleno);
    if (!c.found || c.idno.isEmpty() || c.taxno.isEmpty() || c.areano.isEmpty() || c.busitypeno.isEmpty()
        || c.tpayno.isEmpty()) {
        ui::msgbox(QStringLiteral("W找不到公司稅籍、統一編號、縣市代號、申報種類、總繳代號的資料或公司基本資料內沒有輸入"));
        return {};
    }
    if (!businessNumberNamesFile(c.idno))
        return {};
    ui::msgbox(QStringLiteral("C媒體資料製作中,請稍後!...."));
    QByteArray bytes;
    // Everything that can refuse a return has run by the time this succeeds, so a refused run
    // leaves no partly written file behind.
    if (!returnMediaBytes(request, c, &bytes))
        return {};
    const QString fileName = c.idno + QStringLiteral(".TET");
    return putMediaFile(folder, fileName, bytes) ? fileName : QString();
}

}  // namespace tav::filing
