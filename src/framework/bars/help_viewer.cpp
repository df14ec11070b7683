/*
 * Loads the help table into memory and shows it as a list beside a read-only text. showHelpTopic
 * reads the rows first and builds the dialog only when there are some, inside the prompt's
 * callback. The list and m_texts share one index, and the text pane is filled only by the list's
 * row-change signal, so a choice by mouse and one by code take the same path.
 */
#include "framework/bars/help_viewer.h"

#include "platform/store/cursor.h"
#include "platform/store/database.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/prompt.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>

namespace tav::framework {

bool readHelpTexts(std::vector<HelpText>* out, QString* error)
{
    // Emptied before the first check, so a failed read leaves no rows of an earlier call behind.
    out->clear();
    if (!store::connection().isOpen()) {
        if (error)
            *error = QStringLiteral("資料庫未開啟");
        return false;
    }
    store::CursorDef def;
    def.alias = QStringLiteral("helpkv_view");
    store::Cursor rows(def);
    // `_rid` settles the order of rows with the same helpno.
    if (!rows.runQuery(QStringLiteral("SELECT helpno, topic, details FROM helpkv ORDER BY helpno, _rid"), {})) {
        if (error)
            *error = rows.lastError();
        return false;
    }
    for (bool more = rows.goTop(); more && !rows.eof(); more = rows.skip(1))
        out->push_back({rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString()});
    return true;
}

HelpViewer::HelpViewer(std::vector<HelpText> texts, const QString& topic, QWidget* parent)
    : QDialog(parent), m_texts(std::move(texts))
{
    setWindowTitle(QStringLiteral("操作說明"));
    topics = new QListWidget(this);
    details = new QPlainTextEdit(this);
    details->setReadOnly(true);
    for (const HelpText& t : m_texts)
        topics->addItem(t.topic.trimmed());
    auto* lay = new QHBoxLayout(this);
    lay->addWidget(topics, 1);
    lay->addWidget(details, 2);
    resize(640, 420);
    connect(topics, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 when nothing is current; it is tested before the cast, which would turn it
        // into a huge index.
        details->setPlainText(row >= 0 && row < int(m_texts.size()) ? m_texts[std::size_t(row)].details : QString());
    });
    // Must follow the connect above, since the first selection is what fills the text pane.
    showTopic(topic);
}

void HelpViewer::showTopic(const QString& topic)
{
    const QString wanted = topic.trimmed();
    int at = 0;
    // A blank topic is a prefix of any text and so stops at row 0. With topics "Stock" and "Stock
    // count", "stock c" gives row 1 and "stock" row 0.
    for (int i = 0; i < int(m_texts.size()); ++i)
        if (m_texts[std::size_t(i)].topic.trimmed().startsWith(wanted, Qt::CaseInsensitive)) {
            at = i;
            break;
        }
    topics->setCurrentRow(m_texts.empty() ? -1 : at);
}

int HelpViewer::currentText() const { return topics->currentRow(); }

QString HelpViewer::shownDetails() const { return details->toPlainText(); }

void showHelpTopic(const QString& topic, QWidget* parent)
{
    std::vector<HelpText> texts;
    if (!readHelpTexts(&texts) || texts.empty()) {
        ui::msgbox(QStringLiteral("S目前沒有操作說明資料"));
        return;
    }
    const ui::Prompt p{ui::PromptKind::Other, QChar(), QStringLiteral("操作說明"),
                       (QStringLiteral("操作說明 ") + topic.trimmed()).trimmed(), true};
    ui::ask(p, [&] {
        // The texts are moved into the viewer, so this callback is good for one run.
        HelpViewer viewer(std::move(texts), topic, parent ? parent : ui::mainWindow());
        viewer.exec();
        return QVariant(true);
    });
}

}  // namespace tav::framework
