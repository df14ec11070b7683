#pragma once
// The check boxes of the rights grid: a rights cell painted as a check box and toggled by
// a click or the space bar while the grid's cells may be changed.

#include <QStyledItemDelegate>
#include <functional>

namespace tav::core::windows {

class RightsCheckDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // `toggle(row, column)` runs when the user ticks or unticks a cell.
    RightsCheckDelegate(std::function<void(int row, int column)> toggle, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    std::function<void(int, int)> m_toggle;
};

}  // namespace tav::core::windows
