#pragma once
// A container of touch-button places (`<stem>1` .. `<stem>B`) with its pager `point1` standing
// in the last place: the two buttons "上頁" and "下頁".

#include "touch/windows/touch_button_widget.h"

#include <QFrame>
#include <vector>

class QPushButton;

namespace tav::touch::windows {

class PagerWidget : public QFrame {
    Q_OBJECT
public:
    explicit PagerWidget(QWidget* parent = nullptr);
    QPushButton* backbtn() const { return m_back; }
    QPushButton* nextbtn() const { return m_next; }

Q_SIGNALS:
    void turned(bool next);

private:
    QPushButton* m_back;
    QPushButton* m_next;
};

class ButtonRowWidget : public QFrame {
    Q_OBJECT
public:
    ButtonRowWidget(const QString& container, const QString& stem, ButtonKind kind, int places, QWidget* parent = nullptr);
    void showRow(const ButtonRow& row, int cpridec = 0, int cqtydec = 0);
    TouchButtonWidget* button(int place) const { return m_buttons.at(static_cast<size_t>(place - 1)); }
    int places() const { return static_cast<int>(m_buttons.size()); }
    PagerWidget* pager() const { return m_pager; }

Q_SIGNALS:
    void touched(int place);
    void turned(bool next);

private:
    std::vector<TouchButtonWidget*> m_buttons;
    PagerWidget* m_pager;
};

}  // namespace tav::touch::windows
