/*
 * Validates identity numbers by weighted digit sums and rewrites the symbols of a formatted
 * number. chkid picks one of two checkers by kind; both test length and digits before indexing,
 * because digitAt relies on it. ntop works apart from them, and no state is kept.
 */
#include "core/chkid.h"

#include "platform/store/round.h"

namespace tav::core {

namespace {

bool allDigits(QStringView text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

int digitAt(QStringView text, int i) { return text.at(i).unicode() - '0'; }

bool businessNumberValid(QStringView n)
{
    if (n.size() != 8 || !allDigits(n))
        return false;
    static const int weights[8] = {1, 2, 1, 2, 1, 2, 4, 1};
    int sum = 0;
    for (int i = 0; i < 8; ++i) {
        const int product = digitAt(n, i) * weights[i];
        // 12345675 gives 1+4+3+8+5+3+10+5 = 39, where 12 adds 1+2 and 28 adds 2+8; 39 is no
        // multiple of 5, but with 7 in seventh place 40 passes.
        sum += product / 10 + product % 10;
    }
    if (sum % 5 == 0)
        return true;
    // For a seventh digit 7 the product 28 counts as 10 above; its digit sum 1 may be meant.
    return digitAt(n, 6) == 7 && (sum + 1) % 5 == 0;
}

bool personalNumberValid(QStringView n)
{
    // Codes of the letters A to Z of the first character.
    static const int letterCodes[26] = {10, 11, 12, 13, 14, 15, 16, 17, 34, 18, 19, 20, 21,
                                        22, 35, 23, 24, 25, 26, 27, 28, 29, 32, 30, 31, 33};
    if (n.size() != 10 || !allDigits(n.mid(1)))
        return false;
    const QChar first = n.at(0).toUpper();
    if (first < QLatin1Char('A') || first > QLatin1Char('Z'))
        return false;
    const int code = letterCodes[first.unicode() - 'A'];
    // For A123456789 the code 10 gives 1 + 0*9 = 1, the next eight digits add 120 and the last
    // adds 9: 130 passes.
    int sum = code / 10 + (code % 10) * 9;
    for (int i = 1; i <= 8; ++i)
        sum += digitAt(n, i) * (9 - i);
    sum += digitAt(n, 9);
    return sum % 10 == 0;
}

}  // namespace

bool chkid(const QString& kind, const QString& number)
{
    const QString n = number.trimmed();
    if (kind == QLatin1String("C"))
        return businessNumberValid(n);
    if (kind == QLatin1String("P"))
        return personalNumberValid(n);
    return false;
}

QString ntop(double value, const QString& code, const QString& decimals)
{
    const int places = qBound(0, decimals.trimmed().toInt(), 18);
    QString text = QString::number(store::round(value, places), 'f', places);
    // Filled with blanks to 13, so at(i) stays in range and symbols missing from a short code
    // become blanks.
    const QString padded = code.leftJustified(13, QLatin1Char(' '), true);
    static const QString symbols = QStringLiteral("0123456789.+-");
    // With code "1x" a 0 becomes 1 and, one round later, x.
    for (int i = 0; i < symbols.size(); ++i)
        text.replace(symbols.at(i), padded.at(i));
    return text;
}

}  // namespace tav::core
