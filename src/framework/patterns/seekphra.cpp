/*
 * Describes the phrase pick list as data: its caption, source table, sort field, and two columns
 * with their widths. PickWindow receives that declaration together with the caller's extra values
 * and does the rest.
 */
#include "framework/patterns/seekphra.h"

namespace tav::framework {

namespace {

PickDeclaration phrasePicker()
{
    PickDeclaration d;
    d.caption = QStringLiteral("片語選擇視窗");
    d.rows = PickRows::Table;   // the value handed in limits nothing
    d.source = QStringLiteral("phrase");
    d.order = {QStringLiteral("phraseno")};
    d.columns = {{QStringLiteral("phrasename"), QStringLiteral("片  語  內  容")},
                 {QStringLiteral("phraseno"), QStringLiteral("代號")}};
    d.widths = {300, 60};
    return d;
}

}  // namespace

seekphra::seekphra(const QVariantList& extra, QWidget* parent) : PickWindow(phrasePicker(), extra, parent) {}

}  // namespace tav::framework
