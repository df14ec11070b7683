#pragma once
// Check digits of Taiwanese identity numbers.

#include <QString>

namespace tav::core {

// Kind "C": an eight-digit uniform business number; kind "P": a personal identity-card
// number (a letter and nine digits). Blanks on both sides are ignored; any other kind,
// and any character that is not a digit where a digit belongs, gives false.
//
// A business number passes when its weighted digit sum is a multiple of 5 (the rule the
// tax authority has issued numbers under since April 2023; every number that passed the
// older multiple-of-10 rule passes it too). With 7 as the seventh digit, the sum plus one
// may be the multiple instead.
bool chkid(const QString& kind, const QString& number);

// The number with `decimals` places (a one-character text), every digit, point and sign
// replaced through `code`: characters 1-10 for the digits 0-9, 11 the point, 12 "+" and
// 13 "-". The replacements run symbol by symbol over the whole text, in that order.
QString ntop(double value, const QString& code, const QString& decimals);

}  // namespace tav::core
