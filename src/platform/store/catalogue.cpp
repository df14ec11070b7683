/*
 * Resolves table and view names through two look-up functions held in one function-local static,
 * which setCatalogue() replaces. Until they are set, findTable() and findView() return nullptr.
 * Both reduce the name first, so the installed look-ups receive it bare and in lower case.
 */
#include "platform/store/catalogue.h"

namespace tav::store {

namespace {

struct Hooks {
    TableLookup tables;
    ViewLookup views;
};

Hooks& hooks()
{
    static Hooks h;
    return h;
}

// " Tax!OutRecp " becomes "outrecp"; the cut is at the first "!".
QString bareName(const QString& name)
{
    const qsizetype bang = name.indexOf(QLatin1Char('!'));
    return (bang >= 0 ? name.mid(bang + 1) : name).trimmed().toLower();
}

}  // namespace

void setCatalogue(TableLookup tables, ViewLookup views)
{
    hooks().tables = std::move(tables);
    hooks().views = std::move(views);
}

const TableDef* findTable(const QString& name)
{
    return hooks().tables ? hooks().tables(bareName(name)) : nullptr;
}

const ViewDef* findView(const QString& name)
{
    return hooks().views ? hooks().views(bareName(name)) : nullptr;
}

int fieldIndex(const std::vector<FieldDef>& fields, const QString& name)
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

const FieldDef* findField(const std::vector<FieldDef>& fields, const QString& name)
{
    const int i = fieldIndex(fields, name);
    // Points into `fields`, so it is valid only until that vector is changed or destroyed.
    return i < 0 ? nullptr : &fields[static_cast<size_t>(i)];
}

bool isSqlName(const QString& name)
{
    if (name.isEmpty() || name.size() > 64 || name[0].isDigit())
        return false;
    // isLetterOrNumber() also accepts letters beyond ASCII, so the 0x80 bound is what keeps a name
    // such as "é" out.
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != QLatin1Char('_'))
            return false;
    return true;
}

const TagDef* findTag(const TableDef& table, const QString& name)
{
    for (const TagDef& t : table.tags)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

}  // namespace tav::store
