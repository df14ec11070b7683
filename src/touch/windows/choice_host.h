#pragma once
// A host of the choice classes: the size and seasoning window (sizes `menuctn.gbtns<n>`,
// groups `menuctno.GBTNO<n>`, items `menuctnoi.gbtnoi<n>`) or the set-meal window (groups
// `menuctnp.GBTNP<n>`, items `menuctnpi.gbtnpi<n>`), with the summary boxes stextbox1 to 4,
// working on the selection of the goods touch that opened it. It runs as a modal window:
// Command1 "確定" confirms the pick, Command2 "取消" cancels it.

#include "touch/choice_window.h"
#include "touch/windows/button_row_widget.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tav::touch::windows {

class ChoiceHost : public QDialog {
    Q_OBJECT
public:
    ChoiceHost(OrderingSource& source, const TouchSettings& settings, Selection& selection, bool setMeal, int sizePlaces,
               int groupPlaces, int itemPlaces, QWidget* parent = nullptr);

    // Shows the choices of a goods entry: its sizes, the first page of its groups and the
    // items of the first group.
    bool open(const QString& menu, int kind, int goods, const QString& podatatype = QStringLiteral("0"));
    // The pick of a goods touch in this window, run modally: lRet tells a confirmed pick. A
    // set-meal item that asks for its quantity asks in the quantity window. A cancelled set
    // meal leaves no set-meal choice; a cancelled size and seasoning pick is dropped by the
    // goods touch.
    static void pick(OrderingSource& source, const TouchSettings& settings, Selection& selection, bool setMeal,
                     const QString& menu, int kind, int goods, const QString& podatatype, QWidget* parent);
    void setQuantityAsk(QuantityAsk ask) { m_ask = std::move(ask); }

    ChoiceWindow& form() { return m_form; }
    ButtonRowWidget* sizes() const { return m_sizes; }
    ButtonRowWidget* groups() const { return m_groups; }
    ButtonRowWidget* items() const { return m_items; }
    QLineEdit* box(int n) const;   // stextbox<n>
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }
    void refresh();

private:
    OrderingSource& m_source;
    TouchSettings m_settings;
    Selection& m_selection;
    ChoiceWindow m_form;
    QuantityAsk m_ask;
    ButtonRowWidget* m_sizes = nullptr;
    ButtonRowWidget* m_groups;
    ButtonRowWidget* m_items;
    QPushButton* m_confirm;
    QPushButton* m_cancel;
};

}  // namespace tav::touch::windows
