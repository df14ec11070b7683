#pragma once
// Text criteria of the register lists as the selections compare them: a stored text
// matches when the two agree over the length of the shorter one, trailing blanks ignored.
// A criterion padded to the field's width therefore compares whole; a shorter one matches
// every stored text that begins with it. Every value goes in as a bound parameter.

#include <QString>
#include <QVariantList>

namespace tav::registers {

struct SqlCondition {
    QString sql;
    QVariantList params;
};

// The condition that `column` (a C(width) field, stored without trailing blanks) agrees
// with `criterion` over the shorter length. The criterion is first cut to the field's width.
SqlCondition agreesOverShorter(const QString& column, const QString& criterion, int width);

// The condition that `column`, read as a text of `width` positions, lies from `from` to
// `to` (both inclusive, each read as a text of that width). A missing lower bound
// (`from` null) takes blank codes too.
SqlCondition codeBetween(const QString& column, const QString& from, const QString& to, int width);

// A text as a bound value: never the null text, which would bind as NULL.
QString bindable(const QString& text);

// `text` cut to `width` positions and blank-filled up to it.
QString padded(const QString& text, int width);

}  // namespace tav::registers
