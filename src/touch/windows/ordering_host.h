#pragma once
// A host of the ordering classes: the ordering window's menu, kind and goods rows with their
// pagers, over one data source, and the open order that its goods buttons write. A goods with
// sizes, seasonings or a set meal opens its choice window modally (`ChoiceHost::pick`). The
// button counts are the host's choice; the window shows the first page of menus when it opens.

#include "touch/goods_touch.h"
#include "touch/ordering_lists.h"
#include "touch/windows/button_row_widget.h"

#include <QWidget>

class QLineEdit;

namespace tav::touch::windows {

class OrderingHost : public QWidget {
    Q_OBJECT
public:
    OrderingHost(OrderingSource& source, const TouchSettings& settings, int menuPlaces, int kindPlaces, int goodsPlaces,
                 QWidget* parent = nullptr);

    OrderingWindow& form() { return m_form; }
    OrderView& order() { return m_order; }
    OrderBoxes& boxes() { return m_boxes; }
    GoodsTouchHost& touchHost() { return m_touchHost; }
    ButtonRowWidget* menuctn() const { return m_menus; }
    ButtonRowWidget* kindctn() const { return m_kinds; }
    ButtonRowWidget* goodctn() const { return m_goods; }
    QLineEdit* box(const char* name) const;   // stextbox1, stextbox3, stextbox5, stextbox8, getkey6, getkey7
    // The customer of the order (fgetkey2) and its invoice kind (getkey11).
    void setCustomer(const QString& customer) { m_customer = customer; }
    void setInvoiceKind(const QString& kind) { m_boxes.getkey11 = kind; }
    // Redraws every row and box from the form's values.
    void refresh();

private:
    OrderingSource& m_source;
    TouchSettings m_settings;
    OrderingWindow m_form;
    OrderView m_order;
    OrderBoxes m_boxes;
    GoodsTouchHost m_touchHost;
    QString m_customer;
    ButtonRowWidget* m_menus;
    ButtonRowWidget* m_kinds;
    ButtonRowWidget* m_goods;
};

}  // namespace tav::touch::windows
