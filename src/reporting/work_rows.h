#pragma once
// Filling a print's work table: the rows gathered for the report appended in one step.

#include <QString>
#include <QVariantList>

#include <vector>

namespace tav::store {
class Cursor;
}

namespace tav::reporting {

// Appends `rows` (values in the work table's field order) to `work` in one transaction of its
// database: either every row is added or none is. False, with the reason in `error`, when the
// transaction cannot begin or commit or a row does not fit.
bool appendWorkRows(store::Cursor& work, const std::vector<QVariantList>& rows, QString* error = nullptr);

}  // namespace tav::reporting
