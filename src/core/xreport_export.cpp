/*
 * Runs an export program in a script host, and makes a new program by copying the template files
 * under another name. A running program sees the caller's variables and two objects: one walks the
 * report cursor, the other offers routines for files, messages and opening results. Text goes out
 * through a routine that accepts only targets below the temporary folder. Failures of a run or a
 * copy come back as false with a message for the caller to show.
 */
#include "core/xreport_export.h"

#include "core/atomic_file.h"
#include "core/list_output.h"
#include "core/report_rows.h"
#include "core/site.h"
#include "core/tempfile.h"
#include "core/xreport.h"
#include "platform/script/script_host.h"
#include "platform/script/script_values.h"
#include "platform/store/cursor.h"
#include "platform/ui/msgbox.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tav::core {

namespace {

// An export may walk many rows: a longer limit than an adjust program's, still bounded.
constexpr int kExportTimeLimitMs = 120000;

// `path` must already be absolute and cleaned. The added slash keeps a neighbour out: /tmp/ab is
// not inside /tmp/a.
bool inside(const QString& path, const QString& folder)
{
    const QString f = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return path == f || path.startsWith(f + QLatin1Char('/'));
}

}  // namespace

// The report cursor as an export program sees it.
class ExportCursor : public QObject {
    Q_OBJECT
public:
    // Holds a reference, not a copy: the program moves the report cursor itself, which must
    // outlive this object.
    explicit ExportCursor(store::Cursor& cursor) : m_cursor(cursor) {}

    Q_INVOKABLE QStringList fields() const
    {
        QStringList names;
        for (const store::FieldDef& f : m_cursor.fields())
            names << f.name;
        return names;
    }
    Q_INVOKABLE int count() const { return m_cursor.rowCount(); }
    Q_INVOKABLE bool goTop() { return m_cursor.goTop(); }
    Q_INVOKABLE bool skip() { return m_cursor.skip(); }
    Q_INVOKABLE bool eof() const { return m_cursor.eof(); }
    Q_INVOKABLE int recno() const { return m_cursor.recno(); }
    Q_INVOKABLE QVariant value(const QString& field) const
    {
        const QVariant v = m_cursor.value(field);
        // Dates reach the program as text; other values pass as the cursor gives them.
        return v.typeId() == QMetaType::QDate ? QVariant(script::dateText(v.toDate())) : v;
    }

private:
    store::Cursor& m_cursor;
};

// The routines an export program may call.
class ExportRoutines : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QString tempfile(const QString& kind) const { return core::tempfile(kind); }
    Q_INVOKABLE QString csvLine(const QVariantList& values) const { return core::csvLine(values); }
    Q_INVOKABLE bool excelopen(const QString& path) const { return core::excelopen(path, 1); }
    Q_INVOKABLE bool wordopen(const QString& path) const { return core::wordopen(path); }
    Q_INVOKABLE int msgbox(const QString& text) const { return ui::msgbox(text); }
    // Writes the file whole (UTF-8). Only inside the temporary folder, so that no program
    // ever overwrites a database, the settings or a layout.
    Q_INVOKABLE bool writeText(const QString& path, const QString& text) const
    {
        // A relative path starts from the site's folder. Cleaning resolves ".." before the test,
        // so a path that climbs out of the temporary folder is judged by where it ends.
        const QString target =
            QDir::cleanPath(QFileInfo(QDir::isAbsolutePath(path) ? path : site().path(path)).absoluteFilePath());
        // The second test is needed because inside() also accepts the folder itself, which cannot
        // be written as a file.
        if (!inside(target, tempPath()) || target == QDir::cleanPath(QFileInfo(tempPath()).absoluteFilePath())) {
            ui::msgbox(QStringLiteral("W匯出檔只能寫入暫存資料夾:") + path);
            return false;
        }
        // Subfolders named in the path are made first, as the write needs them.
        QDir().mkpath(QFileInfo(target).absolutePath());
        QString error;
        if (!writeFileAtomically(target, text.toUtf8(), false, &error)) {
            ui::msgbox(QStringLiteral("W檔案無法寫入:") + path);
            return false;
        }
        return true;
    }
};

bool runExportProgram(const QString& file, store::Cursor& cursor, const QVariantMap& variables, QString* error)
{
    script::ScriptHost host(kExportTimeLimitMs);
    // The variables go in one way: the map is const, so nothing the program assigns is written
    // back to the caller here.
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        host.setValue(it.key(), it.value());
    // Both objects are lent by address and end with this function, so they serve the program only
    // while runFile is at work.
    ExportCursor rows(cursor);
    ExportRoutines routines;
    host.expose(QStringLiteral("rptcursor"), &rows);
    host.expose(QStringLiteral("kv"), &routines);
    // The program starts at the first row wherever the caller left the cursor.
    cursor.goTop();
    if (host.runFile(file))
        return true;
    if (error)
        *error = QStringLiteral("匯出格式檔有誤,請修正:") + host.lastError().text();
    return false;
}

bool copyExportTemplate(const QString& name, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    // The name becomes the start of a file name in the program folder; a separator would point to
    // another folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.startsWith(QLatin1Char('.')))
        return fail(QStringLiteral("匯出格式檔名稱不正確:") + name);
    const QDir folder(programFolder());
    QStringList sources;
    // baseName() ends at the first dot, so every file of the template is found whatever follows
    // its stem, in either letter case.
    for (const QString& f : folder.entryList(QDir::Files))
        if (QFileInfo(f).baseName().compare(QLatin1String(exportTemplateStem), Qt::CaseInsensitive) == 0)
            sources << f;
    if (sources.isEmpty())
        return fail(QStringLiteral("匯出格式範本檔 prg/stdrptexport 不存在,無法產生匯出格式檔"));
    for (const QString& f : sources) {
        QFile in(folder.filePath(f));
        if (!in.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("檔案無法讀取:") + folder.filePath(f));
        const QByteArray bytes = in.readAll();
        // The complete suffix keeps all that follows the first dot: with the name ex_a, a template
        // file ending in .x.y is copied to ex_a.x.y.
        const QString suffix = QFileInfo(f).completeSuffix();
        const QString target = folder.filePath(name + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix));
        // The first failure ends the copy; files written before it stay in the folder.
        if (!writeFileAtomically(target, bytes, false))
            return fail(QStringLiteral("檔案無法寫入:") + target);
    }
    return true;
}

}  // namespace tav::core

#include "xreport_export.moc"
