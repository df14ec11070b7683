/*
 * Joins the menu, kind and goods rows to the ordering functions and shows the open order they
 * write. Each touch or page turn goes to a function that changes the form, the order or the boxes,
 * and refresh then redraws everything from them. A goods touch may open a choice window through
 * the touch host; that call blocks, so the redraw after it already sees the finished pick.
 */
#include "touch/windows/ordering_host.h"

#include "touch/windows/choice_host.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace tav::touch::windows {

namespace {

// These are both the boxes that get created and the names that box() can find. A name used in
// refresh has to be listed here, because the result of the lookup is dereferenced without a test.
const char* const kBoxes[] = {"stextbox1", "stextbox3", "stextbox4", "stextbox5", "stextbox8", "stextbox10", "getkey6", "getkey7"};

}  // namespace

// The source is kept by reference and must outlive the window; the settings are a copy, so later
// changes to the caller's settings do not arrive here.
OrderingHost::OrderingHost(OrderingSource& source, const TouchSettings& settings, int menuPlaces, int kindPlaces,
                           int goodsPlaces, QWidget* parent)
    : QWidget(parent), m_source(source), m_settings(settings), m_form(menuPlaces, kindPlaces, goodsPlaces)
{
    setObjectName(QStringLiteral("Form1"));
    auto* layout = new QVBoxLayout(this);
    m_menus = new ButtonRowWidget(QStringLiteral("menuctn"), QStringLiteral("mbtn"), ButtonKind::Menu, menuPlaces, this);
    m_kinds = new ButtonRowWidget(QStringLiteral("kindctn"), QStringLiteral("kbtn"), ButtonKind::Kind, kindPlaces, this);
    m_goods = new ButtonRowWidget(QStringLiteral("goodctn"), QStringLiteral("gbtn"), ButtonKind::Goods, goodsPlaces, this);
    for (QWidget* row : {static_cast<QWidget*>(m_menus), static_cast<QWidget*>(m_kinds), static_cast<QWidget*>(m_goods)})
        layout->addWidget(row);
    for (const char* name : kBoxes) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        box->setReadOnly(true);
        layout->addWidget(box);
    }
    connect(m_menus, &ButtonRowWidget::touched, this, [this](int place) {
        touchMenu(m_form, m_source, m_settings, place);
        refresh();
    });
    connect(m_kinds, &ButtonRowWidget::touched, this, [this](int place) {
        touchKind(m_form, m_source, m_settings, place);
        refresh();
    });
    // Places count from 1 and the form's buttons from 0, so place 1 reads entry 0. The customer
    // and the order are those held at the moment of the touch.
    connect(m_goods, &ButtonRowWidget::touched, this, [this](int place) {
        touchGoods(m_form.goods.buttons[static_cast<size_t>(place - 1)], m_customer, m_order, m_boxes, m_source,
                   m_settings, m_touchHost);
        refresh();
    });
    // Each pager turns the list its mode names.
    const std::pair<ButtonRowWidget*, ButtonRow*> rows[] = {{m_menus, &m_form.menus}, {m_kinds, &m_form.kinds}, {m_goods, &m_form.goods}};
    for (const auto& [widget, row] : rows) {
        // The pointer is copied into the handler under the same name, as a structured binding
        // cannot be captured plainly in every language standard. The mode is read through it at
        // each turn.
        connect(widget, &ButtonRowWidget::turned, this, [this, row = row](bool next) {
            turnOrderingPage(m_form, m_source, m_settings, row->ppmode, next);
            refresh();
        });
    }
    // The goods touch's choice windows: the size and seasoning window and the set-meal window.
    m_touchHost.sizeSeasoning = [this](Selection& sel, int kind, int goods, const QString& menu, const QString& owner) {
        ChoiceHost::pick(m_source, m_settings, sel, false, menu, kind, goods, owner, this);
    };
    // A set meal passes no owner, so the fixed "0" stands in its place, the same value that
    // ChoiceHost::open uses by default.
    m_touchHost.setMeal = [this](Selection& sel, int kind, int goods, const QString& menu) {
        ChoiceHost::pick(m_source, m_settings, sel, true, menu, kind, goods, QStringLiteral("0"), this);
    };
    // Fills the form first and draws it second, so the window already has its menus when it is
    // first shown.
    showMenus(m_form, m_source, m_settings);
    refresh();
}

// Gives null for a name that is not in kBoxes.
QLineEdit* OrderingHost::box(const char* name) const { return findChild<QLineEdit*>(QLatin1String(name)); }

// Must also be called by an owner that changes the order, the boxes or the form from outside,
// since nothing here watches them.
void OrderingHost::refresh()
{
    m_menus->showRow(m_form.menus);
    m_kinds->showRow(m_form.kinds);
    m_goods->showRow(m_form.goods, m_settings.cpridec);
    // Amounts get fixed decimals: with camodec 2, 120 shows as 120.00. stextbox8 and stextbox5 are
    // written without them.
    const auto amount = [this](double v) { return QString::number(v, 'f', m_settings.camodec); };
    box("stextbox1")->setText(m_boxes.stextbox1);
    box("stextbox10")->setText(m_boxes.stextbox10);
    box("stextbox8")->setText(QString::number(m_boxes.stextbox8));
    box("stextbox5")->setText(QString::number(m_boxes.stextbox5));
    box("getkey6")->setText(amount(m_boxes.getkey6));
    box("stextbox4")->setText(amount(m_boxes.stextbox4));
    box("getkey7")->setText(amount(m_boxes.getkey7));
    box("stextbox3")->setText(amount(m_boxes.stextbox3));
}

}  // namespace tav::touch::windows
