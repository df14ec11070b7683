#pragma once
// The base window of every window of the system. The window object and its main form
// `Form1` are one widget here: a QDialog that runs modally (exec) or is placed in the main
// window's workspace. Its framework properties are the public members named as the system
// names them, also reachable as Qt properties by the adjust programs (`ooKey.pcondflag`).
//
// Opening, in this order:
//   1. the window's constructor: its own loading step, then its controls;
//   2. open(params): the opening of Form1 (initForm: colour, adjust program, audit entry
//      row, placement; a window extends it by overriding and calling the base, or replaces
//      it by overriding without the call), then the rights string from the rights cell;
//   3. shown: each activation runs the rights check of the record toolbar `cmdmenu1` and
//      of the print frames `prtseter1` and `prtseter2`.
// The window has no close box: it is left through its exit button (release()) or by its
// own code.

#include "framework/rules/entry_rule.h"
#include "platform/store/data_session.h"

#include <QDialog>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

class QAbstractButton;
class QMenu;
class QScrollArea;

namespace tav::framework {

// A framework part that carries buttons with rights (the record toolbar, the print frame).
// The window runs checkRights() on every activation while rights checking is on.
class RightsBearer {
public:
    virtual ~RightsBearer() = default;
    virtual void checkRights() = 0;
};

// A toolbar that F3 and F4 drive (the record toolbar, the code-table toolbar). Each acts
// only while its Save or Undo button is enabled and shown.
class ToolbarKeys {
public:
    virtual ~ToolbarKeys() = default;
    virtual void saveByKey() = 0;
    virtual void undoByKey() = 0;
};

class stdforms : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int pcondflag MEMBER pcondflag)
    Q_PROPERTY(bool pnewflag MEMBER pnewflag)
    Q_PROPERTY(bool pupdmode MEMBER pupdmode)
    Q_PROPERTY(QString puserright MEMBER puserright)
    Q_PROPERTY(QString pmenucol MEMBER pmenucol)
    Q_PROPERTY(QString pmenurow MEMBER pmenurow)
    Q_PROPERTY(QVariant pkeyvalue MEMBER pkeyvalue)
    Q_PROPERTY(bool pshowmark MEMBER pshowmark)
    Q_PROPERTY(QVariant pfuture1 MEMBER pfuture1)
    Q_PROPERTY(QVariant pfuture2 MEMBER pfuture2)
    Q_PROPERTY(QString pscrprg MEMBER pscrprg)
    Q_PROPERTY(int psetbackcolor MEMBER psetbackcolor)
    Q_PROPERTY(int pxytype MEMBER pxytype)
    Q_PROPERTY(QString pshortcut1 MEMBER pshortcut1)
    Q_PROPERTY(QString pshortcut2 MEMBER pshortcut2)
    Q_PROPERTY(QString pshortcut3 MEMBER pshortcut3)
    Q_PROPERTY(QString pshortcut4 MEMBER pshortcut4)
    Q_PROPERTY(QString pshortcut5 MEMBER pshortcut5)
    Q_PROPERTY(QString pcmdmenu MEMBER pcmdmenu)
    Q_PROPERTY(QString pgetkey MEMBER pgetkey)
    Q_PROPERTY(QString ppointer MEMBER ppointer)
    Q_PROPERTY(QString pfocus_f5 MEMBER pfocus_f5)
    Q_PROPERTY(QString pfocus_f6 MEMBER pfocus_f6)
    Q_PROPERTY(QString pfocus_f7 MEMBER pfocus_f7)
    Q_PROPERTY(QString pfocus_f8 MEMBER pfocus_f8)
    Q_PROPERTY(QString pfocus_f9 MEMBER pfocus_f9)
    Q_PROPERTY(QString pfocus_f10 MEMBER pfocus_f10)
    Q_PROPERTY(QString pfocus_f11 MEMBER pfocus_f11)
    Q_PROPERTY(QString pfocus_f12 MEMBER pfocus_f12)

public:
    // `name` is the window's name ("outrecp"): the stem of its adjust program and window.
    explicit stdforms(const QString& name, QWidget* parent = nullptr);
    ~stdforms() override;

    // The window that holds `widget`, or nullptr.
    static stdforms* of(const QWidget* widget);

    QString name() const { return m_name; }

    // The window's data session: a private one of its own unless it was given another
    // window's (windows that work in their caller's data environment).
    store::DataSession& session() { return *m_session; }
    void shareSession(store::DataSession& other) { m_session = &other; }

    // Refreshes the form: every bound control shows the current rows. Windows bind their
    // controls in refreshForm() or on the refreshed() signal.
    virtual void refreshForm();

    // Runs the opening steps after the constructor (see the top of this file). `params`
    // are the window's opening parameters: two numbers (pad, function) from the menu or
    // the launcher; anything else, or none, from another window.
    void open(const QVariantList& params = {});

    // The rights string with rights checking on and off: whether the right at `position`
    // (2 new/print ... 7 adjust) is denied. Always false while parameter 40 is not "1".
    bool rightDenied(int position) const;
    // Disables and hides `button` for good when its right is denied; true when it was.
    // Buttons hidden so are never shown or enabled again (see rightHidden()).
    bool applyRight(QAbstractButton* button, int position) const;
    static bool rightHidden(const QAbstractButton* button);
    // Disables and hides `button` for good (as a denied right does).
    static void hideForGood(QAbstractButton* button);

    // The object named by a path relative to Form1 ("cmdmenu1", "fgetkey1.text1",
    // "Form1.stdpage1.page1.xbrowse1"): each part a child of the one before, directly or
    // inside the scroll panes and unnamed containers it is laid out in; names without regard
    // to case; nullptr when the path names nothing.
    QWidget* resolve(const QString& path) const;
    // The parts a path can name after `part`, in the order resolve() looks for them: its named
    // children and those inside the scroll panes and unnamed containers it lays out.
    static QWidgetList namedParts(const QWidget* part);

    // Activation: the rights check of the buttons (also run by the window on activation).
    void activated();
    // The right-click menu of Form1, not yet shown (for the menu at the mouse and tests).
    QMenu* formMenu();
    // Runs a command of the customisation layer (a shortcut entry's action) with the
    // window reachable as `ooKey`; false, after the warning, when it fails.
    bool runCommand(const QString& command, const QString& fileName);
    // Shows the warning of a damaged database (damage_warning.h) unless this window has
    // shown it already.
    void warnOfDamage(const QString& text);

Q_SIGNALS:
    void refreshed();

public:
    // Closes the window: the only way out besides the window's own code.
    void release();

    // Framework properties (class defaults).
    int pcondflag = COND_IDLE;
    bool pnewflag = false;
    bool pupdmode = false;
    QString puserright = QString(10, QLatin1Char(' '));
    QString pmenucol;
    QString pmenurow;
    QVariant pkeyvalue = QString();
    bool pshowmark = false;
    QVariant pfuture1 = QString();
    QVariant pfuture2 = QString();
    QString pscrprg;
    int psetbackcolor = 1;
    int pxytype = 0;
    QString pshortcut1, pshortcut2, pshortcut3, pshortcut4, pshortcut5;
    QString pcmdmenu = QStringLiteral("cmdmenu1");
    QString pgetkey = QStringLiteral("fgetkey1");
    QString ppointer = QStringLiteral("fpointer1");
    QString pfocus_f5 = QStringLiteral("fgetkey1");
    QString pfocus_f6 = QStringLiteral("xbrowse1");
    QString pfocus_f7 = QStringLiteral("getkey1");
    QString pfocus_f8, pfocus_f9, pfocus_f10, pfocus_f11, pfocus_f12;

    // The focus target of function key F5..F12 (empty path: none).
    QString focusTarget(int fkey) const;

    // What the window's layout asks for, no larger than its room: the main window's workspace
    // for a window placed in it, else the screen. Content taller than the room scrolls in the
    // scroll areas of scrolling(); the buttons outside them stay in view.
    QSize sizeHint() const override;
    // A scroll area around `content` (a page of the window) that asks for the whole content:
    // all of it shows where there is room, and it scrolls where there is not.
    static QScrollArea* scrolling(QWidget* content);

public Q_SLOTS:
    void done(int result) override;   // closing by code (a modal window's answer)
    void reject() override;           // Esc closes nothing

protected:
    // The opening of Form1: colour, adjust program, audit entry row, placement.
    virtual void initForm();
    // The rights string, from the opening parameters.
    void setRights(const QVariantList& params);
    // Runs the adjust program when its file exists; a failure shows the warning.
    void runAdjustProgram();
    // The window shows no warning of a damaged database: the maintenance window, which checks
    // the databases and names their damage itself.
    void noDamageWarning() { m_damageWarned = true; }

    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Tab and Shift+Tab: on to the next stop of the window's order (framework/base/tab_order.h).
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void applyColour();
    void place();
    QString m_name;
    bool m_releasing = false;
    bool m_damageWarned = false;
    std::unique_ptr<store::DataSession> m_ownSession;
    store::DataSession* m_session;
};

}  // namespace tav::framework
