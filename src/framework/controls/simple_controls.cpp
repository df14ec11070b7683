/*
 * Thin subclasses of Qt widgets that join the focus controller and get the key map as they are
 * built, so that windows need not do it. The option group keeps its state in a QButtonGroup, whose
 * ids are the option numbers used by value(), setValue() and the signal.
 */
#include "framework/controls/simple_controls.h"

#include "framework/base/focus_controller.h"
#include "framework/base/key_map.h"

#include <QButtonGroup>
#include <QVBoxLayout>

namespace tav::framework {

namespace {

void entryControl(QWidget* w)
{
    focusController().join(w, EntryRule::Editing);
    installKeyMap(w);
}

}  // namespace

combo::combo(QWidget* parent) : QComboBox(parent) { entryControl(this); }

void combo::showPopup()
{
    // Set before the list opens, so code that runs during the opening already sees it.
    pdropdown = true;
    QComboBox::showPopup();
}

chkbox::chkbox(QWidget* parent) : QCheckBox(QStringLiteral("說明"), parent) { entryControl(this); }

opkey::opkey(QWidget* parent) : QGroupBox(parent), m_group(new QButtonGroup(this))
{
    setFlat(true);
    // addOption() puts its button into this layout, so it must exist before the loop.
    new QVBoxLayout(this);
    focusController().join(this, EntryRule::Editing);
    for (int i = 1; i <= 2; ++i) {
        QRadioButton* b = addOption(QStringLiteral("Option%1").arg(i));
        b->setObjectName(QStringLiteral("Option%1").arg(i));
        installKeyMap(b);
    }
    // Chosen before the connection below, so the starting value sends no valueChanged.
    setValue(1);
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // A change toggles two buttons, one off and one on; passing on only the second gives one
        // signal per change.
        if (on)
            Q_EMIT valueChanged(id);
    });
}

QRadioButton* opkey::addOption(const QString& caption)
{
    auto* b = new QRadioButton(caption, this);
    // Transparent: the group's background shows through.
    b->setAutoFillBackground(false);
    b->setAttribute(Qt::WA_TranslucentBackground);
    // The id is worked out before the button joins: with two options present the next gets 3.
    m_group->addButton(b, int(m_group->buttons().size()) + 1);
    layout()->addWidget(b);
    return b;
}

QRadioButton* opkey::option(int number) const { return qobject_cast<QRadioButton*>(m_group->button(number)); }

// The group reports -1 when nothing is checked, which becomes 0 here.
int opkey::value() const { return m_group->checkedId() < 0 ? 0 : m_group->checkedId(); }

void opkey::setValue(int number)
{
    // A number without an option leaves the choice as it is.
    if (QAbstractButton* b = m_group->button(number))
        b->setChecked(true);
}

spin::spin(QWidget* parent) : QSpinBox(parent) { entryControl(this); }

// Without auto-default, Enter in a dialog does not press this button merely because it has the
// focus.
scmdbtn::scmdbtn(QWidget* parent) : QPushButton(QStringLiteral("Command1"), parent) { setAutoDefault(false); }

}  // namespace tav::framework
