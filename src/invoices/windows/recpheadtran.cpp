/*
 * Takes invoice tracks from a DBF file into the tables in two steps. load() reads the file into
 * the work cursor behind the grid, where the clerk can look but not edit; importRows() reads that
 * cursor back, checks the rows, asks, and imports them. The cursor is the only link between the
 * two steps, so what is imported is what the grid shows, even if the path has been changed since.
 */
#include "invoices/windows/recpheadtran.h"

#include "framework/controls/simple_controls.h"
#include "framework/forms/control_table.h"
#include "framework/grids/xbrowse.h"
#include "invoices/track_import.h"
#include "platform/store/cursor.h"
#include "platform/ui/msgbox.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tav::invoices::windows {

namespace {

const QString kRows = QStringLiteral("rphitem_cv");

// The grid's rows in the file's field order.
QVariantList cursorRow(const TrackRow& t)
{
    // The values go in by position, so this order has to follow the fields of `rphitem_cv`.
    return {t.monthno, t.rpbdate, t.rpedate, t.line_no, t.taxtype, t.recphead, t.rem};
}

}  // namespace

Recpheadtran::Recpheadtran() : stdforms(QStringLiteral("rphead"))
{
    setWindowTitle(QStringLiteral("發票字軌轉入系統"));
    pcondflag = framework::COND_EDIT;
    auto* controls = new QGridLayout;
    m_controls = framework::layOutControls(
        this, controls,
        {{.kind = framework::ControlKind::getkey, .name = "path", .label = "發票字軌檔", .width = 254,   // a whole path of this system's folders
          .place = {.row = 0, .column = 0}}});
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* caption) {
        auto* b = new framework::scmdbtn(this);
        b->setText(QString::fromUtf8(caption));
        buttons->addWidget(b);
        return b;
    };
    browseButton = button("瀏覽");
    loadButton = button("載入資料");
    importButton = button("匯入資料");
    closeButton = button("結束離開");
    buttons->addStretch();

    session().openView(kRows, QString(), store::Buffering::Table);
    // The view is opened for its structure; whatever rows it brought are dropped from the cursor.
    if (store::Cursor* rows = session().cursor(kRows))
        rows->rewriteRows({});   // the work cursor starts empty and is never written
    m_grid = new framework::xbrowse(this);
    m_grid->pbrowselect = kRows;
    m_grid->pbrowmark = QStringLiteral("00000");   // every cell read-only
    m_grid->setColumns({{"monthno", "所屬年月"}, {"line_no", "項次"}, {"taxtype", "稅別"}, {"recphead", "字軌"}, {"rem", "備註"}});

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(controls);
    lay->addLayout(buttons);
    lay->addWidget(m_grid, 1);
    resize(640, 420);
    // The box starts on the temporary folder, with the slash at the end so that a file name can be
    // typed straight after it.
    setPath(QDir::tempPath() + QLatin1Char('/'));

    connect(browseButton, &QPushButton::clicked, this, [this] {
        setPath(QFileDialog::getOpenFileName(this, QStringLiteral("請選擇欲匯入之資料檔"), path(),
                                             QStringLiteral("DBF (*.dbf *.DBF)")));
    });
    connect(loadButton, &QPushButton::clicked, this, &Recpheadtran::load);
    connect(importButton, &QPushButton::clicked, this, &Recpheadtran::importRows);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    m_grid->refreshControl();
}

QString Recpheadtran::path() const { return m_controls->value(QStringLiteral("path")).toString(); }

void Recpheadtran::setPath(const QString& path) { m_controls->setValue(QStringLiteral("path"), path); }

void Recpheadtran::load()
{
    store::Cursor* cursor = session().cursor(kRows);
    if (!cursor)
        return;
    // Emptied before the file is read, so a refused file leaves an empty grid and not the rows of
    // the file before.
    cursor->rewriteRows({});
    QList<TrackRow> rows;
    // An empty refusal means success. A failure to fill the cursor is put into the same string, so
    // one message at the end serves both.
    QString refusal = loadTrackFile(path().trimmed(), rows);
    if (refusal.isEmpty()) {
        std::vector<QVariantList> values;
        for (const TrackRow& t : rows)
            values.push_back(cursorRow(t));
        if (!cursor->rewriteRows(values))
            refusal = QStringLiteral("W") + cursor->lastError();
        cursor->goTop();
    }
    // The grid is redrawn before the message, so the clerk sees the new state behind it.
    m_grid->refreshControl();
    if (!refusal.isEmpty())
        ui::msgbox(refusal);
}

void Recpheadtran::importRows()
{
    store::Cursor* cursor = session().cursor(kRows);
    QList<TrackRow> rows;
    // A missing cursor yields no rows and ends in the same message as an empty one. The values are
    // listed in the order of the members of `TrackRow`.
    for (bool more = cursor && cursor->goTop(); more && !cursor->eof(); more = cursor->skip(1))
        rows.push_back({cursor->value(QStringLiteral("monthno")).toString(), cursor->value(QStringLiteral("rpbdate")).toDate(),
                        cursor->value(QStringLiteral("rpedate")).toDate(), cursor->value(QStringLiteral("line_no")).toDouble(),
                        cursor->value(QStringLiteral("taxtype")).toString(), cursor->value(QStringLiteral("recphead")).toString(),
                        cursor->value(QStringLiteral("rem")).toString()});
    if (rows.isEmpty()) {
        ui::msgbox(QStringLiteral("W沒有要匯入的資料"));
        return;
    }
    // The check comes before the question, so the clerk is asked to confirm only rows that can be
    // imported.
    if (const QString refusal = checkTrackRows(rows); !refusal.isEmpty()) {
        ui::msgbox(refusal);   // asked nothing, changed nothing
        return;
    }
    if (ui::msgbox(trackImportQuestion(trackYears(rows))) != ui::IDYES)
        return;
    if (!importTracks(rows))
        return;   // the reason was shown; nothing changed
    // Emptying the cursor keeps a second click from importing the same rows again: it finds none
    // and says so. The cursor cannot be null here, because rows were read from it.
    cursor->rewriteRows({});
    m_grid->refreshControl();
    ui::msgbox(QStringLiteral("S匯入成功，請再執行[執行維護]"));
}

}  // namespace tav::invoices::windows
