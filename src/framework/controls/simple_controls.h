#pragma once
// The simple controls of the class library: the drop-down list `combo`, the check box
// `chkbox`, the option group `opkey`, the spinner `spin` (each under the entry rule and
// with the key map) and the plain button `scmdbtn` (neither).

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

class QButtonGroup;

namespace tav::framework {

class combo : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(bool pdropdown MEMBER pdropdown)
public:
    explicit combo(QWidget* parent = nullptr);
    void showPopup() override;
    bool pdropdown = false;   // set the first time the list is dropped down, never reset
};

class chkbox : public QCheckBox {
    Q_OBJECT
public:
    explicit chkbox(QWidget* parent = nullptr);
};

// An option group: `Option1` (value 1) and `Option2` (value 2); value() is the chosen
// option's number, 1 at start. Options added by a window (addOption) join the group's rule
// but carry no key map unless the window gives them one.
class opkey : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue)
public:
    explicit opkey(QWidget* parent = nullptr);
    QRadioButton* option(int number) const;
    QRadioButton* addOption(const QString& caption);
    int value() const;
    void setValue(int number);

Q_SIGNALS:
    void valueChanged(int number);

private:
    QButtonGroup* m_group;
};

class spin : public QSpinBox {
    Q_OBJECT
public:
    explicit spin(QWidget* parent = nullptr);
};

class scmdbtn : public QPushButton {
    Q_OBJECT
public:
    explicit scmdbtn(QWidget* parent = nullptr);
};

}  // namespace tav::framework
