#pragma once
// The return print windows `pbusi403` and `pbusi401`, twins on the print-window pattern: the
// return of the serial that the return window handed over (cAppno), on plain paper or on the
// pre-printed form as parameter 352 says, or its tax payment slip, whose amount (nTotTax) and
// giro account are spelt out cell by cell. The slip runs over one row: its company's.

#include "filing/return_form.h"
#include "framework/patterns/print_window.h"

namespace tav::filing::windows {

// What the twins differ in.
struct PrintKind {
    ReturnForm form;
    QString name;
    QString caption;
    QString plainReport;       // the return on plain paper
    QString preprintedReport;  // the return on the pre-printed form
    QString type;              // cTtype and the end of the report's title
};

const PrintKind& printKind403();
const PrintKind& printKind401();

class pbusi : public framework::PrintWindow {
    Q_OBJECT
public:
    explicit pbusi(const PrintKind& kind);

    const PrintKind& kind() const { return m_kind; }

protected:
    bool prepareRun(framework::PrintRun& run, QVariantMap& variables) override;

private:
    bool prepareReturn(framework::PrintRun& run, QVariantMap& variables);
    bool prepareSlip(framework::PrintRun& run, QVariantMap& variables);
    void printKindChosen();

    PrintKind m_kind;
};

}  // namespace tav::filing::windows
