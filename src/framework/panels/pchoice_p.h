#pragma once
// The output-choice panel `pchoice_p`: "輸出方式" with the option group `devset` ("印表機",
// "螢光幕" chosen at start, "檔  案") and the buttons `goprnbtn` "確 定" (the window's own
// action), `prnsetbtn` "設 定" (printer set-up) and `exitbtn` "結 束" (closes the window).

#include <QFrame>

class QLabel;

namespace tav::framework {

class opkey;
class scmdbtn;

// The printer set-up of the program's printer: the page set-up dialog with parameter 85
// "1", the printer dialog otherwise; through the prompt layer, so tests never block.
void printerSetUp(QWidget* over);

class pchoice_p : public QFrame {
    Q_OBJECT
public:
    explicit pchoice_p(QWidget* parent = nullptr, const QString& name = QStringLiteral("pchoice_p1"));

    QLabel* Label1;
    opkey* devset;
    scmdbtn* goprnbtn;
    scmdbtn* prnsetbtn;
    scmdbtn* exitbtn;
};

}  // namespace tav::framework
