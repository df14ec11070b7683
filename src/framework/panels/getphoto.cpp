/*
 * Keeps a picture inside the current row itself, as Base64 text in the field named by pphofield.
 * Adding reads a chosen file, checks that it decodes and stores its bytes; refreshing and editing
 * decode that same text, one into the preview and the other into a temporary file for the
 * desktop's program. Each of them gets the row from pictureRow() at the moment it runs, so the
 * panel follows the selected cursor and holds no picture data of its own.
 */
#include "framework/panels/getphoto.h"

#include "core/list_output.h"
#include "core/tempfile.h"
#include "framework/base/focus_controller.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/slabel.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/failure_cause.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/prompt.h"

#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QSaveFile>

namespace tav::framework {

getphoto::getphoto(QWidget* parent, const QString& name) : QFrame(parent)
{
    setObjectName(name);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    photokey = new QLabel(this);
    photokey->setObjectName(QStringLiteral("photokey"));
    photokey->setScaledContents(true);
    photokey->setMinimumSize(120, 90);
    // Creates a button that follows the editing rule; the click handlers ask the controller again
    // with mayEnter().
    auto button = [this](const char* objectName, const char* caption) {
        auto* b = new scmdbtn(this);
        b->setObjectName(QString::fromLatin1(objectName));
        b->setText(QString::fromUtf8(caption));
        focusController().join(b, EntryRule::Editing);
        return b;
    };
    Scmdbtn1 = button("Scmdbtn1", "新增");
    Scmdbtn2 = button("Scmdbtn2", "修改");
    Scmdbtn3 = button("Scmdbtn3", "放大");
    Slabel1 = new slabel(this, QStringLiteral("照片處理"));
    Slabel1->setObjectName(QStringLiteral("Slabel1"));
    auto* lay = new QGridLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->addWidget(Slabel1, 0, 0, 1, 3);
    lay->addWidget(photokey, 1, 0, 1, 3);
    lay->addWidget(Scmdbtn1, 2, 0);
    lay->addWidget(Scmdbtn2, 2, 1);
    lay->addWidget(Scmdbtn3, 2, 2);
    connect(Scmdbtn1, &QPushButton::clicked, this, &getphoto::addPicture);
    connect(Scmdbtn2, &QPushButton::clicked, this, &getphoto::editPicture);
    followRefresh(this, this);
}

store::Cursor* getphoto::pictureRow() const
{
    store::Cursor* c = sessionOf(this).selected();
    // A returned cursor stands on a real row and has the field. Callers depend on this when they
    // use the field's index without testing it for -1.
    if (!c || c->eof() || c->bof() || c->fieldIndex(pphofield) < 0)
        return nullptr;
    return c;
}

void getphoto::refreshControl()
{
    const store::Cursor* c = pictureRow();
    QPixmap picture;
    if (c)
        picture.loadFromData(QByteArray::fromBase64(c->value(pphofield).toString().toLatin1()));
    // Set even when nothing was loaded: the null pixmap clears the picture of the previous row.
    photokey->setPixmap(picture);
}

void getphoto::addPicture()
{
    if (!focusController().mayEnter(Scmdbtn1))
        return;
    store::Cursor* c = pictureRow();
    // Base64 needs four characters for every three bytes, so a picture of 30,000 bytes takes
    // 40,000 characters. Only a memo field is accepted for text of that size.
    if (!c || c->fields()[std::size_t(c->fieldIndex(pphofield))].type != store::FieldType::Memo) {
        ui::msgbox(QStringLiteral("W目前資料沒有照片欄位 %1").arg(pphofield));
        return;
    }
    const QString prompt = QStringLiteral("請選一張圖形檔:");
    const QString chosen = ui::ask(ui::Prompt{ui::PromptKind::OpenFile, QChar(), prompt, prompt, QString()}, [&] {
        QFileDialog dialog(window(), prompt);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(QStringLiteral("BMP (*.bmp *.BMP)"));
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("選擇"));
        return QVariant(dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                            ? dialog.selectedFiles().first()
                            : QString());
    }).toString();
    if (chosen.isEmpty())
        return;
    QFile file(chosen);
    QPixmap check;
    // A file that cannot be opened gives empty bytes and so ends in the same message as an empty
    // or undecodable one.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // The pixmap serves only as a test that the bytes are a picture; what gets stored is the
    // file's own content, not a re-encoded image.
    if (bytes.isEmpty() || !check.loadFromData(bytes)) {
        ui::msgbox(QStringLiteral("W圖形檔 %1 無法讀取").arg(chosen));
        return;
    }
    if (!c->replace(pphofield, QString::fromLatin1(bytes.toBase64())))
        ui::msgbox(store::withCause(QStringLiteral("W照片無法存入"), c->lastError()));
    // Runs after a failed write too, so the preview shows what the row really holds.
    refreshWindow(this);
}

void getphoto::editPicture()
{
    if (!focusController().mayEnter(Scmdbtn2))
        return;
    const store::Cursor* c = pictureRow();
    const QByteArray bytes = c ? QByteArray::fromBase64(c->value(pphofield).toString().toLatin1()) : QByteArray();
    // No row, an empty field and text that decodes to nothing all end here, without a message.
    if (bytes.isEmpty())
        return;
    // The extension lets the desktop choose a program by file type.
    const QString path = core::tempfile(QStringLiteral("F")) + QStringLiteral(".bmp");
    QSaveFile out(path);
    // QSaveFile puts the file in place only at commit(), so a failed or short write leaves no
    // partial picture at the path.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        ui::msgbox(QStringLiteral("W暫存圖形檔 %1 無法寫入").arg(path));
        return;
    }
    // Must follow the commit, since before it the path does not yet hold the new picture.
    core::openWithDesktop(path);
}

}  // namespace tav::framework
