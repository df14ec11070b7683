/*
 * Builds four framed composites from labels, text boxes, key boxes and buttons, and does no more
 * than create, name and place them. Each constructor makes its children with the frame as parent,
 * so Qt deletes them together with it. Three of the frames hand their label and box pairs to one
 * grid helper, while the last fills its own grid because it mixes buttons and boxes in one layout.
 */
#include "framework/panels/composites.h"

#include "core/init.h"
#include "framework/controls/bgetkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/slabel.h"
#include "framework/controls/stextbox.h"
#include "framework/rules/input_mask.h"

#include <QDate>
#include <QGridLayout>

namespace tav::framework {

namespace {

template <class T>
T* named(QWidget* parent, const QString& name)
{
    auto* w = new T(parent);
    w->setObjectName(name);
    return w;
}

slabel* label(QWidget* parent, int number)
{
    auto* l = new slabel(parent, QStringLiteral("說明"));
    l->setObjectName(QStringLiteral("Slabel%1").arg(number));
    return l;
}

// Rows of a label beside its box.
void pairs(QFrame* frame, const std::vector<std::pair<QWidget*, QWidget*>>& rows)
{
    // Giving the frame to the layout's constructor installs the layout on it, so this runs once
    // per frame, after the widgets exist.
    auto* lay = new QGridLayout(frame);
    lay->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < int(rows.size()); ++i) {
        lay->addWidget(rows[std::size_t(i)].first, i, 0);
        lay->addWidget(rows[std::size_t(i)].second, i, 1);
    }
}

}  // namespace

QString dateMask()
{
    // Month 12 and day 31 have two digits each, so the mask gets its full width even in a format
    // without leading zeros. A text of 2000/12/31 would become 9999/99/99: separators stay, digits
    // turn into 9.
    QString mask = core::dateText(QDate(2000, 12, 31));
    for (QChar& c : mask)
        if (c.isDigit())
            c = QLatin1Char('9');
    return mask;
}

dbgetkey::dbgetkey(QWidget* parent, const QString& name) : QFrame(parent)
{
    setObjectName(name);
    setFrameStyle(QFrame::NoFrame);
    Stextbox1 = named<stextbox>(this, QStringLiteral("Stextbox1"));
    Stextbox2 = named<stextbox>(this, QStringLiteral("Stextbox2"));
    Slabel1 = label(this, 1);
    Slabel2 = label(this, 2);
    pairs(this, {{Slabel1, Stextbox1}, {Slabel2, Stextbox2}});
}

db3getkey::db3getkey(QWidget* parent, const QString& name) : QFrame(parent)
{
    setObjectName(name);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    Stextbox1 = named<stextbox>(this, QStringLiteral("Stextbox1"));
    Stextbox2 = named<stextbox>(this, QStringLiteral("Stextbox2"));
    Stextbox3 = named<stextbox>(this, QStringLiteral("Stextbox3"));
    Slabel1 = label(this, 1);
    Slabel2 = label(this, 2);
    Slabel3 = label(this, 3);
    pairs(this, {{Slabel1, Stextbox1}, {Slabel2, Stextbox2}, {Slabel3, Stextbox3}});
}

dbfgetkey::dbfgetkey(QWidget* parent, const QString& name) : QFrame(parent)
{
    setObjectName(name);
    setFrameStyle(QFrame::NoFrame);
    Slabel1 = label(this, 1);
    Slabel2 = label(this, 2);
    Bgetkey1 = named<bgetkey>(this, QStringLiteral("Bgetkey1"));
    Bgetkey2 = named<bgetkey>(this, QStringLiteral("Bgetkey2"));
    pairs(this, {{Slabel1, Bgetkey1}, {Slabel2, Bgetkey2}});
}

dbwgetkey::dbwgetkey(QWidget* parent, const QString& name) : QFrame(parent)
{
    setObjectName(name);
    setFrameStyle(QFrame::NoFrame);
    auto* lay = new QGridLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    Slabel1 = label(this, 1);
    lay->addWidget(Slabel1, 0, 0);
    for (int i = 1; i <= 4; ++i) {
        buttons.push_back(named<scmdbtn>(this, QStringLiteral("Scmdbtn%1").arg(i)));
        buttons.back()->setText(QString());
        lay->addWidget(buttons.back(), 0, i);
    }
    // The mask is worked out once, while the frame is built, and shared by all the boxes.
    const QString mask = dateMask();
    for (int i = 1; i <= 7; ++i) {
        auto* box = named<stextbox>(this, QStringLiteral("Stextbox%1").arg(i));
        applyInputMask(box, mask);
        // The third box is hidden but still created and stored, so that dates[i - 1] stays the box
        // numbered i.
        box->setVisible(i != 3);
        dates.push_back(box);
        // Four boxes to a row, under the buttons: i = 4 gives row 1, column 4, and i = 5 gives row
        // 2, column 1.
        lay->addWidget(box, 1 + (i - 1) / 4, (i - 1) % 4 + 1);
    }
}

}  // namespace tav::framework
