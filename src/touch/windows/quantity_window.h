#pragma once
// The quantity window `tqtyadd` of a set-meal item that asks for its quantity: the item's
// quantity in a box (1 when it has none yet), Command1 "確定" answers the box, Command2
// "取消" answers nothing.

#include <QDialog>
#include <optional>

class QDoubleSpinBox;
class QPushButton;

namespace tav::touch::windows {

class QuantityWindow : public QDialog {
    Q_OBJECT
public:
    QuantityWindow(double current, int decimals, QWidget* parent = nullptr);

    // Runs the window modally: the quantity confirmed, or nothing when it is cancelled.
    static std::optional<double> ask(double current, int decimals, QWidget* parent);

    QDoubleSpinBox* quantityBox() const { return m_quantity; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QDoubleSpinBox* m_quantity;
    QPushButton* m_confirm;
    QPushButton* m_cancel;
};

}  // namespace tav::touch::windows
