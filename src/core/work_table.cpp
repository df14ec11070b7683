/*
 * Makes, finds and drops temporary tables, with each definition kept in a map shared by the whole
 * program. Names are reduced by one rule throughout, so a full path and its last part mean the
 * same table. Creation checks the name and all fields before it touches an older table, then
 * closes, drops, creates, registers and opens in that order.
 */
#include "core/work_table.h"

#include "platform/store/builder.h"
#include "platform/store/catalogue.h"
#include "platform/store/database.h"
#include "platform/store/field_notation.h"

#include <QFileInfo>
#include <map>

namespace tav::core {

namespace {

std::map<QString, store::TableDef>& registry()
{
    static std::map<QString, store::TableDef> tables;   // by lower-case bare name
    return tables;
}

QString g_error;

}  // namespace

QString workTableName(const QString& name)
{
    // "C:\Tmp\AB12" becomes "ab12". The backslashes are turned first because QFileInfo splits at
    // them on Windows only.
    QString n = name.trimmed();
    n.replace(QChar('\\'), QChar('/'));
    return QFileInfo(n).fileName().toLower();
}

// The pointer holds until this table is dropped or made again; changes to other entries do not
// move it.
const store::TableDef* workTable(const QString& name)
{
    const auto it = registry().find(workTableName(name));
    return it == registry().end() ? nullptr : &it->second;
}

void dropWorkTable(const QString& name)
{
    const QString bare = workTableName(name);
    // The bare name goes into the SQL text as it is, hence the name check.
    if (!registry().erase(bare) || !store::isSqlName(bare))
        return;
    store::connection().exec(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(bare));
}

bool createdbf(store::DataSession& session, const QString& name, const QStringList& fieldDefs)
{
    g_error.clear();
    store::TableDef def;
    def.database = QStringLiteral("temp");
    def.name = workTableName(name);
    if (!store::isSqlName(def.name)) {
        g_error = QStringLiteral("工作檔名稱「%1」不對").arg(name);
        return false;
    }
    for (const QString& text : fieldDefs) {
        store::FieldDef f;
        if (!store::parseFieldDef(text, f, &g_error))
            return false;
        def.fields.push_back(f);
    }
    if (def.fields.empty()) {
        g_error = QStringLiteral("工作檔「%1」沒有欄位").arg(name);
        return false;
    }
    const QString selected = session.selectedAlias();
    session.close(def.name);
    dropWorkTable(def.name);
    if (!store::createTable(def, &g_error))
        return false;
    registry()[def.name] = def;
    // The registered definition is passed, not the local one, which ends with this call.
    if (!session.openTable(registry()[def.name], def.name)) {
        g_error = session.lastError();
        return false;
    }
    if (!selected.isEmpty())
        session.select(selected);
    return true;
}

QString lastWorkTableError() { return g_error; }

}  // namespace tav::core
