#pragma once
// A kept value of a field (see normaliseValue()) bound to a statement's place as boundValue()
// gives it, without the copies of that form on the common types: texts, numbers and dates
// straight from the value. The one binding of the rows the store writes; a row can also be
// encoded in that form ahead of its write (EncodedRows), while its values are at hand.

#include "platform/store/schema_def.h"

#include <QVariant>
#include <memory>
#include <vector>

namespace tav::store {

class Statement;

void bindKept(Statement& q, int place, const FieldDef& f, const QVariant& v);

// Rows' values encoded as bindKept() binds them, packed one after another in blocks: a row
// appended is encoded once, as it comes, and its insert later binds from these bytes in order
// instead of reading the scattered values again. Copies share the blocks (never written again).
class EncodedRows {
public:
    // The values of `fields` at `places` (fields' indexes, in the insert's order) encoded;
    // nullptr when one of them has no encoded form (the row is then bound from its values).
    const char* add(const std::vector<FieldDef>& fields, const std::vector<int>& places, const QVariant* values);
    // An encoded row bound to the places 0 to count - 1 of `q`; its texts stay held here, so
    // the bindings must be cleared (or bound again) before these rows are.
    static void bind(Statement& q, const char* row, size_t count);
    bool isEmpty() const { return m_blocks.empty(); }
    void clear();

private:
    char* room(size_t size);
    std::vector<std::shared_ptr<char[]>> m_blocks;
    size_t m_used = 0;   // bytes taken in the last block
    size_t m_size = 0;   // the last block's size
};

}  // namespace tav::store
