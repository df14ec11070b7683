#pragma once
// A host of the table plan: one table button per table of an area in its container
// `tablectn`, the refresh timer `timer1`, and the command state that the buttons read. The
// commands are set by the host's program (`form()`); a touch runs the table command and the
// plan is drawn again from the buttons' values.

#include "touch/table_plan.h"

#include <QWidget>
#include <map>

class QTimer;

namespace tav::touch::windows {

class TableButtonWidget;

class TablePlanHost : public QWidget {
    Q_OBJECT
public:
    TablePlanHost(OrderingSource& source, const TablePlanSettings& settings, const touch::TablePlanHost& forms,
                  const QString& areano, QWidget* parent = nullptr);

    TablePlan& form() { return m_plan; }
    QWidget* tablectn() const { return m_tablectn; }
    QTimer* timer1() const { return m_timer; }
    TableButtonWidget* tableButton(int key) const;
    // Reads the area's tables again and draws them (what the refresh timer does).
    bool reload();
    // Draws every button from its values: new tables get a button, removed ones lose theirs.
    void redraw();

Q_SIGNALS:
    // A touch answered false: refused by the entry check or a statement failed.
    void touchRefused(int key);

private:
    void touch(int key);

    OrderingSource& m_source;
    TablePlanSettings m_settings;
    touch::TablePlanHost m_forms;
    TablePlan m_plan;
    QWidget* m_tablectn;
    QTimer* m_timer;
    std::map<int, TableButtonWidget*> m_widgets;
};

}  // namespace tav::touch::windows
