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

void layOutRange(QFrame* picker, const QString& caption, QLineEdit* begin, QLineEdit* end, slabel*& from, slabel*& to)
{
    picker->setFrameStyle(QFrame::NoFrame);
    from = new slabel(picker, caption);
    from->setObjectName(QStringLiteral("Slabel1"));
    begin->setObjectName(QStringLiteral("xbeginno"));
    to = new slabel(picker, QStringLiteral("至"));
    to->setObjectName(QStringLiteral("Slabel2"));
    end->setObjectName(QStringLiteral("xendno"));
    auto* lay = new QHBoxLayout(picker);
    lay->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{from, begin, to, end})
        lay->addWidget(w);
    copyBeginOnRightClick(begin, end, {from, to});
}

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

pchoice_x::pchoice_x(QWidget* parent, const QString& name) : QFrame(parent)
{
    setObjectName(name);
    xbeginno = new stextbox(this);
    xendno = new stextbox(this);
    layOutRange(this, QStringLiteral("查詢範圍 從"), xbeginno, xendno, Slabel1, Slabel2);
}

void pchoice_x::showEvent(QShowEvent* e)
{
    QFrame::showEvent(e);
    if (m_started)
        return;
    m_started = true;   // the start values are the window's at its creation, never recomputed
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
    if (extremeValue(session, box->pdispselect, box->pdispkey, box->pdispvalue == 2, &value))
        box->setText(startValueText(value));
}

}  // namespace tav::framework
