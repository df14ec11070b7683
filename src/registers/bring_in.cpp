/*
 * Turns the sales or purchase documents of a date range into register lines and puts them into the
 * entry on screen. A gather function reads its sources one after another, makes a line of each
 * accepted row and adds it to BroughtLines, which packs the rows and orders them once all are in.
 * bringIn drives this: it asks before replacing lines, gathers, checks how many entries the lines
 * need, hands those beyond the first to saveFurtherEntries and then fills the current entry with
 * the first.
 */
#include "registers/bring_in.h"

#include "core/param_catalogue.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/store/failure_cause.h"
#include "platform/store/round.h"
#include "registers/further_entries.h"
#include "registers/line_figures.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <vector>

namespace tav::registers {

namespace {

// ISO texts such as 2024-03-05 sort in the order of the dates, which the BETWEEN conditions below
// rely on.
QString isoDate(const QDate& d) { return d.toString(Qt::ISODate); }

// Runs a query and hands each row to `row`; the statement is reset before returning.
template <typename F>
bool eachRow(const QString& sql, const QVariantList& params, F row)
{
    store::Statement q = store::connection().statement(sql);
    if (!q.bind(params) || !q.exec())
        return false;
    while (q.next())
        row(q);
    // A failed read ends the loop just as the last row does, so the error decides the result.
    // `row` may already have been called for the rows before the failure.
    return q.lastError().isEmpty();
}

// The texts of a read, trimmed as the lines keep them, each taken through a room kept from
// row to row (SQLite makes no text of its own for each value).
class Texts {
public:
    // Trimming works on the view and toString then copies it, so the returned text does not depend
    // on m_room, which the next call uses again.
    QString of(const store::Statement& q, int i) { return q.textView(i, m_room).trimmed().toString(); }

private:
    QString m_room;
};

// The stored dates of a read, a text converted once while it repeats (the rows of a period
// share few dates).
class Dates {
public:
    QDate of(const store::Statement& q, int i)
    {
        // The text is compared before it is converted, so a run of rows with one date costs one
        // conversion. m_text holds its own copy because m_room is overwritten by each read. An
        // empty text at the start equals the empty m_text and gives the null m_date.
        const QStringView text = q.textView(i, m_room);
        if (text != m_text) {
            m_text = text.toString();
            m_date = QVariant(m_text).toDate();
        }
        return m_date;
    }

private:
    QString m_room, m_text;
    QDate m_date;
};
double num(const store::Statement& q, int i) { return q.value(i).toDouble(); }

// Mark 4 gives "F" only for callers that pass `voidMark`, the return lines of both sides. Sales
// invoices take their "F" from outmark instead, and a purchase invoice with mark 4 gets a blank
// type, as does an unknown mark.
QString taxTypeOf(int taxmark, bool voidMark)
{
    switch (taxmark) {
    case 1: return QStringLiteral("1");
    case 2: return QStringLiteral("2");
    case 3: return QStringLiteral("3");
    case 4: return voidMark ? QStringLiteral("F") : QString();
    default: return {};
    }
}

// The number, date and business number every brought-in line has.
BroughtLine baseLine(const QString& recpno, const QDate& date, const QString& idno)
{
    // "AB00002100" gives the track "AB" and the number "00002100". The two parts are cut
    // independently, so in a text shorter than ten characters they overlap: "AB123" gives "AB" and
    // "AB123".
    BroughtLine b;
    b.recpno = recpno;
    b.line.recphead = recpno.left(2);
    b.line.recpno3 = recpno.right(8);
    b.line.recpdate = date;
    b.line.idno = idno.left(8);
    return b;
}

// Amount and tax: the conversion of a two-copy document takes the tax-included total; a
// void line has neither; both are stored in whole units.
void setFigures(RegisterLine& line, bool converted, bool splitTax, double total, double amount, double tax)
{
    // A conversion ignores the document's own amount and tax and starts from `total`. Without
    // `splitTax` a total of 1050 becomes amount 1050 and tax 0; with it the total is rounded
    // first, so that the split works on whole units.
    if (converted) {
        if (splitTax) {
            const Split s = splitTaxIncluded(store::round(total, 0));
            amount = s.amount;
            tax = s.tax;
        } else {
            amount = total;
            tax = 0;
        }
    }
    // This comes after the conversion so that a converted void document ends with zeros too. The
    // caller must therefore have set taxno before the call.
    if (line.taxno == QLatin1String("F"))
        amount = tax = 0;
    line.amount = store::round(amount, 0);
    line.tax = store::round(tax, 0);
}

// The seller's business number of a purchase document `doc` (its table or alias): its own,
// else its supplier's (the purchase windows do not set their own).
QString sellerId(const QString& doc)
{
    // A NULL idno makes the condition NULL and so falls to the ELSE branch like a blank one. If
    // several suppliers share the number, the lowest _rid is taken; with no supplier, or one
    // without a number, the result is an empty text.
    return QStringLiteral("CASE WHEN trim(%1.idno) <> '' THEN %1.idno ELSE coalesce((SELECT s.idno FROM st.sup s "
                          "WHERE s.supno = %1.supno ORDER BY s._rid LIMIT 1), '') END")
        .arg(doc);
}

// Which further entry kept them all unsaved: "第 3 筆資料的發票 AB00002100 未能存檔" for a
// question or refusal of one of its invoices, "第 2 筆資料未能存檔(發票 AB00001000 起未存檔:
// 磁碟或資料夾已滿)" for a read or write that failed.
QString unsavedText(const FurtherEntries& parts)
{
    const QString entry = QStringLiteral("第 %1 筆資料").arg(parts.stoppedPart);
    // The cases go from a failure to a question or refusal. A failure without a first unsaved
    // invoice can name only the entry and the cause.
    if (!parts.failure.isEmpty() && parts.firstUnsaved.isEmpty())
        return store::withCause(entry + QStringLiteral("未能存檔"), parts.failure);
    // Both values go in by one arg call, so a percent sign with a digit inside the first is not
    // taken for the place of the second.
    if (!parts.failure.isEmpty())
        return entry + QStringLiteral("未能存檔(發票 %1 起未存檔: %2)").arg(parts.firstUnsaved, store::failureCause(parts.failure));
    if (!parts.stoppedAt.isEmpty())
        return entry + QStringLiteral("的發票 %1 未能存檔").arg(parts.stoppedAt);
    // Neither a cause nor an invoice is known here, so only the entry's number is told.
    return entry + QStringLiteral("未能存檔");
}

// What the clerk is told of the sales invoices of the range left out as not printed.
QString unprintedMessage(int count) { return QStringLiteral("S另有 %1 張發票尚未列印,未帶入").arg(count); }

}  // namespace

// A line is packed as its invoice number, its kind, date, track and number, business number,
// format, tax type, partners, document and figures.
void BroughtLines::add(const BroughtLine& b, int kind)
{
    // Each line is compared with the one before it, by number and then by kind, the same rule
    // order() sorts by. One line out of place, such as AB00000001 after AB00000002, clears the
    // flag, and later lines cannot set it again. The first line has nothing to be compared with.
    if (m_inOrder && m_rows.size() > 0) {
        const int c = b.recpno.compare(m_lastNumber);
        m_inOrder = c > 0 || (c == 0 && kind >= m_lastKind);
    }
    m_lastNumber = b.recpno;
    m_lastKind = kind;
    const RegisterLine& l = b.line;
    // The sequence of the puts is the layout of a row. lines() reads the values back in the same
    // sequence, and order() relies on the number and the kind coming first, so a change here must
    // be made in both.
    m_rows.begin();
    m_rows.putText(b.recpno);
    m_rows.putNumber(kind);
    m_rows.putDate(l.recpdate);
    for (const QString* t : {&l.recphead, &l.recpno3, &l.idno, &l.recpfmt, &l.taxno, &b.ctmno, &b.supno, &b.tradeno})
        m_rows.putText(*t);
    m_rows.putNumber(l.amount);
    m_rows.putNumber(l.tax);
    m_rows.putNumber(l.smoke);
    m_rows.end();
}

// Call it after the last add and before reading by place: m_order gets one place for each row
// present at that moment. When the rows came in order, m_order stays empty and lines() takes the
// place itself as the row's number.
void BroughtLines::order()
{
    if (m_inOrder)
        return;
    // The rows' numbers in one run of characters and their kinds, to sort the places by; the
    // places are sorted, not the rows.
    const std::size_t n = size();
    QString numbers;
    // The extra element holds the end of the last number, so each length is a difference of
    // neighbours. Two numbers of ten characters give 0, 10, 20, and number(1) is the ten
    // characters from 10 on.
    std::vector<quint32> from(n + 1);
    std::vector<quint8> kinds(n);
    for (std::size_t r = 0; r < n; ++r) {
        PackedRows::Reader row(m_rows, qsizetype(r));
        from[r] = quint32(numbers.size());
        numbers += row.text();
        kinds[r] = quint8(row.number());
    }
    from[n] = quint32(numbers.size());
    const auto number = [&](quint32 r) { return QStringView(numbers).mid(from[r], from[r + 1] - from[r]); };
    m_order.resize(n);
    std::iota(m_order.begin(), m_order.end(), quint32(0));
    // The sort must be stable: lines with the same number and kind, such as several return lines
    // for one invoice, keep the order in which their query gave them.
    std::stable_sort(m_order.begin(), m_order.end(), [&](quint32 a, quint32 b) {
        const int c = number(a).compare(number(b));
        return c != 0 ? c < 0 : kinds[a] < kinds[b];
    });
    m_inOrder = true;
}

// `first` + `count` must not go beyond size(); the callers work that out beforehand. Places are
// counted in the sorted order, not in the order of adding.
std::vector<BroughtLine> BroughtLines::lines(std::size_t first, std::size_t count) const
{
    std::vector<BroughtLine> out;
    out.reserve(count);
    // The texts as the line before's where they are the same (most are).
    std::array<QString, 6> before;
    for (std::size_t place = first; place < first + count; ++place) {
        PackedRows::Reader row(m_rows, m_order.empty() ? qsizetype(place) : qsizetype(m_order[place]));
        BroughtLine& b = out.emplace_back();
        RegisterLine& l = b.line;
        b.recpno = row.text();
        // BroughtLine has no field for the kind, but the value must be read to bring the reader on
        // to the date.
        row.number();   // the kind
        l.recpdate = row.date();
        l.recphead = row.text(before[0]);
        l.recpno3 = row.text();
        l.idno = row.text(before[1]);
        l.recpfmt = row.text(before[2]);
        l.taxno = row.text(before[3]);
        b.ctmno = row.text(before[4]);
        b.supno = row.text(before[5]);
        b.tradeno = row.text();
        l.amount = row.number();
        l.tax = row.number();
        l.smoke = int(row.number());
    }
    return out;
}

std::vector<BroughtLine> BroughtLines::entry(std::size_t e) const
{
    // If the limit were 50, then 120 lines would give entry 2 the start 100 and min(50, 20) = 20
    // lines. `e` must be below entries(), because size() - first is unsigned and would wrap round
    // to a huge count.
    const std::size_t first = e * kMaxEntryLines;
    std::vector<BroughtLine> out = lines(first, std::min<std::size_t>(kMaxEntryLines, size() - first));
    for (std::size_t k = 0; k < out.size(); ++k)
        out[k].line.line_no = double(k + 1);
    return out;
}

BroughtLines gatherOutput(const BringInRange& r, int* unprinted)
{
    BroughtLines out;
    Dates dates;
    Texts texts;
    const QVariantList range{r.titleno, isoDate(r.begin), isoDate(r.end)};
    // Tax type 2 (zero rate) takes the customs mark's default when it has one.
    const QString customs = core::mark(core::param::mark2_187_customsdefault);
    // A mark other than "1" or "2" counts as no default, and the lines then keep the smoke value
    // they were created with.
    const int customsMark = customs == QLatin1String("1") || customs == QLatin1String("2") ? customs.toInt() : 0;
    // All three sources add their lines through this function, so the customs default reaches each
    // of them. It looks at the final tax type, after a conversion may have changed it.
    const auto add = [&](BroughtLine& b, int kind) {
        if (customsMark != 0 && b.line.taxno == QLatin1String("2"))
            b.line.smoke = customsMark;
        out.add(b, kind);
    };
    // The invoices of the range in one read: the printed ones (pmark = 1) brought in, the
    // others (pmark <> 1, as SQL compares: a text never equals 1, NULL is neither) counted.
    int left = 0;
    // The empty-date condition stands beside BETWEEN so that an undated row stays out whatever the
    // lower bound is. The column numbers used below follow the SELECT list, so a column put in the
    // middle shifts those after it.
    eachRow(QStringLiteral("SELECT pmark, recpno, recpdate, recptype, taxmark, outmark, idno, ctmno, amount, tax, tamount FROM outrecp "
                           "WHERE titleno = ? AND recpdate BETWEEN ? AND ? AND recpdate <> '' ORDER BY _rid"),
            range, [&](const store::Statement& q) {
                const QVariant mark = q.value(0);
                if (mark.isNull())
                    return;
                if (mark.typeId() == QMetaType::QString || mark.toDouble() != 1) {
                    ++left;
                    return;
                }
                const int type = q.value(3).toInt();
                BroughtLine b = baseLine(texts.of(q, 1), dates.of(q, 2), texts.of(q, 6));
                RegisterLine& l = b.line;
                // outmark 1 makes the line void whatever its taxmark says.
                l.taxno = q.value(5).toInt() == 1 ? QStringLiteral("F") : taxTypeOf(q.value(4).toInt(), false);
                const bool twoCopy = type == 2;
                l.recpfmt = type == 1 ? QStringLiteral("31") : type == 2 ? QStringLiteral("32") : type == 3 ? QStringLiteral("35") : QString();
                // A converted two-copy invoice becomes format 31 with tax type 1, even if its
                // taxmark gave 2 or 3; only a void one keeps its "F". A zero-rate invoice
                // converted this way therefore gets no customs default.
                if (twoCopy && r.chktran) {
                    l.recpfmt = QStringLiteral("31");
                    if (l.taxno != QLatin1String("F"))
                        l.taxno = QStringLiteral("1");
                }
                b.ctmno = texts.of(q, 7);
                setFigures(l, twoCopy && r.chktran, r.chktax, num(q, 10), num(q, 8), num(q, 9));
                add(b, 0);
            });
    // The range is tested on the return's datadate, while the line takes the item's own recpdate.
    // A line can thus carry a date outside the range asked for.
    eachRow(QStringLiteral("SELECT i.billno, i.recpno, i.recpdate, i.amount, i.tax, i.taxmark, h.recptype, h.idno, h.ctmno "
                           "FROM obritem i JOIN obrecp h ON h.billno = i.billno "
                           "WHERE h.titleno = ? AND h.datadate BETWEEN ? AND ? AND h.datadate <> '' ORDER BY i._rid"),
            range, [&](const store::Statement& q) {
                const int type = q.value(6).toInt();
                BroughtLine b = baseLine(texts.of(q, 1), dates.of(q, 2), texts.of(q, 7));
                RegisterLine& l = b.line;
                l.taxno = taxTypeOf(q.value(5).toInt(), true);
                const bool twoCopy = type == 2;
                // Types 1 and 3 share format 33 here, whereas the invoices above tell them apart
                // as 31 and 35.
                l.recpfmt = type == 1 || type == 3 ? QStringLiteral("33") : type == 2 ? QStringLiteral("34") : QString();
                if (twoCopy && r.chktran) {
                    l.recpfmt = QStringLiteral("33");
                    if (l.taxno != QLatin1String("F"))
                        l.taxno = QStringLiteral("1");
                }
                b.ctmno = texts.of(q, 8);
                b.tradeno = texts.of(q, 0);
                // The query reads no total for a return line, so the tax-included total is the
                // sum: 1000 and 50 give 1050.
                setFigures(l, twoCopy && r.chktran, r.chktax, num(q, 3) + num(q, 4), num(q, 3), num(q, 4));
                add(b, 1);
            });
    // Shipments are chosen by date and a non-blank invoice number alone; titleno takes no part in
    // this query. The business number comes from the customer, from the lowest _rid if there are
    // several.
    eachRow(QStringLiteral("SELECT o.tradeno, o.tradedate, o.recpno, o.ctmno, o.taxmark, o.amount, o.tax, o.tamount, "
                           "(SELECT c.idno FROM st.ctm c WHERE c.ctmno = o.ctmno ORDER BY c._rid LIMIT 1) "
                           "FROM st.outp o WHERE o.tradedate BETWEEN ? AND ? AND o.tradedate <> '' AND trim(o.recpno) <> '' "
                           "ORDER BY o._rid"),
            {isoDate(r.begin), isoDate(r.end)}, [&](const store::Statement& q) {
                const int mark = q.value(4).toInt();
                BroughtLine b = baseLine(texts.of(q, 2), dates.of(q, 1), texts.of(q, 8));
                RegisterLine& l = b.line;
                // One mark gives both the tax type and the format: 1 is type 1 with format 31, 2
                // is type 1 with format 32, and 3 is type 2 with format 31. Other marks leave both
                // blank.
                l.taxno = mark == 1 || mark == 2 ? QStringLiteral("1") : mark == 3 ? QStringLiteral("2") : QString();
                const bool twoCopy = mark == 2;
                l.recpfmt = mark == 1 || mark == 3 ? QStringLiteral("31") : mark == 2 ? QStringLiteral("32") : QString();
                // The tax type needs no change here, because mark 2 already gave type 1.
                if (twoCopy && r.chktran)
                    l.recpfmt = QStringLiteral("31");
                b.ctmno = texts.of(q, 3);
                b.tradeno = texts.of(q, 0);
                setFigures(l, twoCopy && r.chktran, r.chktax, num(q, 7), num(q, 5), num(q, 6));
                add(b, 2);
            });
    if (unprinted)
        *unprinted = left;
    // Ordering waits until all sources are in, since a shipment read last may belong before an
    // invoice read first.
    out.order();
    return out;
}

// Works like gatherOutput with two sources, but without conversion: chktran and chktax have no
// effect on purchases.
BroughtLines gatherInput(const BringInRange& r)
{
    BroughtLines out;
    Dates dates;
    Texts texts;
    const QVariantList range{r.titleno, isoDate(r.begin), isoDate(r.end)};
    eachRow(QStringLiteral("SELECT recpno, recpdate, recptype, taxmark, %1, supno, amount, tax FROM inprecp "
                           "WHERE titleno = ? AND recpdate BETWEEN ? AND ? AND recpdate <> '' ORDER BY _rid")
                .arg(sellerId(QStringLiteral("inprecp"))),
            range, [&](const store::Statement& q) {
                const int type = q.value(2).toInt();
                BroughtLine b = baseLine(texts.of(q, 0), dates.of(q, 1), texts.of(q, 4));
                RegisterLine& l = b.line;
                l.recpfmt = type == 1 ? QStringLiteral("21") : type == 2 ? QStringLiteral("22") : type == 3 ? QStringLiteral("25") : QString();
                l.taxno = taxTypeOf(q.value(3).toInt(), false);
                b.supno = texts.of(q, 5);
                // The total is not used when nothing is converted, hence the 0. These lines never
                // have type "F", so amount and tax are only rounded.
                setFigures(l, false, false, 0, num(q, 6), num(q, 7));
                out.add(b, 0);
            });
    // The seller's number is looked up through the header `h`, which holds the supplier; the item
    // holds the invoice number and the figures. As with sales returns, the header's datadate
    // decides the range.
    eachRow(QStringLiteral("SELECT i.billno, i.recpno, i.recpdate, i.amount, i.tax, i.taxmark, h.recptype, %1, h.supno "
                           "FROM ipbritem i JOIN ipbrecp h ON h.billno = i.billno "
                           "WHERE h.titleno = ? AND h.datadate BETWEEN ? AND ? AND h.datadate <> '' ORDER BY i._rid")
                .arg(sellerId(QStringLiteral("h"))),
            range, [&](const store::Statement& q) {
                const int type = q.value(6).toInt();
                BroughtLine b = baseLine(texts.of(q, 1), dates.of(q, 2), texts.of(q, 7));
                RegisterLine& l = b.line;
                l.recpfmt = type == 1 || type == 3 ? QStringLiteral("23") : type == 2 ? QStringLiteral("24") : QString();
                l.taxno = taxTypeOf(q.value(5).toInt(), true);
                b.supno = texts.of(q, 8);
                b.tradeno = texts.of(q, 0);
                // A void return line keeps its recorded amount and tax (the save refuses type F).
                l.amount = store::round(num(q, 3), 0);
                l.tax = store::round(num(q, 4), 0);
                out.add(b, 1);
            });
    out.order();
    return out;
}

std::vector<BroughtLine> gatherOutputLines(const BringInRange& range, int* unprinted)
{
    const BroughtLines lines = gatherOutput(range, unprinted);
    return lines.lines(0, lines.size());
}

std::vector<BroughtLine> gatherInputLines(const BringInRange& range)
{
    const BroughtLines lines = gatherInput(range);
    return lines.lines(0, lines.size());
}

namespace brought {

QLatin1String fieldName(Field f)
{
    // The names must stand in the order of the Field enum, because the enum value is the index. A
    // new field needs its name at the same position and a case in value().
    static constexpr std::array<const char*, FieldCount> names{"recpno", "recphead", "recpno3", "recpdate", "idno",
                                                                "recpfmt", "taxno",   "ctmno",   "supno",    "tradeno",
                                                                "amount", "tax",      "smoke",   "line_no"};
    return QLatin1String(names[f]);
}

QVariant value(const BroughtLine& b, Field f)
{
    const RegisterLine& l = b.line;
    switch (f) {
    case RecpNo: return b.recpno;
    case RecpHead: return l.recphead;
    case RecpNo3: return l.recpno3;
    case RecpDate: return l.recpdate;
    case IdNo: return l.idno;
    case RecpFmt: return l.recpfmt;
    case TaxNo: return l.taxno;
    case CtmNo: return b.ctmno;
    case SupNo: return b.supno;
    case TradeNo: return b.tradeno;
    case Amount: return l.amount;
    case Tax: return l.tax;
    case Smoke: return double(l.smoke);
    case LineNo: return l.line_no;
    case FieldCount: break;
    }
    return {};
}

}  // namespace brought

bool replaceLines(store::Cursor& items, std::span<const BroughtLine> lines)
{
    // Rows are removed from the last upwards, with the cursor placed again after each one, until
    // none is left. A false result, here or while appending, leaves the cursor with the changes
    // made up to then.
    for (bool more = items.goBottom(); more && !items.eof(); more = items.goBottom())
        if (!items.remove())
            return false;
    // The fields' places, found once; a field the line table lacks (-1) is passed over, and a
    // field not given stays blank.
    std::array<int, brought::FieldCount> places;
    for (int g = 0; g < brought::FieldCount; ++g)
        places[g] = items.fieldIndex(brought::fieldName(brought::Field(g)));
    const qsizetype width = qsizetype(items.fields().size());
    for (const BroughtLine& b : lines) {
        QVariantList row(width);
        for (int g = 0; g < brought::FieldCount; ++g)
            if (places[g] >= 0)
                row[places[g]] = brought::value(b, brought::Field(g));
        if (!items.appendRow(row))
            return false;
    }
    items.goTop();
    return true;
}

BringIn bringIn(Register side, store::DataSession& session, const QString& headerAlias, const QString& itemAlias,
                const BringInRange& range, const Prompter& prompter)
{
    BringIn out;
    store::Cursor* h = session.cursor(headerAlias);
    store::Cursor* it = session.cursor(itemAlias);
    // Without both cursors nothing is asked or read, and the result says unchanged with 0 entries.
    if (!h || !it)
        return out;
    // The question comes only when the entry already has lines. Any answer but 6 ends the call
    // before anything is read or changed.
    if (it->goTop() && !it->eof() && prompter(QStringLiteral("Y已經有資料，會刪除目前的資料，確定否?")) != 6)
        return out;
    int unprinted = 0;
    BroughtLines lines = side == Register::Output ? gatherOutput(range, &unprinted) : gatherInput(range);
    // An empty range leaves the existing lines in place, even after the user agreed to replace
    // them. The unprinted count is still told, as it can explain why nothing came.
    if (lines.size() == 0) {
        prompter(QStringLiteral("W沒有資料"));
        if (unprinted > 0)
            prompter(unprintedMessage(unprinted));
        return out;
    }
    const std::size_t entries = lines.entries();
    const core::Param& numbering = side == Register::Output ? core::param::mark306_outregmode : core::param::mark308_inregmode;
    // More than one entry is possible only with the numbering mark "0". Otherwise the user is
    // asked to narrow the dates, and the entry keeps its lines.
    if (entries > 1 && !core::markIs(numbering, "0")) {
        prompter(QStringLiteral("W帶入資料共 %1 項，每筆資料最多 %2 項，請縮小資料日期區間").arg(qsizetype(lines.size())).arg(kMaxEntryLines));
        return out;
    }
    // The first entry and the total are taken now because `lines` is moved into saveFurtherEntries
    // below and must not be read afterwards.
    const std::vector<BroughtLine> first = lines.entry(0);
    const qsizetype total = qsizetype(lines.size());
    // The further entries are dealt with before the current one is touched. Its lines are replaced
    // whatever the outcome, so the first part is on screen even when the others were not saved.
    const FurtherEntries parts = saveFurtherEntries(side, *h, headerAlias, itemAlias, std::move(lines), prompter);
    out.savedEntries = parts.saved;
    out.changed = replaceLines(*it, first);
    out.entries = int(entries);
    // stoppedPart 0 means that no further entry was stopped. With a limit of 50, 120 lines would
    // be reported as 3 entries, 2 of them saved. In the other message the reason is put in last,
    // so its text is not searched for places to fill.
    if (entries > 1 && parts.stoppedPart == 0)
        prompter(QStringLiteral("S帶入資料共 %1 項，已分成 %2 筆資料，另 %3 筆已存檔")
                     .arg(total)
                     .arg(out.entries)
                     .arg(out.savedEntries.size()));
    else if (entries > 1)
        prompter(QStringLiteral("W帶入資料共 %1 項，分成 %2 筆資料；%3，第 2 到第 %2 筆資料都沒有存檔，第 1 筆資料在畫面上，尚未存檔")
                     .arg(total)
                     .arg(out.entries)
                     .arg(unsavedText(parts)));
    if (unprinted > 0)
        prompter(unprintedMessage(unprinted));
    return out;
}

}  // namespace tav::registers
