/*
 * Dresses a push button from one BarButton row; an empty key, tip or picture is skipped, and none
 * may be null.
 */
#include "framework/bar_button.h"

#include "core/site.h"

#include <QIcon>
#include <QKeySequence>
#include <QPushButton>

namespace tav::framework {

void dressBarButton(QPushButton* b, const BarButton& d, bool keepFocus)
{
    b->setObjectName(QString::fromLatin1(d.name));
    b->setText(QString::fromUtf8(d.caption));
    if (*d.key)
        b->setShortcut(QKeySequence(QStringLiteral("Alt+") + QString::fromLatin1(d.key)));
    if (*d.tip)
        b->setToolTip(QString::fromUtf8(d.tip));
    if (*d.picture)
        b->setIcon(QIcon(core::site().path(QStringLiteral("jpg/") + QString::fromLatin1(d.picture))));
    // Focus comes by Tab but not by click, so clicking leaves it in the box being typed in.
    if (keepFocus) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
    }
}

}  // namespace tav::framework
