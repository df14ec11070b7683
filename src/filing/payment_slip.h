#pragma once
// The cells of the tax payment slip: the payable amount spelt digit by digit in capital
// numerals and in full-width digits, and the giro account in full-width digits, each read
// from the right (cell 1 the units, or the account's last character).

#include <QStringList>
#include <QVariantMap>

namespace tav::filing {

constexpr int kSlipCells = 10;

struct SlipCells {
    QStringList capital;     // cGTax1..10: "*" above the amount's highest digit
    QStringList fullWidth;   // cSTax1..10: the same in full-width digits
    QStringList account;     // cATax1..10: empty beyond the account's characters
    bool hasAccount = false; // nATax
};

// From a payable amount in whole units (above 0, at most ten digits) and the account as
// typed (digits; blanks around it do not count).
SlipCells slipCells(qint64 amount, const QString& account);

// The cells as the slip's report reads them: cGTax<n>, cSTax<n>, cATax<n> and nATax.
QVariantMap slipVariables(const SlipCells& cells);

}  // namespace tav::filing
