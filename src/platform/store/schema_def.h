#pragma once
// Declarations of tables, index tags and views: the schema catalogue states them as data,
// the store creates and executes them.

#include <QString>
#include <QStringList>
#include <vector>

namespace tav::store {

enum class FieldType : char { Char = 'C', Numeric = 'N', Date = 'D', Integer = 'I', Logical = 'L', Memo = 'M' };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Char;
    int width = 0;          // C and N: positions (Big5 positions for C)
    int decimals = 0;       // N only
    bool nullable = false;  // every field is not null but two
    bool chinese = false;   // C text that may hold Chinese: ordered and compared by the BIG5 collation
};

struct TagDef {
    QString name;            // unique within its table only
    QString expression;      // key as written: "recpno + STR(pkno, 5, 0)"
    bool notDeleted = false; // was filtered FOR NOT DELETED(): a plain index here
    bool unique = false;     // the one primary key, outrecpn
};

struct TableDef {
    QString database;        // "tax", "st" or "ga"
    QString name;            // lower case
    std::vector<FieldDef> fields;   // in table order
    std::vector<TagDef> tags;       // in order of creation
};

enum class ViewKind { HeaderEntry, ItemEntry, Search };

struct ViewDef {
    QString database;
    QString name;                  // "outrecp_v", "outrecp_sv"
    QString table;                 // source table of the same database
    ViewKind kind = ViewKind::HeaderEntry;
    std::vector<FieldDef> columns; // declared types, in table order
    QStringList keyFields;         // write-back key
    QStringList updatableFields;
    bool sendUpdates = false;
    // Rows: header entry views every row; item entry views the rows whose `filterField`
    // equals `headerField` of the current row of `headerView`; search views the rows whose
    // `filterField` >= the parameter pkeyvalue.
    QString filterField;
    QString headerView;
    QString headerField;
    QStringList order;             // ORDER BY fields, ascending
    QStringList updatableTables;   // "tax!outrecp"
};

// Whether a write sends `field`, by a list of the fields it may write (empty: every field).
inline bool updatesField(const QStringList& updatable, const QString& field)
{
    return updatable.isEmpty() || updatable.contains(field, Qt::CaseInsensitive);
}

}  // namespace tav::store
