#pragma once
// The total of a printed invoice in capital numerals, one numeral per box from ten-millions
// down to units.

#include <QString>
#include <QStringList>

namespace tav::invoices {

struct TotalNumerals {
    QStringList boxes;   // eight numerals, ten-millions first
    QString refusal;     // a stop message (kind letter first) when the total cannot be printed
    bool ok() const { return refusal.isEmpty(); }
};

// The total as a whole number (halves away from zero), zero-filled to eight digits, each
// digit its numeral. A total that rounds to 100,000,000 or more has no room in the eight
// boxes, and a negative total cannot be written in them: both are refused, never printed
// with digits lost.
TotalNumerals totalNumerals(double tamount);

}  // namespace tav::invoices
