#pragma once
// The help bar `fhelp` of the data-entry windows: the calculator (`cacul`, Alt+X), the
// help of the topic `ptopic` (`kvhelp`, Alt+Z; silent while `ptopic` is blank) and the
// calendar "萬年曆" (`cale`, Alt+Y), each also on a click of its picture (`Image1`
// calculator, `Image2` calendar, `Image3` help). Keeps no state of its own.

#include "framework/base/tab_order.h"

#include <QFrame>
#include <QLabel>

class QCalendarWidget;
class QDialog;

namespace tav::framework {

class scmdbtn;

// A picture that acts on a click.
class ClickPicture : public QLabel {
    Q_OBJECT
public:
    ClickPicture(QWidget* parent, const QString& name, const QString& picture);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// Starts the desktop's calculator without waiting for it, through the prompt layer (a
// prompt of kind Other titled "計算機" with the program's name), so that tests see the
// start and never start a program. The first calculator found on the search path is used;
// with none, a warning says so.
void startCalculator();

// Dresses `window` as the calendar window "萬年曆" (caption, border, icon) around a calendar
// control 300 by 192 in the caller's back colour, laid out in a column that the window's own
// buttons may join; the window takes the control's size.
QCalendarWidget* dressCalendarWindow(QDialog* window, QWidget* caller);
// The calendar window for looking only.
QDialog* makeCalendarWindow(QWidget* caller);
// Opens it modally through the prompt layer (kind Other, titled "萬年曆").
void showCalendar(QWidget* caller);

class fhelp : public QFrame, public PassedOverWhileEntering {
    Q_OBJECT
    Q_PROPERTY(QString ptopic MEMBER ptopic)
public:
    explicit fhelp(QWidget* parent = nullptr, const QString& name = QStringLiteral("Fhelp1"));

    QString ptopic;

    scmdbtn* cacul;
    scmdbtn* kvhelp;
    scmdbtn* cale;
    ClickPicture* Image1;
    ClickPicture* Image2;
    ClickPicture* Image3;

    void calculator();
    void help();
    void calendar();
};

}  // namespace tav::framework
