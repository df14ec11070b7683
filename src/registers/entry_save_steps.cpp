/*
 * Reads what the saved tables know about an entry's lines and asks the save's questions from it. A
 * save first has checkHeader() pass the header and give the filing kind, which the bought-range
 * test needs. The lines, staged through bindFacts(), are then read in sets into one LineFacts per
 * line, and walkLines() puts the messages in line order without reading those facts again itself.
 * nextSerial() gives the number, and with `take` belongs in the caller's transaction. SideDef
 * carries the tables, marks and formats that differ between output and input, so most steps serve
 * both. A failed read is reported through `error`, which callers test before using the facts.
 */
#include "registers/entry_save_steps.h"

#include "core/audit_log.h"
#include "core/dates.h"
#include "core/init.h"
#include "core/param_catalogue.h"
#include "platform/store/database.h"
#include "platform/store/failure_cause.h"
#include "platform/store/staged_rows.h"
#include "registers/bought_ranges.h"
#include "registers/cell_rules.h"
#include "registers/closing.h"

namespace tav::registers {

namespace {

const QString kInputCaption = QStringLiteral("進項發票資料建立系統");

// Runs `sql` once over the staged lines `first` to `first + count - 1`: each result row gives
// a line's place and its value. Lines without a result keep an invalid value (the tests give
// only the lines found, so that the common case hands back no rows). When the staging or the
// statement failed, `error` says why: a test that could not be made must not pass for one that
// found nothing.
std::vector<QVariant> perLine(const store::StagedRows& staged, const QString& sql, const QVariantList& params,
                              std::size_t first, std::size_t count, QString& error)
{
    // Sized before any test, so that even after a failure the caller gets `count` values and may
    // index them by line.
    std::vector<QVariant> out(count);
    // The staging must already hold the whole range; a shorter one would otherwise look like lines
    // for which nothing was found.
    if (!staged.ok() || std::size_t(staged.count()) < first + count) {
        error = staged.lastError().isEmpty() ? QStringLiteral("staging the lines failed") : staged.lastError();
        return out;
    }
    store::Statement q = store::connection().statement(sql);
    if (!q.bind(params) || !q.exec()) {
        error = q.lastError();
        return out;
    }
    while (q.next()) {
        // The staging counts its rows from 0 across all runs, the result from the start of this
        // one: with `first` 200, row 203 goes to place 3.
        const qint64 place = q.value(0).toLongLong() - qint64(first);
        if (place >= 0 && std::size_t(place) < count)
            out[std::size_t(place)] = q.value(1);
    }
    // The loop ends the same way on the last row and on a read that broke off, so only the error
    // text tells a full result from a partial one.
    if (!q.lastError().isEmpty())
        error = q.lastError();
    return out;
}

// The partner of every business number of the staged lines `first` to `first + count - 1`,
// looked up once each (the lines share few buyers), as partnerById() finds it, into `out`;
// the numbers without one are left out.
void partnersOf(Register side, const store::StagedRows& staged, std::size_t first, std::size_t count, bool blankFindsBlank,
                QHash<QString, QString>& out, QString& error)
{
    if (!staged.ok()) {
        error = staged.lastError().isEmpty() ? QStringLiteral("staging the lines failed") : staged.lastError();
        return;
    }
    // ?1 decides whether a blank business number is looked up too. A blank one left out here gets
    // no partner, even if a partner row with a blank number exists.
    store::Statement q = store::connection().statement(
        QStringLiteral("SELECT u.id, %1 FROM (SELECT DISTINCT id FROM %2 WHERE k BETWEEN ?2 AND ?3 AND (id <> '' OR ?1)) u")
            .arg(partnerOf(side, QStringLiteral("u.id")), staged.table()));
    // The cast to signed comes before the subtraction, so that an empty run at row 0 asks for rows
    // 0 to -1 and finds none instead of wrapping round.
    if (!q.bind({blankFindsBlank ? 1 : 0, qint64(first), qint64(first + count) - 1}) || !q.exec()) {
        error = q.lastError();
        return;
    }
    while (q.next())
        if (!q.isNull(1))
            out.insert(q.value(0).toString(), q.value(1).toString());
    if (!q.lastError().isEmpty())
        error = q.lastError();
}

// For each line the duplicate test covers, the place of the next line of the same invoice in
// grid order; `lines.size()` when none follows, and for the others.
std::vector<std::size_t> nextOfSameInvoice(const SideDef& d, std::span<const RegisterLine> lines)
{
    std::vector<std::size_t> next(lines.size(), lines.size());
    QHash<InvoiceKey, std::size_t> later;
    later.reserve(qsizetype(lines.size()));
    // Walked from the last line back, `later` holds the nearest following line of each invoice.
    // With the same invoice at places 0, 3 and 5 of six lines, place 5 keeps 6 (none follows),
    // place 3 gets 5 and place 0 gets 3.
    for (std::size_t i = lines.size(); i-- > 0;) {
        const RegisterLine& l = lines[i];
        if (!keyedLine(d, l))
            continue;
        auto found = later.find(invoiceKey(l));
        if (found == later.end()) {
            later.insert(invoiceKey(l), i);
        } else {
            next[i] = *found;
            *found = i;
        }
    }
    return next;
}

}  // namespace

const SideDef& sideDef(Register side)
{
    // Both definitions are built at the first call and live as long as the program, so the
    // reference returned may be kept.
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

bool kept(const RegisterLine& l) { return l.line_no != 0 && !l.recpfmt.isEmpty(); }

bool keyedLine(const SideDef& d, const RegisterLine& l) { return d.duplicateFormats.contains(l.recpfmt) && !l.recphead.isEmpty(); }

QString invoiceOf(const RegisterLine& l)
{
    // The voucher number stands in only when track and number are both empty; a track alone is
    // still given as the invoice.
    const QString number = l.recphead + l.recpno3;
    return number.isEmpty() ? l.erecpno : number;
}

QString lineNoText(double n) { return QString::number(qint64(n)); }

QString trackAndNumber(const RegisterLine& l)
{
    // Longer values are cut as well as shorter ones filled, so the text has ten characters: "AB"
    // and "1234567" give "AB1234567" and one blank.
    return l.recphead.leftJustified(2, QLatin1Char(' '), true) + l.recpno3.leftJustified(8, QLatin1Char(' '), true);
}

QString holderTest(const SideDef& d, const QStringList& v)
{
    // The terms of `v` go into the statement as SQL text, so they must be column names or
    // parameters, not a line's values. ?1 is the entry left out, and the statement built around
    // this must bind it first. The order by number makes the answer the same each time when
    // several entries hold the invoice.
    return QStringLiteral("(SELECT t.billno FROM %1 t WHERE t.recphead = %2 AND t.recpno3 = %3 AND t.recpfmt = %4 "
                          "AND t.billno <> ?1 ORDER BY t.billno LIMIT 1)")
        .arg(d.lineTable, v[0], v[1], v[2]);
}

QString sameInvoiceMessage(const RegisterLine& l, const RegisterLine& other)
{
    return QStringLiteral("W項次 [ %1 ] 此發票號碼[ %2 ] 跟 項次 [ %3 ]重覆")
        .arg(lineNoText(l.line_no), trackAndNumber(l), lineNoText(other.line_no));
}

QString notBoughtQuestion(const RegisterLine& l)
{
    return QStringLiteral("Y項次 [ %1 ] 沒有此發票的資料(發票購買設定內)，是否要繼續?").arg(lineNoText(l.line_no));
}

QString failedSave(const QString& error) { return QStringLiteral("S存檔不成功!請檢查及重新輸入!(") + store::failureCause(error) + QLatin1Char(')'); }

QString serialRefusal(const QString& failedLead, const QString& error)
{
    // An empty `error` is how nextSerial() tells used-up serials from a failed statement.
    return error.isEmpty() ? QStringLiteral("W序號已用完,請檢查編號設定") : store::withCause(failedLead, error);
}

QString duplicateMessage(const SideDef& d, const QString& holder, const RegisterLine& l)
{
    return QStringLiteral("W%1[ %2 ]已有此發票號碼[ %3 ]").arg(d.duplicateWhere, holder.leftJustified(10, QLatin1Char(' ')), trackAndNumber(l));
}

void audit(Register side, const QString& billno, const QString& mark)
{
    if (side == Register::Input)
        core::insertlog(kInputCaption, billno, QStringLiteral("savebtn"), mark, QString(), QString(), core::programEdition());
}

std::optional<QString> checkHeader(Register side, const QString& titleno, const QString& monthno, const QString& billno,
                                   bool takesSerial, const Prompter& prompter, bool* closed)
{
    if (monthno.isEmpty() || titleno.isEmpty()) {
        prompter(QStringLiteral("W申報年月或公司代號沒有輸入"));
        return std::nullopt;
    }
    // A save that takes its serial has no number yet at this point, so an empty one is refused
    // only when the clerk had to type it.
    if (!takesSerial && billno.isEmpty()) {
        prompter(QStringLiteral("W序號沒有輸入，請輸入序號"));
        return std::nullopt;
    }
    const QDate closing = closingDateOf(side, titleno);
    if (isClosedPeriod(closing, monthno, core::dateStyle())) {
        prompter(QStringLiteral("W此公司的關帳日期為%1，請修正申報日期").arg(core::dateText(closing)));
        // `closed` is set here and left alone on every other path, so the caller must start it as
        // false.
        if (closed)
            *closed = true;
        return std::nullopt;
    }
    QString filingKind = store::connection()
                             .scalar(QStringLiteral("SELECT busitypeno FROM ga.company WHERE titleno = ? LIMIT 1"), {titleno})
                             .toString()
                             .trimmed();
    // A company that is not found or has no kind stored counts as kind "1", so a missing kind does
    // not stop the save.
    if (filingKind.isEmpty())
        filingKind = QStringLiteral("1");
    return filingKind;
}

QString nextSerial(const SideDef& d, bool take, QString* error)
{
    store::Connection& c = store::connection();
    // Takes the connection's last error, so it must be called straight after the statement that
    // failed, before another one runs.
    const auto failed = [&] {
        if (error)
            *error = c.lastError();
        return QString();
    };
    const QString prefix = core::mark(d.prefix).left(1);
    // The counter is an UPDATE of an existing row, so a table without one gets it first. A preview
    // writes nothing and simply counts from an empty value.
    if (take && !c.scalar(QStringLiteral("SELECT 1 FROM seqno LIMIT 1")).isValid() &&
        !c.exec(QStringLiteral("INSERT INTO seqno DEFAULT VALUES")))
        return failed();
    const QString stored = c.scalar(QStringLiteral("SELECT %1 FROM seqno ORDER BY _rid LIMIT 1").arg(d.counterField)).toString();
    // The stored counter is a whole number with its prefix: "A00041" gives "00041", then 42. An
    // empty or unreadable one gives 0, so the first serial is 1.
    int serial = stored.mid(1, 5).trimmed().toInt() + 1;
    if (d.raise) {
        // Only numbers of this prefix followed by exactly five digits count; numbers typed in
        // another form would otherwise distort the maximum.
        const QVariant highest = c.scalar(
            QStringLiteral("SELECT max(CAST(substr(billno, 2, 5) AS INTEGER)) FROM %1 WHERE length(trim(billno)) = 6 "
                           "AND substr(billno, 1, 1) = ? AND substr(billno, 2, 5) NOT GLOB '*[^0-9]*'")
                .arg(d.headerTable),
            {prefix});
        // A counter behind the entries jumps past them: at serial 42 with 57 as the highest entry,
        // the next is 58. A counter already ahead is kept, so gaps are not filled.
        if (highest.isValid() && !highest.isNull() && serial <= highest.toInt())
            serial = highest.toInt() + 1;
    }
    // The number has room for five digits. `error` stays untouched here, which marks the serials
    // as used up.
    if (serial > 99999)
        return {};
    const QString next = prefix + QStringLiteral("%1").arg(serial, 5, 10, QLatin1Char('0'));
    // Writes the row of the lowest _rid, the same one the counter was read from, with the prefix
    // included, as the next reading skips one character.
    if (take && !c.exec(QStringLiteral("UPDATE seqno SET %1 = ? WHERE _rid = (SELECT min(_rid) FROM seqno)").arg(d.counterField), {next}))
        return failed();
    return next;
}

QStringList factColumns() { return {"head", "no3", "fmt", "tested", "id"}; }

void bindFacts(store::Statement& q, const SideDef& d, const RegisterLine& l)
{
    // These places must follow the order of factColumns(); a change in one needs the same in the
    // other and in factColumnCount.
    q.bindText(1, l.recphead);
    q.bindText(2, l.recpno3);
    q.bindText(3, l.recpfmt);
    // The duplicate test's scope is decided once here and staged as a flag, so the SQL need not
    // repeat the formats.
    q.bindInt(4, keyedLine(d, l) ? 1 : 0);
    // Staged trimmed, because read() looks the partner up again under the trimmed number.
    q.bindText(5, l.idno.trimmed());
}

QString partnerOf(Register side, const QString& idno)
{
    const PartnerSource& p = partnerSource(side);
    return QStringLiteral("(SELECT p.%1 FROM %2 p WHERE p.idno = %3 ORDER BY p._rid LIMIT 1)").arg(p.code, p.table, idno);
}

std::vector<QString> holdersOf(const SideDef& d, const store::StagedRows& staged, std::size_t first, std::size_t count,
                               const QString& billno, QString& error)
{
    // A null `billno` goes in as empty text through given(): compared with NULL, no entry's number
    // would count as different and no holder would be found.
    const std::vector<QVariant> found = perLine(
        staged,
        QStringLiteral("SELECT k, holder FROM (SELECT s.k, %1 AS holder FROM %2 s WHERE s.tested = 1 AND s.k BETWEEN ?2 AND ?3) "
                       "WHERE holder IS NOT NULL")
            .arg(holderTest(d, {"s.head", "s.no3", "s.fmt"}), staged.table()),
        {given(billno), qint64(first), qint64(first + count) - 1}, first, count, error);
    std::vector<QString> out;
    out.reserve(found.size());
    for (const QVariant& v : found)
        out.push_back(v.toString());
    return out;
}

LineFactReader::LineFactReader(Register side, const store::StagedRows& staged, const QString& billno, const QString& titleno,
                               const QString& filingKind)
    : m_side(side), m_staged(staged), m_billno(billno), m_titleno(titleno), m_filingKind(filingKind)
{
}

std::vector<LineFacts> LineFactReader::read(std::span<const RegisterLine> lines, std::size_t first, QString& error)
{
    const SideDef& d = sideDef(m_side);
    store::Connection& c = store::connection();
    // A transaction is begun only when none is open; inside the caller's, the reads already share
    // its view and the COMMIT below must not end it.
    const bool snapshot = c.transactionDepth() == 0 && c.exec(QStringLiteral("BEGIN"));
    std::vector<LineFacts> facts(lines.size());
    // Gives one holder per line even when the read failed, so the loop below stays in range and no
    // early return leaves the snapshot open.
    const std::vector<QString> holders = holdersOf(d, m_staged, first, lines.size(), m_billno, error);
    // Marked as read even after a failure: later runs do not try again, but report the kept error.
    if (m_side == Register::Output && !m_rangesRead) {
        m_ranges = BoughtRanges::read(m_titleno, &m_rangesError);
        m_rangesRead = true;
    }
    // The first error stands; an unreadable range table is reported only when the holders were
    // read.
    if (m_side == Register::Output && !m_ranges && error.isEmpty())
        error = m_rangesError;
    partnersOf(m_side, m_staged, first, lines.size(), m_side == Register::Output, m_partners, error);
    // Without ranges `inRange` keeps its default true. That is right for input, which has no such
    // test, but after a failed output read it means nothing, so `error` must be looked at first.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        facts[i].holder = holders[i];
        if (m_ranges)
            facts[i].inRange = m_ranges->covers(rangeKey(lines[i], m_filingKind, &m_periods));
        facts[i].partner = m_partners.value(lines[i].idno.trimmed());
    }
    if (snapshot)
        c.exec(QStringLiteral("COMMIT"));
    return facts;
}

std::vector<LineFacts> readFacts(Register side, std::span<const RegisterLine> lines, const store::StagedRows& staged,
                                 const QString& billno, const QString& titleno, const QString& filingKind, QString& error)
{
    return LineFactReader(side, staged, billno, titleno, filingKind).read(lines, 0, error);
}

QString headed(const QString& message, const QString& heading)
{
    return message.isEmpty() ? message : message.left(1) + heading + message.mid(1);
}

WalkEnd walkLines(const SideDef& d, std::span<const RegisterLine> lines, std::span<const LineFacts> facts,
                  const RuleContext& context, const Prompter& plainPrompter,
                  const std::function<QString(std::size_t place)>& lineHeading)
{
    std::size_t place = 0;
    // Captures `place` by reference, so each message is headed for the line the walk has reached
    // at that moment.
    const Prompter headedPrompter = [&](const QString& text) { return plainPrompter(headed(text, lineHeading(place))); };
    const Prompter& prompter = lineHeading ? headedPrompter : plainPrompter;
    const std::vector<std::size_t> nextSame = nextOfSameInvoice(d, lines);
    // A failed check stops the walk unless the pass mark makes it a warning.
    const auto stops = [&context](std::size_t at, std::size_t partnered) {
        // An empty result lets the walk go on after the message has been shown.
        return context.passMark ? std::optional<WalkEnd>() : WalkEnd{WalkEnd::Stopped, at, partnered};
    };
    for (; place < lines.size(); ++place) {
        const RegisterLine& l = lines[place];
        const LineFacts& fact = facts[place];
        if (keyedLine(d, l)) {
            const std::size_t next = nextSame[place];
            // An invoice twice within the entry ends the walk even with the pass mark, at the
            // first of the two lines: with places 0 and 4 alike, at place 0.
            if (next < lines.size()) {
                prompter(sameInvoiceMessage(l, lines[next]));
                return {WalkEnd::DuplicateInside, place, place};
            }
            if (!fact.holder.isEmpty()) {
                prompter(duplicateMessage(d, fact.holder, l));
                if (auto end = stops(place, place))
                    return *end;
            }
        }
        if (context.side == Register::Output && !fact.inRange) {
            // With the pass mark the question is still put, but its answer changes nothing;
            // otherwise any answer but 6 stops the walk.
            const int answer = prompter(notBoughtQuestion(l));
            if (answer != 6)
                if (auto end = stops(place, place))
                    return *end;
        }
        // A line stopped by its own rules still counts as partnered, hence `place + 1`; the tests
        // above stop before the partner is given and count only the lines before.
        if (checkLine(l, context, prompter).stopped)
            return {WalkEnd::Stopped, place, place + 1};
    }
    return {WalkEnd::Passed, lines.size(), lines.size()};
}

}  // namespace tav::registers
