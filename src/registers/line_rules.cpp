/*
 * Checks one register line against the rules of its format and collects the messages, answers and
 * failures. checkLine puts the line into a Run, refuses a format of the other side, and lets
 * runChecks pick the table for the side and the import and call its checks in order. The checks
 * read the trimmed fields of the Run and speak through its warn, ask, note, tell or sayWhole,
 * which all end in sayWhole, where the outcome is kept. A check returns true when the run may go
 * on, which is not the same as having passed: with the pass mark a failure is counted and the run
 * continues.
 */
#include "registers/line_rules.h"

#include "core/chkid.h"
#include "core/dates.h"
#include "platform/store/round.h"
#include "platform/ui/msgbox.h"

#include <QHash>
#include <QStringList>

namespace tav::registers {

namespace {

constexpr int kYes = 6;

// Exactly `width` characters come back: shorter text is filled with blanks on the right and longer
// text is cut.
QString blankTo(const QString& s, int width) { return s.leftJustified(width, QLatin1Char(' '), true); }

// How a message counts.
enum class Effect {
    Fails,          // a warning that fails the check
    FailsOnNo,      // a question that fails when answered No
    AlwaysFails,    // a question that fails whatever the answer
    NeverFails,     // a question whose answer does not matter
    Note,           // a warning that fails nothing
};

// One line's run: shows the messages and keeps the count; false once the save stops.
class Run {
public:
    Run(const RegisterLine& line, const RuleContext& context, const Prompter& prompter)
        : l(line), c(context), m_prompter(prompter)
    {
        // The trimmed copies let a blank-filled field count as empty. The line, the context and
        // the prompter are kept by reference, so all three must outlive the Run.
        head = line.recphead.trimmed();
        number = line.recpno3.trimmed();
        voucher = line.erecpno.trimmed();
        id = line.idno.trimmed();
        end = line.recpnoe.trimmed();
        fmt = line.recpfmt.trimmed();
    }

    bool warn(const QString& text) { return tell(text, Effect::Fails); }
    bool ask(const QString& text, Effect effect = Effect::FailsOnNo) { return tell(text, effect); }
    bool note(const QString& text) { return tell(text, Effect::Note); }
    // A message of the line: a warning where it fails the check or notes, else a question.
    bool tell(const QString& text, Effect effect)
    {
        // The first letter of the text tells the prompter which box to show, so it has to agree
        // with the effect: a question sent with 'W' could not be answered Yes or No as the count
        // expects.
        const bool warning = effect == Effect::Fails || effect == Effect::Note;
        return sayWhole(linePrefix(warning ? QLatin1Char('W') : QLatin1Char('Y'), l.line_no) + text, effect);
    }
    // A message whose prefix the caller wrote.
    bool sayWhole(const QString& text, Effect effect)
    {
        RuleMessage m;
        m.text = text;
        // Without a prompter the answer is 0, which is not Yes, so a FailsOnNo question then
        // counts as a failure.
        m.answer = m_prompter ? m_prompter(text) : 0;
        const bool yes = m.answer == kYes;
        m.failed = effect == Effect::Fails || effect == Effect::AlwaysFails || (effect == Effect::FailsOnNo && !yes);
        outcome.messages.append(m);
        if (!m.failed)
            return true;
        ++outcome.failures;
        // The failure is already counted here, but true is returned, so a check written as
        // `!r.warn(...)` followed by a return goes on to its next test and one line can gather
        // several messages.
        if (c.passMark)
            return true;
        outcome.stopped = true;
        return false;
    }

    bool trackOf(QChar cls, bool ofPeriod) const
    {
        const QString period = ofPeriod ? core::getdtoym(l.recpdate, 9, 9) : QString();
        // The look-up takes an empty period as any period, so a blank date has to end here or it
        // would match a track of some other period.
        if (ofPeriod && period.isEmpty())
            return false;   // a blank date has no period, so no track of it
        // Without a look-up function no track is known, and every track given is refused.
        return c.trackExists && c.trackExists(cls, period, head);
    }

    // The line's letters are no track of the class (of the invoice date's period): the
    // refusal names the letters and the period looked in, and where tracks are set up.
    bool trackRefused(QChar cls, bool ofPeriod)
    {
        // A null class, which stands for any class, matches neither letter and gets the wording
        // without a class.
        const QString track = (cls == QLatin1Char('3') ? QStringLiteral("三聯字軌 ")
                               : cls == QLatin1Char('2') ? QStringLiteral("二聯字軌 ")
                                                         : QStringLiteral("字軌 "))
                              + head;
        QString where;
        if (ofPeriod) {
            const QString period = core::getdtoym(l.recpdate, 9, 9);
            where = period.isEmpty() ? QStringLiteral("發票日期沒有輸入，查不到所屬年月的") + track
                                     : QStringLiteral("所屬年月 %1 查不到%2").arg(period, track);
        } else {
            where = QStringLiteral("查不到") + track;
        }
        return warn(QStringLiteral("字軌輸入有錯：%1，字軌請在發票字軌資料建立").arg(where));
    }

    // Checks take numbers, flags and the tax type from `l`, and use the trimmed copies below
    // wherever blank or not blank decides.
    const RegisterLine& l;
    const RuleContext& c;
    QString head, number, voucher, id, end, fmt;
    LineOutcome outcome;

private:
    const Prompter& m_prompter;
};

using Check = bool (*)(Run&);

// The zero-tax question, with the line number, the track and number and the business
// number as stored (blank-filled to their widths).
bool askZeroTax(Run& r)
{
    // The line number shares its bracket with the other fields, so linePrefix does not fit and the
    // 'Y' is written here, with sayWhole sending the text unchanged.
    const QString text = QStringLiteral("Y項次 [ %1,%2%3,%4 ] 稅額沒有輸入，是否稅額為 0 ?")
                             .arg(QString::number(qint64(r.l.line_no)).rightJustified(10, QLatin1Char(' ')),
                                  blankTo(r.l.recphead, 2), blankTo(r.l.recpno3, 8), blankTo(r.l.idno, 8));
    return r.sayWhole(text, Effect::FailsOnNo);
}

bool askFivePercent(Run& r) { return r.ask(QStringLiteral("稅額輸入錯誤，稅額=銷售金額*0.05，是否要繼續?")); }
// An empty number is wrong here too, so the callers deal with the blank case first to give it its
// own message. The length is all that is tested, not whether the characters are digits.
bool badNumberLength(const Run& r) { return r.number.size() != 8; }
bool idFails(const Run& r) { return !core::chkid(QStringLiteral("C"), r.id); }
// Marks 1 and 2 count as a customs mark; 0 or any other value reads as none.
bool customsMarked(const Run& r) { return r.l.smoke == 1 || r.l.smoke == 2; }

// A value the line's format wants: told when blank (a warning, or a question counted by
// `blankEffect`), refused when given but wrong.
bool wanted(Run& r, bool blank, const QString& blankText, Effect blankEffect, bool wrong, const QString& wrongText)
{
    // Blank is decided before wrong, so a blank field gets one message at most and `wrong` is
    // ignored for it. With NeverFails the message is shown and the check still passes.
    if (blank)
        return r.tell(blankText, blankEffect);
    if (wrong)
        return r.warn(wrongText);
    return true;
}

// The business number the format wants, told as `blankText` says when blank.
bool idWanted(Run& r, const QString& blankText, Effect blankEffect)
{
    // idFails runs before `wanted` is entered, for a blank number as well; its result has no
    // effect then, because `wanted` returns on blank first.
    return wanted(r, r.id.isEmpty(), blankText, blankEffect, idFails(r), QStringLiteral("統一編號有錯誤"));
}

bool numberLengthRight(Run& r) { return !badNumberLength(r) || r.warn(QStringLiteral("發票號碼輸入錯誤，字數不夠")); }

// Either the field (blank or not) or another voucher: neither is refused, and both are; a
// field given then passes `given`.
bool fieldOrVoucher(Run& r, bool blank, const QString& neitherText, const QString& bothText,
                    const std::function<bool()>& given)
{
    // A blank field with another voucher passes at once and `given` is not called, so a missing
    // track is not looked up and a missing number is not measured.
    if (blank) {
        if (r.voucher.isEmpty())
            return r.warn(neitherText);
        return true;
    }
    // Under the pass mark the refusal of both returns true and `given` still runs: track letters
    // entered beside a voucher are then also looked up.
    if (!r.voucher.isEmpty() && !r.warn(bothText))
        return false;
    return given();
}

// Another voucher stands for an invoice: without one the number is wanted, with one it is refused.
bool voucherOrNumber(Run& r, const QString& numberWanted, const QString& numberRefused)
{
    // Exactly one of the two must be filled. The formats that use this run the "number or voucher"
    // check earlier, so under the pass mark a line with neither is told twice and counts two
    // failures.
    if (r.voucher.isEmpty() && r.number.isEmpty())
        return r.warn(numberWanted);
    if (!r.voucher.isEmpty() && !r.number.isEmpty())
        return r.warn(numberRefused);
    return true;
}

// The refusal is built only when the look-up finds nothing, and its result then decides whether
// the run goes on.
bool trackKnown(Run& r, QChar cls, bool ofPeriod) { return r.trackOf(cls, ofPeriod) || r.trackRefused(cls, ofPeriod); }

bool trackBlock(Run& r, QChar cls, bool ofPeriod)
{
    if (r.head.isEmpty())
        return r.warn(QStringLiteral("發票字軌沒有輸入"));
    return trackKnown(r, cls, ofPeriod);
}

bool trackOrVoucherBlock(Run& r, QChar cls, bool ofPeriod)
{
    return fieldOrVoucher(r, r.head.isEmpty(), QStringLiteral("發票字軌沒有輸入，或其他憑證沒有輸入"),
                          QStringLiteral("若發票字軌有輸入則其他憑證不可輸入"), [&] { return trackKnown(r, cls, ofPeriod); });
}

// ---- Output checks 1 to 24 ----

bool out1(Run& r)
{
    // Format 35 may leave the track blank: the note is shown, nothing is counted and the look-up
    // is skipped. Formats 31 and 32 are refused by trackBlock in the same state.
    if (r.head.isEmpty() && r.fmt == QLatin1String("35"))
        return r.note(QStringLiteral("發票字軌沒有輸入"));
    // Format 32 looks among the two-copy tracks, 31 and 35 among the three-copy ones, all in the
    // period of the invoice date.
    return trackBlock(r, r.fmt == QLatin1String("32") ? QLatin1Char('2') : QLatin1Char('3'), true);
}

bool out2(Run& r) { return trackBlock(r, QLatin1Char('3'), false); }

// Format 34 needs a two-copy track. Formats 37 and 38 pass a null QChar and accept a track of any
// class, and none of the three is tied to a period.
bool out3(Run& r) { return trackOrVoucherBlock(r, r.fmt == QLatin1String("34") ? QLatin1Char('2') : QChar(), false); }

bool out4(Run& r)
{
    if (r.head.isEmpty())
        return true;
    return r.warn(r.c.salesImport ? QStringLiteral("此格式發票字軌不能輸入") : QStringLiteral("發票字軌不能輸入"));
}

bool out5(Run& r)
{
    if (r.number.isEmpty())
        return r.warn(QStringLiteral("發票號碼沒有輸入"));
    return numberLengthRight(r);
}

// Output check 6 and the input block "number or voucher" read alike.
bool numberOrVoucher(Run& r)
{
    return fieldOrVoucher(r, r.number.isEmpty(), QStringLiteral("發票號碼沒有輸入或其他憑證沒有輸入"),
                          QStringLiteral("發票號碼有輸入則不可再輸入其他憑證"), [&] { return numberLengthRight(r); });
}

bool out7(Run& r) { return r.number.isEmpty() || r.warn(QStringLiteral("發票號碼不能輸入")); }

bool out8(Run& r)
{
    if (r.voucher.isEmpty())
        return true;
    return r.warn(r.fmt == QLatin1String("33") ? QStringLiteral("此規格不用輸入其他憑證") : QStringLiteral("此格式不用輸入其他憑證"));
}

// Output check 9 and the input block "voucher excludes number (24, 27)".
bool voucherExcludesNumber(Run& r)
{
    return voucherOrNumber(r, QStringLiteral("若其他憑證沒有輸入視為發票則需輸入發票號碼"),
                           QStringLiteral("若其他憑證有輸入視為非發票則不可輸入發票號碼"));
}

bool out10(Run& r)
{
    // The end number and the summary mark go together: an end number without the mark fails, and
    // so does the mark without an end number. Check 20 runs later on the same formats and adds the
    // order of the two numbers.
    if (!r.end.isEmpty() && r.l.tmark != 1)
        return r.warn(QStringLiteral("輸入發票訖號時，需要有彙加註記"));
    if (r.end.isEmpty() && r.l.tmark == 1)
        return r.warn(QStringLiteral("沒有輸入發票訖號，不可有彙加註記"));
    return true;
}

bool out11(Run& r)
{
    if (r.end.isEmpty())
        return true;
    return r.warn(r.fmt == QLatin1String("33") ? QStringLiteral("此規格不用輸入發票訖號") : QStringLiteral("此格式不用輸入發票訖號"));
}

// The two-copy conversion softens checks 12 and 13 on format 31 (not in the import).
bool converted31(const Run& r) { return r.fmt == QLatin1String("31") && r.c.chktran && !r.c.salesImport; }

bool out12(Run& r)
{
    // The softening covers a blank number only. On a converted format-31 line the question is
    // shown and either answer passes, while a number that is given but wrong still fails.
    return idWanted(r, QStringLiteral("此項沒有統一編號嗎?"), converted31(r) ? Effect::NeverFails : Effect::FailsOnNo);
}

bool out13(Run& r)
{
    if (converted31(r) || !r.id.isEmpty())
        return true;
    // A line without a buyer number fails here only if it is taxable and carries tax: type "1"
    // with a tax of 50 is refused, the same line with tax 0 passes.
    if (r.l.taxno.trimmed() == QLatin1String("1") && r.l.tax != 0)
        return r.warn(QStringLiteral("統一編號沒有輸入表示非營業人則稅金不可輸入"));
    return true;
}

bool out14(Run& r) { return r.id.isEmpty() || r.warn(QStringLiteral("此格式不用輸入統一編號")); }

// A void invoice ("F") stands where an unused one ("D") may: it keeps its number in the
// register, so that the invoice-use list and the media file show it void.
bool out15(Run& r)
{
    // The tax types each format accepts. A format without an entry gives an empty list and would
    // be refused, so a new format in the order tables needs an entry here if it runs this check.
    static const QHash<QString, QStringList> sets = {
        {QStringLiteral("31"), {"1", "2", "3", "D", "F"}}, {QStringLiteral("32"), {"1", "2", "3", "D", "F"}},
        {QStringLiteral("35"), {"1", "2", "3", "D", "F"}}, {QStringLiteral("33"), {"1", "2", "3"}},
        {QStringLiteral("34"), {"1", "2", "3"}},           {QStringLiteral("36"), {"1", "2", "3"}},
        {QStringLiteral("37"), {"1", "3", "D", "F"}},      {QStringLiteral("38"), {"1", "3"}},
    };
    if (sets.value(r.fmt).contains(r.l.taxno.trimmed()))
        return true;
    return r.warn(QStringLiteral("此格式沒有此課稅別，請查證"));
}

bool out16(Run& r)
{
    if (r.l.taxno.trimmed() == QLatin1String("1")) {
        // Zero tax is settled before the 5% comparison, so a taxable line is asked one question
        // and not two.
        if (r.l.tax == 0) {
            // Formats 33 and 34 ask about a zero tax with or without a buyer number; the other
            // formats ask only when there is one, and otherwise let the zero pass.
            const bool always = r.fmt == QLatin1String("33") || r.fmt == QLatin1String("34");
            if (always || !r.id.isEmpty())
                return askZeroTax(r);
            return true;
        }
        // The comparison is exact, in whole units: an amount of 1000 wants 50, and a tax of 49
        // brings the question. The import leaves this comparison out and takes the tax as it
        // comes.
        if (r.l.tax != fivePercent(r.l.amount) && !r.c.salesImport)
            return askFivePercent(r);
        return true;
    }
    if (r.l.tax != 0)
        return r.warn(QStringLiteral("此課稅別，沒有稅額，請查證"));
    return true;
}

// Although it is put as a question, Yes does not let the line through: on format 32 any tax other
// than 0 counts as a failure.
bool out17(Run& r) { return r.l.tax == 0 || r.ask(QStringLiteral("稅額應為 0"), Effect::AlwaysFails); }
bool out18(Run& r) { return r.l.tax == 0 || r.warn(QStringLiteral("此格式不用輸入稅額")); }

bool out19(Run& r)
{
    const QString type = r.l.taxno.trimmed();
    // Both figures have to be 0: a type "D" line with an amount of 100 fails even when its tax is
    // 0.
    if ((type == QLatin1String("D") || type == QLatin1String("F")) && (r.l.amount != 0 || r.l.tax != 0))
        return r.warn(QStringLiteral("此課稅別，需金額及稅額為 0，請查證"));
    return true;
}

bool out20(Run& r)
{
    if (r.l.tmark == 1) {
        if (r.end.isEmpty() || r.number.isEmpty())
            return r.warn(QStringLiteral("屬於彙加註記時，[發票號碼]欄位=發票起號，[發票訖號]欄位需要填入"));
        // The numbers are compared as text, filled to eight places so that they line up. For eight
        // digits this is the numeric order: 00000050 may end a range begun at 00000001, and a
        // range of one number, start equal to end, passes.
        if (blankTo(r.end, 8) < blankTo(r.number, 8))
            return r.warn(QStringLiteral("屬於彙加註記時，[發票號碼]欄位=發票起號，此欄位不可比[發票訖號]大"));
        return true;
    }
    if (!r.end.isEmpty())
        return r.warn(QStringLiteral("屬於彙加註記時，才需輸入此欄位"));
    return true;
}

bool out21(Run& r)
{
    if (r.l.tmark != 1)
        return true;
    return r.warn(r.fmt == QLatin1String("33") ? QStringLiteral("此格式不可輸入彙加註記") : QStringLiteral("此格式不用輸入彙加註記"));
}

bool out22(Run& r) { return r.l.staxno.trimmed().isEmpty() || r.warn(QStringLiteral("此格式不可輸入特種稅率欄位")); }

bool out23(Run& r)
{
    // The rule holds both ways: zero rate (type "2") needs a customs mark, and any other type must
    // not have one.
    const bool zero = r.l.taxno.trimmed() == QLatin1String("2");
    if (zero && !customsMarked(r))
        return r.warn(QStringLiteral("選擇零稅率請輸入通關方式"));
    if (!zero && customsMarked(r))
        return r.warn(QStringLiteral("選擇非零稅率，不可輸入通關方式"));
    return true;
}

bool out24(Run& r)
{
    // The formats listed with this check refuse a customs mark whatever the tax type, so a
    // zero-rate line of format 33 or 34 passes without one. They are not listed with check 23,
    // which would demand it.
    if (!customsMarked(r))
        return true;
    const bool plain = r.fmt == QLatin1String("33") || r.fmt == QLatin1String("34");
    return r.warn(plain ? QStringLiteral("此格式不可輸入通關方式") : QStringLiteral("此格式，不可輸入通關方式"));
}

// ---- Input blocks ----

bool inTrackPeriod3(Run& r) { return trackBlock(r, QLatin1Char('3'), true); }
// The variants with Period in their name look for the track in the period of the invoice date;
// those with Any accept the letters from any period.
bool inTrackAny3(Run& r) { return trackBlock(r, QLatin1Char('3'), false); }
bool inTrackOrVoucherPeriod2(Run& r) { return trackOrVoucherBlock(r, QLatin1Char('2'), true); }
bool inTrackOrVoucherAny2(Run& r) { return trackOrVoucherBlock(r, QLatin1Char('2'), false); }
bool inTrackOrVoucherAny3(Run& r) { return trackOrVoucherBlock(r, QLatin1Char('3'), false); }

bool inVoucherExcludesNumber22(Run& r)
{
    return voucherOrNumber(r, QStringLiteral("若其他憑證沒有輸入視為發票，故需輸入發票號碼"),
                           QStringLiteral("若其他憑證有輸入視為非發票，故不可輸入發票號碼"));
}

bool inNoVoucher(Run& r)
{
    if (r.voucher.isEmpty())
        return true;
    if (r.fmt == QLatin1String("23"))
        return r.warn(QStringLiteral("此規格不用輸入其他憑證"));
    if (r.fmt == QLatin1String("26"))
        return r.warn(QStringLiteral("此格式不需輸入其他憑証"));
    return r.warn(QStringLiteral("此格式不用輸入其他憑證"));
}

bool inNoCount(Run& r) { return r.l.totbill == 0 || r.warn(QStringLiteral("此格式不用輸入彙總張數")); }

bool inCountAndMark(Run& r)
{
    if (r.l.totbill != 0) {
        // A count of 1 is no summary. Under the pass mark the warning does not end the check, so a
        // missing summary mark is reported as well.
        if (r.l.totbill == 1 && !r.warn(QStringLiteral("彙總張數需要大於1")))
            return false;
        if (r.l.tmark != 1)
            return r.warn(QStringLiteral("有輸入[彙總張數]時[彙加註記]需要打勾"));
        return true;
    }
    if (r.l.tmark == 1)
        return r.warn(QStringLiteral("[彙總張數]為 0 時 [彙加註記]不可打勾"));
    return true;
}

bool inCountRequired(Run& r)
{
    // A count of 0 is told as missing and 1 as too small; from 2 on the count passes.
    return wanted(r, r.l.totbill == 0, QStringLiteral("[彙總張數] 需要輸入"), Effect::Fails, r.l.totbill == 1,
                  QStringLiteral("彙總張數需要大於1"));
}

bool inIdRequired(Run& r) { return idWanted(r, QStringLiteral("統一編號一定要輸入"), Effect::Fails); }
bool inIdAsked(Run& r) { return idWanted(r, QStringLiteral("此項目沒有統一編號嗎?"), Effect::FailsOnNo); }

bool inIdWithSummary(Run& r)
{
    // A blank number ends this block with the question alone; markBlock, later in the same
    // formats, tests the count and the mark of such a line.
    if (r.id.isEmpty())
        return r.ask(QStringLiteral("此項是否沒有統一編號嗎?"));
    // A number given means a single seller's document, so the summary mark and the count are
    // refused beside it. The number itself is tested last, which under the pass mark lets all
    // three messages appear.
    if (r.l.tmark == 1 && !r.warn(QStringLiteral("輸入[統一編號]時[彙加註記]不可打勾")))
        return false;
    if (r.l.totbill != 0 && !r.warn(QStringLiteral("輸入[統一編號]時[彙總張數]不可輸入")))
        return false;
    if (idFails(r))
        return r.warn(QStringLiteral("統一編號有錯誤"));
    return true;
}

bool inNoId(Run& r) { return r.id.isEmpty() || r.warn(QStringLiteral("[統一編號]不可輸入")); }

bool taxableType(const Run& r) { return r.l.taxno.trimmed() == QLatin1String("1"); }

bool inTaxType(Run& r)
{
    static const QStringList types = {"1", "2", "3"};
    return types.contains(r.l.taxno.trimmed()) || r.warn(QStringLiteral("此格式沒有此課稅別，請查證"));
}

bool noTaxOnOtherType(Run& r) { return r.l.tax == 0 || r.warn(QStringLiteral("此課稅別，沒有稅額，請查證")); }
bool taxShouldBeZero(Run& r) { return r.ask(QStringLiteral("稅額應為 0"), Effect::AlwaysFails); }
// The count is tested first to keep the division from a zero. A tax of 1200 over 2 invoices
// averages 600 and is too high; 1000 over 2 is exactly 500 and passes.
bool averageTooHigh(const Run& r) { return r.l.totbill != 0 && r.l.tax / r.l.totbill > 500; }
bool askAverage(Run& r) { return r.ask(QStringLiteral("稅額輸入錯誤，營業稅額平均應不大於500元"), Effect::AlwaysFails); }

bool inTaxPlain(Run& r)
{
    if (!taxableType(r))
        return noTaxOnOtherType(r);
    // Any tax other than 0 passes here without being compared with 5% of the amount; a zero is
    // asked about.
    return r.l.tax != 0 || askZeroTax(r);
}

bool inTaxPlainWithId(Run& r)
{
    if (!taxableType(r))
        return noTaxOnOtherType(r);
    // As in inTaxPlain, but a zero tax is asked about only when the line has a business number.
    return r.l.tax != 0 || r.id.isEmpty() || askZeroTax(r);
}

bool inTaxTwoCopy(Run& r)
{
    if (r.l.tax == 0)
        return true;
    // Tax is accepted on a taxable line that rests on another voucher. An invoice line, having no
    // voucher, should carry 0, and the question about it fails whatever the answer.
    if (!taxableType(r) || r.voucher.isEmpty())
        return taxShouldBeZero(r);
    return fivePercent(r.l.amount) == r.l.tax || askFivePercent(r);
}

bool inTaxSummary3(Run& r)
{
    if (!taxableType(r))
        return noTaxOnOtherType(r);
    // Format 26 refuses a business number in an earlier block, so this question is reached only
    // when the pass mark let that refusal go by.
    if (r.l.tax == 0 && !r.id.isEmpty() && !askZeroTax(r))
        return false;
    // Answering Yes does not finish the block: the average is still tested. An amount of 1000 with
    // tax 0 is asked about here, since 50 is expected.
    if (fivePercent(r.l.amount) != r.l.tax && !askFivePercent(r))
        return false;
    return !averageTooHigh(r) || askAverage(r);
}

bool inTaxSummary2(Run& r)
{
    // A zero tax ends the block at once, so unlike in inTaxSummary3 it is not held against 5% of
    // the amount.
    if (r.l.tax == 0)
        return true;
    if (!taxableType(r) || r.voucher.isEmpty())
        return taxShouldBeZero(r);
    if (fivePercent(r.l.amount) != r.l.tax && !askFivePercent(r))
        return false;
    return !averageTooHigh(r) || askAverage(r);
}

bool inNoMark(Run& r)
{
    if (r.l.tmark != 1)
        return true;
    return r.warn(r.fmt == QLatin1String("23") ? QStringLiteral("此格式不可輸入彙加註記") : QStringLiteral("此格式不用輸入彙加註記"));
}

bool markBlock(Run& r, bool withSellerTest)
{
    if (r.l.tmark == 1) {
        // Under the pass mark a count below 2 is told and the business number is still tested.
        if (r.l.totbill < 2 && !r.warn(QStringLiteral("屬於彙加註記時，[彙總張數]欄位要大於1")))
            return false;
        if (!r.id.isEmpty())
            return r.warn(QStringLiteral("屬於彙加註記時，[銷售人統編]欄位不可輸入"));
        return true;
    }
    if (r.l.totbill != 0 && !r.warn(QStringLiteral("不屬於彙加註記時，[彙總張數]欄位不可輸入")))
        return false;
    // Format 22 asks for this test: a line that is no summary needs the seller's number unless
    // another voucher stands for it. Format 25 leaves it out, having asked about a blank number in
    // inIdWithSummary.
    if (withSellerTest && r.id.isEmpty() && r.voucher.isEmpty())
        return r.warn(QStringLiteral("不屬於彙加註記時，[銷售人統編]欄位一定要輸入"));
    return true;
}

bool inMarkTwoCopy(Run& r) { return markBlock(r, true); }
bool inMarkCashRegister(Run& r) { return markBlock(r, false); }
bool inMarkRequired(Run& r) { return r.l.tmark == 1 || r.warn(QStringLiteral("此格式一定要輸入彙加註記")); }

bool inCustoms(Run& r)
{
    const QString cert = r.l.seatax.trimmed();
    // The certificate number is measured after trimming and must have exactly 14 characters. It is
    // the only thing formats 28 and 29 check, so their amount, tax and business number are not
    // looked at.
    return wanted(r, cert.isEmpty(), QStringLiteral("此格式一定要輸入海關代徵營業稅繳納證號碼"), Effect::Fails, cert.size() != 14,
                  QStringLiteral("海關代徵營業稅繳納證號碼，字數不夠"));
}

// ---- The check tables ----

// The output checks by their numbers 1 to 24.
const Check kOutputChecks[] = {nullptr, out1,  out2,  out3,  out4,  out5,  numberOrVoucher, out7,
                               out8,    voucherExcludesNumber,    out10, out11, out12, out13, out14,
                               out15,   out16, out17, out18, out19, out20, out21, out22, out23, out24};

// The numbers are indexes into kOutputChecks, whose entry 0 is null and must not be listed. An
// initializer_list does not own its elements; they live as long as the table, so the rows should
// not be copied out of temporary objects.
struct FormatChecks {
    const char* format;
    std::initializer_list<int> checks;
};

// The register window's order of the output checks per format.
const FormatChecks kOutputOrder[] = {
    {"31", {1, 5, 8, 10, 12, 13, 15, 16, 19, 20, 22, 23}},
    {"32", {1, 5, 8, 10, 14, 15, 17, 19, 20, 22, 23}},
    {"33", {2, 5, 8, 11, 12, 15, 16, 21, 22, 24}},
    {"34", {3, 6, 9, 11, 12, 15, 16, 21, 22, 24}},
    {"35", {1, 5, 8, 10, 12, 13, 15, 16, 19, 20, 22, 23}},
    {"36", {4, 7, 12, 13, 15, 16, 22, 23}},
    {"37", {3, 6, 9, 11, 12, 15, 18, 19, 21, 24}},
    {"38", {3, 6, 9, 11, 12, 15, 18, 21, 24}},
};

// The sales-data import's order: no check 13 on 31, no customs-mark checks.
const FormatChecks kImportOrder[] = {
    {"31", {1, 5, 8, 10, 12, 15, 16, 19, 20, 22}},
    {"32", {1, 5, 8, 10, 14, 15, 17, 19, 20, 22}},
    {"33", {2, 5, 8, 11, 12, 15, 16, 21, 22}},
    {"34", {3, 6, 9, 11, 12, 15, 16, 21, 22}},
    {"35", {1, 5, 8, 10, 12, 13, 15, 16, 19, 20, 22}},
    {"36", {4, 7, 12, 13, 15, 16, 22}},
    {"37", {3, 6, 9, 11, 12, 15, 18, 19, 21}},
    {"38", {3, 6, 9, 11, 12, 15, 18, 21}},
};

struct InputBlocks {
    const char* format;
    std::initializer_list<Check> blocks;
};

// The order decides which message comes first and, without the pass mark, which is the only
// failure told. Track and number stand at the head where a format has them, and the tax type comes
// directly before the tax block that depends on it.
const InputBlocks kInputOrder[] = {
    {"21", {inTrackPeriod3, out5, inIdRequired, inNoVoucher, inNoCount, inTaxType, inTaxPlain, inNoMark}},
    {"22", {inTrackOrVoucherPeriod2, numberOrVoucher, inVoucherExcludesNumber22, inCountAndMark, inIdWithSummary,
            inTaxType, inTaxTwoCopy, inMarkTwoCopy}},
    {"23", {inTrackAny3, out5, inNoVoucher, inNoCount, inIdAsked, inTaxType, inTaxPlain, inNoMark}},
    {"24", {inTrackOrVoucherAny2, numberOrVoucher, voucherExcludesNumber, inNoCount, inIdAsked, inTaxType, inTaxPlain,
            inNoMark}},
    {"25", {inTrackPeriod3, out5, inNoVoucher, inCountAndMark, inIdWithSummary, inTaxType, inTaxPlainWithId,
            inMarkCashRegister}},
    {"26", {inTrackOrVoucherAny3, numberOrVoucher, inNoVoucher, inCountRequired, inNoId, inTaxType, inTaxSummary3,
            inMarkRequired}},
    {"27", {inTrackOrVoucherAny2, numberOrVoucher, voucherExcludesNumber, inCountRequired, inNoId, inTaxType,
            inTaxSummary2, inMarkRequired}},
    {"28", {inCustoms}},
    {"29", {inCustoms}},
};

// Runs the checks of the line's format in their order until one stops the save.
void runChecks(Run& run)
{
    // The import flag is not looked at on the input side; it only chooses between the two output
    // tables.
    if (run.c.side == Register::Input) {
        for (const InputBlocks& f : kInputOrder)
            if (run.fmt == QLatin1String(f.format)) {
                for (Check check : f.blocks)
                    if (!check(run))
                        return;
                return;
            }
        return;
    }
    for (const FormatChecks& f : run.c.salesImport ? kImportOrder : kOutputOrder)
        if (run.fmt == QLatin1String(f.format)) {
            // The first false ends the line, leaving later checks unrun and their messages
            // unshown. A format found in no table runs no check, which is why checkLine refuses
            // foreign formats beforehand.
            for (int n : f.checks)
                if (!kOutputChecks[n](run))
                    return;
            return;
        }
}

}  // namespace

Prompter msgboxPrompter()
{
    return [](const QString& text) { return ui::msgbox(text); };
}

bool isOwnFormat(Register side, const QString& format)
{
    bool ok = false;
    const int code = format.trimmed().toInt(&ok);
    // The length is tested beside the value because toInt also reads "031" or "+31" as 31, and
    // such text would find no row in the check tables.
    if (!ok || format.trimmed().size() != 2)
        return false;
    return side == Register::Output ? code >= 31 && code <= 38 : code >= 21 && code <= 29;
}

QString linePrefix(QChar kind, double lineNo)
{
    return QString(kind) + QStringLiteral("項次 [ ") + QString::number(qint64(lineNo)).rightJustified(10, QLatin1Char(' ')) +
           QStringLiteral(" ] ");
}

// An amount of 1010 gives 50.5 and so 51. Both the default taxes and the checks call this, so a
// tax filled in by default agrees with the check that compares it.
double fivePercent(double amount) { return store::round(amount * 0.05, 0); }

LineOutcome checkLine(const RegisterLine& line, const RuleContext& context, const Prompter& prompter)
{
    Run run(line, context, prompter);
    if (run.fmt.isEmpty())
        return run.outcome;
    if (!isOwnFormat(context.side, run.fmt)) {
        const QString range = context.side == Register::Output ? QStringLiteral("31 到 38") : QStringLiteral("21 到 29");
        // The copy with the pass mark off makes this refusal stop the save in every case. It has
        // to live as long as `refuse`, which keeps a reference to it, and the outcome returned is
        // that of `refuse`, not of `run`.
        RuleContext strict = context;
        strict.passMark = false;
        Run refuse(line, strict, prompter);
        refuse.warn(QStringLiteral("格式代號有錯，需為 %1").arg(range));
        return refuse.outcome;
    }
    runChecks(run);
    return run.outcome;
}

}  // namespace tav::registers
