#pragma once
// The list box `lbox`: a right-click opens the edit menu "剪  下", "覆  製", "貼 上",
// "全 選" on its entries (cut and copy the chosen entries' texts, paste the clipboard's
// lines as entries before the current one, select every entry).

#include <QListWidget>

class QMenu;

namespace tav::framework {

class lbox : public QListWidget {
    Q_OBJECT
public:
    explicit lbox(QWidget* parent = nullptr, const QString& name = QStringLiteral("lbox1"));

    // The edit menu, not yet shown (for the menu at the mouse and tests).
    QMenu* editMenu();

    void cutEntries();
    void copyEntries();
    void pasteEntries();

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
};

}  // namespace tav::framework
