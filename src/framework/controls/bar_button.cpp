/*
 * Turns BarButton definitions into dressed buttons. dressBarButton() does the work: it sets text
 * and access key, finds a tooltip and fetches the icon from a cache shared by all windows.
 * pictureButton() calls it with a picture-only definition, and pickButton() enlarges that result.
 * Access keys go through an event filter that clicks the button directly.
 */
#include "framework/controls/bar_button.h"

#include "core/site.h"
#include "framework/controls/simple_controls.h"

#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcutEvent>

namespace tav::framework {

namespace {

class AccessKeyClick : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        auto* button = static_cast<QAbstractButton*>(watched);
        // An ambiguous key or a disabled button falls through to the button's own handling.
        if (static_cast<QShortcutEvent*>(event)->isAmbiguous() || !button->isEnabled())
            return false;
        button->click();
        // Returning true keeps the event from the button, which would otherwise click a second
        // time.
        return true;
    }
};

}  // namespace

void clickOnAccessKey(QAbstractButton* button)
{
    if (button)
        button->installEventFilter(new AccessKeyClick(button));
}

QString picturePath(const QString& name) { return core::site().path(QStringLiteral("jpg/") + name); }

QString pictureMeaning(const char* picture)
{
    static const struct {
        const char* picture;
        const char* meaning;
    } meanings[] = {
        {"kvsure.bmp", "確定"}, {"kvquit.bmp", "離開"}, {"kvclose2.bmp", "離開"}, {"kvseek.bmp", "查詢"},
    };
    for (const auto& m : meanings)
        if (qstricmp(m.picture, picture) == 0)
            return QString::fromUtf8(m.meaning);
    return QString();
}

namespace {

// A button's picture, read once while its file stays as it was: every window that opens
// shows the same few pictures.
QIcon barPicture(const QString& path)
{
    static QHash<QString, std::pair<QDateTime, QIcon>> pictures;
    const QDateTime changed = QFileInfo(path).lastModified();
    const auto it = pictures.constFind(path);
    // A cached icon counts only while the file's modification time is unchanged; otherwise the
    // file is read again and insert() replaces the entry.
    if (it != pictures.constEnd() && it->first == changed)
        return it->second;
    const QIcon icon(path);
    pictures.insert(path, {changed, icon});
    return icon;
}

}  // namespace

// The strings of `d` must not be null, as their first character is read to test for "". The field
// `right` is not applied here; rights are left to the caller.
void dressBarButton(QPushButton* b, const BarButton& d, bool keepFocus)
{
    b->setObjectName(QString::fromLatin1(d.name));
    b->setText(QString::fromUtf8(d.caption));
    if (*d.key) {
        // Must follow setText(), which resets the shortcut to the one the caption's mnemonic
        // gives.
        b->setShortcut(QKeySequence(QStringLiteral("Alt+") + QString::fromLatin1(d.key)));
        clickOnAccessKey(b);
    }
    if (*d.tip)
        b->setToolTip(QString::fromUtf8(d.tip));
    else if (!*d.caption && *d.picture)
        b->setToolTip(pictureMeaning(d.picture));
    if (*d.picture) {
        b->setIcon(barPicture(picturePath(QString::fromLatin1(d.picture))));
        b->setProperty("picture", QString::fromLatin1(d.picture));
    }
    if (keepFocus) {
        // In a dialog an auto-default button could be pressed by Enter; with Tab focus only, a
        // click does not move the focus.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
    }
}

scmdbtn* pictureButton(QWidget* parent, const char* name, const char* picture)
{
    auto* b = new scmdbtn(parent);
    dressBarButton(b, {name, "", "", "", picture, 0}, false);
    return b;
}

scmdbtn* pickButton(QWidget* parent, const char* name, const char* picture)
{
    scmdbtn* b = pictureButton(parent, name, picture);
    b->setIconSize(QSize(32, 32));
    b->setMinimumSize(48, 40);
    return b;
}

}  // namespace tav::framework
