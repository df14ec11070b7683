/*
 * A tab widget that refreshes its window whenever the current page changes. Pages are plain
 * widgets made from captions, and replacing them runs with signals blocked.
 */
#include "framework/controls/stdpage.h"

#include "framework/base/form_colour.h"

#include "core/globals.h"
#include "framework/base/window_access.h"

namespace tav::framework {

stdpage::stdpage(QWidget* parent, const QString& name) : QTabWidget(parent)
{
    setObjectName(name);
    setPages({QStringLiteral("Page1"), QStringLiteral("Page2")});
    connect(this, &QTabWidget::currentChanged, this, [this](int) { refreshWindow(this); });
}

void stdpage::setPages(const QStringList& captions)
{
    // Removing and adding tabs changes the current page; blocked, these steps cause no refresh.
    const QSignalBlocker quiet(this);
    while (count() > 0) {
        QWidget* p = widget(0);
        removeTab(0);
        // removeTab only detaches the page, so it is deleted by hand.
        delete p;
    }
    for (const QString& c : captions)
        addPage(c);
}

void stdpage::addPage(const QString& caption)
{
    auto* p = new QWidget(this);
    // Counted before the tab is added, so the first page becomes Page1.
    p->setObjectName(QStringLiteral("Page%1").arg(count() + 1));
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, settingsFormColour());
    p->setPalette(pal);
    p->setAutoFillBackground(true);
    addTab(p, caption);
}

QWidget* stdpage::page(int number) const { return number >= 1 && number <= count() ? widget(number - 1) : nullptr; }

}  // namespace tav::framework
