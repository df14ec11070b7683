#include "filing/windows/return_queries.h"

#include "core/globals.h"
#include "core/init.h"
#include "platform/store/database.h"
#include "platform/text/trim.h"

#include <QEvent>
#include <QLineEdit>
#include <QSqlQuery>

namespace tav::filing::windows {

using framework::ControlKind;
using framework::QueryRule;

namespace {

const QString kTen(10, QLatin1Char(' '));
const QStringList kFollowers{QStringLiteral("titleno"), QStringLiteral("datefrom"), QStringLiteral("dateto")};

QString companyName(const QString& code)
{
    return text::rightTrimmed(
        store::connection()
            .scalar(QStringLiteral("SELECT titlename FROM ga.company WHERE titleno = ? ORDER BY _rid LIMIT 1"),
                    {text::rightTrimmed(code)})
            .toString());
}

void enableFollowers(framework::ControlSet* set, bool on)
{
    for (const QString& box : kFollowers)
        if (QWidget* w = set->control(box))
            w->setEnabled(on);
}

// Leaving the serial box: a serial shows its return's company and creation date in the
// other boxes, which it disables; a blank serial enables them.
bool leaveSerial(ReturnForm form, QWidget* control)
{
    auto* w = qobject_cast<framework::QueryWindow*>(control->window());
    if (!w)
        return true;
    framework::ControlSet* set = w->controls();
    const QString serial = text::rightTrimmed(set->value(QStringLiteral("appno")).toString());
    if (serial.trimmed().isEmpty()) {
        enableFollowers(set, true);
        return true;
    }
    enableFollowers(set, false);
    QSqlQuery& q = store::connection().prepared(
        QStringLiteral("SELECT titleno, datadate FROM main.%1 WHERE appno = ? ORDER BY _rid LIMIT 1").arg(returnTable(form)));
    q.addBindValue(serial);
    if (q.exec() && q.next()) {
        const QString titleno = text::rightTrimmed(q.value(0).toString());
        const QString date = core::dateText(QDate::fromString(q.value(1).toString(), Qt::ISODate));
        q.finish();
        set->setValue(QStringLiteral("titleno"), titleno);
        set->setValue(QStringLiteral("titlename"), companyName(titleno));
        set->setValue(QStringLiteral("datefrom"), date);
        set->setValue(QStringLiteral("dateto"), date);
    }
    q.finish();
    return true;
}

// A company code that matches puts its name into the name box; one that does not leaves it.
void showCompanyName(framework::ControlSet* set)
{
    const QString code = set->value(QStringLiteral("titleno")).toString();
    if (code.trimmed().isEmpty())
        return;
    const QVariant found = store::connection().scalar(
        QStringLiteral("SELECT count(*) FROM ga.company WHERE titleno = ?"), {text::rightTrimmed(code)});
    if (found.toInt() > 0)
        set->setValue(QStringLiteral("titlename"), companyName(code));
}

// Entering the serial box enables the boxes that follow it.
class SerialEntry : public QObject {
public:
    SerialEntry(framework::ControlSet* set, QObject* parent) : QObject(parent), m_set(set) {}
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn)
            enableFollowers(m_set, true);
        return QObject::eventFilter(watched, e);
    }

private:
    framework::ControlSet* m_set;
};

}  // namespace

framework::QueryDeclaration returnQueryDeclaration(ReturnForm form)
{
    const bool f403 = form == ReturnForm::f403;
    QDate today = core::globals().get(QStringLiteral("_xtoday")).toDate();
    if (!today.isValid())
        today = QDate::currentDate();
    framework::QueryDeclaration d;
    d.caption = f403 ? QStringLiteral("403申請書查詢處理") : QStringLiteral("401申請書查詢處理");
    d.controls = {
        {.kind = ControlKind::fgetkey, .name = "appno", .label = "序       號", .width = 10,
         .leave = [form](QWidget* c) { return leaveSerial(form, c); },
         .lookup = {.picker = f403 ? "seekbusi" : "seekbusi1", .table = returnTable(form), .key = "appno"},
         .place = {.row = 0, .column = 0, .columnSpan = 2}, .start = QString()},
        {.kind = ControlKind::fgetkey, .name = "titleno", .label = "公司代號", .width = 10,
         .leave = [](QWidget* c) {
             if (auto* w = qobject_cast<framework::QueryWindow*>(c->window()))
                 showCompanyName(w->controls());
             return true;
         },
         .lookup = {.picker = "seekcompany", .table = "company", .key = "titleno"},
         .place = {.row = 1, .column = 0, .columnSpan = 2}, .start = QString()},
        {.kind = ControlKind::getkey, .name = "titlename", .label = "公司名稱", .width = 60,
         .place = {.row = 2, .column = 0, .columnSpan = 2}, .start = QString()},
        {.kind = ControlKind::getkey, .name = "datefrom", .label = "查詢出貨日期範圍  從:", .width = 10,
         .place = {.row = 3, .column = 0}, .start = core::dateText(today)},
        {.kind = ControlKind::getkey, .name = "dateto", .label = "至:", .width = 10,
         .place = {.row = 3, .column = 1}, .start = core::dateText(today)},
    };
    d.criteria = {{"appno", QueryRule::HandBackCode},
                  {.control = "datefrom", .rule = QueryRule::Between, .field = "datadate", .order = {"datadate"},
                   .toControl = "dateto", .narrowBy = {{"titleno", "titleno"}}}};
    d.table = returnTable(form);
    d.keyField = QStringLiteral("appno");
    d.keyWidth = 10;
    d.resultFields = {"appno", "datadate", "titleno"};
    d.resultList = f403 ? QStringLiteral("lookbusi") : QStringLiteral("lookbusi1");
    d.handBack = QStringLiteral("cAppno");
    d.alwaysList = true;
    d.cancelValue = QStringLiteral("NOSHOW    ");
    d.size = {520, 260};
    return d;
}

framework::PickDeclaration returnListDeclaration(ReturnForm form)
{
    framework::PickDeclaration d;
    d.caption = form == ReturnForm::f403 ? QStringLiteral("403申請書資料瀏覽") : QStringLiteral("401申請書資料瀏覽");
    d.rows = framework::PickRows::CallerSelected;
    d.columns = {{"appno", "序號"}, {"datadate", "日   期"}, {"titleno", "公司代號"},
                 framework::lookedUpName(QStringLiteral("公司名稱"), "titleno", "company", "titleno", "titlename")};
    d.cancelValue = kTen;
    d.size = {620, 360};
    return d;
}

core::WindowFactory returnQueryFactory(ReturnForm form)
{
    return [form](const core::WindowArgs& args) -> QWidget* {
        QWidget* w = framework::QueryWindow::factory(returnQueryDeclaration(form))(args);
        if (auto* query = qobject_cast<framework::QueryWindow*>(w)) {
            framework::ControlSet* set = query->controls();
            set->entryWidget(QStringLiteral("titlename"))->setEnabled(false);
            if (QWidget* serial = set->entryWidget(QStringLiteral("appno")))
                serial->installEventFilter(new SerialEntry(set, query));
            if (auto* company = qobject_cast<QLineEdit*>(set->entryWidget(QStringLiteral("titleno"))))
                QObject::connect(company, &QLineEdit::textEdited, query, [set] { showCompanyName(set); });
        }
        return w;
    };
}

}  // namespace tav::filing::windows
