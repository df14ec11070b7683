#include "filing/return_load.h"

#include "filing/return_calculation.h"
#include "platform/store/database.h"
#include "platform/store/failure_cause.h"
#include "platform/store/grouped_sums.h"
#include "platform/text/trim.h"
#include "platform/ui/msgbox.h"
#include "registers/line_figures.h"

#include <functional>

namespace tav::filing {

namespace {

// A period total of tax-included amounts turned into net and tax once, as the registers
// split it: the net rounded once, the tax the rest, so that net + tax is the total.
struct NetAndTax {
    qint64 net;
    qint64 tax;
};

NetAndTax fromTaxIncluded(qint64 total)
{
    const registers::Split s = registers::splitTaxIncluded(double(total));
    return {static_cast<qint64>(s.amount), static_cast<qint64>(s.tax)};
}

// Sums a statement's register lines by their first `keys` columns and hands each group on;
// false when the read fails at its start or part-way. The lines are summed as they are read
// rather than by a GROUP BY, which would sort every line of the period first.
bool eachGroup(const QString& sql, const QVariantList& params, int keys, const std::function<void(const store::GroupRow&)>& take)
{
    store::GroupedSums sums;
    if (!sums.run(store::connection(), sql, params, keys))
        return false;
    for (const store::GroupRow& row : sums.groups())
        take(row);
    return true;
}

// An integer expression x * num / den rounded half away from zero: (|x| * 2num + den) / 2den
// with x's sign, in SQLite's integer division.
QString halfAwayRatio(const QString& x, int num, int den)
{
    return QStringLiteral("(CASE WHEN (%1) < 0 THEN -((-(%1) * %2 + %3) / %4) ELSE ((%1) * %2 + %3) / %4 END)")
        .arg(x).arg(2 * num).arg(den).arg(2 * den);
}

// The output register's lines of the company and period, to be summed by format, tax type
// and special-rate code in one pass: beside the whole amount and tax, the part of the lines
// with a blank buyer ID (an ID of blanks on a line that is no summary line), the part
// exported through customs, for format 36 the net of each blank-ID line turned by itself (the
// 401's rule; its tax is the rest of the line, as the registers split a total), rounded half
// away from zero in exact integer arithmetic, and the count of lines without a way of export.
constexpr int kOutputKeys = 3;
QString outputLinesSql()
{
    const QString blankId = QStringLiteral("trim(i.idno) = '' AND i.tmark <> 1");
    const QString lineNet = halfAwayRatio(QStringLiteral("CAST(i.amount AS INTEGER)"), 100, 105);
    return QStringLiteral(
               "SELECT i.recpfmt, i.taxno, i.staxno, i.amount, i.tax, "
               "CASE WHEN %1 THEN i.amount ELSE 0 END, CASE WHEN %1 THEN i.tax ELSE 0 END, "
               "CASE WHEN i.outtype = 1 THEN i.amount ELSE 0 END, "
               "CASE WHEN i.recpfmt = '36' AND %1 THEN %2 ELSE 0 END, "
               "CASE WHEN i.outtype = 0 THEN 1 ELSE 0 END "
               "FROM main.trecp h JOIN main.trecitem i ON i.billno = h.billno "
               "WHERE h.titleno = ? AND h.monthno = ?")
        .arg(blankId, lineNet);
}

// The input register's lines of the company and period, to be summed by format and
// deduction code, with the part that goes into the pools of tax-included amounts: format 22
// without another voucher or without tax, format 27 without tax; and a count of the lines.
constexpr int kInputKeys = 2;
const QString kInputLines = QStringLiteral(
    "SELECT i.recpfmt, i.datatype, i.amount, i.tax, "
    "CASE WHEN (i.recpfmt = '22' AND (trim(i.erecpno) = '' OR i.tax = 0)) OR (i.recpfmt = '27' AND i.tax = 0) "
    "THEN i.amount ELSE 0 END, "
    "CASE WHEN (i.recpfmt = '22' AND (trim(i.erecpno) = '' OR i.tax = 0)) OR (i.recpfmt = '27' AND i.tax = 0) "
    "THEN i.tax ELSE 0 END, 1 "
    "FROM main.elsrecp h JOIN main.elsritem i ON i.billno = h.billno "
    "WHERE h.titleno = ? AND h.monthno = ?");

struct OutputSums {
    ReturnBoxes boxes;
    qint64 pool31 = 0, pool32 = 0, pool35 = 0;
    bool exempt = false;   // an exempt line met by the 401
};

void addOutput(ReturnForm form, const store::GroupRow& q, OutputSums& s, LeftOutLines& left)
{
    const QString fmt = text::rightTrimmed(q.value(0).toString());
    const QString taxno = text::rightTrimmed(q.value(1).toString());
    const QString staxno = text::rightTrimmed(q.value(2).toString());
    const qint64 amount = q.value(3).toLongLong();
    const qint64 tax = q.value(4).toLongLong();
    const qint64 blankAmount = q.value(5).toLongLong();
    const qint64 blankTax = q.value(6).toLongLong();
    const qint64 customsAmount = q.value(7).toLongLong();
    ReturnBoxes& b = s.boxes;
    const bool f401 = form == ReturnForm::f401;
    if (f401 && taxno == QLatin1String("3")) {
        s.exempt = true;
        return;
    }
    if (f401 && (fmt == QLatin1String("37") || fmt == QLatin1String("38")))
        return;
    if (fmt == QLatin1String("38")) {
        b.add("os63", amount);
        b.add("os64", tax);
        return;
    }
    const bool returned = fmt == QLatin1String("33") || fmt == QLatin1String("34");
    // The lines with a buyer ID (or summary lines) as they stand; the blank-ID part apart.
    auto withId = [&](const char* box, const char* taxBox) {
        b.add(box, amount - blankAmount);
        b.add(taxBox, tax - blankTax);
    };
    if (taxno == QLatin1String("1")) {
        if (fmt == QLatin1String("31")) {
            s.pool31 += blankAmount;
            withId("on1", "on2");
        } else if (fmt == QLatin1String("32")) {
            s.pool32 += amount;
        } else if (returned) {
            b.add("on17", amount), b.add("on18", tax);
        } else if (fmt == QLatin1String("35")) {
            if (f401)
                s.pool35 += blankAmount, withId("on5", "on6");
            else
                b.add("on5", amount), b.add("on6", tax);
        } else if (fmt == QLatin1String("36")) {
            if (f401) {
                const qint64 blankNet = q.value(8).toLongLong();
                withId("on13", "on14");
                b.add("on13", blankNet), b.add("on14", blankAmount - blankNet);
            } else
                b.add("on13", amount), b.add("on14", tax);
        } else if (fmt == QLatin1String("37")) {
            static const QHash<QString, QString> kSpecial{{"1", "os52"}, {"2", "os54"}, {"3", "os56"}, {"4", "os60"}};
            const QString box = kSpecial.value(staxno);
            if (!box.isEmpty())
                b.add(box, amount);
        }
    } else if (taxno == QLatin1String("2")) {
        if (returned) {
            b.add("on19", amount);
        } else if (fmt == QLatin1String("31") || fmt == QLatin1String("32") || fmt == QLatin1String("35")
                   || fmt == QLatin1String("36")) {
            b.add("on15", customsAmount);
            b.add("on7", amount - customsAmount);
            left.noExportWay += q.value(9).toLongLong();
        }
    } else if (taxno == QLatin1String("3")) {
        static const QHash<QString, QString> kExempt{{"31", "on4"}, {"32", "on12"}, {"33", "on20"}, {"34", "on20"},
                                                     {"35", "on8"},  {"36", "on16"}, {"37", "os62"}};
        const QString box = kExempt.value(fmt);
        if (!box.isEmpty())
            b.add(box, amount);
    }
}

void addInput(const store::GroupRow& q, ReturnBoxes& b, qint64& poolA, qint64& poolB, LeftOutLines& left)
{
    const QString fmt = text::rightTrimmed(q.value(0).toString());
    const QString code = text::rightTrimmed(q.value(1).toString());
    const qint64 pooledAmount = q.value(4).toLongLong();
    const qint64 amount = q.value(2).toLongLong() - pooledAmount;
    const qint64 tax = q.value(3).toLongLong() - q.value(5).toLongLong();
    if (code != QLatin1String("1") && code != QLatin1String("2")) {
        (code.trimmed().isEmpty() ? left.blankCode : left.otherCode) += q.value(6).toLongLong();
        return;
    }
    const bool assets = code == QLatin1String("2");
    auto to = [&](const char* purchases, const char* purchasesTax, const char* asset, const char* assetTax) {
        b.add(assets ? asset : purchases, amount);
        b.add(assets ? assetTax : purchasesTax, tax);
    };
    if (fmt == QLatin1String("21") || fmt == QLatin1String("26"))
        to("ip28", "ip29", "ip30", "ip31");
    else if (fmt == QLatin1String("25"))
        to("ip32", "ip33", "ip34", "ip35");
    else if (fmt == QLatin1String("23") || fmt == QLatin1String("24"))
        to("ip40", "ip41", "ip42", "ip43");
    else if (fmt == QLatin1String("28"))
        to("ip78", "ip79", "ip80", "ip81");
    else if (fmt == QLatin1String("22") || fmt == QLatin1String("27")) {
        to("ip36", "ip37", "ip38", "ip39");
        (assets ? poolB : poolA) += pooledAmount;
    }
}

// The boxes that the load writes on each form's output side.
QStringList outputBoxes(ReturnForm form)
{
    if (form == ReturnForm::f401)
        return {"on1", "on2", "on5", "on6", "on7", "on9", "on10", "on13", "on14", "on15", "on17", "on18", "on19"};
    QStringList out{"on1", "on2"};
    for (int n : {4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20})
        out << QStringLiteral("on%1").arg(n);
    for (int n = 52; n <= 64; ++n)
        out << QStringLiteral("os%1").arg(n);
    return out;
}

}  // namespace

QString leftOutText(const LeftOutLines& left)
{
    QStringList lines;
    if (left.blankCode > 0)
        lines << QStringLiteral("另有 %1 筆進項資料扣抵代號空白,未載入").arg(left.blankCode);
    if (left.otherCode > 0)
        lines << QStringLiteral("另有 %1 筆進項資料扣抵代號不是 1 或 2,未載入").arg(left.otherCode);
    if (left.noExportWay > 0)
        lines << QStringLiteral("有 %1 筆零稅率銷項資料沒有外銷方式,以非經海關出口計入").arg(left.noExportWay);
    return lines.join(QLatin1Char('\r'));
}

QString periodText(const QString& year, const QString& month)
{
    return year.trimmed() + month.trimmed();
}

qint64 previousCredit(ReturnForm form, const QString& titleno, const QString& year, const QString& month)
{
    const QString sql = QStringLiteral(
                            "SELECT ta115 FROM main.%1 WHERE titleno = ? AND trim(recpdatey) = ? AND trim(recpdatem) = ? "
                            "ORDER BY recpdatey DESC, recpdatem DESC, _rid DESC LIMIT 1")
                            .arg(returnTable(form));
    const QVariant v = store::connection().scalar(
        sql, {text::rightTrimmed(titleno), year.trimmed(), month.trimmed()});
    return v.isValid() ? static_cast<qint64>(v.toDouble()) : 0;
}

LoadOutcome loadReturn(ReturnForm form, const LoadRequest& r, ReturnBoxes& boxes, LeftOutLines* leftOut)
{
    boxes.setWhole("ta108", previousCredit(form, r.titleno, r.previousYear, r.previousMonth));

    const QString company = text::rightTrimmed(r.titleno);
    const QString period = periodText(r.year, r.month);
    // No company or no period selects no register entry (never the entries with blank codes).
    const bool selects = !company.trimmed().isEmpty() && !period.isEmpty();

    OutputSums out;
    ReturnBoxes in;
    qint64 poolA = 0, poolB = 0;
    LeftOutLines left;
    if (selects) {
        const bool read = eachGroup(outputLinesSql(), {company, period}, kOutputKeys,
                                    [&](const store::GroupRow& q) { addOutput(form, q, out, left); })
                          && (out.exempt
                              || eachGroup(kInputLines, {company, period}, kInputKeys,
                                           [&](const store::GroupRow& q) { addInput(q, in, poolA, poolB, left); }));
        if (!read) {
            ui::msgbox(store::withCause(QStringLiteral("W發票資料讀取不成功!請重試!"), store::connection().lastError()));
            return LoadOutcome::Failed;
        }
        if (out.exempt) {
            ui::msgbox(QStringLiteral("W資料內有免稅額，請使用403格式"));
            return LoadOutcome::ExemptIn401;
        }
    }

    ReturnBoxes& o = out.boxes;
    const NetAndTax p31 = fromTaxIncluded(out.pool31);
    o.add("on1", p31.net), o.add("on2", p31.tax);
    if (form == ReturnForm::f401) {
        const NetAndTax p35 = fromTaxIncluded(out.pool35);
        o.add("on5", p35.net), o.add("on6", p35.tax);
    }
    const NetAndTax p32 = fromTaxIncluded(out.pool32);
    o.setWhole("on9", p32.net), o.setWhole("on10", p32.tax);
    if (form == ReturnForm::f403) {
        o.set("os53", o["os52"] * 0.25);
        o.set("os55", o["os54"] * 0.15);
        o.set("os57", o["os56"] * 0.02);
        o.set("os61", o["os60"] * 0.01);
        o.setWhole("os58", 0), o.setWhole("os59", 0);
    }
    for (const QString& box : outputBoxes(form))
        boxes.setWhole(box, o[box]);

    const NetAndTax a = fromTaxIncluded(poolA);
    const NetAndTax b = fromTaxIncluded(poolB);
    in.add("ip36", a.net), in.add("ip37", a.tax), in.add("ip38", b.net), in.add("ip39", b.tax);
    for (int n = 28; n <= 43; ++n) {
        const QString box = QStringLiteral("ip%1").arg(n);
        boxes.setWhole(box, in[box]);
    }
    // The customs certificates keep what was typed: the part of the last load, kept with the
    // row, is replaced by the registers' part of this one.
    for (const QString& box : customsBoxes()) {
        const QString part = loadedPartOf(box);
        boxes.setWhole(box, boxes[box] - boxes[part] + in[box]);
        boxes.setWhole(part, in[box]);
    }

    calculate(form, boxes);
    if (leftOut)
        *leftOut = left;
    return LoadOutcome::Loaded;
}

}  // namespace tav::filing
