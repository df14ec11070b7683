#include "core/windows/usermark.h"

#include "core/init.h"
#include "core/password.h"
#include "core/window_registry.h"
#include "core/windows/usermark_rights.h"
#include "core/windows/usermark_template.h"
#include "framework/cmdmenu.h"
#include "framework/fgetkey.h"
#include "framework/fpointer.h"
#include "framework/getkey.h"
#include "framework/simple_controls.h"
#include "framework/slabel.h"
#include "framework/textget.h"
#include "framework/xbrowse.h"
#include "platform/store/cursor.h"
#include "platform/store/database.h"
#include "platform/text/big5.h"
#include "platform/ui/msgbox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace tav::core::windows {

namespace {

const QString kUsers = QStringLiteral("usermark_v");
const QString kRights = QStringLiteral("useritem_v");
constexpr int kFirstRightColumn = 2;   // the grid's columns: funno, funname, ok0..ok9, rem

QString okField(int right) { return QStringLiteral("ok%1").arg(right); }

// A typed text as the password check takes it: trimmed, at most 20 positions.
QString typedPassword(const QLineEdit* box)
{
    QString s = text::big5Left(box->text().trimmed(), 20);
    while (s.endsWith(QChar(' ')))
        s.chop(1);
    return s;
}

QString storedText(const QVariant& v)
{
    QString s = v.toString();
    while (s.endsWith(QChar(' ')))
        s.chop(1);
    return s;
}

}  // namespace

Usermark::Usermark() : stdforms(QStringLiteral("usermark"))
{
    setWindowTitle(QStringLiteral("系統權限設定"));
    Init(2);
    session().openView(kUsers);
    session().openView(kRights);
    session().select(kUsers);

    m_toolbar = new framework::cmdmenu(this);
    m_navigator = new framework::fpointer(this);
    for (framework::RecordSettings* s : std::initializer_list<framework::RecordSettings*>{m_toolbar, m_navigator}) {
        s->ptablename = kUsers;
        s->potom = true;
        s->pviewdbf = true;
        s->pitemtable = kRights;
    }
    m_toolbar->pmainfield = QStringLiteral("logno");
    m_navigator->pmainkey = QStringLiteral("logno");
    framework::stdforms::hideForGood(m_toolbar->seabtn);
    framework::stdforms::hideForGood(m_toolbar->showbtn);
    framework::stdforms::hideForGood(m_navigator->browbtn);

    m_key = new framework::fgetkey(this, QStringLiteral("fgetkey1"));
    m_key->Label1->setText(QStringLiteral("使用識別碼"));
    m_key->pmainkey = true;
    m_key->pshowform = QStringLiteral("seekuser");
    m_key->pshowselect = QStringLiteral("usermark");
    m_key->pshoworder = QString();
    m_key->pshowkey = QStringLiteral("logno");
    m_key->Text1->setMaxLength(20);

    auto* fields = new QGridLayout;
    fields->addWidget(m_key, 0, 0, 1, 2);
    struct Box {
        const char* field;
        const char* label;
        int width;
    } boxes[] = {{"logname", "名    稱", 20},  {"logid", "使用者密碼", 20}, {"address", "地      址", 40},
                 {"tel", "連絡電話", 15},      {"deptno", "部    門", 10},    {"logname2", "一級主管", 20},
                 {"logname3", "二級主管", 20}, {"logname4", "三級主管", 20},  {"logname5", "四級主管", 20}};
    int row = 1;
    for (const Box& b : boxes) {
        auto* g = new framework::getkey(this, QString::fromLatin1(b.field));
        g->Label1->setText(QString::fromUtf8(b.label));
        g->Text1->setMaxLength(b.width);
        fields->addWidget(g, row / 2 + 1, row % 2);
        ++row;
        if (QLatin1String(b.field) == QLatin1String("logid")) {
            // The password box shows "*" per character and never a stored password.
            m_password = g->Text1;
            m_password->setEchoMode(QLineEdit::Password);
            m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
        } else {
            m_boxes.emplace_back(QString::fromLatin1(b.field), g->Text1);
        }
    }
    m_rem = new framework::textget(this);
    m_rem->setObjectName(QStringLiteral("rem"));
    fields->addWidget(new QLabel(QStringLiteral("備    註")), row / 2 + 2, 0);
    fields->addWidget(m_rem, row / 2 + 3, 0, 1, 2);

    m_grid = new framework::xbrowse(this, QStringLiteral("xbrowse1"));
    m_grid->pbrowselect = kRights;
    std::vector<framework::GridColumn> columns{{QStringLiteral("funno"), QStringLiteral("代 號")},
                                               {QStringLiteral("funname"), QStringLiteral("功 能 名 稱")}};
    const char* captions[] = {"可用", "新增", "查詢", "修改", "刪除", "列印", "成本", "預1", "預2", "預3 "};
    for (int i = 0; i < 10; ++i)
        columns.push_back({okField(i), QString::fromUtf8(captions[i])});
    columns.push_back({QStringLiteral("rem"), QStringLiteral("特  別  說  明")});
    m_grid->setColumns(columns);
    // Only the ten check-box columns take input; the grid adds no rows of its own.
    m_grid->pbrowmark = QStringLiteral("0011111111110");
    for (framework::scmdbtn* b : {m_grid->Scmdbtn1, m_grid->Scmdbtn2, m_grid->Scmdbtn3})
        framework::stdforms::hideForGood(b);
    disconnect(m_grid->Grid1, &framework::ItemGridView::downOnLastRow, m_grid, nullptr);
    auto* checks = new RightsCheckDelegate(
        [this](int r, int column) {
            const QVariant now = m_grid->model()->value(r, column);
            setRight(r, column - kFirstRightColumn, !now.toBool());
        },
        m_grid);
    for (int i = 0; i < 10; ++i)
        m_grid->Grid1->setItemDelegateForColumn(kFirstRightColumn + i, checks);

    m_toolbar->setClick(framework::cmdmenu::New, [this] {
        m_toolbar->step(framework::cmdmenu::New);
        newUser();
    });
    m_toolbar->setClick(framework::cmdmenu::Edit, [this] {
        m_toolbar->step(framework::cmdmenu::Edit);
        editUser();
    });
    m_toolbar->setClick(framework::cmdmenu::Save, [this] { saveUser(); });
    m_toolbar->printprg = [this] { printUser(); };

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_toolbar);
    layout->addLayout(fields);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_navigator);

    if (store::Cursor* h = session().cursor(kUsers))
        h->goTop();
    m_toolbar->requeryItems(session(), true);
    refreshForm();
}

QLineEdit* Usermark::box(const QString& field) const
{
    if (field.compare(QLatin1String("logid"), Qt::CaseInsensitive) == 0)
        return m_password;
    for (const auto& [name, b] : m_boxes)
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}

void Usermark::refreshForm()
{
    store::Cursor* h = session().cursor(kUsers);
    const bool onRow = h && !h->eof() && !h->bof();
    auto field = [&](const char* name) { return onRow ? storedText(h->value(QString::fromLatin1(name))) : QString(); };
    m_key->setValue(field("logno"));
    for (const auto& [name, b] : m_boxes)
        b->setText(onRow ? storedText(h->value(name)) : QString());
    m_rem->setPlainText(field("rem"));
    m_password->clear();
    stdforms::refreshForm();
}

void Usermark::fillFromTemplate(const std::function<bool(const QString&, QVariantList&)>& stored)
{
    store::Cursor* rights = session().cursor(kRights);
    if (!rights)
        return;
    rights->goTop();
    while (!rights->eof() && rights->remove())
        rights->goTop();
    for (const MenuItemRow& t : menuitem()) {
        rights->append();
        rights->replace(QStringLiteral("funno"), t.funno);
        rights->replace(QStringLiteral("funname"), t.funname);
        rights->replace(QStringLiteral("rem"), t.rem);
        rights->replace(QStringLiteral("menucol"), t.menucol);
        rights->replace(QStringLiteral("menurow"), t.menurow);
        QVariantList ok;
        if (!stored || !stored(t.funname, ok))
            ok = QVariantList(10, true);
        for (int i = 0; i < 10; ++i)
            rights->replace(okField(i), ok.value(i).toBool());
    }
    rights->goTop();
}

void Usermark::newUser()
{
    ui::msgbox(QStringLiteral("C功能表整理中,請稍待!"));
    fillFromTemplate({});
    stdforms::refreshForm();
}

void Usermark::editUser()
{
    ui::msgbox(QStringLiteral("C項目檢核中,請稍待!"));
    store::Cursor* rights = session().cursor(kRights);
    if (!rights)
        return;
    bool changed = false;
    for (const MenuItemRow& t : menuitem()) {
        const bool found = rights->locate([&](const store::Cursor& c) {
            return storedText(c.value(QStringLiteral("funno"))) == t.funno;
        });
        if (!found || storedText(rights->value(QStringLiteral("funname"))) != t.funname) {
            changed = true;
            break;
        }
    }
    if (changed) {
        // The user's rights as stored, by function name.
        QHash<QString, QVariantList> byName;
        QSqlQuery q(store::connection().db());
        q.prepare(QStringLiteral("SELECT funname, ok0, ok1, ok2, ok3, ok4, ok5, ok6, ok7, ok8, ok9 FROM useritem "
                                 "WHERE logno = ?"));
        q.addBindValue(storedText(m_key->value()));
        if (q.exec())
            while (q.next()) {
                QVariantList ok;
                for (int i = 1; i <= 10; ++i)
                    ok << q.value(i).toBool();
                byName.insert(storedText(q.value(0)), ok);
            }
        q.finish();
        fillFromTemplate([&](const QString& funname, QVariantList& ok) {
            const auto it = byName.constFind(funname);
            if (it == byName.constEnd())
                return false;
            ok = *it;
            return true;
        });
        ui::msgbox(QStringLiteral("S檢核項目有更新,請再定義權限"));
    } else {
        ui::msgbox(QStringLiteral("C檢核項目完成"));
    }
    rights->goTop();
    stdforms::refreshForm();
}

bool Usermark::setRight(int row, int right, bool on)
{
    if (pcondflag != framework::COND_NEW && pcondflag != framework::COND_EDIT)
        return false;
    store::Cursor* rights = session().cursor(kRights);
    if (!rights || right < 0 || right > 9 || !m_grid->model()->moveTo(row))
        return false;
    rights->replace(okField(right), on);
    if (right == 0) {
        bool any = false;
        for (int i = 1; i <= 9; ++i)
            any = any || rights->value(okField(i)).toBool();
        // Unticking "可用" clears the row; ticking it on an empty row gives every right.
        if (!on || !any)
            for (int i = 1; i <= 9; ++i)
                rights->replace(okField(i), on);
    }
    m_grid->model()->reload();
    return true;
}

void Usermark::copyBoxesToRow()
{
    store::Cursor* h = session().cursor(kUsers);
    if (!h || h->eof() || h->bof())
        return;
    h->replace(QStringLiteral("logno"), m_key->value().trimmed());
    for (const auto& [name, b] : m_boxes)
        h->replace(name, b->text());
    h->replace(QStringLiteral("rem"), m_rem->toPlainText());
}

void Usermark::saveUser()
{
    ui::msgbox(QStringLiteral("C密碼設定檢核中,請稍待!"));
    copyBoxesToRow();
    const QString logno = m_key->value().trimmed();
    if (store::Cursor* rights = session().cursor(kRights)) {
        for (bool more = rights->goTop(); more && !rights->eof(); more = rights->skip(1)) {
            QString usright;
            for (int i = 0; i < 10; ++i)
                usright += rights->value(okField(i)).toBool() ? QChar('1') : QChar('0');
            rights->replace(QStringLiteral("usright"), usright);
            rights->replace(QStringLiteral("logno"), logno);
            rights->replace(QStringLiteral("logid"), QString());
        }
        rights->goTop();
    }
    if (store::Cursor* h = session().cursor(kUsers); h && !h->eof() && !h->bof()) {
        const QString typed = typedPassword(m_password);
        const QString stored = storedText(h->value(QStringLiteral("logid")));
        if (!typed.isEmpty() || pcondflag == framework::COND_NEW)
            h->replace(QStringLiteral("logid"), hashPassword(typed));
        else if (!isHashedPassword(stored))
            h->replace(QStringLiteral("logid"), hashPassword(stored));
    }
    ui::msgbox(QStringLiteral("C檢核完成,存檔中!"));
    m_toolbar->step(framework::cmdmenu::Save);
    m_password->clear();
    if (store::Cursor* rights = session().cursor(kRights))
        rights->goTop();
    stdforms::refreshForm();
}

void Usermark::printUser()
{
    windowRegistry().open(QStringLiteral("pusermark"), WindowArgs{0, 0, {m_key->value().trimmed()}});
}

}  // namespace tav::core::windows
