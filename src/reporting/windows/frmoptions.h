#pragma once
// The export options dialog `frmoptions` ("轉檔處理視窗") and its option holder
// `cusoptions`: the format of an export (shown, not chosen), its page range and its file.

#include "framework/stdforms.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tav::reporting::windows {

struct cusoptions {
    QString cTarget;                               // target code: "XLS", "DOC", "PDF", ...
    QString cPagescope;                            // empty: the whole report
    QString cOutputFile = QStringLiteral("output");   // empty after a cancel
};

// The target codes in the order of the format list (entry 1 first).
QStringList exportFormatCodes();

class frmoptions : public framework::stdforms {
    Q_OBJECT
public:
    frmoptions(cusoptions& options, const QString& hint);

    cusoptions& oOptions;
    QComboBox* Combo1;
    QRadioButton* Option1;   // "全部"
    QRadioButton* Option2;   // "頁次:"
    QLineEdit* Text1;        // the range, mask "999-999"
    QLineEdit* Text2;        // the file name
    QLabel* Label4;          // the hint
    QPushButton* Command1;   // "產生檔案"
    QPushButton* Command2;   // "取   消"

public Q_SLOTS:
    void reject() override;   // Esc: "取   消"

private:
    void formatStep();
    void produce();
    void cancel();
};

// Shows the dialog for `options` (through the prompt layer: a prompt titled "轉檔處理視窗"
// with the hint, answered with the file name, or a map of "cOutputFile" and "cPagescope";
// empty for a cancel) and leaves its answer in `options`.
void askExportOptions(cusoptions& options, const QString& hint);

}  // namespace tav::reporting::windows
