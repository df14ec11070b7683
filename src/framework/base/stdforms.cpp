#include "framework/base/stdforms.h"
#include "platform/store/field_value.h"

#include "framework/base/form_colour.h"

#include "core/globals.h"
#include "core/param_catalogue.h"
#include "framework/base/customisation.h"
#include "framework/base/damage_warning.h"
#include "framework/base/tab_order.h"
#include "framework/rules/audit.h"
#include "platform/ui/msgbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <functional>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

namespace tav::framework {

namespace {

constexpr const char* kRightHidden = "tavRightHidden";
const QString kAllRights = QStringLiteral("1111111111");
const QString kNoRights = QStringLiteral("0000000000");

bool loginOn() { return core::markIs(core::param::mark40_login, "1"); }

bool isWholeNumber(const QVariant& v, int* out)
{
    const double d = v.toDouble();
    if (!store::isNumberValue(v) || d != double(int(d)))
        return false;
    *out = int(d);
    return true;
}

// Whether `w` carries a name of a window's paths (the toolkit's own inner widgets do not).
bool named(const QWidget* w)
{
    const QString name = w->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

// Widgets that only lay others out: a scroll pane (its viewport and content), an unnamed
// container, the toolkit's own inner widgets (a page frame's stack). A path looks through them.
bool layoutOnly(const QWidget* w) { return qobject_cast<const QScrollArea*>(w) || !named(w); }

// Visits the parts a path can name after `parent`, in the order a path looks for them: its
// named children first, then those laid out inside its layout-only widgets, wherever the
// window's layout put them. Stops, returning true, when `visit` returns true.
bool visitNamedParts(const QWidget* parent, const std::function<bool(QWidget*)>& visit)
{
    const QWidgetList children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : children)
        if (named(w) && visit(w))
            return true;
    for (QWidget* w : children)
        if (layoutOnly(w) && visitNamedParts(w, visit))
            return true;
    return false;
}

// The part of `parent` called `name`, without regard to case.
QWidget* namedChild(const QWidget* parent, const QString& name)
{
    QWidget* found = nullptr;
    visitNamedParts(parent, [&](QWidget* w) {
        if (w->objectName().compare(name, Qt::CaseInsensitive) != 0)
            return false;
        found = w;
        return true;
    });
    return found;
}

// A scroll area whose size hint is its whole content (a plain one caps its hint at a few
// dozen lines), with room for the bar that appears when it must scroll after all.
class WholeContentScroll : public QScrollArea {
public:
    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        const int f = 2 * frameWidth();
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        return widget()->sizeHint() + QSize(f + bar, f);
    }
};

}  // namespace

stdforms::stdforms(const QString& name, QWidget* parent)
    : QDialog(parent), m_name(name), m_ownSession(std::make_unique<store::DataSession>()), m_session(m_ownSession.get())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    watchDamage();
}

stdforms::~stdforms()
{
    // Hidden while its data session still lives: a cell being edited commits into its cursor
    // as the focus leaves, never into a cursor already gone.
    hide();
}

stdforms* stdforms::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* f = qobject_cast<stdforms*>(const_cast<QWidget*>(w)))
            return f;
    return nullptr;
}

void stdforms::refreshForm() { Q_EMIT refreshed(); }

void stdforms::open(const QVariantList& params)
{
    tabInLayoutOrder(this);   // every control is there now, the window's own additions too
    noteWindowAtWork(this);
    initForm();
    setRights(params);
}

void stdforms::initForm()
{
    if (psetbackcolor != 0)
        applyColour();
    runAdjustProgram();
    if (core::markIs(core::param::mark104_auditlog, "1"))
        auditRow(windowTitle(), QStringLiteral("進入處理"), objectName());
    place();
}

void stdforms::applyColour()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, settingsFormColour());
    setPalette(p);
    setAutoFillBackground(true);
}

void stdforms::runAdjustProgram()
{
    const QString stem = pscrprg.trimmed().isEmpty() ? QStringLiteral("Scr_") + m_name : pscrprg.trimmed();
    const QString file = adjustProgramFile(stem);
    if (file.isEmpty())
        return;
    QFile f(file);
    QString source;
    if (f.open(QIODevice::ReadOnly))
        source = QString::fromUtf8(f.readAll());
    if (f.error() != QFile::NoError || !runCustomisation(this, source, file).ok)
        ui::msgbox(QStringLiteral("W調整程式") + file + QStringLiteral("有誤,請修正"));
}

bool stdforms::runCommand(const QString& command, const QString& fileName)
{
    if (runCustomisation(this, command, fileName).ok)
        return true;
    ui::msgbox(QStringLiteral("W調整程式") + fileName + QStringLiteral("有誤,請修正"));
    return false;
}

void stdforms::warnOfDamage(const QString& text)
{
    if (m_damageWarned)
        return;
    m_damageWarned = true;
    ui::msgbox(text);
}

void stdforms::place()
{
    if (pxytype >= 1 && pxytype <= 4) {
        const QString n = QString::number(pxytype);
        const int top = int(core::globals().number(QStringLiteral("_xtop") + n));
        const int left = int(core::globals().number(QStringLiteral("_xleft") + n));
        move(left, top);
    } else if (pxytype == 5) {
        if (const QScreen* screen = QApplication::primaryScreen()) {
            // Centred, its top left corner kept on the screen.
            const QRect room = screen->availableGeometry();
            QRect r = frameGeometry();
            r.moveCenter(room.center());
            move(std::max(r.left(), room.left()), std::max(r.top(), room.top()));
        }
    }
}

QSize stdforms::sizeHint() const
{
    QSize room;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (QMdiArea* area = sub->mdiArea()) {
            // The frame of the workspace's window: its borders and title bar.
            const QStyle* st = sub->style();
            const int border = st->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
            const int title = st->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
            room = area->viewport()->size() - QSize(2 * border, 2 * border + title);
        }
    } else if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        // Left for the window manager's frame and title bar.
        const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
        room = s->availableGeometry().size() - QSize(16, title + 16);
    }
    const QSize wanted = QDialog::sizeHint();
    return room.isValid() ? wanted.boundedTo(room) : wanted;
}

QScrollArea* stdforms::scrolling(QWidget* content)
{
    auto* area = new WholeContentScroll;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(content);
    return area;
}

void stdforms::setRights(const QVariantList& params)
{
    int pad = 0, function = 0;
    if (params.size() == 2 && isWholeNumber(params[0], &pad) && isWholeNumber(params[1], &function) && function != 0) {
        pmenucol = QStringLiteral("%1").arg(pad, 2, 10, QLatin1Char('0'));
        pmenurow = QStringLiteral("%1").arg(function, 2, 10, QLatin1Char('0'));
        if (loginOn()) {
            // A cell the login never filled (or none at all) grants nothing: rights are
            // given by the login, never by its absence.
            const core::Value* cell = core::globals().element(QStringLiteral("_xur"), pad, function);
            puserright = (cell && cell->isText()) ? cell->toText() : kNoRights;
        }
        return;
    }
    puserright = kAllRights;
}

bool stdforms::rightDenied(int position) const
{
    if (!loginOn())
        return false;
    return puserright.trimmed().mid(position - 1, 1) == QLatin1String("0");
}

bool stdforms::applyRight(QAbstractButton* button, int position) const
{
    if (!button || !rightDenied(position))
        return false;
    hideForGood(button);
    return true;
}

void stdforms::hideForGood(QAbstractButton* button)
{
    button->setEnabled(false);
    button->setVisible(false);
    button->setProperty(kRightHidden, true);
}

bool stdforms::rightHidden(const QAbstractButton* button) { return button && button->property(kRightHidden).toBool(); }

QWidget* stdforms::resolve(const QString& path) const
{
    const QStringList parts = path.trimmed().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return nullptr;
    const QWidget* at = this;
    int i = 0;
    if (parts[0].compare(objectName(), Qt::CaseInsensitive) == 0)
        i = 1;
    for (; i < parts.size() && at; ++i)
        at = namedChild(at, parts[i].trimmed());
    return const_cast<QWidget*>(at);
}

QWidgetList stdforms::namedParts(const QWidget* part)
{
    QWidgetList parts;
    visitNamedParts(part, [&parts](QWidget* w) {
        parts << w;
        return false;
    });
    return parts;
}

QString stdforms::focusTarget(int fkey) const
{
    switch (fkey) {
    case 5: return pfocus_f5;
    case 6: return pfocus_f6;
    case 7: return pfocus_f7;
    case 8: return pfocus_f8;
    case 9: return pfocus_f9;
    case 10: return pfocus_f10;
    case 11: return pfocus_f11;
    case 12: return pfocus_f12;
    default: return {};
    }
}

void stdforms::activated()
{
    noteWindowAtWork(this);
    if (!loginOn())
        return;
    for (const char* name : {"cmdmenu1", "prtseter1", "prtseter2"})
        if (auto* part = dynamic_cast<RightsBearer*>(resolve(QString::fromLatin1(name))))
            part->checkRights();
}

QMenu* stdforms::formMenu()
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QWidget* target = QApplication::focusWidget();
    const struct {
        const char* caption;
        const char* slot;
    } edits[] = {{"剪  下", "cut"}, {"複  製", "copy"}, {"貼 上", "paste"}, {"全 選", "selectAll"}};
    for (const auto& e : edits) {
        QAction* a = menu->addAction(QString::fromUtf8(e.caption));
        const QByteArray slot = e.slot;
        QPointer<QWidget> t = target;
        connect(a, &QAction::triggered, this, [t, slot] {
            if (t)
                QMetaObject::invokeMethod(t, slot.constData());
        });
    }
    // The window's shortcut entries, up to the first blank one.
    bool first = true;
    for (const QString* entry : {&pshortcut1, &pshortcut2, &pshortcut3, &pshortcut4, &pshortcut5}) {
        if (entry->trimmed().isEmpty())
            break;
        const qsizetype at = entry->indexOf(QLatin1Char('@'));
        const QString caption = (at < 0 ? *entry : entry->left(at)).trimmed();
        const QString command = at < 0 ? QString() : entry->mid(at + 1).trimmed();
        if (first)
            menu->addSeparator();
        first = false;
        QAction* a = menu->addAction(caption);
        a->setEnabled(!command.isEmpty());   // an entry without "@" has no action
        connect(a, &QAction::triggered, this, [this, command, caption] { runCommand(command, caption); });
    }
    return menu;
}

void stdforms::contextMenuEvent(QContextMenuEvent* e)
{
    formMenu()->popup(e->globalPos());
    e->accept();
}

void stdforms::release()
{
    m_releasing = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    QDialog::done(QDialog::Accepted);
    close();
}

void stdforms::done(int result)
{
    m_releasing = true;
    QDialog::done(result);
}

void stdforms::reject() {}

void stdforms::closeEvent(QCloseEvent* e)
{
    if (m_releasing)
        e->accept();
    else
        e->ignore();
}

bool stdforms::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        activated();
    if (e->type() == QEvent::ParentChange) {
        // Placed in the workspace: its frame gets no close box either.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                | Qt::WindowMinimizeButtonHint);
            sub->installEventFilter(this);
            connect(sub, &QMdiSubWindow::aboutToActivate, this, &stdforms::activated, Qt::UniqueConnection);
        }
    }
    return QDialog::event(e);
}

void stdforms::keyPressEvent(QKeyEvent* e)
{
    // Enter on a focused button presses it, in a dialog as in a window of the workspace: the
    // buttons are no default buttons, so that Enter in a box moves on to the next control instead.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && e->modifiers() == Qt::NoModifier)
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget()); button && button->isEnabled()) {
            button->click();
            return;
        }
    QDialog::keyPressEvent(e);
}

bool stdforms::focusNextPrevChild(bool next)
{
    QWidget* from = focusWidget();
    if (!from || !isAncestorOf(from))
        return QDialog::focusNextPrevChild(next);
    QWidget* to = nextTabStop(from, next);
    if (!to)
        return false;
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Moved by the keyboard (Tab, or Enter moving on): the control shows its focus frame.
    window()->setAttribute(Qt::WA_KeyboardFocusChange);
    return true;
}

bool stdforms::eventFilter(QObject* watched, QEvent* e)
{
    // The workspace's frame around the window: no close box, and closing only by release().
    if (watched == parentWidget() && e->type() == QEvent::Close && !m_releasing) {
        e->ignore();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}


}  // namespace tav::framework
