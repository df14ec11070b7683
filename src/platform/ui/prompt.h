#pragma once
// Every box, dialog and wait window of the system passes through ui::ask(), so that a
// test can install an Answerer that records what is shown and answers from a script.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace tav::ui {

// What a prompt is: a message box of a kind letter, a file or folder chooser, a printer
// dialog, a line of text, a wait window.
enum class PromptKind { Message, Wait, OpenFile, SaveFile, Folder, Printer, Input, Other };

struct Prompt {
    PromptKind kind = PromptKind::Message;
    QChar letter;        // kind letter of a message ('S', 'W', ...), else null
    QString title;
    QString text;
    QVariant fallback;   // answer when no answerer and no real dialog is wanted
};

// Shows a prompt: answered by the innermost Answerer when one is installed, otherwise
// by `show`, which runs the real dialog. Any prompt but a wait window first clears the wait
// window on screen: no note of earlier work stays over a box or a dialog.
QVariant ask(const Prompt& prompt, const std::function<QVariant()>& show);

// True while an Answerer is installed (windows then never block on a dialog).
bool answering();

}  // namespace tav::ui
