#pragma once
// The older import file: a table file of invoice rows read by the fields `guinum` (track
// and number), `tax` (the invoice total, tax included), `Date` (the tax), `cl_name` (the
// invoice date) and `tax_Number` (the buyer ID), into work lines of one format and tax type.

#include "import/sale_staging.h"

namespace tav::import {

// The file of the folder and name boxes: folder, separator, name and ".DBF" (found without
// regard to case).
QString olderFilePath(const QString& folder, const QString& name);

// Reads the file into lines numbered from 1 (rows marked deleted and rows without `guinum`
// left out), each completed with its clerk sub-range and customer. A file that is no table
// file, lacks one of the five fields or holds one as other than text, or a total or tax that
// is no number, or an invoice date that is blank or does not read in the date style, is
// refused with one message (the record named where there is one).
Staging loadOlderFile(const QString& path, const QString& recpfmt, const QString& taxno);

}  // namespace tav::import
