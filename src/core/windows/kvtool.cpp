/*
 * Runs a modal text console that changes stored parameter positions, global variables and the
 * temporary folder, and tries out a database connection. Enter in the choice box goes to choose(),
 * which picks one action by its key; the actions ask for their values through readValue(), and
 * those that change a setting finish in save(). save() refuses to turn the login on when nobody
 * could administer the system, then writes the globals to the settings file. It compares with the
 * login mark noted by rememberLogin(), so that mark must be taken before the first change and
 * again after each successful write.
 */
#include "core/windows/kvtool.h"

#include "core/globals.h"
#include "core/param_catalogue.h"
#include "core/params.h"
#include "core/settings_file.h"
#include "core/windows/login_lockout.h"
#include "core/windows/setmark_values.h"
#include "platform/script/script_host.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/prompt.h"
#include "platform/ui/wait_window.h"

#include <QApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tav::core::windows {

namespace {

const QString& consoleTitle()
{
    static const QString t = QStringLiteral("參數設定管理系統");
    return t;
}

// The database that the connection test offers first.
constexpr const char* kDefaultDatabase = "tax";

// The ten strings as the console's keys name them, with the code that Param takes.
struct StringKey {
    QChar key;
    const char* string;
};
// choose() takes the key 0 for the end of the console, so the string with the code "0" is reached
// by the key A.
constexpr StringKey kStrings[] = {{'1', ""},  {'2', "2"}, {'3', "3"}, {'4', "4"}, {'5', "5"},
                                  {'6', "6"}, {'7', "7"}, {'8', "8"}, {'9', "9"}, {'A', "0"}};

// One value read over the console: the typed text, nothing when the box was cancelled.
std::optional<QString> readValue(QWidget* over, const QString& label, const QString& initial, int maxLength,
                                 int shownWidth, bool masked = false)
{
    // An invalid QVariant stands for a cancelled box. An accepted but empty text is still a valid
    // QVariant, so callers can tell "emptied" from "cancelled".
    const QVariant answer =
        ui::ask(ui::Prompt{ui::PromptKind::Input, QChar(), consoleTitle(), label, QVariant()}, [&]() -> QVariant {
            QInputDialog d(over);
            d.setWindowTitle(consoleTitle());
            d.setInputMode(QInputDialog::TextInput);
            d.setLabelText(label);
            d.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
            // QInputDialog offers no length limit itself, so its inner line edit is fetched. The
            // limit is set before the initial text goes in, which cuts an initial text that is too
            // long.
            if (auto* box = d.findChild<QLineEdit*>()) {
                box->setMaxLength(maxLength);
                box->setFixedWidth(box->fontMetrics().averageCharWidth() * (shownWidth + 2));
            }
            d.setTextValue(initial);
            return d.exec() == QDialog::Accepted ? QVariant(d.textValue()) : QVariant();
        });
    if (!answer.isValid())
        return std::nullopt;
    // The answer may come from ui::ask without this dialog having run, so the limit is applied
    // once more here.
    return answer.toString().left(maxLength);
}

QString menuLabel(int i)
{
    // The constructor indexes this table from 0 to 17 with no range check, so the table and the
    // constructor's loop must change together.
    static const char* const labels[] = {
        "[1].設定參數",  "[2].設定參數2",   "[3].設定參數3",     "[4].設定參數4", "[5].設定參數5",  "[6].設定參數6",
        "[7].設定參數7", "[8].設定參數8",   "[9].設定參數9",     "[A].設定參數0", "[B].設定變數",   "[C].執行指令",
        "[D].管理端設定", "[E].工作站端設定", "[G].暫存路徑", "[J ].Sql通道測試", "[K].選擇頁數", "[0 ].結束作業"};
    return QString::fromUtf8(labels[i]);
}

// Turns a global's value into one that a command line can handle. A date goes out as ISO text such
// as "2024-03-31", an invalid date as an empty string, and setvar() reads dates back in the same
// form. A type without a case here gives an invalid QVariant.
QVariant scriptValue(const Value& v)
{
    switch (v.type()) {
    case Value::Type::Text: return v.toText();
    case Value::Type::Number: return v.toNumber();
    case Value::Type::Logical: return v.toLogical();
    case Value::Type::Date: return v.toDate().isValid() ? v.toDate().toString(Qt::ISODate) : QString();
    default: return QVariant();
    }
}

// The current user's password is never shown nor set from the console.
bool secret(const QString& name) { return name.compare(QLatin1String("_xnowpwd"), Qt::CaseInsensitive) == 0; }

}  // namespace

OdbcAttributes consoleConnection(const QString& server, const QString& database, const QString& user,
                                 const QString& password)
{
    return {{QStringLiteral("DRIVER"), QStringLiteral("SQL SERVER")},
            {QStringLiteral("SERVER"), server.trimmed()},
            {QStringLiteral("UID"), user.trimmed()},
            {QStringLiteral("PWD"), password.trimmed()},
            {QStringLiteral("DATABASE"), database.trimmed()}};
}

kvtool::kvtool() : m_choice(new QLineEdit), m_clock(new QLabel)
{
    setObjectName(QStringLiteral("kvtool"));
    setWindowTitle(consoleTitle());
    setWindowIcon(QApplication::windowIcon());
    setModal(true);

    auto* menu = new QGridLayout;
    constexpr int rows = 6;
    // The labels run down three columns of six: i = 7 lands in row 1, column 1, both counted from
    // 0.
    for (int i = 0; i < 18; ++i)
        menu->addWidget(new QLabel(menuLabel(i)), i % rows, i / rows);
    const QString dashes(60, QChar('-'));

    m_choice->setObjectName(QStringLiteral("choice"));
    m_choice->setMaxLength(1);
    m_choice->setFixedWidth(m_choice->fontMetrics().averageCharWidth() * 4);
    auto* prompt = new QHBoxLayout;
    prompt->addWidget(new QLabel(QStringLiteral("功能選擇<0->K>:")));
    prompt->addWidget(m_choice);
    prompt->addStretch();
    m_clock->setObjectName(QStringLiteral("clock"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(menu);
    layout->addWidget(new QLabel(dashes));
    layout->addLayout(prompt);
    layout->addWidget(new QLabel(dashes));
    layout->addWidget(m_clock);

    // False from choose() means the console is finished, and accept() then closes the dialog.
    connect(m_choice, &QLineEdit::returnPressed, this, [this] {
        if (!choose(m_choice->text()))
            accept();
    });
    // This has to come before any action can run, because the first save() compares with the mark
    // noted here.
    rememberLogin();
    showMenu();
}

void kvtool::rememberLogin()
{
    // Both forms are kept: the raw mark so that save() can put back exactly what was there, the
    // flag to tell whether the login is being newly turned on.
    m_loginMark = mark(param::mark40_login);
    m_loginWasOn = markIs(param::mark40_login, "1");
}

// Gets the prompt ready for the next key. The preset 0 is selected, so typing replaces it, while
// Enter alone ends the console. The clock shows the moment of this call and does not run on.
void kvtool::showMenu()
{
    const QDateTime now = QDateTime::currentDateTime();
    m_clock->setText(QStringLiteral("系統日期:") + now.date().toString(QStringLiteral("yyyyMMdd")) +
                     QStringLiteral("   時間:") + now.time().toString(QStringLiteral("HH:mm:ss")));
    m_choice->setText(QStringLiteral("0"));
    m_choice->selectAll();
    m_choice->setFocus();
}

bool kvtool::choose(const QString& typed)
{
    const QString key = QString(typed).remove(QChar(' ')).toUpper();
    bool goOn = true;
    if (key == QLatin1String("0"))
        goOn = false;
    else if (key == QLatin1String("B"))
        goOn = setVariable();
    else if (key == QLatin1String("C"))
        runCommands();
    else if (key == QLatin1String("G"))
        setTempPath();
    else if (key == QLatin1String("J"))
        goOn = testConnection();
    else if (key == QLatin1String("K"))
        setPageRange();
    else
        for (const StringKey& s : kStrings)
            if (key == QString(s.key))
                setPosition(QString::fromLatin1(s.string));
    // A key that matched nothing also arrives here with goOn still true, so it changes nothing and
    // the menu comes back.
    if (goOn)
        showMenu();
    return goOn;
}

// Changes one character of the parameter string with the given code. Cancelling either question
// leaves the string as it was.
void kvtool::setPosition(const QString& string)
{
    int position = 0;
    // Position 0 means "no valid number yet": typing 0, 401 or "x" leaves it at 0 and the question
    // is asked again. Only a cancelled or blank answer gets out without a number.
    while (position == 0) {
        const auto typed = readValue(this, QStringLiteral("輸入參數<1-400>:"), QString(), 3, 3);
        if (!typed || typed->trimmed().isEmpty())
            return;
        bool ok = false;
        const int n = typed->trimmed().toInt(&ok);
        if (ok && n >= 1 && n <= 400)
            position = n;
    }
    const auto typed = readValue(this, QStringLiteral("改為:"), getNmark(string, position, 1), 1, 1);
    if (!typed)
        return;
    // A one-character box always holds a character: an emptied box is a blank.
    const QString character = typed->isEmpty() ? QStringLiteral(" ") : typed->left(1);
    // The byte array needs a name of its own because p takes a plain pointer into it, which must
    // stay valid until setMark() is done.
    const QByteArray code = string.toLatin1();
    const Param p{code.constData(), position, 1, "", " ", "console"};
    // The mark is already changed in memory here; if it is the login mark, save() may still put
    // the old one back.
    setMark(p, character);
    save(QStringLiteral("S參數設定完成"));
}

// Returns false only for a cancelled or blank name, which ends the console. An unknown or
// unsuitable variable and a cancelled edit return true and lead back to the menu.
bool kvtool::setVariable()
{
    const auto typed = readValue(this, QStringLiteral("輸入變數名稱:"), QString(), 30, 30);
    const QString name = typed ? typed->trimmed() : QString();
    if (name.isEmpty())
        return false;
    Globals& g = globals();
    // The password variable gets the same answer as a name that does not exist.
    if (!g.exists(name) || secret(name)) {
        ui::msgbox(QStringLiteral("S變數 %1 不存在").arg(name));
        return true;
    }
    const Value v = g.get(name);
    // The box holds 40 characters: a longer text (the parameter strings among them) or a
    // value of another type would be cut or changed by it, so it is set elsewhere.
    if (!v.isText() || v.toText().size() > 40) {
        ui::msgbox(QStringLiteral("S變數 %1 不是40字以內的文字,不能在此設定").arg(name));
        return true;
    }
    // The text is padded with blanks to 40 characters for the box and trimmed when stored: "abc"
    // is shown with 37 blanks after it and, left alone, is stored as "abc" again.
    const auto edited = readValue(this, name + QStringLiteral("改為:"), v.toText().leftJustified(40), 40, 30);
    if (!edited)
        return true;
    g.setText(name, edited->trimmed());
    save(QStringLiteral("S變數設定完成"));
    return true;
}

// Runs one command line after another until an empty or cancelled answer. A line that fails shows
// its error and the next one is asked for.
void kvtool::runCommands()
{
    for (;;) {
        const auto line = readValue(this, QStringLiteral("指令:"), QString(), 250, 60);
        if (!line || line->trimmed().isEmpty())
            return;
        script::ScriptHost host;
        // Under this name the command line reaches getvar() and setvar().
        host.expose(QStringLiteral("ooKey"), this);
        m_commandChanged = false;
        if (!host.run(*line, QStringLiteral("kvtool")))
            ui::msgbox(QStringLiteral("S") + host.lastError().text());
        // Checked after a failed line too, since setvar() may have changed a global before the
        // error came. The empty text makes save() leave out its success message.
        if (m_commandChanged)
            save(QString());
    }
}

void kvtool::setTempPath()
{
    const QString now = globals().text(QStringLiteral("_xtemppath")).trimmed().leftJustified(40);
    const auto typed = readValue(this, QStringLiteral("暫存檔案路徑改為:"), now, 40, 30);
    // Only a cancel leaves the path alone; an emptied box still goes through storedTempPath() and
    // is saved.
    if (!typed)
        return;
    globals().setText(QStringLiteral("_xtemppath"), storedTempPath(*typed));
    save(QStringLiteral("S暫存檔路徑設定完成"));
}

// A blank or cancelled server ends the console, while a cancel at one of the later questions only
// returns to the menu.
bool kvtool::testConnection()
{
    const auto server = readValue(this, QStringLiteral("Server:"), QString(), 40, 15);
    if (!server || server->trimmed().isEmpty())
        return false;
    const auto database = readValue(this, QStringLiteral("Dbc:"), QString::fromLatin1(kDefaultDatabase), 40, 15);
    if (!database)
        return true;
    const auto user = readValue(this, QStringLiteral("Uid:"), QString(), 40, 15);
    if (!user)
        return true;
    const auto password = readValue(this, QStringLiteral("Pwd:"), QString(), 40, 15, true);
    if (!password)
        return true;
    ui::msgbox(QStringLiteral("C連結登入SQL SERVER 中..........."));
    const int handle = sqlConnect(consoleConnection(*server, *database, *user, *password));
    ui::clearWaitWindow();
    // The handle is stored in the global after a failure as well; a negative one means that no
    // connection was made.
    globals().set(QStringLiteral("_xconnectionid"), Value::number(handle));
    ui::msgbox(handle < 0 ? QStringLiteral("S通道無法建立,測試失敗") : QStringLiteral("S通道測試成功"));
    return true;
}

// This key only turns the mark on; pressing it again writes the same value.
void kvtool::setPageRange()
{
    setMark(param::mark78_pagerange, QStringLiteral("1"));
    save(QStringLiteral("S頁數選擇設定完成"));
}

void kvtool::save(const QString& done)
{
    // The login is turned on only while someone could still reach the users and the parameter
    // windows; refused, its position goes back and the other changes are still written.
    bool refused = false;
    // Only the step from off to on is tested, so a login that was on at the last write passes
    // without a look-up. If the mark goes from "0" to "1" and nobody qualifies, it returns to "0"
    // and the success text is dropped, as loginMayBeTurnedOn() has already told the user.
    if (markIs(param::mark40_login, "1") && !m_loginWasOn && !loginMayBeTurnedOn()) {
        setMark(param::mark40_login, m_loginMark);
        refused = true;
    }
    QString error;
    if (!writeSettings(globals(), &error)) {
        ui::msgbox(QStringLiteral("S設定檔無法寫入,本次變更未保存:") + error);
        return;
    }
    // Reached only after a successful write. After a failed one the older mark stays noted, so the
    // next save() tests a newly turned-on login again.
    rememberLogin();
    if (!done.isEmpty() && !refused)
        ui::msgbox(done);
}

QVariant kvtool::getvar(const QString& name) const
{
    return secret(name) ? QVariant() : scriptValue(globals().get(name));
}

// Keeps the type that the global already has and converts the given value to it. For a number "12"
// is stored as 12, while "abc" returns false and leaves the global as it was.
bool kvtool::setvar(const QString& name, const QVariant& value)
{
    Globals& g = globals();
    if (!g.exists(name) || secret(name))
        return false;
    const Value now = g.get(name);
    Value v;
    switch (now.type()) {
    case Value::Type::Text:
    // A global that has no value yet becomes text.
    case Value::Type::NotSet: v = Value::text(value.toString()); break;
    case Value::Type::Number: {
        bool ok = false;
        const double n = value.toDouble(&ok);
        if (!ok)
            return false;
        v = Value::number(n);
        break;
    }
    case Value::Type::Logical: v = Value::logical(value.toBool()); break;
    case Value::Type::Date: {
        const QDate d = QDate::fromString(value.toString(), Qt::ISODate);
        // Empty text is let through as the empty date, matching what scriptValue() gives out for
        // one; other text that is not an ISO date is refused.
        if (!d.isValid() && !value.toString().isEmpty())
            return false;
        v = Value::date(d);
        break;
    }
    default: return false;
    }
    g.set(name, v);
    // Nothing is written to the file here; runCommands() sees the flag when the line has ended and
    // saves once for all its changes.
    m_commandChanged = true;
    return true;
}

// QDialog closes on Escape by itself, so that key is dropped before it gets there; the others go
// on to the base class.
void kvtool::keyPressEvent(QKeyEvent* event)
{
    // The console ends only by its key 0 (or an empty answer to B and J).
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

}  // namespace tav::core::windows
