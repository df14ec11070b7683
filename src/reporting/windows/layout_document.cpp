/*
 * Holds the layout being edited as a value and tells its views through changed(); undo puts back
 * whole earlier copies, and the modified state comes from comparing JSON text with the last saved
 * text.
 */
#include "reporting/windows/layout_document.h"

#include <QDir>
#include <QFileInfo>

namespace tav::reporting::windows {

namespace {
constexpr int undoSteps = 200;
}

LayoutDocument::LayoutDocument(QString path, report::Layout layout, QObject* parent)
    : QObject(parent), m_path(std::move(path)), m_layout(std::move(layout)), m_saved(report::layoutToJson(m_layout))
{
}

void LayoutDocument::edit(const std::function<void(report::Layout&)>& change)
{
    report::Layout before = m_layout;
    change(m_layout);
    // Equal JSON means nothing to undo, so no step is kept and changed() is not sent.
    if (report::layoutToJson(before) == report::layoutToJson(m_layout))
        return;
    m_undo.append(std::move(before));
    // The oldest copy goes first: the 201st step drops step 1.
    if (m_undo.size() > undoSteps)
        m_undo.removeFirst();
    Q_EMIT changed();
}

void LayoutDocument::undo()
{
    if (m_undo.isEmpty())
        return;
    m_layout = m_undo.takeLast();
    Q_EMIT changed();
}

bool LayoutDocument::isModified() const { return report::layoutToJson(m_layout) != m_saved; }

bool LayoutDocument::save(QString* error)
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("報表格式檔無法寫入:") + QDir::toNativeSeparators(m_path);
        return false;
    }
    if (!report::saveLayout(m_path, m_layout, error))
        return false;
    // Reached only after a successful write, so a failed save leaves the layout modified.
    m_saved = report::layoutToJson(m_layout);
    Q_EMIT changed();
    return true;
}

}  // namespace tav::reporting::windows
