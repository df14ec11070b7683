/*
 * Turns an invoice number into its check code by one of five methods. Methods 1 to 4 are
 * arithmetic on fixed positions of the number, so its characters are checked before they are used;
 * method 5 calls a script function. Either way checkCode() answers with a code or a refusal text,
 * not both. The script engine and its function sit in one static shared by later calls, and are
 * built again when the program's path or text has changed.
 */
#include "invoices/check_code.h"

#include "core/report_rows.h"
#include "platform/script/script_host.h"

#include <QCoreApplication>
#include <QFile>

#include <memory>

namespace tav::invoices {

namespace {

const QString kUdfName = QStringLiteral("udfchkrecno");

bool isTrackLetter(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }

// The number's eight digits d3 ... d10, or false when any is not a digit.
bool digitsOf(const QString& recpno, int (&d)[8])
{
    // The loop below reads positions 2 to 9, so a shorter text must stop here.
    if (recpno.size() < 10)
        return false;
    for (int i = 0; i < 8; ++i) {
        const QChar c = recpno.at(2 + i);
        // Compared with the plain digits, since QChar::isDigit() also takes digits of other
        // scripts, for which the subtraction below would not give 0 to 9.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        d[i] = c.unicode() - '0';
    }
    return true;
}

QString trackRefusal(const QString& recpno)
{
    return QStringLiteral("W發票字軌有錯[ ") + recpno.left(2) + QStringLiteral("]請檢查");
}

QString numberRefusal(const QString& recpno)
{
    return QStringLiteral("W發票號碼有錯[ ") + recpno.trimmed() + QStringLiteral("]請檢查");
}

// A, B, C = 1 ... Y, Z = 9.
int methodOneLetter(QChar c) { return std::min((c.unicode() - 'A') / 3 + 1, 9); }

// The letter's place in `order` plus 10: A is 10, H 17, J 18, then I 34 and W 35 at the end. A
// character not in the list would give 9, so callers test isTrackLetter() first.
int methodThreeLetter(QChar c)
{
    static const QString order = QStringLiteral("ABCDEFGHJKLMNOPQRSTUVXYZIW");
    return 10 + int(order.indexOf(c));
}

CheckCode refused(const QString& why) { return {QString(), why}; }

// The installation's program, run once and kept while its file holds the same text: every
// invoice of a run asks its function again.
struct UserProgram {
    QString file;
    QByteArray text;
    std::unique_ptr<script::ScriptHost> host;   // before the function, which goes first
    QJSValue function;
    void forget()
    {
        function = QJSValue();
        host.reset();
        file.clear();
        text.clear();
    }
};

UserProgram& userProgram()
{
    static UserProgram program;
    // Let go with the application, while the engine's thread can still be ended.
    static const bool dropped = QCoreApplication::instance() && (qAddPostRoutine([] { userProgram().forget(); }), true);
    Q_UNUSED(dropped);
    return program;
}

CheckCode userCheckCode(const QString& recpno)
{
    const QString missing = QStringLiteral("W(檢查碼)自訂函數udfchkrecno不存在，不可列印發票");
    const QString file = core::findProgramOnPath(kUdfName);
    if (file.isEmpty())
        return refused(missing);
    QFile source(file);
    const QByteArray text = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
    UserProgram& program = userProgram();
    // The file is read on every call but run again only when its path or text differs from what is
    // held.
    if (!program.host || program.file != file || program.text != text) {
        // The old program goes first and the fields are filled only once the function is found, so
        // a failed load leaves nothing held and the next call tries again.
        program.forget();
        auto host = std::make_unique<script::ScriptHost>();
        if (!host->runFile(file))
            return refused(QStringLiteral("W(檢查碼)自訂函數udfchkrecno有誤，不可列印發票:") + host->lastError().text());
        const QJSValue function = host->engine().globalObject().property(kUdfName);
        if (!function.isCallable())
            return refused(missing);
        program.file = file;
        program.text = text;
        program.host = std::move(host);
        program.function = function;
    }
    script::ScriptHost& host = *program.host;
    const QJSValue result = host.call(program.function, {QJSValue(recpno)});
    if (host.failed())
        return refused(QStringLiteral("W(檢查碼)自訂函數udfchkrecno有誤，不可列印發票:") + host.lastError().text());
    // Format 'f' with no decimals writes a number such as 7.0 as "7" and keeps large ones out of
    // exponent form.
    QString code = result.isNumber() ? QString::number(result.toNumber(), 'f', 0) : result.toString().trimmed();
    // Undefined and null turn into the words "undefined" and "null", not into empty text, so they
    // are tested on the value itself.
    if (result.isUndefined() || result.isNull() || code.isEmpty())
        return refused(QStringLiteral("W(檢查碼)自訂函數udfchkrecno沒有傳回檢查碼，不可列印發票"));
    return {code, QString()};
}

}  // namespace

// For AB12345678 the letters give (10 + 11) / 2 = 10, so t = 1 + 9 * 0 = 1. The digits weighted 8
// down to 1 add up to 120, and (120 + 1) % 10 = 1.
int chkrecno(const QString& lnchkno)
{
    int d[8];
    if (lnchkno.size() < 10 || !isTrackLetter(lnchkno.at(0)) || !isTrackLetter(lnchkno.at(1)) || !digitsOf(lnchkno, d))
        return -1;
    const int h = (methodThreeLetter(lnchkno.at(0)) + methodThreeLetter(lnchkno.at(1))) / 2;
    const int t = h / 10 % 10 + 9 * (h % 10);
    int a = 0;
    for (int i = 0; i < 8; ++i)
        a += d[i] * (8 - i);
    return (a + t) % 10;
}

CheckCode checkCode(int method, const QString& recpno)
{
    if (method < 1 || method > 5)
        return refused(QStringLiteral("W(檢查碼)資料不完整，不可列印發票"));
    if (method == 5)
        return userCheckCode(recpno);
    // Padding makes positions 0 to 9 readable in a short number; the blanks then fail the letter
    // or digit test and end in a refusal.
    const QString n = recpno.leftJustified(10, QLatin1Char(' '));
    if ((method == 1 || method == 3) && !(isTrackLetter(n.at(0)) && isTrackLetter(n.at(1))))
        return refused(trackRefusal(n));
    int d[8];
    if (!digitsOf(n, d))
        return refused(numberRefusal(n));
    switch (method) {
    case 1: {
        // AB12345678: letters 1 + 1 * 3 = 4, weighted digits 160, so 164 and 9 - 4 = 5.
        static constexpr int weights[8] = {7, 9, 1, 3, 7, 9, 1, 3};
        int s = methodOneLetter(n.at(0)) + methodOneLetter(n.at(1)) * 3;
        for (int i = 0; i < 8; ++i)
            s += d[i] * weights[i];
        return {QString::number(9 - s % 10), QString()};
    }
    case 2: {
        int a = 0;
        for (int i = 0; i < 8; ++i)
            a = a * 10 + d[i];
        // The remainders 10, 11 and 12 fold to 0, 1 and 2, which keeps the code to one digit.
        return {QString::number(a % 13 % 10), QString()};
    }
    case 3:
        return {QString::number(chkrecno(n)), QString()};
    default:
        // Method 4. 12345678 gives 1*4 + 2*3 + 5*8 + 6*7 = 92; a result below 10 is written as one
        // digit.
        return {QString::number((d[0] * d[3] + d[1] * d[2] + d[4] * d[7] + d[5] * d[6]) % 100), QString()};
    }
}

}  // namespace tav::invoices
