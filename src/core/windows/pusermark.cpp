#include "core/windows/pusermark.h"

#include "core/tempfile.h"
#include "core/windows/usermark.h"
#include "framework/base/open_window.h"
#include "framework/controls/fgetkey.h"
#include "framework/rules/fixed_width.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/transaction.h"
#include "platform/ui/msgbox.h"

#include <QLineEdit>

namespace tav::core::windows {

namespace {

const QString kUsers = QStringLiteral("usermark_v");
const QString kRights = QStringLiteral("useritem_v");
const QString kReport = QStringLiteral("rpumark");

// The user's fields handed to the report, with the names the layout reads. The password
// field is not among them.
struct UserField {
    const char* field;
    const char* variable;
};
constexpr UserField kUserFields[] = {
    {"logno", "lclogno"},       {"logname", "lclogname"},   {"deptno", "lcdeptno"},     {"address", "lcaddress"},
    {"tel", "lctel"},           {"logname2", "lclogname2"}, {"logname3", "lclogname3"}, {"logname4", "lclogname4"},
    {"logname5", "lclogname5"}, {"rem", "lcrem"},
};

// The work table of a run: the fields of a rights row but the user number (a variable)
// and the password field, which the rights rows must never pass on.
const QStringList& workFields()
{
    static const QStringList fields = [] {
        QStringList f{QStringLiteral("funno C(5)"), QStringLiteral("funname C(30) zh")};
        for (int i = 0; i < 10; ++i)
            f << QStringLiteral("ok%1 L").arg(i);
        f << QStringLiteral("usright C(10)") << QStringLiteral("rem C(25) zh") << QStringLiteral("menucol N(2)")
          << QStringLiteral("menurow N(2)");
        return f;
    }();
    return fields;
}

QString fieldName(const QString& notation) { return notation.section(QLatin1Char(' '), 0, 0); }

QString storedText(const QVariant& v) { return framework::rightTrimmed(v.toString()); }

bool onRow(const store::Cursor* c) { return c && !c->eof() && !c->bof(); }

QString currentLogno(usermark& w)
{
    const store::Cursor* users = w.session().cursor(kUsers);
    return onRow(users) ? storedText(users->value(QStringLiteral("logno"))).trimmed() : QString();
}

// The open users window whose current user is `logno` (an active one first): the print
// runs in its data environment. A window already closed (hidden, waiting for its deletion)
// is passed over.
usermark* callerFor(const QString& logno)
{
    return static_cast<usermark*>(framework::openWindowWhere([&](QWidget* widget) {
        auto* w = qobject_cast<usermark*>(widget);
        return w && currentLogno(*w) == logno;
    }));
}

framework::PrintDeclaration printDeclaration()
{
    framework::PrintDeclaration d;
    d.name = QStringLiteral("pusermark");
    d.caption = QStringLiteral("系統權限設定資料列印");
    d.report = kReport;
    d.barName = QStringLiteral("prtseter2");
    d.criteria = {{.kind = framework::ControlKind::fgetkey,
                   .name = QStringLiteral("fgetkey1"),
                   .label = QStringLiteral("使用識別碼"),
                   .width = 20,
                   .lookup = {.picker = QStringLiteral("seekuser"), .table = QStringLiteral("usermark"),
                              .key = QStringLiteral("logno")}}};
    return d;
}

}  // namespace

pusermark::pusermark(const QString& logno) : PrintWindow(printDeclaration()), m_logno(logno.trimmed())
{
    if (usermark* caller = callerFor(m_logno)) {
        shareSession(caller->session());
        m_fromCaller = true;
    }
    // The user printed is the one the users window gave: shown, never changed here.
    framework::fgetkey* key = keyBox();
    key->pshoworder = QString();
    key->pshowrow = 5;
    key->pshowcol = 10;
    key->setValue(m_logno);
    key->setEnabled(false);
}

framework::fgetkey* pusermark::keyBox() const { return criteria()->control<framework::fgetkey>(QStringLiteral("fgetkey1")); }

QVariantMap pusermark::userVariables()
{
    QVariantMap vars;
    for (const UserField& f : kUserFields)
        vars.insert(QString::fromLatin1(f.variable), QString());
    store::DataSession& s = session();
    framework::PrintRun scope(s);
    store::Cursor* users = m_fromCaller ? s.cursor(kUsers) : nullptr;
    if (!m_fromCaller) {
        QStringList columns;
        for (const UserField& f : kUserFields)
            columns << QString::fromLatin1(f.field);
        const QString alias = tempfile(QStringLiteral("C"));
        users = s.query(QStringLiteral("SELECT %1 FROM usermark WHERE logno = ?").arg(columns.join(QLatin1String(", "))),
                        {m_logno}, alias);
        if (users) {
            scope.closeLater(alias);
            users->goTop();
        }
    }
    if (onRow(users))
        for (const UserField& f : kUserFields)
            vars.insert(QString::fromLatin1(f.variable), storedText(users->value(QString::fromLatin1(f.field))));
    vars.insert(QStringLiteral("lclogno"), m_logno);
    return vars;
}

bool pusermark::copyRights(const QString& workTable, QString* error)
{
    store::DataSession& s = session();
    store::Cursor* work = s.cursor(workTable);
    if (!work) {
        *error = s.lastError();
        return false;
    }
    QStringList names;
    for (const QString& f : workFields())
        names << fieldName(f);

    // The rows of the users window's rights view, changes not saved included; without that
    // window the user's stored rows.
    store::Cursor* rights = nullptr;
    QString queryAlias;
    if (m_fromCaller) {
        rights = s.cursor(kRights);
    } else {
        queryAlias = tempfile(QStringLiteral("C"));
        rights = s.query(QStringLiteral("SELECT %1 FROM useritem WHERE logno = ? ORDER BY funno").arg(names.join(QLatin1String(", "))),
                         {m_logno}, queryAlias);
    }
    if (!rights && !m_fromCaller) {
        *error = s.lastError();
        return false;
    }
    if (!rights)
        return true;   // the users window holds no rights rows: an empty list

    const int wasAt = rights->recno();
    const bool wasOnRow = onRow(rights);
    store::Transaction t({work->def().database});
    bool ok = t.ok();
    if (!ok)
        *error = t.lastError();
    for (bool more = ok && rights->goTop(); ok && more && !rights->eof(); more = rights->skip()) {
        QVariantList row;
        for (const QString& name : names) {
            const QVariant v = rights->value(name);
            row << (name.startsWith(QLatin1String("ok")) ? QVariant(v.toBool()) : v);
        }
        ok = work->appendRow(row);
        if (!ok)
            *error = work->lastError();
    }
    if (ok && !t.commit()) {
        ok = false;
        *error = t.lastError();
    }
    if (!queryAlias.isEmpty())
        s.close(queryAlias);
    else if (wasOnRow)
        rights->goTo(wasAt);   // the users window's grid stays on its row
    return ok;
}

bool pusermark::prepareRun(framework::PrintRun& run, QVariantMap& variables)
{
    variables = userVariables();
    const QString workTable = run.workTable(workFields());
    if (workTable.isEmpty())
        return false;
    QString error;
    if (!copyRights(workTable, &error)) {
        ui::msgbox(QStringLiteral("W權限資料整理失敗,請重試!") + error);
        return false;
    }
    run.session().select(workTable);
    variables.insert(QStringLiteral("nTotpage"), -1.0);
    return true;
}

}  // namespace tav::core::windows
