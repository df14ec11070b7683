#pragma once
// The help viewer over the help texts `helpkv`: the topics in code order beside the text of
// the chosen one, for looking only. showHelpTopic() opens it modally through the prompt
// layer (a prompt of kind Other titled "操作說明" with the topic), so that tests see it
// and never block; with no help texts it says "S目前沒有操作說明資料" instead.

#include <QDialog>
#include <QString>
#include <vector>

class QListWidget;
class QPlainTextEdit;

namespace tav::framework {

struct HelpText {
    QString helpno;
    QString topic;
    QString details;
};

// Every help text, in code order; false (with the reason) when the table cannot be read.
bool readHelpTexts(std::vector<HelpText>* out, QString* error = nullptr);

class HelpViewer : public QDialog {
    Q_OBJECT
public:
    HelpViewer(std::vector<HelpText> texts, const QString& topic, QWidget* parent = nullptr);

    // The first text whose topic begins with `topic` (trimmed, without regard to case)
    // becomes the one shown; the first text when none does.
    void showTopic(const QString& topic);
    int currentText() const;
    QString shownDetails() const;

    QListWidget* topics;
    QPlainTextEdit* details;

private:
    std::vector<HelpText> m_texts;
};

// Shows the help of `topic` (the whole list at its first text when `topic` is blank).
void showHelpTopic(const QString& topic, QWidget* parent = nullptr);

}  // namespace tav::framework
