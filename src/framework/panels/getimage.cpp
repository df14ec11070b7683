/*
 * Keeps a picture's file name in step between a text box, a preview and, when bound, a field of
 * the current row. A refresh moves from the field to the box to the preview. A choice goes the
 * other way: the file is copied into the picture folder if one is set, its path is written to the
 * field, and only then do the box and preview change, so they never show a path the field refused.
 * The cursor is looked up by alias at each use rather than kept.
 */
#include "framework/panels/getimage.h"

#include "core/site.h"
#include "framework/base/focus_controller.h"
#include "framework/controls/bar_button.h"
#include "framework/controls/getkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/slabel.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/failure_cause.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/prompt.h"
#include "platform/text/big5.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>

namespace tav::framework {

getimage::getimage(QWidget* parent, const QString& name) : QFrame(parent)
{
    setObjectName(name);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setEnabled(false);
    Image1->setMinimumSize(120, 90);
    Image1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Scmdbtn1 = new scmdbtn(this);
    dressBarButton(Scmdbtn1, {"Scmdbtn1", "", "", "", "kvseek.bmp", 0}, false);
    Scmdbtn1->setMinimumSize(28, 24);
    // The button joins the focus order under the editing rule; pick() asks the controller again
    // before it acts.
    focusController().join(Scmdbtn1, EntryRule::Editing);
    Getkey1 = new getkey(this, QStringLiteral("Getkey1"));
    Getkey1->Label1->setText(QStringLiteral("照片檔名"));
    Getkey1->setValue(QString(40, QLatin1Char(' ')));
    auto* lay = new QGridLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->addWidget(Image1, 0, 0, 1, 2);
    lay->addWidget(Getkey1, 1, 0);
    lay->addWidget(Scmdbtn1, 1, 1);
    connect(Scmdbtn1, &QPushButton::clicked, this, &getimage::pick);
    // Registers the panel with the window's refresh, which is how refreshControl() gets called.
    followRefresh(this, this);
    showPicture();
}

// Only stores the names; the field's value appears at the next refresh. An empty alias means
// unbound.
void getimage::bindField(const QString& alias, const QString& field)
{
    m_alias = alias;
    m_field = field;
}

void getimage::refreshControl()
{
    // Without a binding, or when the cursor stands on no row, the box keeps its text and only the
    // preview is redrawn.
    if (!m_alias.isEmpty())
        if (store::Cursor* c = sessionOf(this).cursor(m_alias); c && !c->eof() && !c->bof())
            Getkey1->setValue(c->value(m_field).toString());
    showPicture();
}

void getimage::showPicture()
{
    QString file = Getkey1->value().trimmed();
    if (!file.isEmpty() && QFileInfo(file).isRelative())   // a path in the site
        file = core::site().path(file);
    QImageReader reader(file);
    // An empty name or an unreadable file gives a null image, and setting that clears the picture
    // shown before.
    const QImage picture = file.isEmpty() ? QImage() : reader.read();
    Image1->setPixmap(QPixmap::fromImage(picture));
}

bool getimage::fitsField(const QString& path)
{
    store::Cursor* c = m_alias.isEmpty() ? nullptr : sessionOf(this).cursor(m_alias);
    const int f = c ? c->fieldIndex(m_field) : -1;
    // With no cursor or no such field there is no width to exceed, so any path is accepted.
    if (f < 0)
        return true;
    // A path cut to the field's width would name another file: refused whole.
    const store::FieldDef& def = c->fields()[std::size_t(f)];
    // The length is measured as Big5 width, not as a count of QChars, and only for fixed-width
    // character fields. A width equal to the field's still fits: 40 passes in a field of 40, 41 is
    // refused.
    if (def.type == store::FieldType::Char && text::big5Width(path) > def.width) {
        ui::msgbox(QStringLiteral("W照片檔名超過%1個字元,請將圖形檔放在較短的路徑下:").arg(def.width) + path);
        return false;
    }
    return true;
}

QString getimage::keptCopy(const QString& chosen)
{
    const QFileInfo source(chosen);
    const QDir folder(core::site().path(ppicturefolder));
    // A file already in the picture folder is used where it is, without a second copy. Its width
    // is not checked here, as writeField() does that for each path.
    if (QDir(source.absolutePath()) == folder)
        return ppicturefolder + QLatin1Char('/') + source.fileName();
    // A file of that name already there is kept: the copy takes the next free name.
    QString name = source.fileName();
    // If a.jpg is taken, a_1.jpg is tried, then a_2.jpg. The complete base name keeps inner dots,
    // so a.b.jpg becomes a.b_1.jpg.
    for (int n = 1; folder.exists(name); ++n)
        name = QStringLiteral("%1_%2.%3").arg(source.completeBaseName()).arg(n).arg(source.suffix());
    const QString kept = ppicturefolder + QLatin1Char('/') + name;
    // Checked before copying, so a path that is too long leaves no unused file in the folder.
    if (!fitsField(kept))
        return QString();
    const QString target = folder.filePath(name);
    // mkpath creates the folder when it is absent and succeeds when it exists. Comparing sizes
    // catches a copy that was cut short.
    if (!folder.mkpath(QStringLiteral(".")) || !QFile::copy(source.absoluteFilePath(), target)
        || QFileInfo(target).size() != source.size()) {
        // The name was found free above, so this removes only what the failed copy left behind.
        QFile::remove(target);
        ui::msgbox(QStringLiteral("W圖形檔無法複製到%1:").arg(folder.absolutePath()) + source.absoluteFilePath());
        return QString();
    }
    return kept;
}

bool getimage::writeField(const QString& path)
{
    if (m_alias.isEmpty())
        return true;
    store::Cursor* c = sessionOf(this).cursor(m_alias);
    const int f = c ? c->fieldIndex(m_field) : -1;
    // No row to write to counts as success, so the box and preview still take the choice.
    if (f < 0 || c->eof() || c->bof())
        return true;
    if (!fitsField(path))
        return false;
    if (c->replace(f, path))
        return true;
    ui::msgbox(store::withCause(QStringLiteral("W照片檔名無法存入"), c->lastError()));
    return false;
}

void getimage::pick()
{
    // Checked here as well because pick() is public and can be called without a click.
    if (!focusController().mayEnter(Scmdbtn1))
        return;
    const QString prompt = QStringLiteral("請選一張圖形檔:");
    const ui::Prompt p{ui::PromptKind::OpenFile, QChar(), prompt, prompt, QString()};
    // A cancelled dialog yields an empty string, which the code below takes as no choice.
    const QString chosen = ui::ask(p, [&] {
        QFileDialog dialog(window(), prompt);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(QStringLiteral("JPG (*.jpg *.jpeg *.JPG *.JPEG)"));
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("選擇"));
        return QVariant(dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                            ? dialog.selectedFiles().first()
                            : QString());
    }).toString();
    if (!chosen.isEmpty()) {
        // Without a picture folder the absolute path is used. Otherwise the path is relative to
        // the site, or empty when keptCopy() has already reported a failure.
        const QString path = ppicturefolder.isEmpty() ? QFileInfo(chosen).absoluteFilePath() : keptCopy(chosen);
        if (!path.isEmpty() && writeField(path)) {
            Getkey1->setValue(path);
            showPicture();
        }
    }
    refreshWindow(this);
}

}  // namespace tav::framework
