#pragma once
// What the cursor's files share (cursor.h is the cursor's interface): the sizes of the window
// of a cursor read on demand, the test for text fields, the prefetch of a row's texts and the
// conditions of the rows after or before a row.

#include "platform/store/field_value.h"
#include "platform/store/schema_def.h"
#include "platform/store/tag_key.h"

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace tav::store::cursor_parts {

constexpr int kPage = 64;        // rows read at a time by a cursor read on demand as it moves on
constexpr int kFirstPage = 16;   // rows read where it lands (top, bottom, a sought key)
constexpr int kWindow = 256;     // rows it keeps at most

inline bool isText(const FieldDef& f) { return f.type == FieldType::Char || f.type == FieldType::Memo; }

// Asks the processor for the characters of the texts among `values` ahead of their use: the
// texts of many rows lie apart in memory, and their reads overlap this way rather than wait
// one after another.
inline void prefetchTexts(const QVariant* values, size_t count)
{
    for (const QVariant* v = values; v != values + count; ++v)
        if (holds<QString>(*v)) {
            // The characters, and the count of the text's holders just before them.
            const char* chars = reinterpret_cast<const char*>(static_cast<const QString*>(v->constData())->constData());
            __builtin_prefetch(chars);
            __builtin_prefetch(chars - 16, 1);
        }
}

// The conditions, each with its values, whose rows follow the row of `values` and `rid` in the
// order (or precede it), each a plain index range: equal on the first parts and beyond on the
// next one.
void chain(const std::vector<KeyPart>& order, const std::vector<FieldDef>& fields, const QVariantList& values,
           qint64 rid, bool forward, std::vector<std::pair<QString, QVariantList>>& out);

}  // namespace tav::store::cursor_parts
