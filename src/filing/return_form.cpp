/*
 * Supplies the table and field names by which returns are read, calculated and stored. The lists
 * are static and handed out by reference, so callers share one copy.
 */
#include "filing/return_form.h"

#include "platform/store/catalogue.h"

namespace tav::filing {

QString returnTable(ReturnForm form)
{
    return form == ReturnForm::f403 ? QStringLiteral("business") : QStringLiteral("busi401");
}

const QStringList& returnNumberFields()
{
    // Read from the catalogue once it is there (an empty list is not kept).
    static QStringList fields;
    // The fields of "business" serve both forms. While the table is not found the list stays
    // empty, and the next call looks again.
    if (fields.isEmpty())
        if (const store::TableDef* t = store::findTable(QStringLiteral("business")))
            for (const store::FieldDef& f : t->fields)
                if (f.type == store::FieldType::Numeric && !f.name.startsWith(QLatin1Char('_')))
                    fields << f.name;
    return fields;
}

const QStringList& customsBoxes()
{
    static const QStringList boxes{"ip78", "ip79", "ip80", "ip81"};
    return boxes;
}

QString loadedPartOf(const QString& customsBox) { return QLatin1Char('_') + customsBox; }

const QStringList& boxesAbsentFrom401()
{
    // Built once, on first use. fo73 and fo74 fall between the loop and the names added after it,
    // so they are not in the list; nor are ta101, ta107 and ta108, which the 401's calculation
    // uses.
    static const QStringList fields = [] {
        QStringList out{"on3", "on4", "on8", "on11", "on12", "on16", "on20", "on24"};
        for (int n = 52; n <= 66; ++n)
            out << QStringLiteral("os%1").arg(n);
        for (int n = 67; n <= 72; ++n)
            out << QStringLiteral("fo%1").arg(n);
        out << "fo75" << "fo76";
        for (int n = 102; n <= 106; ++n)
            out << QStringLiteral("ta%1").arg(n);
        out << "ta109" << "ot26" << "irat50" << "iptax51";
        return out;
    }();
    return fields;
}

}  // namespace tav::filing
