#pragma once
// The export options dialog `frmoptions` ("轉檔處理視窗") and its option holder
// `cusoptions`: the format of an export (shown, not chosen), its page range, the folder it
// is saved in (the last folder used at first) and its file name. The dialog answers the
// whole path of the file, after asking before a file of that name is overwritten.

#include "framework/base/stdforms.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tav::reporting::windows {

struct cusoptions {
    QString cTarget;                               // target code: "XLS", "DOC", "PDF", ...
    QString cPagescope;                            // empty: the whole report
    QString cOutputFile = QStringLiteral("output");   // the whole path after the dialog; empty after a cancel
};

// The target codes in the order of the format list (entry 1 first).
QStringList exportFormatCodes();

// The extension of a target's file: the code itself, "xlsx" for the spreadsheet (the
// export writes the xlsx format, which spreadsheets refuse under another name).
QString exportExtension(const QString& target);

// The stem of the page pictures of an answer: the file name without any ".JPG"; the
// pictures are the stem with the page number and ".JPG".
QString pictureStem(const QString& outputFile);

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
    QLineEdit* Text3;        // the folder the file is saved in
    QPushButton* Command3;   // chooses the folder
    QLabel* Label4;          // the hint
    QPushButton* Command1;   // "產生檔案"
    QPushButton* Command2;   // "取   消"

    // Types an answer of the prompt layer into the dialog and presses its produce button:
    // a file name, or a map of "cOutputFile", "cPagescope" and "cFolder"; an empty name
    // cancels. An answer that the dialog refuses (a missing folder, an overwrite declined)
    // ends as a cancel.
    void typeAnswer(const QVariant& answer);

public Q_SLOTS:
    void reject() override;   // Esc: "取   消"

private:
    void formatStep();
    void chooseFolder();
    void produce();
    void cancel();
    bool m_released = false;
};

// Shows the dialog for `options` and leaves its answer in `options`. It goes through the
// prompt layer as a prompt titled "轉檔處理視窗" with the hint; a test's answer is typed
// into the dialog (frmoptions::typeAnswer), so that every rule of the dialog applies.
void askExportOptions(cusoptions& options, const QString& hint);

}  // namespace tav::reporting::windows
