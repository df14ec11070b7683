#pragma once
// The register entry prints, opened modally by the register windows' print buttons: the
// output entry print `ptrecp` ("銷項發票資料列印", layout `rptrecp`) prints the output
// register window's entry with the lines as that window holds them, each beside the fields
// of its customer; the input entry print `pelsrecp` ("進項發票資料列印", layout `rpelsrecp`)
// prints the input register window's entry with its stored lines, each with its supplier's
// name. Each works in its register window's data environment and changes nothing there;
// opened without one, it prints the stored entry whose serial `cBillno` holds.

#include "framework/patterns/print_window.h"
#include "registers/line_rules.h"

namespace tav::registers::windows {

class EntryPrint : public framework::PrintWindow {
    Q_OBJECT
public:
    EntryPrint(Register side, framework::PrintDeclaration declaration);

    // Whether the print works in a register window's data environment.
    bool printsFromCaller() const { return m_fromCaller; }

protected:
    // The entry's values (`cTitleno`, `cBillno`, `cMonthno`, `dDatadate`) from the header
    // view's current row; false when there is no entry.
    bool putEntry(QVariantMap& variables);
    QString headerView() const;
    QString lineView() const;

private:
    Register m_side;
    bool m_fromCaller = false;
};

class Ptrecp : public EntryPrint {
    Q_OBJECT
public:
    Ptrecp();

protected:
    bool prepareRun(framework::PrintRun& run, QVariantMap& variables) override;
};

class Pelsrecp : public EntryPrint {
    Q_OBJECT
public:
    Pelsrecp();

protected:
    bool prepareRun(framework::PrintRun& run, QVariantMap& variables) override;
};

}  // namespace tav::registers::windows
