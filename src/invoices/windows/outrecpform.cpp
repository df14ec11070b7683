/*
 * Supplies the modal window that asks which shipments to bring onto a sales invoice. Each opening
 * builds a fresh declaration, whose starting values and combo lists are queried from the store at
 * that moment. The answer is composed by reading the controls back by name, so the names used in
 * composeAnswer have to match those of the declared controls.
 */
#include "invoices/windows/outrecpform.h"

#include "core/init.h"
#include "framework/criteria_window.h"
#include "invoices/shipment_pull.h"
#include "platform/store/database.h"

#include <QSqlQuery>

namespace tav::invoices::windows {

namespace {

using framework::ControlKind;

QString scalarText(const QString& sql) { return store::connection().scalar(sql).toString(); }

QStringList column(const QString& sql)
{
    // The list starts with an empty entry, so the combo offers a blank choice. A failed query
    // leaves that entry as the whole list instead of stopping the window.
    QStringList out{QString()};
    QSqlQuery& q = store::connection().prepared(sql);
    if (q.exec())
        while (q.next())
            out << q.value(0).toString();
    q.finish();
    return out;
}

framework::ControlDecl box(const char* name, const char* label, const QVariant& start, int row, int column, int width)
{
    return {.kind = ControlKind::getkey, .name = QString::fromLatin1(name), .label = QString::fromUtf8(label), .width = width,
            .place = {.row = row, .column = column}, .start = start};
}

framework::CriteriaDeclaration declaration()
{
    framework::CriteriaDeclaration d;
    d.name = QStringLiteral("outrecpform");
    d.caption = QStringLiteral("銷貨資料轉入視窗");
    // A blank tradedate would sort lowest and become the minimum, so it is filtered out here. The
    // maximum needs no such filter, since a dated row outranks a blank one.
    const QDate first = store::connection().scalar(QStringLiteral("SELECT min(tradedate) FROM st.outp WHERE tradedate <> ''")).toDate();
    const QDate last = store::connection().scalar(QStringLiteral("SELECT max(tradedate) FROM st.outp")).toDate();
    d.controls = {
        box("pchoice_x1_1", "銷貨期間 從", core::dateText(first), 0, 0, 10),
        box("pchoice_x1_2", "至", core::dateText(last), 0, 1, 10),
        box("pchoice_w1_1", "銷貨單號 從", scalarText(QStringLiteral("SELECT min(tradeno) FROM st.outp")), 1, 0, 10),
        box("pchoice_w1_2", "至", scalarText(QStringLiteral("SELECT max(tradeno) FROM st.outp")), 1, 1, 10),
        box("pchoice_w3_1", "貨品代號 從", scalarText(QStringLiteral("SELECT min(goodno) FROM st.goods")), 2, 0, 20),
        box("pchoice_w3_2", "至", scalarText(QStringLiteral("SELECT max(goodno) FROM st.goods")), 2, 1, 20),
        {.kind = ControlKind::combo, .name = "combo5", .label = "單據類別", .width = 20,
         .items = column(QStringLiteral("SELECT tkindname FROM st.tkind ORDER BY tkindno")), .place = {.row = 3, .column = 0}},
        {.kind = ControlKind::combo, .name = "combo2", .label = "部       門", .width = 2,
         .items = column(QStringLiteral("SELECT deptno FROM ga.dept ORDER BY deptno")), .place = {.row = 4, .column = 0}},
    };
    d.size = QSize(560, 260);
    d.composeAnswer = [](framework::CriteriaWindow& w) {
        const auto text = [&w](const char* name) { return w.controls()->value(QString::fromLatin1(name)).toString().trimmed(); };
        // The members are filled by position: numbers, goods codes, dates, department, kind. This
        // differs from the order on screen, so a new criterion must be placed by the struct and
        // not by the window. The department is cut to two characters, so "A01" would go on as
        // "A0".
        ShipmentCriteria c{text("pchoice_w1_1"), text("pchoice_w1_2"), text("pchoice_w3_1"), text("pchoice_w3_2"),
                       core::textDate(text("pchoice_x1_1")), core::textDate(text("pchoice_x1_2")),
                       text("combo2").left(2), text("combo5")};
        return shipmentAnswer(c);
    };
    return d;
}

}  // namespace

void registerOutrecpform(core::WindowRegistry& registry)
{
    // The declaration is built inside the lambda so that its queries run at each opening. Built
    // outside, they would run once at registration and later openings would show outdated bounds.
    registry.add(QStringLiteral("outrecpform"), core::WindowMode::Modal,
                 [](const core::WindowArgs& args) { return framework::CriteriaWindow::factory(declaration())(args); });
}

}  // namespace tav::invoices::windows
