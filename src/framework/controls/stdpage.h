#pragma once
// The page frame `stdpage` (named `Stdpage1` by every window): pages "Page1" and "Page2"
// until the window sets its own, each painted in the window colour `_xformrgb`. When a
// page becomes active the window's form is refreshed, so that the page's bound controls
// show the current record.

#include <QStringList>
#include <QTabWidget>

namespace tav::framework {

class stdpage : public QTabWidget {
    Q_OBJECT
public:
    explicit stdpage(QWidget* parent = nullptr, const QString& name = QStringLiteral("Stdpage1"));

    // Replaces the pages by one page per caption, named Page1, Page2, ...
    void setPages(const QStringList& captions);
    // Page `number` (1-based), nullptr when there is none.
    QWidget* page(int number) const;

private:
    void addPage(const QString& caption);
};

}  // namespace tav::framework
