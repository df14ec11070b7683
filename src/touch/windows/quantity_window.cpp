/*
 * Asks for one number in a modal dialog and answers either the confirmed value or nothing. The
 * constructor prepares the box with its limits and starting value; ask runs the dialog and reads
 * the box only after a confirm.
 */
#include "touch/windows/quantity_window.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace tav::touch::windows {

QuantityWindow::QuantityWindow(double current, int decimals, QWidget* parent)
    : QDialog(parent), m_quantity(new QDoubleSpinBox(this)), m_confirm(new QPushButton(QStringLiteral("確定"), this)),
      m_cancel(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("tqtyadd"));
    setWindowTitle(QStringLiteral("數量"));
    m_quantity->setObjectName(QStringLiteral("qty"));
    // The decimals come before the range because the box rounds its limits to them. At its default
    // of 2 decimals, a minimum of 0.001 would become 0.
    m_quantity->setDecimals(decimals);
    // Nothing less than the smallest quantity its decimals write: a cancel is how none is sold.
    m_quantity->setRange(std::pow(10.0, -decimals), 99999);
    // The value comes after the range, which would otherwise cap it at the default maximum of
    // 99.99. A current quantity of 0 or less starts at 1, and one above 99999 is cut to that.
    m_quantity->setValue(current > 0 ? current : 1);
    // With the text selected, the first digit typed replaces the old quantity.
    m_quantity->selectAll();
    m_confirm->setObjectName(QStringLiteral("Command1"));
    // Enter confirms, so a quantity can be typed and answered from the keyboard.
    m_confirm->setDefault(true);
    m_cancel->setObjectName(QStringLiteral("Command2"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("數量"), this));
    row->addWidget(m_quantity);
    layout->addLayout(row);
    auto* commands = new QHBoxLayout;
    commands->addWidget(m_confirm);
    commands->addWidget(m_cancel);
    layout->addLayout(commands);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// An empty answer means cancelled and is distinct from every quantity, as the box cannot hold 0.
// The value is read while the window still exists.
std::optional<double> QuantityWindow::ask(double current, int decimals, QWidget* parent)
{
    QuantityWindow window(current, decimals, parent);
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.quantityBox()->value();
}

}  // namespace tav::touch::windows
