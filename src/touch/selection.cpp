/*
 * Reads and edits strings of fixed-width entries, each begun by a comma, that record the choices
 * of one goods touch. Keys are built by choiceKey, and the other functions find an entry by its
 * comma and key and then work by offset from there. The widths must therefore hold exactly, and
 * the setMeal flag must match the kind of string passed.
 */
#include "touch/selection.h"

#include "platform/store/round.h"
#include "platform/text/big5.h"

namespace tav::touch::selection {

namespace {

// 1 + 30 = 31 characters for a seasoning entry, 36 with the quantity of a set meal.
int entryLength(bool setMeal) { return 1 + kKeyWidth + (setMeal ? kQtyWidth : 0); }

// Position of the entry of `key` (its comma), -1 when none. Entries are looked for at their
// commas so that a key never matches across two entries.
int find(const QString& memo, const QString& key, int from = 0)
{
    return memo.indexOf(QLatin1Char(',') + key, from);
}

}  // namespace

QString rightNumber(double value, int width)
{
    // The value is rounded before the cast, which alone would drop the fraction. 2.6 in width 5
    // gives four blanks and "3"; the final true cuts longer numbers so that the width holds.
    return QString::number(static_cast<qlonglong>(store::round(value, 0))).rightJustified(width, QLatin1Char(' '), true);
}

QString groupCode(const QString& code)
{
    return text::big5Pad(text::big5Left(code, kGroupWidth), kGroupWidth);
}

QString choiceKey(const QString& group, int pkno) { return groupCode(group) + rightNumber(pkno, 10); }

QString sizeKey(int pkno) { return rightNumber(pkno, 10); }

bool holds(const QString& memo, const QString& key)
{
    return !memo.trimmed().isEmpty() && find(memo, key) >= 0;
}

double quantityOf(const QString& memo, const QString& key)
{
    const int at = find(memo, key);
    if (at < 0)
        return 0;
    // Skips the comma and the 30-character key to reach the 5 quantity characters.
    return memo.mid(at + 1 + kKeyWidth, kQtyWidth).trimmed().toDouble();
}

void addSeasoning(QString& memo, const QString& key)
{
    // A key already present is left alone, so repeated touches do not lengthen the string.
    if (find(memo, key) < 0)
        memo += QLatin1Char(',') + key;
}

void setMeal(QString& memo, const QString& key, double quantity)
{
    const int at = find(memo, key);
    if (at < 0)
        memo += QLatin1Char(',') + key + rightNumber(quantity, kQtyWidth);
    else
        memo.replace(at + 1 + kKeyWidth, kQtyWidth, rightNumber(quantity, kQtyWidth));
}

void remove(QString& memo, const QString& key, bool setMeal)
{
    // The search resumes at the same position because the removal has pulled the following entry
    // there.
    for (int at = find(memo, key); at >= 0; at = find(memo, key, at))
        memo.remove(at, entryLength(setMeal));
}

QStringList keysOfGroup(const QString& memo, const QString& group, bool setMeal)
{
    const QString g = groupCode(group);
    QStringList keys;
    // Jumps a whole entry at a time, so a comma inside a key is not taken for the start of another
    // entry.
    for (int at = memo.indexOf(QLatin1Char(',')); at >= 0; at = memo.indexOf(QLatin1Char(','), at + entryLength(setMeal))) {
        const QString key = memo.mid(at + 1, kKeyWidth);
        if (key.startsWith(g))
            keys << key;
    }
    return keys;
}

QString joinTexts(const QStringList& entries)
{
    QString out;
    // "a" and "b" become ",a,b" here and "a,b" once the first comma is dropped.
    for (const QString& e : entries)
        out += QLatin1Char(',') + e;
    if (out.trimmed().size() > 1)
        out.remove(0, 1);
    return out;
}

QString addonText(const QString& name, double addprice)
{
    QString out = name.trimmed();
    if (addprice != 0)
        out += QStringLiteral("(+") + QString::number(static_cast<qlonglong>(store::round(addprice, 0))) + QLatin1Char(')');
    return out;
}

}  // namespace tav::touch::selection
