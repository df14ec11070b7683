#pragma once
// The figures a register line is given: the default tax of an output line, the tax merge
// of the "計算" button and the tax-included split of the bring-in.

#include <QList>
#include <QString>

namespace tav::registers {

// The tax an output line of `format` gets on a taxable line, from its amount and the
// entry's "2聯轉3聯" (`chktran`) and "稅分離" (`chktax`) boxes.
double defaultOutputTax(const QString& format, double amount, bool chktran, bool chktax);

// The tax an input line of `format` gets on a taxable line.
double defaultInputTax(const QString& format, double amount);

// A tax-included total split into amount and tax in whole units: the amount is the total
// divided by 1.05, rounded once, and the tax the rest, so amount + tax is the total.
struct Split {
    double amount = 0;
    double tax = 0;
};
Split splitTaxIncluded(double total);

// The fields the tax merge reads and changes.
struct MergeLine {
    QString recpfmt;
    QString idno;
    double amount = 0;
    double tax = 0;
};
// Every format-31 line without a buyer number and with a tax above 0 takes its tax into its
// amount; the number of lines changed.
int mergeTaxIntoAmount(QList<MergeLine*>& lines);

}  // namespace tav::registers
