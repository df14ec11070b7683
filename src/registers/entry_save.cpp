#include "registers/entry_save.h"

#include "core/audit_log.h"
#include "core/dates.h"
#include "core/init.h"
#include "core/param_catalogue.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/store/round.h"
#include "platform/store/staged_rows.h"
#include "platform/store/transaction.h"
#include "registers/cell_rules.h"
#include "registers/closing.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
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
QVariant lookup(const QString& sql, const QVariantList& params) { return store::connection().scalar(sql, params); }

QString text(const store::Cursor& c, const char* field) { return c.value(QLatin1String(field)).toString().trimmed(); }
double number(const store::Cursor& c, const char* field) { return c.value(QLatin1String(field)).toDouble(); }
QString lineNoText(double n) { return QString::number(qint64(n)); }
QString trackAndNumber(const RegisterLine& l)
{
    return l.recphead.leftJustified(2, QLatin1Char(' '), true) + l.recpno3.leftJustified(8, QLatin1Char(' '), true);
}

// The places of the fields the rules read in a line cursor, found once per save (-1: the
// side's lines have no such field).
struct LineFields {
    explicit LineFields(const store::Cursor& c)
        : line_no(c.fieldIndex(QStringLiteral("line_no"))), recpfmt(c.fieldIndex(QStringLiteral("recpfmt"))),
          recpdate(c.fieldIndex(QStringLiteral("recpdate"))), recphead(c.fieldIndex(QStringLiteral("recphead"))),
          recpno3(c.fieldIndex(QStringLiteral("recpno3"))), erecpno(c.fieldIndex(QStringLiteral("erecpno"))),
          amount(c.fieldIndex(QStringLiteral("amount"))), tax(c.fieldIndex(QStringLiteral("tax"))),
          idno(c.fieldIndex(QStringLiteral("idno"))), totbill(c.fieldIndex(QStringLiteral("totbill"))),
          taxno(c.fieldIndex(QStringLiteral("taxno"))), tmark(c.fieldIndex(QStringLiteral("tmark"))),
          recpnoe(c.fieldIndex(QStringLiteral("recpnoe"))), staxno(c.fieldIndex(QStringLiteral("staxno"))),
          smoke(c.fieldIndex(QStringLiteral("smoke"))), seatax(c.fieldIndex(QStringLiteral("seatax"))),
          billno(c.fieldIndex(QStringLiteral("billno"))), recpno(c.fieldIndex(QStringLiteral("recpno"))),
          wakerno(c.fieldIndex(QStringLiteral("wakerno"))), ctmno(c.fieldIndex(QStringLiteral("ctmno"))),
          supno(c.fieldIndex(QStringLiteral("supno")))
    {
    }
    int line_no, recpfmt, recpdate, recphead, recpno3, erecpno, amount, tax, idno, totbill, taxno, tmark, recpnoe, staxno,
        smoke, seatax, billno, recpno, wakerno, ctmno, supno;
};

// Sets a field of the current row unless it holds that value already (a kept value is in its
// field's form, so the same value set again would change nothing).
void setIfOther(store::Cursor& c, int field, const QVariant& value)
{
    if (c.value(field) != value)
        c.replace(field, value);
}

QString text(const store::Cursor& c, int field) { return field < 0 ? QString() : c.value(field).toString().trimmed(); }
double number(const store::Cursor& c, int field) { return field < 0 ? 0 : c.value(field).toDouble(); }

RegisterLine ruleLine(const store::Cursor& c, const LineFields& f)
{
    RegisterLine l;
    l.line_no = number(c, f.line_no);
    l.recpfmt = text(c, f.recpfmt);
    l.recpdate = c.value(f.recpdate).toDate();
    l.recphead = text(c, f.recphead);
    l.recpno3 = text(c, f.recpno3);
    l.erecpno = text(c, f.erecpno);
    l.amount = number(c, f.amount);
    l.tax = number(c, f.tax);
    l.idno = text(c, f.idno);
    l.totbill = number(c, f.totbill);
    l.taxno = text(c, f.taxno);
    l.tmark = int(number(c, f.tmark));
    l.recpnoe = text(c, f.recpnoe);
    l.staxno = text(c, f.staxno);
    l.smoke = int(number(c, f.smoke));
    l.seatax = text(c, f.seatax);
    return l;
}

bool kept(const RegisterLine& l) { return l.line_no != 0 && !l.recpfmt.isEmpty(); }

// Whether the duplicate tests cover a line: a format of the side's invoices, and a track.
bool keyedLine(const SideDef& d, const RegisterLine& l) { return d.duplicateFormats.contains(l.recpfmt) && !l.recphead.isEmpty(); }

bool trackInTable(QChar taxtype, const QString& monthno, const QString& recphead)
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

// A null text would be bound as NULL.
QString given(const QString& t) { return t.isNull() ? QStringLiteral("") : t; }

// What the bought-range test compares of a line: the periods its filing kind gives the line's
// date, the copies of its format (3 and 2 by track and number, 0 by the period alone) and its
// number padded to eight.
struct RangeKey {
    QString begin, end;
    int copies = 0;
    QString no8;
};

// The periods of a date (begin and end), by the day: an entry's lines share few dates.
using PeriodsByDay = QHash<qint64, std::pair<QString, QString>>;

RangeKey rangeKey(const RegisterLine& l, const QString& filingKind, PeriodsByDay* known = nullptr)
{
    RangeKey r;
    const auto found = known ? known->constFind(l.recpdate.toJulianDay()) : PeriodsByDay::const_iterator();
    if (known && found != known->cend()) {
        r.begin = found->first;
        r.end = found->second;
    } else {
        r.begin = given(filingKind == QLatin1String("1") ? core::getdtoym(l.recpdate, 9, 0) : core::getdtoym(l.recpdate, 9, 1));
        r.end = filingKind == QLatin1String("1") ? given(core::getdtoym(l.recpdate, 9, 9)) : r.begin;
        if (known)
            known->insert(l.recpdate.toJulianDay(), {r.begin, r.end});
    }
    const QString f = l.recpfmt;
    r.copies = f == QLatin1String("31") || f == QLatin1String("33") || f == QLatin1String("35") ? 3
               : f == QLatin1String("32") || f == QLatin1String("34")                           ? 2
                                                                                                : 0;
    r.no8 = l.recpno3.leftJustified(8, QLatin1Char(' '));
    return r;
}

// The bought-range test of a line as SQL, its values named by `v` (period begin and end,
// copies, track, padded number: staged columns or numbered parameters); ?1 is the company.
QString boughtRangeTest(const QStringList& v)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM recpseq WHERE titleno = ?1 AND brecpmoth = %1 AND erecpmoth = %2 AND CASE %3 "
                          "WHEN 3 THEN rphead3 = %4 AND init3 <= %5 AND final3 >= %5 "
                          "WHEN 2 THEN rphead2 = %4 AND init2 <= %5 AND final2 >= %5 ELSE 1 END)")
        .arg(v[0], v[1], v[2], v[3], v[4]);
}

// The duplicate test of a line as SQL: the first entry by number other than ?1 that holds
// the track, number and format named by `v`.
QString holderTest(const SideDef& d, const QStringList& v)
{
    return QStringLiteral("(SELECT t.billno FROM %1 t WHERE t.recphead = %2 AND t.recpno3 = %3 AND t.recpfmt = %4 "
                          "AND t.billno <> ?1 ORDER BY t.billno LIMIT 1)")
        .arg(d.lineTable, v[0], v[1], v[2]);
}

// What a staging of an entry's lines holds for the set-based checks: the duplicate test's
// keys (track, number and format, and whether the test covers the line: `tested`), the
// bought-range test's comparands (the periods its filing kind gives the line's date, the
// copies, the track and the padded number), or both with the business number as the partner
// look-up takes it. Each test is staged only the columns it reads.
enum class Stage { Keys, Ranges, Facts };

// An entry's lines staged once in a temporary table (`k`, a line's place).
std::unique_ptr<store::StagedRows> stageLines(const std::vector<RegisterLine>& lines, Stage stage,
                                              const std::function<bool(const RegisterLine&)>& tested,
                                              const QString& filingKind)
{
    const bool keys = stage != Stage::Ranges;
    const bool ranges = stage != Stage::Keys;
    const bool facts = stage == Stage::Facts;
    QStringList columns{QStringLiteral("recphead")};
    if (keys)
        columns << QStringLiteral("recpno3") << QStringLiteral("recpfmt") << QStringLiteral("tested");
    if (ranges)
        columns << QStringLiteral("pbegin") << QStringLiteral("pend") << QStringLiteral("copies") << QStringLiteral("no8");
    if (facts)
        columns << QStringLiteral("idno");
    auto staged = std::make_unique<store::StagedRows>(facts   ? QStringLiteral("save_lines")
                                                      : keys  ? QStringLiteral("save_keys")
                                                              : QStringLiteral("save_ranges"),
                                                      columns);
    std::vector<QVariantList> rows;
    rows.reserve(lines.size());
    PeriodsByDay periods;
    for (const RegisterLine& l : lines) {
        QVariantList row;
        row.reserve(columns.size());
        row << given(l.recphead);
        if (keys)
            row << given(l.recpno3) << given(l.recpfmt) << (tested(l) ? 1 : 0);
        if (ranges) {
            RangeKey r = rangeKey(l, filingKind, &periods);
            row << std::move(r.begin) << std::move(r.end) << r.copies << std::move(r.no8);
        }
        if (facts)
            row << given(l.idno.trimmed());
        rows.push_back(std::move(row));
    }
    staged->add(rows);
    return staged;
}

// Runs `sql` once over the `count` staged lines: each result row gives a line's place and its
// value. Lines without a result keep an invalid value (the duplicate and bought-range tests give
// only the lines found, so that the common case hands back no rows). When the staging or the
// statement failed, `error` says why: a test that could not be made must not pass for one that
// found nothing.
std::vector<QVariant> perLine(const store::StagedRows& staged, const QString& sql, const QVariantList& params,
                              std::size_t count, QString& error)
{
    std::vector<QVariant> out(count);
    if (!staged.ok() || std::size_t(staged.count()) != count) {
        error = staged.lastError().isEmpty() ? QStringLiteral("staging the lines failed") : staged.lastError();
        return out;
    }
    store::Statement q = store::connection().statement(sql);
    if (!q.bind(params) || !q.exec()) {
        error = q.lastError();
        return out;
    }
    while (q.next()) {
        const qint64 place = q.value(0).toLongLong();
        if (place >= 0 && std::size_t(place) < count)
            out[std::size_t(place)] = q.value(1);
    }
    if (!q.lastError().isEmpty())
        error = q.lastError();
    return out;
}

// For each staged line the duplicate test covers, the entry other than `billno` that already
// holds its track, number and format (the first by number); empty for the others and when
// none does. One statement for the whole entry.
std::vector<QString> holdersOf(const SideDef& d, const store::StagedRows& staged, std::size_t count, const QString& billno,
                               QString& error)
{
    const std::vector<QVariant> found = perLine(
        staged, QStringLiteral("SELECT k, holder FROM (SELECT s.k, %1 AS holder FROM %2 s WHERE s.tested = 1) WHERE holder IS NOT NULL")
            .arg(holderTest(d, {"s.recphead", "s.recpno3", "s.recpfmt"}), staged.table()),
        {given(billno)}, count, error);
    std::vector<QString> out;
    out.reserve(found.size());
    for (const QVariant& v : found)
        out.push_back(v.toString());
    return out;
}

QString failedSave(const QString& why) { return QStringLiteral("S存檔不成功!請檢查及重新輸入!(") + why + QLatin1Char(')'); }

QString duplicateMessage(const SideDef& d, const QString& holder, const RegisterLine& l)
{
    return QStringLiteral("W%1[ %2 ]已有此發票號碼[ %3 ]").arg(d.duplicateWhere, holder.leftJustified(10, QLatin1Char(' ')), trackAndNumber(l));
}

// For each staged line, whether the company holds a bought range of the line's period that
// covers it: formats 31, 33, 35 by the three-copy track and numbers, 32 and 34 by the two-copy
// ones, any other format by the period alone. One statement for the whole entry.
std::vector<bool> rangesOf(const QString& titleno, const store::StagedRows& staged, std::size_t count, QString& error)
{
    const std::vector<QVariant> found = perLine(
        staged, QStringLiteral("SELECT s.k, 1 FROM %2 s WHERE NOT %1")
            .arg(boughtRangeTest({"s.pbegin", "s.pend", "s.copies", "s.recphead", "s.no8"}), staged.table()),
        {titleno}, count, error);
    std::vector<bool> out;   // the statement names the lines outside
    out.reserve(found.size());
    for (const QVariant& v : found)
        out.push_back(!v.isValid());
    return out;
}

// For each staged line, its customer (output) or supplier (input) by business number, as
// partnerById() finds it. One statement for the whole entry, looking up each number once
// (an entry's lines share few buyers) and handing back the lines that have a partner.
std::vector<QString> partnersOf(Register side, const store::StagedRows& staged, std::size_t count, bool blankFindsBlank,
                                QString& error)
{
    const PartnerSource& p = partnerSource(side);
    const std::vector<QVariant> found = perLine(
        staged, QStringLiteral("WITH d AS MATERIALIZED (SELECT u.idno, (SELECT p.%1 FROM %2 p WHERE p.idno = u.idno ORDER BY p._rid "
                       "LIMIT 1) AS partner FROM (SELECT DISTINCT idno FROM %3 WHERE idno <> '' OR ?) u) "
                       "SELECT s.k, d.partner FROM %3 s JOIN d ON d.idno = s.idno WHERE d.partner IS NOT NULL")
            .arg(p.code, p.table, staged.table()),
        {blankFindsBlank ? 1 : 0}, count, error);
    std::vector<QString> out;
    out.reserve(found.size());
    for (const QVariant& v : found)
        out.push_back(v.toString());
    return out;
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

// What the walk reads of the saved rows for a line: the other entry holding its invoice,
// whether a bought range covers it (output), its customer or supplier.
struct LineFacts {
    QString holder;
    bool inRange = true;
    QString partner;
};

// The facts of every line, read before any question is asked, in one read snapshot (no
// statement of it waits for the user), so that each look-up does not lock the files anew.
// The lines stay staged in `staged` for the duplicate test inside the write. When a read
// fails, `error` says why.
std::vector<LineFacts> readFacts(Register side, const SideDef& d, const std::vector<RegisterLine>& lines,
                                 const QString& billno, const QString& titleno, const QString& filingKind,
                                 std::unique_ptr<store::StagedRows>& staged, QString& error)
{
    store::Connection& c = store::connection();
    const bool snapshot = c.transactionDepth() == 0 && c.exec(QStringLiteral("BEGIN"));
    std::vector<LineFacts> facts(lines.size());
    staged = stageLines(
        lines, Stage::Facts, [&d](const RegisterLine& l) { return keyedLine(d, l); }, filingKind);
    const std::size_t count = lines.size();
    const std::vector<QString> holders = holdersOf(d, *staged, count, billno, error);
    const std::vector<bool> inRange = side == Register::Output ? rangesOf(titleno, *staged, count, error) : std::vector<bool>();
    const std::vector<QString> partners = partnersOf(side, *staged, count, side == Register::Output, error);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        facts[i].holder = holders[i];
        if (side == Register::Output)
            facts[i].inRange = inRange[i];
        facts[i].partner = partners[i];
    }
    if (snapshot)
        c.exec(QStringLiteral("COMMIT"));
    return facts;
}

// What the track look-up is asked.
struct TrackKey {
    QChar taxtype;
    QString monthno, recphead;
    bool operator==(const TrackKey&) const = default;
};
size_t qHash(const TrackKey& k, size_t seed = 0) { return qHashMulti(seed, k.taxtype, k.monthno, k.recphead); }

// The invoice a line stands for, as a clerk finds it: track and number, else the voucher.
QString invoiceOf(const RegisterLine& l)
{
    const QString number = l.recphead + l.recpno3;
    return number.isEmpty() ? l.erecpno : number;
}

// A line's invoice within the entry: track, number and format.
struct InvoiceKey {
    QString recphead, recpno3, recpfmt;
    bool operator==(const InvoiceKey&) const = default;
};
size_t qHash(const InvoiceKey& k, size_t seed = 0) { return qHashMulti(seed, k.recphead, k.recpno3, k.recpfmt); }

// For each line the duplicate test covers (`keyed`), the place of the next line of the same
// invoice in grid order; `lines.size()` when none follows, and for the others.
std::vector<std::size_t> nextOfSameInvoice(const std::vector<RegisterLine>& lines,
                                           const std::function<bool(const RegisterLine&)>& keyed)
{
    std::vector<std::size_t> next(lines.size(), lines.size());
    QHash<InvoiceKey, std::size_t> later;
    later.reserve(qsizetype(lines.size()));
    for (std::size_t i = lines.size(); i-- > 0;) {
        const RegisterLine& l = lines[i];
        if (!keyed(l))
            continue;
        auto found = later.find(InvoiceKey{l.recphead, l.recpno3, l.recpfmt});
        if (found == later.end()) {
            later.insert(InvoiceKey{l.recphead, l.recpno3, l.recpfmt}, i);
        } else {
            next[i] = *found;
            *found = i;
        }
    }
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
        core::insertlog(kInputCaption, billno, QStringLiteral("savebtn"), mark, QString(), QString(), core::programEdition());
}

// Drops the lines numbered 0 or without a format, numbers the rest 1 to n and fills the
// fields the save sets. The amount and tax totals come back for the input header.
void cleanLines(Register side, store::Cursor& it, const std::vector<RegisterLine>& lines, const QString& billno,
                const QString& wakerno, double& amountTotal, double& taxTotal)
{
    const LineFields f(it);
    // The rows in the order `lines` was read from them; the dropped ones from the end.
    for (int recno = int(lines.size()); recno >= 1; --recno)
        if (!kept(lines[std::size_t(recno - 1)]) && it.goTo(recno))
            it.remove();
    // The rows left are the kept lines in their order; what the lines hold is not read again.
    std::vector<const RegisterLine*> keptLines;
    keptLines.reserve(lines.size());
    for (const RegisterLine& l : lines)
        if (kept(l))
            keptLines.push_back(&l);
    const int decimals = core::markNumber(core::param::mark203_amtdec);
    std::size_t k = 0;
    for (bool more = it.goTop(); more && !it.eof() && k < keptLines.size(); more = it.skip(1), ++k) {
        const RegisterLine& l = *keptLines[k];
        const int n = int(k + 1);
        if (l.line_no != n)
            it.replace(f.line_no, n);
        setIfOther(it, f.billno, billno);
        setIfOther(it, f.recpno, l.recphead + l.recpno3);
        if (side == Register::Input) {
            setIfOther(it, f.wakerno, wakerno);
        } else if (l.smoke != 1 && l.smoke != 2 && number(it, f.smoke) != 0) {
            it.replace(f.smoke, 0);
        }
        amountTotal += store::round(l.amount, decimals);
        taxTotal += store::round(l.tax, decimals);
    }
}

}  // namespace

TrackLookup rememberedTracks()
{
    // The lines of one track mostly follow each other: the last answer is kept beside the others.
    struct Known {
        QHash<TrackKey, bool> tracks;
        std::optional<std::pair<TrackKey, bool>> last;
    };
    auto known = std::make_shared<Known>();
    return [known](QChar taxtype, const QString& monthno, const QString& recphead) {
        TrackKey key{taxtype, monthno, recphead};
        if (known->last && known->last->first == key)
            return known->last->second;
        auto found = known->tracks.constFind(key);
        if (found == known->tracks.cend())
            found = known->tracks.insert(key, trackInTable(taxtype, monthno, recphead));
        known->last = {std::move(key), *found};
        return *found;
    };
}

bool inBoughtRange(const QString& titleno, const QString& filingKind, const RegisterLine& l)
{
    const RangeKey r = rangeKey(l, filingKind);
    return store::connection()
               .scalar(QStringLiteral("SELECT ") + boughtRangeTest({"?2", "?3", "?4", "?5", "?6"}),
                       {titleno, r.begin, r.end, r.copies, given(l.recphead), r.no8})
               .toInt() == 1;
}

std::optional<std::vector<bool>> inBoughtRanges(const QString& titleno, const QString& filingKind, const std::vector<RegisterLine>& lines)
{
    QString error;
    std::vector<bool> inRange = rangesOf(titleno, *stageLines(lines, Stage::Ranges, nullptr, filingKind), lines.size(), error);
    if (!error.isEmpty())
        return std::nullopt;
    return inRange;
}

QString otherEntryHolding(Register side, const RegisterLine& l, const QString& billno)
{
    return store::connection()
        .scalar(QStringLiteral("SELECT ") + holderTest(sideDef(side), {"?2", "?3", "?4"}),
                {given(billno), given(l.recphead), given(l.recpno3), given(l.recpfmt)})
        .toString();
}

QString takeSerial(Register side) { return nextSerial(sideDef(side), true); }

QString previewSerial(Register side) { return nextSerial(sideDef(side), false); }

EntrySave saveEntry(Register side, store::DataSession& session, const QString& headerAlias, const QString& itemAlias,
                    bool isNew, const Prompter& prompter, SaveStep step)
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
    if (step != SaveStep::Write)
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
    const LineFields fields(*it);
    for (bool more = it->goTop(); more && !it->eof(); more = it->skip(1))
        lines.push_back(ruleLine(*it, fields));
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
    context.trackExists = rememberedTracks();
    Walk walk{d, side, prompter, context.passMark};
    const bool ctmByIdAlways = core::markIs(core::param::mark2_79_ctmbyid, "0");

    const auto keyed = [&d](const RegisterLine& l) { return keyedLine(d, l); };
    // For the duplicate inside the entry, and what the saved rows say of each line.
    const std::vector<std::size_t> nextSame =
        step == SaveStep::Write ? std::vector<std::size_t>() : nextOfSameInvoice(lines, keyed);
    // The lines staged once for the set-based tests: the facts and the test inside the write
    // read the same staging (a write alone stages the keys there).
    std::unique_ptr<store::StagedRows> staged;
    QString readError;
    const std::vector<LineFacts> facts = step == SaveStep::Write
                                             ? std::vector<LineFacts>()
                                             : readFacts(side, d, lines, billno, titleno, filingKind, staged, readError);
    if (!readError.isEmpty()) {
        out.message = failedSave(readError);
        say(out.message);
        if (side == Register::Input)
            audit(side, billno, QStringLiteral("EXIT"));
        return out;
    }

    int place = 0;
    for (bool more = step != SaveStep::Write && it->goTop(); more && !it->eof(); more = it->skip(1), ++place) {
        const RegisterLine& l = lines[size_t(place)];
        const LineFacts& fact = facts[size_t(place)];
        if (keyed(l)) {
            const std::size_t next = nextSame[size_t(place)];
            if (next < lines.size()) {
                say(QStringLiteral("W項次 [ %1 ] 此發票號碼[ %2 ] 跟 項次 [ %3 ]重覆")
                        .arg(lineNoText(l.line_no), trackAndNumber(l), lineNoText(lines[next].line_no)));
                out.stoppedAt = invoiceOf(l);
                return out;
            }
            const QString& holder = fact.holder;
            if (!holder.isEmpty()) {
                say(duplicateMessage(d, holder, l));
                if (!walk.failed())
                    break;
            }
        }
        if (side == Register::Output) {
            if (!fact.inRange) {
                const int answer = say(QStringLiteral("Y項次 [ %1 ] 沒有此發票的資料(發票購買設定內)，是否要繼續?").arg(lineNoText(l.line_no)));
                if (answer != 6 && !walk.failed())
                    break;
            }
            if (ctmByIdAlways || text(*it, fields.ctmno).isEmpty())
                setIfOther(*it, fields.ctmno, fact.partner);
        } else {
            setIfOther(*it, fields.supno, fact.partner);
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
        out.stoppedAt = invoiceOf(lines[size_t(place)]);
        return out;
    }
    if (step == SaveStep::Questions) {
        out.result = SaveResult::Checked;
        out.billno = billno;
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
            if (!staged)
                staged = stageLines(lines, Stage::Keys, keyed, QString());
            // Of the lines the test covers, those the save keeps.
            QString error;
            const std::vector<QString> holders = holdersOf(d, *staged, lines.size(), takeSerial ? QString() : billno, error);
            if (!error.isEmpty()) {
                refusal = failedSave(error);
                ok = false;
            }
            for (std::size_t i = 0; i < lines.size() && ok; ++i)
                if (kept(lines[i]) && !holders[i].isEmpty()) {
                    refusal = duplicateMessage(d, holders[i], lines[i]);
                    out.stoppedAt = invoiceOf(lines[i]);
                    ok = false;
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
            cleanLines(side, *it, lines, billno, text(*h, "wakerno"), amountTotal, taxTotal);
            h->replace(QStringLiteral("billno"), billno);
            if (side == Register::Input) {
                h->replace(QStringLiteral("inpamt"), amountTotal);
                h->replace(QStringLiteral("taxamt"), taxTotal);
            }
            ok = h->update(true) && it->update(true);
            if (!ok)
                refusal = failedSave(h->lastError() + it->lastError());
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
