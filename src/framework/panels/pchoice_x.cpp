/*
 * Lays out a begin box and an end box with their labels, fills their start values at the first
 * show, and copies begin to end on a right-click. A derived picker creates its two boxes and
 * passes them to layOut in its constructor; showEvent later calls its fillStarts once. The value
 * rule differs by picker, while layout, copying and timing are shared.
 */
#include "framework/panels/pchoice_x.h"

#include "core/init.h"
#include "framework/base/window_access.h"
#include "framework/controls/slabel.h"
#include "framework/controls/stextbox.h"
#include "framework/rules/key_lookup.h"
#include "platform/store/data_session.h"

#include <QContextMenuEvent>
#include <QDate>
#include <QHBoxLayout>

namespace tav::framework {

namespace {

// Event filter that turns a context-menu request into a copy of the begin text, even an empty one.
// The keyboard's menu key raises the same event and copies too. It is a child of the end box and
// is deleted with it; the begin box is held by plain pointer and must live as long.
class EndCopier : public QObject {
public:
    EndCopier(QLineEdit* begin, QLineEdit* end) : QObject(end), m_begin(begin), m_end(end) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::ContextMenu)
            return false;
        m_end->setText(m_begin->text());
        return true;   // in place of the box's own menu
    }

private:
    QLineEdit* m_begin;
    QLineEdit* m_end;
};

}  // namespace

void copyBeginOnRightClick(QLineEdit* begin, QLineEdit* end, std::initializer_list<QWidget*> labels)
{
    auto* copier = new EndCopier(begin, end);
    end->installEventFilter(copier);
    for (QWidget* w : labels) {
        w->setContextMenuPolicy(Qt::DefaultContextMenu);
        w->installEventFilter(copier);
    }
}

QString startValueText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return core::dateText(value.toDate());
    return value.toString();
}

RangePicker::RangePicker(QWidget* parent, const QString& name) : QFrame(parent)
{
    setObjectName(name);
    setFrameStyle(QFrame::NoFrame);
}

// To be called once, from the derived constructor after the boxes exist: Slabel1 and Slabel2 have
// no value until it has run.
void RangePicker::layOut(const QString& caption, QLineEdit* begin, QLineEdit* end)
{
    Slabel1 = new slabel(this, caption);
    Slabel1->setObjectName(QStringLiteral("Slabel1"));
    begin->setObjectName(QStringLiteral("xbeginno"));
    Slabel2 = new slabel(this, QStringLiteral("至"));
    Slabel2->setObjectName(QStringLiteral("Slabel2"));
    end->setObjectName(QStringLiteral("xendno"));
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{Slabel1, begin, Slabel2, end})
        lay->addWidget(w);
    copyBeginOnRightClick(begin, end, {Slabel1, Slabel2});
}

void RangePicker::showEvent(QShowEvent* e)
{
    QFrame::showEvent(e);
    // Hiding and showing the window again brings further show events; they stop here, so text
    // typed meanwhile survives.
    if (m_started)
        return;
    m_started = true;   // the start values are the window's at its creation, never recomputed
    fillStarts();
}

pchoice_x::pchoice_x(QWidget* parent, const QString& name) : RangePicker(parent, name)
{
    xbeginno = new stextbox(this);
    xendno = new stextbox(this);
    layOut(QStringLiteral("查詢範圍 從"), xbeginno, xendno);
}

void pchoice_x::fillStarts()
{
    fillStart(xbeginno);
    fillStart(xendno);
}

void pchoice_x::fillStart(stextbox* box)
{
    if (box->pdispvalue != 1 && box->pdispvalue != 2)
        return;
    store::DataSession& session = sessionOf(this);
    KeepSelected keep(session);
    QVariant value;
    // Asks for the largest value when pdispvalue is 2 and the smallest when it is 1. If the lookup
    // reports failure, the box keeps its text.
    if (extremeValue(session, box->pdispselect, box->pdispkey, box->pdispvalue == 2, &value))
        box->setText(startValueText(value));
}

}  // namespace tav::framework
