#pragma once
// The save of the sales-data import: the work list becomes one output-register entry, new
// or merged into an existing one, under the register's rules in the import's variant. Every
// question and message comes first; the locks of the rows a merge rewrites are taken next;
// then one transaction that asks and waits for nothing, in which the serial, the merge's
// target and every invoice number are tested again before anything is written. A new import
// of more lines than one entry holds is saved as several entries (serial numbering). The
// lines are walked a batch at a time in each step.

#include "import/sale_staging.h"
#include "registers/entry_save.h"
#include "registers/line_rules.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tav::import {

struct ImportHeader {
    QDate datadate;      // "登錄日期"
    QString billno;      // "序        號" (a new entry)
    QString titleno;     // "公司代號"
    QString monthno;     // "申報年月"
    QString oldBillno;   // "原  序  號" (merge into this entry)
    bool defaultTaxType = false, defaultFormat = false;
    QString taxno, recpfmt;   // the window's default tax type and format
    bool olderFile = false;   // the older import: one format and tax type for every line
};

struct ImportSave {
    registers::SaveResult result = registers::SaveResult::Stopped;
    QStringList billnos;       // the entries written (the first is the window's serial)
    bool periodCleared = false;   // the period was closed: the window clears its box
};

// Saves `lines` (the work list, changed as the save goes: defaults, `recpno`, lines numbered
// 0 removed, and on success the serial and the new numbers).
ImportSave saveImport(const ImportHeader& header, QList<WorkLine>& lines, const registers::Prompter& prompter);

// The same save of packed lines (a long file's, sale_staging.h), read a batch at a time in
// every step, so that its memory does not grow with the lines; the packed lines stay as they
// were loaded.
ImportSave saveImport(const ImportHeader& header, const PackedLines& lines, const registers::Prompter& prompter);

}  // namespace tav::import
