/*
 * Lets the user choose a range of pages and returns it in ascending order. getpageno starts with
 * the full range and hands ui::ask a callback that runs the dialog. The answer replaces the preset
 * only when it is a list of two values, and a reversed range is swapped last.
 */
#include "core/windows/getpageno.h"
#include "platform/store/field_value.h"

#include "platform/ui/msgbox.h"
#include "platform/ui/prompt.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tav::core::windows {

namespace {

const QString& pageTitle()
{
    static const QString t = QStringLiteral("列印頁數選擇視窗");
    return t;
}

QSpinBox* pageBox(int value, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    // The range has to be set before the value: a new spin box ends at 99, so a total of 250 would
    // be cut to 99. Totals above 9999 are shown as 9999.
    box->setRange(0, 9999);
    box->setValue(value);
    return box;
}

}  // namespace

PageNumberDialog::PageNumberDialog(int totalPages, QWidget* parent)
    : QDialog(parent), m_from(pageBox(1, this)), m_to(pageBox(totalPages, this))
{
    setObjectName(QStringLiteral("getpageno"));
    setWindowTitle(pageTitle());
    m_from->setObjectName(QStringLiteral("lnbegpageno"));
    m_to->setObjectName(QStringLiteral("lnendpageno"));
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("列印頁數:從")));
    range->addWidget(m_from);
    range->addWidget(new QLabel(QStringLiteral(" 至")));
    range->addWidget(m_to);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("總頁數:%1").arg(totalPages)));
    layout->addLayout(range);
    layout->addWidget(buttons);
}

PageChoice getpageno(const QVariant& nTotpage)
{
    const int pages = store::isNumberValue(nTotpage) ? nTotpage.toInt() : 100;
    PageChoice c{1, pages};
    const QVariant answer = ui::ask(
        ui::Prompt{ui::PromptKind::Other, QChar(), pageTitle(), pageTitle(), QVariant()}, [&]() -> QVariant {
            PageNumberDialog window(pages, ui::mainWindow());
            window.exec();
            // The boxes belong to the window, so their values are copied into the list before the
            // window is destroyed at the end of the callback.
            return QVariantList{window.fromBox()->value(), window.toBox()->value()};
        });
    const QVariantList typed = answer.toList();
    if (typed.size() == 2) {
        c.lnbegpageno = typed.at(0).toInt();
        c.lnendpageno = typed.at(1).toInt();
    }
    if (c.lnendpageno < c.lnbegpageno) {
        // The message is built before the swap, so the smaller number, still in the end field, is
        // named first: for 8 to 3 it tells of 3 to 8.
        ui::msgbox(QStringLiteral("S頁數起迄輸入錯誤,電腦自動調整為從%1 至 %2")
                       .arg(c.lnendpageno, 5)
                       .arg(c.lnbegpageno, 5));
        std::swap(c.lnbegpageno, c.lnendpageno);
    }
    return c;
}

}  // namespace tav::core::windows
