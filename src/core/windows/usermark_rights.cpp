/*
 * Draws a rights cell as a centred check box and turns a left click or the space bar into a call
 * of the toggle function. The delegate changes no data itself: that function decides what happens,
 * and each paint reads the state from the model again.
 */
#include "core/windows/usermark_rights.h"

#include "framework/grids/grid_model.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tav::core::windows {

RightsCheckDelegate::RightsCheckDelegate(std::function<void(int, int)> toggle, QObject* parent)
    : QStyledItemDelegate(parent), m_toggle(std::move(toggle))
{
}

void RightsCheckDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // With a model of another class the pointer is null and the box is drawn unticked.
    const auto* model = qobject_cast<const framework::GridModel*>(index.model());
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // Without its text the item still draws its background and selection, on which the box then
    // lies.
    cell.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    QStyleOptionButton box;
    box.rect = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, widget);
    box.rect.moveCenter(option.rect.center());
    const bool on = model && model->value(index.row(), index.column()).toBool();
    box.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
    style->drawControl(QStyle::CE_CheckBox, &box, painter, widget);
}

bool RightsCheckDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem&,
                                      const QModelIndex& index)
{
    if (!(model->flags(index) & Qt::ItemIsEditable))
        return false;
    // Only the release counts, so that press and release together toggle once.
    const bool click = event->type() == QEvent::MouseButtonRelease &&
                       static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    const bool space = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
    if (!click && !space)
        return false;
    m_toggle(index.row(), index.column());
    return true;
}

}  // namespace tav::core::windows
