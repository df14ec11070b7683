#include "registers/entry_save.h"

#include "core/audit_log.h"
#include "core/dates.h"
#include "core/init.h"
#include "core/param_catalogue.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/store/round.h"
#include "registers/cell_rules.h"
#include "platform/store/transaction.h"
#include "registers/closing.h"

#include <QSqlQuery>
#include <QStringList>
#include <vector>

namespace tav::registers {

namespace {

const QString kInputCaption = QStringLiteral("進項發票資料建立系統");

// What tells the two sides' saves apart, as data.
struct SideDef {
    QString headerTable;
    QString lineTable;
    QString counterField;
    const core::Param& numbering;   // "0": serial numbers from the counter
    const core::Param& prefix;
    const core::Param& passMark;
    QStringList duplicateFormats;
    QString duplicateWhere;   // "銷項資料內" / "進項資料內"
    bool raise;               // the serial is raised past the entries' own numbers
};

const SideDef& sideDef(Register side)
{
    static const SideDef output{QStringLiteral("trecp"),
                                QStringLiteral("trecitem"),
                                QStringLiteral("outpseqno"),
                                core::param::mark306_outregmode,
                                core::param::mark307_outregprefix,
                                core::param::mark2_186_outincomplete,
                                {"31", "32", "35"},
                                QStringLiteral("銷項資料內"),
                                false};
    static const SideDef input{QStringLiteral("elsrecp"),
                               QStringLiteral("elsritem"),
                               QStringLiteral("inpseqno"),
                               core::param::mark308_inregmode,
                               core::param::mark309_inregprefix,
                               core::param::mark2_185_inpincomplete,
                               {"21", "22", "25"},
                               QStringLiteral("進項資料內"),
                               true};
    return side == Register::Output ? output : input;
}

// A look-up through a statement kept prepared (the save runs several per line).
QVariant lookup(const QString& sql, const QVariantList& params)
{
    QSqlQuery& q = store::connection().prepared(sql);
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params[i]);
    QVariant result;
    if (q.exec() && q.next())
        result = q.value(0);
    q.finish();
    return result;
}

QString text(const store::Cursor& c, const char* field) { return c.value(QLatin1String(field)).toString().trimmed(); }
double number(const store::Cursor& c, const char* field) { return c.value(QLatin1String(field)).toDouble(); }
QString lineNoText(double n) { return QString::number(qint64(n)); }
QString trackAndNumber(const RegisterLine& l)
{
    return l.recphead.leftJustified(2, QLatin1Char(' '), true) + l.recpno3.leftJustified(8, QLatin1Char(' '), true);
}

RegisterLine ruleLine(const store::Cursor& c)
{
    RegisterLine l;
    l.line_no = number(c, "line_no");
    l.recpfmt = text(c, "recpfmt");
    l.recpdate = c.value(QStringLiteral("recpdate")).toDate();
    l.recphead = text(c, "recphead");
    l.recpno3 = text(c, "recpno3");
    l.erecpno = text(c, "erecpno");
    l.amount = number(c, "amount");
    l.tax = number(c, "tax");
    l.idno = text(c, "idno");
    l.totbill = number(c, "totbill");
    l.taxno = text(c, "taxno");
    l.tmark = int(number(c, "tmark"));
    if (c.fieldIndex(QStringLiteral("recpnoe")) >= 0) {
        l.recpnoe = text(c, "recpnoe");
        l.staxno = text(c, "staxno");
        l.smoke = int(number(c, "smoke"));
    }
    if (c.fieldIndex(QStringLiteral("seatax")) >= 0)
        l.seatax = text(c, "seatax");
    return l;
}

bool kept(const RegisterLine& l) { return l.line_no != 0 && !l.recpfmt.isEmpty(); }

bool trackExists(QChar taxtype, const QString& monthno, const QString& recphead)
{
    QString sql = QStringLiteral("SELECT 1 FROM rphitem WHERE recphead = ?");
    QVariantList params{recphead};
    if (!taxtype.isNull()) {
        sql += QStringLiteral(" AND taxtype = ?");
        params << QString(taxtype);
    }
    if (!monthno.isEmpty()) {
        sql += QStringLiteral(" AND monthno = ?");
        params << monthno;
    }
    return lookup(sql + QStringLiteral(" LIMIT 1"), params).isValid();
}

// The entry that already holds the track, number and format, other than `billno`; empty
// when none does.
QString otherEntryHolding(const SideDef& d, const RegisterLine& l, const QString& billno)
{
    return lookup(QStringLiteral("SELECT billno FROM %1 WHERE recphead = ? AND recpno3 = ? AND recpfmt = ? AND billno <> ? "
                               "ORDER BY billno LIMIT 1")
                    .arg(d.lineTable),
                  {l.recphead, l.recpno3, l.recpfmt, billno.isNull() ? QStringLiteral("") : billno})
        .toString();
}

QString duplicateMessage(const SideDef& d, const QString& holder, const RegisterLine& l)
{
    return QStringLiteral("W%1[ %2 ]已有此發票號碼[ %3 ]").arg(d.duplicateWhere, holder.leftJustified(10, QLatin1Char(' ')), trackAndNumber(l));
}

// Whether the company holds a bought range of the line's period that covers the line.
bool inBoughtRange(const QString& titleno, const QString& filingKind, const RegisterLine& l)
{
    const QString begin = filingKind == QLatin1String("1") ? core::getdtoym(l.recpdate, 9, 0) : core::getdtoym(l.recpdate, 9, 1);
    const QString end = filingKind == QLatin1String("1") ? core::getdtoym(l.recpdate, 9, 9) : begin;
    QString sql = QStringLiteral("SELECT 1 FROM recpseq WHERE titleno = ? AND brecpmoth = ? AND erecpmoth = ?");
    QVariantList params{titleno, begin, end};
    const QString f = l.recpfmt;
    const QString padded = l.recpno3.leftJustified(8, QLatin1Char(' '));
    if (f == QLatin1String("31") || f == QLatin1String("33") || f == QLatin1String("35")) {
        sql += QStringLiteral(" AND rphead3 = ? AND init3 <= ? AND final3 >= ?");
        params << l.recphead << padded << padded;
    } else if (f == QLatin1String("32") || f == QLatin1String("34")) {
        sql += QStringLiteral(" AND rphead2 = ? AND init2 <= ? AND final2 >= ?");
        params << l.recphead << padded << padded;
    }
    return lookup(sql + QStringLiteral(" LIMIT 1"), params).isValid();
}

// The next serial: the counter plus one, raised past the entries' own numbers on the input
// side. With `take` the counter is written (inside the caller's transaction).
QString nextSerial(const SideDef& d, bool take)
{
    store::Connection& c = store::connection();
    const QString prefix = core::mark(d.prefix).left(1);
    if (take && !c.scalar(QStringLiteral("SELECT 1 FROM seqno LIMIT 1")).isValid() &&
        !c.exec(QStringLiteral("INSERT INTO seqno DEFAULT VALUES")))
        return {};
    const QString stored = c.scalar(QStringLiteral("SELECT %1 FROM seqno ORDER BY _rid LIMIT 1").arg(d.counterField)).toString();
    int serial = stored.mid(1, 5).trimmed().toInt() + 1;
    if (d.raise) {
        const QVariant highest = c.scalar(
            QStringLiteral("SELECT max(CAST(substr(billno, 2, 5) AS INTEGER)) FROM %1 WHERE length(trim(billno)) = 6 "
                           "AND substr(billno, 1, 1) = ? AND substr(billno, 2, 5) NOT GLOB '*[^0-9]*'")
                .arg(d.headerTable),
            {prefix});
        if (highest.isValid() && !highest.isNull() && serial <= highest.toInt())
            serial = highest.toInt() + 1;
    }
    if (serial > 99999)
        return {};
    const QString next = prefix + QStringLiteral("%1").arg(serial, 5, 10, QLatin1Char('0'));
    if (take && !c.exec(QStringLiteral("UPDATE seqno SET %1 = ? WHERE _rid = (SELECT min(_rid) FROM seqno)").arg(d.counterField), {next}))
        return {};
    return next;
}

struct Walk {
    const SideDef& d;
    Register side;
    const Prompter& prompter;
    bool passMark;
    bool stopped = false;

    // A failure of a line check: false when the save stops.
    bool failed()
    {
        if (passMark)
            return true;
        stopped = true;
        return false;
    }
};

void audit(Register side, const QString& billno, const QString& mark)
{
    if (side == Register::Input)
        core::insertlog(kInputCaption, billno, QStringLiteral("savebtn"), mark, QString(), QString(), QStringLiteral("DBF"));
}

// Drops the lines numbered 0 or without a format, numbers the rest 1 to n and fills the
// fields the save sets. The amount and tax totals come back for the input header.
void cleanLines(Register side, store::Cursor& it, const QString& billno, const QString& wakerno, double& amountTotal,
                double& taxTotal)
{
    std::vector<int> drop;
    int recno = 0;
    for (bool more = it.goTop(); more && !it.eof(); more = it.skip(1)) {
        ++recno;
        if (!kept(ruleLine(it)))
            drop.push_back(recno);
    }
    for (auto r = drop.rbegin(); r != drop.rend(); ++r)
        if (it.goTo(*r))
            it.remove();
    const int decimals = core::markNumber(core::param::mark203_amtdec);
    int n = 0;
    for (bool more = it.goTop(); more && !it.eof(); more = it.skip(1)) {
        it.replace(QStringLiteral("line_no"), ++n);
        it.replace(QStringLiteral("billno"), billno);
        it.replace(QStringLiteral("recpno"), text(it, "recphead") + text(it, "recpno3"));
        if (side == Register::Input) {
            it.replace(QStringLiteral("wakerno"), wakerno);
        } else {
            const int smoke = int(number(it, "smoke"));
            if (smoke != 1 && smoke != 2)
                it.replace(QStringLiteral("smoke"), 0);
        }
        amountTotal += store::round(number(it, "amount"), decimals);
        taxTotal += store::round(number(it, "tax"), decimals);
    }
}

}  // namespace

QString previewSerial(Register side) { return nextSerial(sideDef(side), false); }

EntrySave saveEntry(Register side, store::DataSession& session, const QString& headerAlias, const QString& itemAlias,
                    bool isNew, const Prompter& prompter)
{
    const SideDef& d = sideDef(side);
    EntrySave out;
    store::Cursor* h = session.cursor(headerAlias);
    store::Cursor* it = session.cursor(itemAlias);
    if (!h || !it || h->eof()) {
        out.result = SaveResult::Failed;
        out.message = session.lastError();
        return out;
    }
    auto say = [&](const QString& message) { return prompter(message); };
    QString billno = text(*h, "billno");
    const QString titleno = text(*h, "titleno");
    const QString monthno = text(*h, "monthno");
    audit(side, billno, QStringLiteral("START"));

    // Header.
    if (monthno.isEmpty() || titleno.isEmpty()) {
        say(QStringLiteral("W申報年月或公司代號沒有輸入"));
        return out;
    }
    const bool takeSerial = isNew && core::markIs(d.numbering, "0");
    if (!takeSerial && billno.isEmpty()) {
        say(QStringLiteral("W序號沒有輸入，請輸入序號"));
        return out;
    }
    const QDate closing = closingDateOf(side, titleno);
    if (isClosedPeriod(closing, monthno, core::dateStyle())) {
        say(QStringLiteral("W此公司的關帳日期為%1，請修正申報日期").arg(core::dateText(closing)));
        h->replace(QStringLiteral("monthno"), QString());
        return out;
    }
    QString filingKind = store::connection()
                             .scalar(QStringLiteral("SELECT busitypeno FROM ga.company WHERE titleno = ? LIMIT 1"), {titleno})
                             .toString()
                             .trimmed();
    if (filingKind.isEmpty())
        filingKind = QStringLiteral("1");

    // The lines as they stand when the save begins.
    std::vector<RegisterLine> lines;
    for (bool more = it->goTop(); more && !it->eof(); more = it->skip(1))
        lines.push_back(ruleLine(*it));
    // Line numbers hold at most 999 (N(5,1)): more lines with a format cannot be stored.
    int keptCount = 0;
    for (const RegisterLine& l : lines)
        keptCount += l.recpfmt.isEmpty() ? 0 : 1;
    if (keptCount > kMaxEntryLines) {
        say(QStringLiteral("W每筆資料最多 %1 項，目前有 %2 項，請分成多筆資料").arg(kMaxEntryLines).arg(keptCount));
        return out;
    }

    RuleContext context;
    context.side = side;
    context.chktran = side == Register::Output && number(*h, "chktran") == 1;
    context.passMark = core::markIs(d.passMark, "1");
    context.trackExists = trackExists;
    Walk walk{d, side, prompter, context.passMark};
    const bool ctmByIdAlways = core::markIs(core::param::mark2_79_ctmbyid, "0");

    int place = 0;
    for (bool more = it->goTop(); more && !it->eof(); more = it->skip(1), ++place) {
        const RegisterLine& l = lines[size_t(place)];
        const bool keyed = d.duplicateFormats.contains(l.recpfmt) && !l.recphead.isEmpty();
        if (keyed) {
            for (size_t j = size_t(place) + 1; j < lines.size(); ++j) {
                const RegisterLine& o = lines[j];
                if (o.recphead == l.recphead && o.recpno3 == l.recpno3 && o.recpfmt == l.recpfmt) {
                    say(QStringLiteral("W項次 [ %1 ] 此發票號碼[ %2 ] 跟 項次 [ %3 ]重覆")
                            .arg(lineNoText(l.line_no), trackAndNumber(l), lineNoText(o.line_no)));
                    return out;
                }
            }
            const QString holder = otherEntryHolding(d, l, billno);
            if (!holder.isEmpty()) {
                say(duplicateMessage(d, holder, l));
                if (!walk.failed())
                    break;
            }
        }
        if (side == Register::Output) {
            if (!inBoughtRange(titleno, filingKind, l)) {
                const int answer = say(QStringLiteral("Y項次 [ %1 ] 沒有此發票的資料(發票購買設定內)，是否要繼續?").arg(lineNoText(l.line_no)));
                if (answer != 6 && !walk.failed())
                    break;
            }
            const QString ctmno = partnerById(Register::Output, l.idno, true);
            if (ctmByIdAlways || text(*it, "ctmno").isEmpty())
                it->replace(QStringLiteral("ctmno"), ctmno);
        } else {
            const QString supno = partnerById(Register::Input, l.idno);
            it->replace(QStringLiteral("supno"), supno);
        }
        const LineOutcome rules = checkLine(l, context, prompter);
        if (rules.stopped) {
            walk.stopped = true;
            break;
        }
    }
    if (walk.stopped) {
        if (side == Register::Input)
            audit(side, billno, QStringLiteral("EXIT"));
        return out;
    }

    // One transaction, without questions: test again, number, clean, write.
    QString refusal;
    bool touched = false;   // the buffers were cleaned for the write
    {
        store::Transaction tx({QStringLiteral("tax")});
        bool ok = tx.ok();
        if (!ok)
            refusal = QStringLiteral("S存檔不成功!請重存!");
        if (ok && isNew && !takeSerial &&
            store::connection().scalar(QStringLiteral("SELECT 1 FROM %1 WHERE billno = ? LIMIT 1").arg(d.headerTable), {billno}).isValid()) {
            refusal = QStringLiteral("W此編號已存在檔內");
            ok = false;
        }
        if (ok && !context.passMark) {
            for (const RegisterLine& l : lines) {
                if (!kept(l) || !d.duplicateFormats.contains(l.recpfmt) || l.recphead.isEmpty())
                    continue;
                const QString holder = otherEntryHolding(d, l, takeSerial ? QString() : billno);
                if (!holder.isEmpty()) {
                    refusal = duplicateMessage(d, holder, l);
                    ok = false;
                    break;
                }
            }
        }
        if (ok && takeSerial) {
            billno = nextSerial(d, true);
            if (billno.isEmpty()) {
                refusal = QStringLiteral("W序號已用完,請檢查編號設定");
                ok = false;
            }
        }
        if (ok) {
            double amountTotal = 0, taxTotal = 0;
            touched = true;
            cleanLines(side, *it, billno, text(*h, "wakerno"), amountTotal, taxTotal);
            h->replace(QStringLiteral("billno"), billno);
            if (side == Register::Input) {
                h->replace(QStringLiteral("inpamt"), amountTotal);
                h->replace(QStringLiteral("taxamt"), taxTotal);
            }
            ok = h->update(true) && it->update(true);
            if (!ok)
                refusal = QStringLiteral("S存檔不成功!請檢查及重新輸入!(") + h->lastError() + it->lastError() + QLatin1Char(')');
        }
        if (ok && !tx.commit()) {
            ok = false;
            refusal = QStringLiteral("S存檔不成功!請重存!");
        }
        if (!ok)
            tx.rollback();
        else
            out.result = SaveResult::Saved;
    }
    if (out.result != SaveResult::Saved) {
        // A refusal leaves the entry as typed; a failed write reverts both buffers.
        if (touched) {
            h->revert();
            it->revert();
        }
        out.result = touched ? SaveResult::Failed : SaveResult::Stopped;
        out.message = refusal;
        say(refusal);
    }
    out.billno = billno;
    audit(side, billno, QStringLiteral("END"));
    return out;
}

}  // namespace tav::registers
