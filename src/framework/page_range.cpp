/*
 * Asks which pages to print and turns the answer into numbers. `askPageScope` gives the prompt
 * layer a function that builds and runs the dialog, and `pageRangeOf` later parses the text that
 * comes back. The two share nothing but that text, so "NOPRT" and the dash must mean the same on
 * both sides.
 */
#include "framework/page_range.h"

#include "framework/input_mask.h"
#include "platform/ui/prompt.h"

#include <QButtonGroup>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tav::framework {

namespace {

// Blanks are skipped even between digits, and reading stops at the first other character: "1 2"
// gives 12 and "20-30" gives 20. Digits of other scripts also pass `isDigit`, hence the ASCII
// test. Nine digits at most are converted, since 999999999 still fits an int.
int pageNumber(const QString& part)
{
    QString digits;
    for (QChar c : part)
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
        else if (c != QLatin1Char(' '))
            break;
    return digits.isEmpty() ? 0 : digits.left(9).toInt();
}

QString runDialog()
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("列印頁數選擇視窗"));
    // Fixed border and no close box: the two buttons are the only way out.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    dialog.setFixedSize(240, 180);
    auto* all = new QRadioButton(QStringLiteral("全部"), &dialog);
    auto* range = new QRadioButton(QStringLiteral("頁數"), &dialog);
    auto* group = new QButtonGroup(&dialog);
    group->addButton(all);
    group->addButton(range);
    all->setChecked(true);
    auto* box = new QLineEdit(&dialog);
    applyInputMask(box, QStringLiteral("99999-99999"));
    box->setEnabled(false);
    auto* hint = new QLabel(QStringLiteral("請輸入頁數範圍   [例: 1-20]"), &dialog);
    auto* ok = new QPushButton(QStringLiteral("確定列印"), &dialog);
    auto* cancel = new QPushButton(QStringLiteral("取消列印"), &dialog);
    // Each switch to the range puts the preset text back, replacing what was typed before;
    // switching to all pages just disables the box.
    QObject::connect(range, &QRadioButton::toggled, box, [box](bool on) {
        box->setEnabled(on);
        if (on)
            box->setText(QStringLiteral("    1-100"));
    });
    QString answer;
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
        // The trim drops the blanks that pad the first number on the left.
        answer = all->isChecked() ? QStringLiteral("ALL") : box->displayText().trimmed();
        dialog.accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [&] {
        answer = QStringLiteral("NOPRT");
        dialog.reject();
    });
    auto* lay = new QVBoxLayout(&dialog);
    for (QWidget* w : std::initializer_list<QWidget*>{all, range, box, hint, ok, cancel})
        lay->addWidget(w);
    dialog.exec();
    return answer;
}

}  // namespace

QString askPageScope()
{
    const ui::Prompt p{ui::PromptKind::Input, QChar(), QStringLiteral("列印頁數選擇視窗"),
                       QStringLiteral("請輸入頁數範圍   [例: 1-20]"), QStringLiteral("NOPRT")};
    return ui::ask(p, [] { return QVariant(runDialog()); }).toString();
}

PageRange pageRangeOf(const QString& lcPagescope)
{
    PageRange r;
    if (lcPagescope.trimmed() == QLatin1String("NOPRT"))
        return r;
    r.print = true;
    const qsizetype dash = lcPagescope.indexOf(QLatin1Char('-'));
    // "ALL" ends here with both numbers still 0, which stands for all pages.
    if (dash < 0)
        return r;
    r.first = pageNumber(lcPagescope.left(dash).trimmed());
    // "1-20" gives 1 and 20; "5-" gives 5 and 0.
    r.last = pageNumber(lcPagescope.mid(dash + 1).trimmed());
    return r;
}

}  // namespace tav::framework
