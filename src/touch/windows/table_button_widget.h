#pragma once
// A table of the table plan (`Tablebtn<key>`): the outline `tableform` filled in the state's
// colour, the number and name `tbname`, the boxes `tbintime`, `tbinpno` and `tbnowcond` that
// refuse the focus, the time bar, the two warning lights and the printed-bill light. The
// whole face is `execbtn`: it takes the touch and its border marks a selection.

#include "touch/table_button.h"

#include <QFrame>

class QLabel;
class QLineEdit;

namespace tav::touch::windows {

class TableButtonWidget : public QFrame {
    Q_OBJECT
public:
    explicit TableButtonWidget(int key, QWidget* parent = nullptr);
    void showValues(const TableButton& values);

    QLabel* tbname() const { return m_tbname; }
    QLineEdit* tbintime() const { return m_tbintime; }
    QLineEdit* tbinpno() const { return m_tbinpno; }
    QLineEdit* tbnowcond() const { return m_tbnowcond; }
    QFrame* timebar() const { return m_timebar; }
    QLabel* notelight() const { return m_notelight; }
    QLabel* notelight2() const { return m_notelight2; }
    QLabel* prnlight() const { return m_prnlight; }
    QColor fill() const { return m_fill; }
    QColor borderColour() const;

Q_SIGNALS:
    void touched();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TableButton m_values;
    QColor m_fill;
    QLabel* m_tbname;
    QLineEdit* m_tbintime;
    QLineEdit* m_tbinpno;
    QLineEdit* m_tbnowcond;
    QFrame* m_timebar;
    QLabel* m_notelight;
    QLabel* m_notelight2;
    QLabel* m_prnlight;
};

}  // namespace tav::touch::windows
