/*
 * Shows the about window and carries out its links and buttons. The constructor lays out the
 * picture, title, version and the two links, and connects each link or button to its method.
 * visitSite and writeMail start an outside program for an address and show a message when that
 * fails. adjust opens the window's adjust program in the editor, at the path that
 * adjustProgramPath works out.
 */
#include "master/windows/versview.h"

#include "core/globals.h"
#include "core/kvmail.h"
#include "core/search_path.h"
#include "core/site.h"
#include "framework/base/program_editor.h"
#include "framework/controls/bar_button.h"
#include "framework/controls/simple_controls.h"
#include "platform/script/programs.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/prompt.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QUrl>

namespace tav::master::windows {

// Each constant is both the text of its label and the target of its method, so the address shown
// and the address used stay the same.
const QString versview::webAddress = QStringLiteral("https://www.tavonel.example/");
const QString versview::mailAddress = QStringLiteral("sales@tavonel.example");

namespace {

QLabel* link(QWidget* parent, const char* name, const QString& text, const char* tip)
{
    // The href is only a placeholder: a click raises linkActivated, and the connected method uses
    // the real address. Escaping keeps characters such as & and < in the text from being read as
    // markup.
    auto* l = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setToolTip(QString::fromUtf8(tip));
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return l;
}

}  // namespace

versview::versview() : stdforms(QStringLiteral("versview"))
{
    setWindowTitle(QStringLiteral("關於本系統"));
    psetbackcolor = 0;
    auto* grid = new QGridLayout(this);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(QPixmap(framework::picturePath(QStringLiteral("kvwork.gif"))));
    grid->addWidget(picture, 0, 0, 5, 1);

    // The title is shown without its spaces, so "A B C" becomes "ABC".
    Label7 = new QLabel(core::globals().text(QStringLiteral("_xtitle")).remove(QLatin1Char(' ')), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    grid->addWidget(Label7, 0, 1, 1, 2);
    auto* webCaption = new QLabel(QStringLiteral("網站"), this);
    webCaption->setObjectName(QStringLiteral("Label1"));
    Label2 = link(this, "Label2", webAddress, "按一下前往網站");
    grid->addWidget(webCaption, 1, 1);
    grid->addWidget(Label2, 1, 2);
    auto* mailCaption = new QLabel(QStringLiteral("與我們聯絡"), this);
    mailCaption->setObjectName(QStringLiteral("Label3"));
    Label4 = link(this, "Label4", mailAddress, "按一下寫信給我們");
    grid->addWidget(mailCaption, 2, 1);
    grid->addWidget(Label4, 2, 2);
    auto* verCaption = new QLabel(QStringLiteral("版        序"), this);
    verCaption->setObjectName(QStringLiteral("Label5"));
    Label6 = new QLabel(QStringLiteral("Ver ") + core::globals().text(QStringLiteral("_xverno")), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    grid->addWidget(verCaption, 3, 1);
    grid->addWidget(Label6, 3, 2);

    Adjbtn = framework::pictureButton(this, "Adjbtn", "kvwork.gif");
    Adjbtn->setToolTip(QStringLiteral("調整"));
    // The marker file is looked for once, while the window is built; one added later shows the
    // button only in a window built after that.
    Adjbtn->setVisible(!core::findFile(QStringLiteral("sysinit.set")).isEmpty());
    Exitbtn = framework::pictureButton(this, "Exitbtn", "kvclose2.bmp");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Adjbtn);
    buttons->addWidget(Exitbtn);
    grid->addLayout(buttons, 4, 1, 1, 2);

    connect(Label2, &QLabel::linkActivated, this, &versview::visitSite);
    connect(Label4, &QLabel::linkActivated, this, &versview::writeMail);
    connect(Adjbtn, &QPushButton::clicked, this, &versview::adjust);
    connect(Exitbtn, &QPushButton::clicked, this, &versview::release);
}

void versview::visitSite()
{
    // The browser start passes through the prompt layer, so tests see it and start none.
    const bool opened = ui::ask(ui::Prompt{ui::PromptKind::Other, QChar(), QStringLiteral("網站"), webAddress, false},
                                [] { return QVariant(QDesktopServices::openUrl(QUrl(webAddress))); })
                            .toBool();
    // False means that the address could not be handed to a browser; whether the page then loads
    // is not known here.
    if (!opened)
        ui::msgbox(QStringLiteral("W網路無法連接或網路未設定完成,請洽硬體管理人員"));
}

void versview::writeMail()
{
    // The current folder is put back whatever the mail client did.
    const QString folder = QDir::currentPath();
    if (!core::kvmail(mailAddress, QString(), QString(), QString()))
        ui::msgbox(QString::fromUtf8(core::mailFailedMessage));
    QDir::setCurrent(folder);
}

QString versview::adjustProgramPath() const
{
    // Blanks around pscrprg do not count: " abc " gives prg/abc and the extension, while a value
    // of blanks alone falls back to the window's name, as in prg/scr_versview.
    const QString stem = pscrprg.trimmed().isEmpty() ? QStringLiteral("scr_") + name() : pscrprg.trimmed();
    return core::site().path(QStringLiteral("prg/") + stem + QString::fromLatin1(script::programExtension));
}

void versview::adjust()
{
    const QString path = adjustProgramPath();
    // The editor is started only for a program that exists; otherwise the message names the full
    // path that was tried, and nothing is created here.
    if (!QFileInfo::exists(path)) {
        ui::msgbox(QStringLiteral("S欄位名稱調整檔(%1),不存在").arg(QDir::toNativeSeparators(path)));
        return;
    }
    framework::editAndCompile(path);
}

}  // namespace tav::master::windows
