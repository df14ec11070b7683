#pragma once
// Criteria that the register lists share: the company drop-down "公司代號" (code, name and
// `prntype` in code order, its value the code) with the company's name shown read-only
// beside it when the list is left, and the decimals that every list hands its layout.

#include "framework/forms/control_table.h"

#include <QVariantMap>

namespace tav::registers::windows {

// The company list `titleno` on `row` and the name box `titlename` beside it.
framework::ControlTable companyControls(int row);
// Fills the company list of `set` and makes its name box read-only.
void fillCompanyList(framework::ControlSet* set);
// The list's company code trimmed and blank-filled to ten positions.
QString companyCode(const framework::ControlSet* set);

// `cQtydec`, `cPridec`, `cAmodec`: the decimals of parameters 201, 202 and 203.
void putDecimals(QVariantMap& variables);

}  // namespace tav::registers::windows
