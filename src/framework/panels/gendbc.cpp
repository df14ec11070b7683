/*
 * Runs two jobs on a working list of tables: re-indexing or emptying them in place, and rebuilding
 * a whole database from a source folder. Both begin with ptablelist(), which leaves the names in
 * globals that listedTables() reads back, so a job sees the list as it stands at that moment. The
 * in-place job works on the process's open connection inside one transaction; the rebuild needs
 * that connection closed and every database held exclusively. Failures are reported where they
 * occur and end the job, and a job that succeeds closes the window.
 */
#include "framework/panels/gendbc.h"

#include "core/globals.h"
#include "core/site.h"
#include "framework/base/stdforms.h"
#include "framework/base/window_access.h"
#include "framework/controls/bar_button.h"
#include "framework/controls/getkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/slabel.h"
#include "framework/controls/stextbox.h"
#include "platform/store/catalogue.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/store/failure_cause.h"
#include "platform/store/transaction.h"
#include "platform/ui/msgbox.h"
#include "schema/maintenance.h"
#include "schema/maintenance_backup.h"
#include "schema/maintenance_list.h"
#include "schema/rebuild.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace tav::framework {

namespace {

const QString kDbcname = QStringLiteral("cDbcname");
QString tableVar(int n) { return QStringLiteral("cTable%1").arg(n); }
QString bakDir() { return core::site().path(QStringLiteral("bak")); }
void inUseMessage() { ui::msgbox(QStringLiteral("W本系統目前有使用使用中,請使用者離線後,再執行")); }

slabel* label(QWidget* parent, int n, const char* caption)
{
    auto* l = new slabel(parent, QString::fromUtf8(caption));
    l->setObjectName(QStringLiteral("Slabel%1").arg(n));
    return l;
}

// The process's connection closed while the databases are replaced, opened again after.
class ConnectionPause {
public:
    // Whether the connection was open, and its options, are recorded before closing, since the
    // destructor needs both to restore it. A connection that was already closed stays closed.
    ConnectionPause() : m_open(store::connection().isOpen()), m_options(store::connection().options())
    {
        if (m_open)
            store::connection().close();
    }
    // Runs on every way out of the enclosing block, early returns included. A destructor has no
    // result to give back, so a failed reopening is told to the user here.
    ~ConnectionPause()
    {
        if (m_open && !store::connection().open(m_options))
            ui::msgbox(store::withCause(QStringLiteral("W資料庫無法開啟"), store::connection().lastError()));
    }

private:
    bool m_open;
    store::ConnectOptions m_options;
};

}  // namespace

gendbc::gendbc(QWidget* parent, int tablecount, const QString& name) : QFrame(parent), ptablecount(tablecount)
{
    setObjectName(name);
    setFrameStyle(QFrame::NoFrame);
    Slabel1 = label(this, 1, "注   意");
    Slabel2 = label(this, 2, "執行本功能,系統必需於專用狀況下,");
    Slabel3 = label(this, 3, "請確認無使用者,進入本系統,否則會");
    Slabel4 = label(this, 4, "造成資料遺失,產生系統程式錯誤.");
    Scmdbtn1 = new scmdbtn(this);
    dressBarButton(Scmdbtn1, {"Scmdbtn1", "執行維護", "", "", "kvindex2.bmp", 0}, false);
    Scmdbtn3 = new scmdbtn(this);
    dressBarButton(Scmdbtn3, {"Scmdbtn3", "結構更新", "", "", "kvcopy5.bmp", 0}, false);
    Scmdbtn4 = new scmdbtn(this);
    dressBarButton(Scmdbtn4, {"Scmdbtn4", "離     開", "", "", "kvexit.bmp", 0}, false);
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1->setLineWidth(2);
    Shape1->setFixedHeight(24);
    // The percent box and the bar are children of Shape1 and belong to no layout: setProgress()
    // places both by hand.
    Stextbox1 = new stextbox(Shape1);
    Stextbox1->setObjectName(QStringLiteral("Stextbox1"));
    Stextbox1->setEnabled(false);
    Stextbox1->setAlignment(Qt::AlignCenter);
    Shape2 = new QFrame(Shape1);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setAutoFillBackground(true);
    QPalette bar = Shape2->palette();
    bar.setColor(QPalette::Window, QColor(0, 0, 255));
    Shape2->setPalette(bar);
    Getkey1 = new getkey(this, QStringLiteral("Getkey1"));
    Getkey1->Label1->setText(QStringLiteral("暫存目錄"));
    Getkey1->setValue(schema::defaultBoxText());
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(core::site().path(QStringLiteral("jpg/kvwork2.gif"))));
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(QPixmap(core::site().path(QStringLiteral("jpg/kvstop.gif"))));

    auto* lay = new QGridLayout(this);
    lay->addWidget(Image2, 0, 0, 2, 1);
    lay->addWidget(Slabel1, 0, 1);
    lay->addWidget(Slabel2, 1, 1);
    lay->addWidget(Slabel3, 2, 1);
    lay->addWidget(Slabel4, 3, 1);
    lay->addWidget(Getkey1, 4, 0, 1, 2);
    lay->addWidget(Shape1, 5, 0, 1, 2);
    lay->addWidget(Image1, 6, 0);
    auto* buttons = new QHBoxLayout;
    for (QWidget* b : std::initializer_list<QWidget*>{Scmdbtn1, Scmdbtn3, Scmdbtn4})
        buttons->addWidget(b);
    lay->addLayout(buttons, 6, 1);
    // Needs Shape1, Shape2 and Stextbox1 to exist already, because it sets their geometry and
    // text.
    setProgress(0, 1);

    core::Globals& g = core::globals();
    // The globals are created blank, so listedTables() yields ptablecount empty names until
    // ptablelist() fills them.
    g.setText(kDbcname, QString());
    for (int i = 1; i <= ptablecount; ++i)
        g.setText(tableVar(i), QString());

    // maintain and updateStructure are virtual, so a click reaches the override of a derived panel
    // even though the connection names this class.
    connect(Scmdbtn1, &QPushButton::clicked, this, &gendbc::maintain);
    connect(Scmdbtn3, &QPushButton::clicked, this, &gendbc::updateStructure);
    connect(Scmdbtn4, &QPushButton::clicked, this, &gendbc::exit);
}

// Entry i - 1 holds the name from cTable i. Unfilled names are kept as empty strings, so callers
// have to skip them.
QStringList gendbc::listedTables() const
{
    QStringList out;
    for (int i = 1; i <= ptablecount; ++i)
        out << core::globals().text(tableVar(i)).trimmed();
    return out;
}

// Looks only at the session of the panel's own window. Use by others shows up later, when the
// tables or databases are taken exclusively.
QString gendbc::pcheckdbf() const
{
    const store::DataSession& s = sessionOf(this);
    for (const QString& t : listedTables())
        if (!t.isEmpty() && s.used(t))
            return QStringLiteral("1");
    return QStringLiteral("0");
}

bool gendbc::inUse() const { return pcheckdbf() == QLatin1String("1"); }

void gendbc::setProgress(int done, int total)
{
    // Integer division rounds down and the result is held within 0 to 100: 3 of 8 tables give 300
    // / 8 = 37. A total of zero counts as finished and also avoids dividing by zero.
    const int share = total > 0 ? qBound(0, done * 100 / total, 100) : 100;
    // Geometry is taken from Shape1 at each call, so the bar follows the frame's present size. At
    // 37 percent a box 200 pixels wide gets a bar of 74.
    Stextbox1->setGeometry(Shape1->contentsRect());
    Shape2->setGeometry(Shape1->contentsRect().x(), Shape1->contentsRect().y(), Stextbox1->width() * share / 100,
                        Shape1->contentsRect().height());
    Stextbox1->setText(QStringLiteral("%1%").arg(share, 4));
}

bool gendbc::runCommand(const QString& command)
{
    const QString word = command.trimmed().toUpper();
    // The typed word only selects one of two fixed statements and never becomes part of the SQL.
    // An unknown word leaves sql empty and is refused below.
    const QString sql = word == QLatin1String("PACK") ? QStringLiteral("VACUUM")
                      : word == QLatin1String("REINDEX") ? QStringLiteral("REINDEX")
                                                         : QString();
    if (sql.isEmpty()) {
        ui::msgbox(QStringLiteral("W無此維護指令:%1(可用的指令:PACK、REINDEX、QUIT)").arg(command));
        return false;
    }
    if (!store::connection().exec(sql)) {
        ui::msgbox(store::withCause(QStringLiteral("W指令執行失敗"), store::connection().lastError()));
        return false;
    }
    return true;
}

void gendbc::maintain()
{
    // The list must be filled before inUse() reads it.
    ptablelist();
    const bool busy = inUse();
    const QString text = Getkey1->value().trimmed();
    // A leading @ means a command on the whole database. This branch comes before the busy check,
    // so open tables in the window do not block it.
    if (text.startsWith(QLatin1Char('@'))) {
        const QString command = text.mid(1).trimmed();
        if (command.compare(QLatin1String("QUIT"), Qt::CaseInsensitive) == 0) {
            ui::msgbox(QStringLiteral("S結束資料維護"));
            return;
        }
        if (runCommand(command))
            ui::msgbox(QStringLiteral("S完成") + command + QStringLiteral("指令,請繼續<@QUIT結束>"));
        // Reached after a failed command too: the window stays open with the focus back in the
        // box, ready for the next command.
        refreshWindow(this);
        Getkey1->Text1->setFocus();
        return;
    }
    if (busy) {
        inUseMessage();
        return;
    }
    // walkTables() has shown its own message by now, or the user declined the question, so nothing
    // is added here.
    if (!walkTables(text))
        return;
    ui::msgbox(QStringLiteral("S資料索引完成"));
    // Releasing the window comes last, as the panel belongs to it and should not be used
    // afterwards.
    if (stdforms* w = stdforms::of(this))
        w->release();
}

bool gendbc::walkTables(const QString& text)
{
    const QStringList tables = listedTables();
    const bool zap = text == QLatin1String("ZAP");
    QString commandTable, command;
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    // For "#goods@zap" the @ is at index 6, so mid(1, 5) gives "goods" and the command becomes
    // "ZAP". The table name keeps its case, because it is compared with the listed names exactly
    // as typed. A # without any @ leaves both strings empty.
    if (text.startsWith(QLatin1Char('#')) && at > 0) {
        commandTable = text.mid(1, at - 1);
        command = text.mid(at + 1).trimmed().toUpper();
        if (command != QLatin1String("ZAP") && command != QLatin1String("REINDEX")) {
            ui::msgbox(QStringLiteral("W無此資料表指令:%1(可用的指令:ZAP、REINDEX)").arg(command));
            return false;
        }
    }
    // Only emptying loses rows, so only this case asks for consent and makes a backup. A ZAP for a
    // table outside the list does not count as emptying.
    const bool empties = zap || (command == QLatin1String("ZAP") && tables.contains(commandTable));
    if (empties) {
        if (ui::msgbox(QStringLiteral("Y將清除資料表的全部資料(說明文件除外),是否繼續?")) != ui::IDYES)
            return false;
        QString why;
        // The backup is complete before any table is opened or changed, so a failure here can stop
        // the job with the data as it was.
        if (!schema::makeDatedBackup(core::site().dataDir(), bakDir(), QDateTime::currentDateTime(), nullptr, &why)) {
            ui::msgbox(store::withCause(QStringLiteral("W資料備份失敗"), why) + QStringLiteral(",資料庫未更動"));
            return false;
        }
    }
    // Every table for exclusive use first: nothing changes while any of them is in use.
    store::DataSession work;
    for (const QString& t : tables)
        if (!t.isEmpty() && !work.openTable(t, QString(), store::Buffering::None, store::LockUse::Exclusive)) {
            inUseMessage();
            return false;
        }
    store::Connection& c = store::connection();
    QStringList databases;
    // One entry is added per known table, so a database holding several listed tables appears
    // several times.
    for (const QString& t : tables)
        if (const store::TableDef* def = store::findTable(t))
            databases << def->database;
    // One transaction spans all the tables. The returns below leave it without a commit, and their
    // messages that the data is unchanged rely on that undoing the earlier tables as well.
    store::Transaction tx(databases, c);
    if (!tx.ok()) {
        ui::msgbox(store::withCause(QStringLiteral("W資料維護無法開始"), tx.lastError()) + QStringLiteral(",資料未更動"));
        return false;
    }
    int done = 0;
    for (const QString& t : tables) {
        const store::TableDef* def = store::findTable(t);
        if (def) {
            // The name is qualified with the schema of its database, so the statement hits the
            // right table when several databases are attached.
            const QString table = store::Connection::schemaOf(def->database) + QLatin1Char('.') + def->name;
            const bool empty = (zap && def->name != QLatin1String("helpkv"))
                            || (t == commandTable && command == QLatin1String("ZAP"));
            // Rows are deleted before the index is rebuilt, and a failed DELETE skips the REINDEX
            // because the condition stops at the first failure.
            if ((empty && !c.exec(QStringLiteral("DELETE FROM %1").arg(table)))
                || !c.exec(QStringLiteral("REINDEX %1").arg(table))) {
                ui::msgbox(store::withCause(QStringLiteral("W資料表%1維護失敗").arg(t), c.lastError()) + QStringLiteral(",資料未更動"));
                return false;
            }
        }
        // Names without a catalogue entry are counted too, so the bar still reaches 100: with four
        // names each step adds 25 percent.
        setProgress(++done, int(tables.size()));
    }
    if (!tx.commit()) {
        ui::msgbox(store::withCause(QStringLiteral("W資料維護失敗"), c.lastError()) + QStringLiteral(",資料未更動"));
        return false;
    }
    work.closeAll();
    // VACUUM cannot run inside a transaction, so it waits for the commit. By then the maintenance
    // is stored, which is why a failure is only reported and the result stays true.
    if (!tables.isEmpty() && !c.exec(QStringLiteral("VACUUM")))
        ui::msgbox(store::withCause(QStringLiteral("W資料庫壓縮失敗"), c.lastError()));
    // With an empty list the loop never ran, so the bar is set to full here.
    setProgress(1, 1);
    return true;
}

void gendbc::updateStructure()
{
    ptablelist();
    if (inUse()) {
        inUseMessage();
        return;
    }
    const QString text = Getkey1->value().trimmed();
    ui::msgbox(QStringLiteral("C資料整理中,請稍後!"));
    const QString dataDir = core::site().dataDir();
    // Lower-cased to match the names in the maintenance list. Without a match target stays null,
    // and the backup is renewed but nothing is rebuilt.
    const QString database = core::globals().text(kDbcname).trimmed().toLower();
    const schema::MaintenanceDatabase* target = nullptr;
    for (const schema::MaintenanceDatabase& d : schema::maintenanceList())
        if (d.database == database)
            target = &d;
    {
        // Declared before the exclusive use, so it is destroyed after it: the databases are given
        // up first and only then is the connection opened again. The block ends before the closing
        // message, so the connection has been restored by that point.
        ConnectionPause pause;
        schema::ExclusiveUse use;
        QString busy, why;
        std::vector<const schema::MaintenanceDatabase*> all;
        // Every database of the list is taken, not just the target, because the backup that
        // follows works on the data folder as a whole.
        for (const schema::MaintenanceDatabase& d : schema::maintenanceList())
            all.push_back(&d);
        if (!use.take(dataDir, all, &busy, &why)) {
            inUseMessage();
            return;
        }
        // The backup comes before the rebuild. With "BAK\" as the source, the tables are therefore
        // refilled from the copy made at this step.
        if (!schema::refreshPlainBackup(dataDir, bakDir(), &why)) {
            ui::msgbox(store::withCause(QStringLiteral("W資料備份失敗"), why) + QStringLiteral(",資料庫未更動"));
            return;
        }
        if (target) {
            ui::msgbox(QStringLiteral("C資料回覆中請稍後!"));
            schema::RebuildPlan plan;
            plan.dataDir = dataDir;
            plan.databases = {target};
            const QString word = text.toUpper();
            // The blanks that pad the box were trimmed off, but the trailing backslash is part of
            // the word and must be there. Any other text keeps its case: "old\x\" becomes the data
            // folder followed by "/old/x/".
            if (word == QLatin1String("BAK\\"))
                plan.source = {bakDir() + QLatin1Char('/'), false};
            else if (word == QLatin1String("SMP\\"))
                plan.source = {core::site().path(QStringLiteral("SMP")) + QLatin1Char('/'), true};
            else
                plan.source = {dataDir + QLatin1Char('/') + QString(text).replace(QLatin1Char('\\'), QLatin1Char('/')), false};
            // The count is measured against kMaintenanceTables, not against ptablecount, so the
            // bar's scale does not depend on the panel's list.
            plan.progress = [this](int done) { setProgress(done, schema::kMaintenanceTables); };
            QString table;
            if (!schema::rebuildDatabases(plan, &table, &why)) {
                ui::msgbox(store::withCause(QStringLiteral("W資料結構更新失敗%1").arg(table.isEmpty() ? QString() : QLatin1Char(':') + table), why)
                           + QStringLiteral(",資料庫未更動"));
                return;
            }
        }
    }
    setProgress(1, 1);
    ui::msgbox(QStringLiteral("S資料結構更新完成"));
    if (stdforms* w = stdforms::of(this))
        w->release();
}

void gendbc::exit()
{
    core::Globals& g = core::globals();
    // The globals go first, while the panel and its ptablecount surely still exist; the window is
    // released last.
    g.remove(kDbcname);
    for (int i = 1; i <= ptablecount; ++i)
        g.remove(tableVar(i));
    if (stdforms* w = stdforms::of(this))
        w->release();
}

}  // namespace tav::framework
