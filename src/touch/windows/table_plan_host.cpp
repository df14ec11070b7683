/*
 * Keeps one widget per entry of m_plan.buttons. The timer enters through reload(), which reads the
 * tables into the plan, and a finger through touch(), which runs the table command on it. Both end
 * in redraw(), where widgets are created and removed, so a command need only change the plan.
 */
#include "touch/windows/table_plan_host.h"

#include "touch/windows/table_button_widget.h"

#include <QTimer>
#include <QVBoxLayout>

namespace tav::touch::windows {

TablePlanHost::TablePlanHost(OrderingSource& source, const TablePlanSettings& settings, const touch::TablePlanHost& forms,
                             const QString& areano, QWidget* parent)
    : QWidget(parent), m_source(source), m_settings(settings), m_forms(forms), m_tablectn(new QWidget(this)),
      m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("tablehost"));
    m_tablectn->setObjectName(QStringLiteral("tablectn"));
    m_timer->setObjectName(QStringLiteral("timer1"));
    m_timer->setInterval(30000);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tablectn);
    // reload() below calls now() without testing it, so the system clock has to be filled in
    // first.
    if (!m_forms.now)
        m_forms.now = [] { return QDateTime::currentDateTime(); };
    m_plan.pNowareano = areano;
    connect(m_timer, &QTimer::timeout, this, &TablePlanHost::reload);
    reload();
    m_timer->start();
}

TableButtonWidget* TablePlanHost::tableButton(int key) const
{
    const auto it = m_widgets.find(key);
    return it == m_widgets.end() ? nullptr : it->second;
}

bool TablePlanHost::reload()
{
    const bool ok = placeTables(m_plan, m_source, m_settings, m_forms.now());
    // Drawn even when reading failed, so the buttons match whatever the plan now holds.
    redraw();
    return ok;
}

void TablePlanHost::redraw()
{
    for (auto it = m_widgets.begin(); it != m_widgets.end();) {
        if (m_plan.buttons.count(it->first)) {
            ++it;
            continue;
        }
        // The widget may be the sender of the touch still being handled, so its deletion waits for
        // the event loop.
        it->second->deleteLater();
        it = m_widgets.erase(it);
    }
    QSize extent(0, 0);
    for (const auto& [key, values] : m_plan.buttons) {
        // A new key inserts a null pointer; the reference stores the new widget in the map.
        TableButtonWidget*& w = m_widgets[key];
        if (!w) {
            w = new TableButtonWidget(key, m_tablectn);
            connect(w, &TableButtonWidget::touched, this, [this, key = key] { touch(key); });
        }
        w->showValues(values);
        // Grows to the furthest right and bottom edges: lefts 10 and 200 with widths 100 and 80
        // give 280.
        extent = extent.expandedTo(QSize(static_cast<int>(values.left + values.width), static_cast<int>(values.top + values.height)));
    }
    m_tablectn->setMinimumSize(extent);
}

void TablePlanHost::touch(int key)
{
    // No refresh while a touch works: its boxes run event loops, and a refresh would rebuild
    // the buttons under the command.
    m_timer->stop();
    const bool ok = touchTable(m_plan, key, m_source, m_settings, m_forms);
    redraw();
    // The command decides whether refreshing goes on; starting again waits a full interval.
    if (m_plan.timerRunning)
        m_timer->start();
    else
        m_timer->stop();
    if (!ok)
        Q_EMIT touchRefused(key);
}

}  // namespace tav::touch::windows
