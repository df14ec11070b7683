#pragma once
// The layout a designer edits: every change goes through edit(), which keeps the layout
// before it for undo and tells the views. Saving writes the whole file anew.

#include "platform/report/layout.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <functional>

namespace tav::reporting::windows {

class LayoutDocument : public QObject {
    Q_OBJECT
public:
    LayoutDocument(QString path, report::Layout layout, QObject* parent = nullptr);

    const report::Layout& layout() const { return m_layout; }
    const QString& path() const { return m_path; }

    // Applies `change`; a change that leaves the layout as it was is no step of undo.
    void edit(const std::function<void(report::Layout&)>& change);
    bool canUndo() const { return !m_undo.isEmpty(); }
    void undo();

    // True when the layout differs from the file as last read or saved.
    bool isModified() const;
    // Writes the file whole (its folder made first); false with a message for the user.
    bool save(QString* error);

Q_SIGNALS:
    void changed();

private:
    QString m_path;
    report::Layout m_layout;
    QByteArray m_saved;
    QList<report::Layout> m_undo;
};

}  // namespace tav::reporting::windows
