#pragma once
// The page-range dialog `getppage`: all pages, a typed range of pages, or no printing.
// Its answer, the page scope, is "ALL", the typed range trimmed ("1-100"), or "NOPRT".
// Like every window of the base class it has no close box, so the empty answer of a
// dialog closed by its title bar cannot arise: the answer starts as "NOPRT". Opened by name
// (the print frame opens it so), it answers in its `pkeyvalue` as well.

#include "framework/base/stdforms.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tav::reporting::windows {

class getppage : public framework::stdforms {
    Q_OBJECT
public:
    getppage();

    // The page scope, as the buttons left it.
    QString answer() const { return m_answer; }

    QRadioButton* Option1;   // "全部"
    QRadioButton* Option2;   // "頁數"
    QLineEdit* Text1;        // the range, mask "99999-99999"
    QPushButton* Command1;   // "確定列印"
    QPushButton* Command2;   // "取消列印"

public Q_SLOTS:
    void reject() override;   // Esc: "取消列印"

private:
    void choose(int option);
    void confirm();
    void cancel();
    QString m_answer = QStringLiteral("NOPRT");
};

// Shows the dialog (through the prompt layer: an input prompt "請輸入頁數範圍   [例: 1-20]",
// answered with the page scope) and returns its answer.
QString askPageScope();

}  // namespace tav::reporting::windows
