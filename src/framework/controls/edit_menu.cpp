/*
 * Builds a fresh edit menu for each right-click and opens it at the mouse; a chosen entry calls
 * the control's slot of that name.
 */
#include "framework/controls/edit_menu.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace tav::framework {

QMenu* editMenu(QWidget* control)
{
    auto* menu = new QMenu(control);
    // The menu deletes itself once closed; otherwise each right-click would leave one more child
    // on the control.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const struct {
        const char* caption;
        const char* slot;
    } entries[] = {{"剪  下", "cut"}, {"複  製", "copy"}, {"貼 上", "paste"}, {"全 選", "selectAll"}};
    for (const auto& e : entries) {
        QAction* a = menu->addAction(QString::fromUtf8(e.caption));
        QPointer<QWidget> target = control;
        const QByteArray slot = e.slot;
        QObject::connect(a, &QAction::triggered, control, [target, slot] {
            // Calling by name serves QLineEdit and QTextEdit alike, which share no base class with
            // these slots.
            if (target)
                QMetaObject::invokeMethod(target, slot.constData());
        });
    }
    return menu;
}

void installEditMenu(QWidget* control)
{
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the point in the control's coordinates, while popup() wants screen
    // coordinates.
    QObject::connect(control, &QWidget::customContextMenuRequested, control,
                     [control](const QPoint& at) { editMenu(control)->popup(control->mapToGlobal(at)); });
}

}  // namespace tav::framework
