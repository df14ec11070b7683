/*
 * A multi-selection list whose context menu cuts, copies and pastes entries as lines of clipboard
 * text, one entry per line.
 */
#include "framework/controls/lbox.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>

namespace tav::framework {

lbox::lbox(QWidget* parent, const QString& name) : QListWidget(parent)
{
    setObjectName(name);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

QMenu* lbox::editMenu()
{
    auto* menu = new QMenu(this);
    // popup() returns while the menu is still open, so the menu cannot be a local object; it
    // deletes itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction(QStringLiteral("剪  下")), &QAction::triggered, this, &lbox::cutEntries);
    connect(menu->addAction(QStringLiteral("覆  製")), &QAction::triggered, this, &lbox::copyEntries);
    connect(menu->addAction(QStringLiteral("貼 上")), &QAction::triggered, this, &lbox::pasteEntries);
    connect(menu->addAction(QStringLiteral("全 選")), &QAction::triggered, this, &QListWidget::selectAll);
    return menu;
}

void lbox::contextMenuEvent(QContextMenuEvent* e) { editMenu()->popup(e->globalPos()); }

void lbox::copyEntries()
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected())
            texts << item(i)->text();
    // With nothing selected the clipboard keeps its old content.
    if (!texts.isEmpty())
        QApplication::clipboard()->setText(texts.join(QLatin1Char('\n')));
}

void lbox::cutEntries()
{
    copyEntries();
    // Runs from the end because each removal shifts the later rows up. takeItem gives up
    // ownership, hence the delete.
    for (int i = count() - 1; i >= 0; --i)
        if (item(i)->isSelected())
            delete takeItem(i);
}

void lbox::pasteEntries()
{
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // With row 2 current the lines go in from row 2 and the old row 2 moves down; with no current
    // row they go at the end.
    const int at = currentRow() < 0 ? count() : currentRow();
    insertItems(at, lines);
}

}  // namespace tav::framework
