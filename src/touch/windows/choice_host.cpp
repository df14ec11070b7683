/*
 * Turns touches on rows of choice buttons into changes of one shared selection and runs that as a
 * modal dialog. A touch or page turn is handed to the choice functions with the form, the source
 * and the selection; they change the form's rows and texts, and refresh then copies these into the
 * widgets. The widgets keep no state of their own to read back, so a handler that skips refresh
 * leaves the old picture standing. A pick builds the window, installs the quantity question, fills
 * the form and only then starts the event loop.
 */
#include "touch/windows/choice_host.h"

#include "touch/windows/quantity_window.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav::touch::windows {

// The selection and the source are held by reference and must outlive the window, while the
// settings are copied. A set meal has no sizes: the form gets 0 size places whatever sizePlaces
// says, and m_sizes keeps its null, which callers of sizes() have to expect.
ChoiceHost::ChoiceHost(OrderingSource& source, const TouchSettings& settings, Selection& selection, bool setMeal,
                       int sizePlaces, int groupPlaces, int itemPlaces, QWidget* parent)
    : QDialog(parent), m_source(source), m_settings(settings), m_selection(selection),
      m_form(setMeal, setMeal ? 0 : sizePlaces, groupPlaces, itemPlaces)
{
    setObjectName(QStringLiteral("Form1"));
    auto* layout = new QVBoxLayout(this);
    if (!setMeal) {
        m_sizes = new ButtonRowWidget(QStringLiteral("menuctn"), QStringLiteral("gbtns"), ButtonKind::Choice, sizePlaces, this);
        layout->addWidget(m_sizes);
        // The flag after the selection tells touchChoice which row was touched: true for the sizes
        // here, false for the items below.
        connect(m_sizes, &ButtonRowWidget::touched, this, [this](int place) {
            touchChoice(m_form, m_source, m_selection, true, place);
            refresh();
        });
    }
    m_groups = new ButtonRowWidget(setMeal ? QStringLiteral("menuctnp") : QStringLiteral("menuctno"),
                                   setMeal ? QStringLiteral("GBTNP") : QStringLiteral("GBTNO"), ButtonKind::Group, groupPlaces, this);
    m_items = new ButtonRowWidget(setMeal ? QStringLiteral("menuctnpi") : QStringLiteral("menuctnoi"),
                                  setMeal ? QStringLiteral("gbtnpi") : QStringLiteral("gbtnoi"), ButtonKind::Choice, itemPlaces, this);
    layout->addWidget(m_groups);
    layout->addWidget(m_items);
    // The names stextbox1 to stextbox4 are the only link to these boxes, since no member keeps
    // them; box(n) looks them up by the same pattern.
    for (int n = 1; n <= 4; ++n) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("stextbox%1").arg(n));
        box->setReadOnly(true);
        layout->addWidget(box);
    }
    m_confirm = new QPushButton(QStringLiteral("確定"), this);
    m_confirm->setObjectName(QStringLiteral("Command1"));
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("Command2"));
    auto* commands = new QHBoxLayout;
    commands->addWidget(m_confirm);
    commands->addWidget(m_cancel);
    layout->addLayout(commands);
    // Accept and reject end the modal loop, and their result is what pick tests after exec.
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_groups, &ButtonRowWidget::touched, this, [this](int place) {
        touchGroup(m_form, m_source, m_settings, m_selection, place);
        refresh();
    });
    // m_ask is read at the touch and not when the handler is connected, so setQuantityAsk may be
    // called after construction, as pick does.
    connect(m_items, &ButtonRowWidget::touched, this, [this](int place) {
        touchChoice(m_form, m_source, m_selection, false, place, m_ask);
        refresh();
    });
    // Both pagers call the same function and differ only in the ppmode they pass. It is read at
    // the turn, so a mode that the form has changed since is followed.
    connect(m_groups, &ButtonRowWidget::turned, this, [this](bool next) {
        turnChoicePage(m_form, m_source, m_settings, m_selection, m_form.groups.ppmode, next);
        refresh();
    });
    connect(m_items, &ButtonRowWidget::turned, this, [this](bool next) {
        turnChoicePage(m_form, m_source, m_settings, m_selection, m_form.items.ppmode, next);
        refresh();
    });
}

// The four keys have to be in the form before the lists are shown, because the show functions
// receive only the form and no keys of their own.
bool ChoiceHost::open(const QString& menu, int kind, int goods, const QString& podatatype)
{
    m_form.ptsmenuno = menu;
    m_form.ptskno = kind;
    m_form.ptsgno = goods;
    m_form.podatatype = podatatype;
    // The chain stops at the first step that fails: without sizes no groups are shown, and without
    // groups none is touched. A set meal skips the size step. Having no group button, or a hidden
    // first one, counts as success and leaves the items as they are; otherwise place 1 is touched
    // as a finger would, which brings up its items.
    const bool shown = (m_form.setMeal || showSizes(m_form, m_source, m_settings, m_selection)) &&
                       showGroups(m_form, m_source, m_settings) &&
                       (m_form.groups.buttons.empty() || !m_form.groups.buttons.front().visible ||
                        touchGroup(m_form, m_source, m_settings, m_selection, 1));
    // The widgets are redrawn on failure too, so they match whatever the form holds by then.
    refresh();
    return shown;
}

// Blocks until the window closes and reports only through the selection. The window lives on the
// stack, so nothing of it may be kept after the return.
void ChoiceHost::pick(OrderingSource& source, const TouchSettings& settings, Selection& selection, bool setMeal,
                      const QString& menu, int kind, int goods, const QString& podatatype, QWidget* parent)
{
    // The host's own places: one row of sizes, one of groups and two rows' worth of items.
    ChoiceHost window(source, settings, selection, setMeal, 5, 5, 9, parent);
    window.setWindowTitle(setMeal ? QStringLiteral("套餐") : QStringLiteral("規格口味"));
    // The window is captured by reference, which holds because the question is asked only while
    // this call is still running. It also becomes the parent of the quantity window, so that one
    // opens above it.
    window.setQuantityAsk([&window, decimals = settings.cqtydec](double current) {
        return QuantityWindow::ask(current, decimals, &window);
    });
    // When open fails, exec is not reached: no window appears and lRet is false, just as after a
    // cancel.
    selection.lRet = window.open(menu, kind, goods, podatatype) && window.exec() == QDialog::Accepted;
    if (setMeal && !selection.lRet) {
        selection.lcPmemo.clear();
        selection.lcPmemon.clear();
        selection.lnPaddprice = 0;
    }
}

// A number outside 1 to 4 finds no child and gives null.
QLineEdit* ChoiceHost::box(int n) const { return findChild<QLineEdit*>(QStringLiteral("stextbox%1").arg(n)); }

void ChoiceHost::refresh()
{
    // Null in a set-meal window, which has no size row.
    if (m_sizes)
        m_sizes->showRow(m_form.sizes, m_settings.cpridec, m_settings.cqtydec);
    m_groups->showRow(m_form.groups);
    m_items->showRow(m_form.items, m_settings.cpridec, m_settings.cqtydec);
    box(1)->setText(m_form.stextbox1);
    box(2)->setText(m_form.stextbox2);
    box(3)->setText(m_form.stextbox3);
    box(4)->setText(m_form.stextbox4);
}

}  // namespace tav::touch::windows
