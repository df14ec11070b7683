#pragma once
// The rows of the register entry prints. The output entry print shows each line with the
// fields of its customer (found by the line's customer code); the input entry print shows
// the stored lines of an entry, in stored order, each once, with the name of the first
// supplier in code order that has the line's business ID (a blank name for a blank ID or
// for an ID no supplier has).

#include "platform/store/schema_def.h"

#include <QHash>
#include <QString>
#include <QVariantList>
#include <vector>

namespace tav::registers {

struct EntryPrintQuery {
    QString sql;
    QVariantList params;
    std::vector<store::FieldDef> fields;
};

// Every field of the input register lines of entry `billno`, then `supname`.
EntryPrintQuery inputEntryLines(const QString& billno);

// The customer fields that stand beside an output register line: every field of `ctm`,
// those whose names the line has already prefixed with "ctm_".
std::vector<store::FieldDef> customerFields();

// Customers by code, each as the values of customerFields(); an unknown code gives blanks.
class CustomerFields {
public:
    QVariantList of(const QString& ctmno);

private:
    QHash<QString, QVariantList> m_found;
};

}  // namespace tav::registers
