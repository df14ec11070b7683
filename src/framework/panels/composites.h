#pragma once
// The layout composites of labels, text boxes and key boxes that the class library offers
// (no window of the system places them): their members behave as their own classes do.
// - `dbgetkey`: `Stextbox1`, `Stextbox2`, `Slabel1`, `Slabel2` ("說明"), no border;
// - `db3getkey`: `Stextbox1` .. `Stextbox3`, `Slabel1` .. `Slabel3` ("說明");
// - `dbfgetkey`: `Slabel1`, `Slabel2` ("說明"), key boxes `Bgetkey1`, `Bgetkey2`, no border;
// - `dbwgetkey`: buttons `Scmdbtn1` .. `Scmdbtn4` without captions, date boxes `Stextbox1` ..
//   `Stextbox7` that take only a date in the date format (`Stextbox3` hidden), `Slabel1`,
//   no border.

#include <QFrame>
#include <vector>

namespace tav::framework {

class bgetkey;
class scmdbtn;
class slabel;
class stextbox;

class dbgetkey : public QFrame {
    Q_OBJECT
public:
    explicit dbgetkey(QWidget* parent = nullptr, const QString& name = QStringLiteral("dbgetkey1"));
    stextbox* Stextbox1;
    stextbox* Stextbox2;
    slabel* Slabel1;
    slabel* Slabel2;
};

class db3getkey : public QFrame {
    Q_OBJECT
public:
    explicit db3getkey(QWidget* parent = nullptr, const QString& name = QStringLiteral("db3getkey1"));
    stextbox* Stextbox1;
    stextbox* Stextbox2;
    stextbox* Stextbox3;
    slabel* Slabel1;
    slabel* Slabel2;
    slabel* Slabel3;
};

class dbfgetkey : public QFrame {
    Q_OBJECT
public:
    explicit dbfgetkey(QWidget* parent = nullptr, const QString& name = QStringLiteral("dbfgetkey1"));
    slabel* Slabel1;
    slabel* Slabel2;
    bgetkey* Bgetkey1;
    bgetkey* Bgetkey2;
};

class dbwgetkey : public QFrame {
    Q_OBJECT
public:
    explicit dbwgetkey(QWidget* parent = nullptr, const QString& name = QStringLiteral("dbwgetkey1"));
    std::vector<scmdbtn*> buttons;      // Scmdbtn1 .. Scmdbtn4
    std::vector<stextbox*> dates;       // Stextbox1 .. Stextbox7
    slabel* Slabel1;
};

// The input mask of a box that takes only a date in the date format of parameter 31.
QString dateMask();

}  // namespace tav::framework
