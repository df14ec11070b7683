/*
 * Edits a program's text and compiles it. The file is read whole, passed through a modal dialog
 * and written back only if it changed. The compile is given just the path, so the save has to be
 * finished before it starts. Failures are shown where they occur and travel up as false.
 */
#include "framework/base/program_editor.h"

#include "platform/script/programs.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/prompt.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QVBoxLayout>

namespace tav::framework {

namespace {

const QString kEditorTitle = QStringLiteral("程式編輯");

// The editor on screen; true when the user saved a changed text into `text`.
bool runEditor(const QString& title, const QString& path, QString& text)
{
    QDialog dialog(ui::dialogParent());
    dialog.setWindowTitle(title + QStringLiteral(" - ") + QDir::toNativeSeparators(path));
    // The dialog owns its widgets and deletes them on return, so the text is copied out before
    // that.
    auto* edit = new QPlainTextEdit(&dialog);
    edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    edit->setPlainText(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Close, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    dialog.resize(720, 480);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = edit->toPlainText();
    return true;
}

// Edits a text file through the prompt layer: the answer of a test is the new text, or an
// invalid value for a close without saving.
bool editTextFile(const QString& title, const QString& path)
{
    QString before;
    QFile in(path);
    if (in.open(QIODevice::ReadOnly)) {
        before = QString::fromUtf8(in.readAll());
        in.close();
    } else {
        ui::msgbox(QStringLiteral("W檔案%1無法讀取").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    // The lambda edits a copy, leaving `before` for the comparison below. An invalid QVariant
    // means closed without saving; a text saved empty is still valid and empties the file.
    const QVariant answer = ui::ask(ui::Prompt{ui::PromptKind::Other, QChar(), title, path, QVariant()}, [&] {
        QString text = before;
        return runEditor(title, path, text) ? QVariant(text) : QVariant();
    });
    // Closing without saving and saving unchanged text both count as success, so `editAndCompile`
    // goes on to compile the file as it stands.
    if (!answer.isValid() || answer.toString() == before)
        return true;
    // QSaveFile writes to a temporary file and replaces the real one only in `commit()`, so a
    // failed write leaves the old program whole.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(answer.toString().toUtf8()) < 0 || !out.commit()) {
        ui::msgbox(QStringLiteral("W檔案%1無法寫入,內容未變更").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return true;
}

}  // namespace

bool editProgram(const QString& path) { return editTextFile(kEditorTitle, path); }

bool compileProgramReported(const QString& path)
{
    const script::CompileResult r = script::compileProgramFile(path);
    if (r.ok)
        return true;
    ui::msgbox(QStringLiteral("W調整程式%1有誤,請修正:第 %2 行 %3").arg(QDir::toNativeSeparators(path)).arg(r.line).arg(r.message));
    return false;
}

void editAndCompile(const QString& path)
{
    if (!editProgram(path))
        return;
    ui::msgbox(QStringLiteral("S請按確定鈕開始編譯程式!"));
    compileProgramReported(path);
}

}  // namespace tav::framework
