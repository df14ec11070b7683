// The registration helper of the window registry and its one rule for the rights cell.

#include "core/window_registry.h"

#include <QDialog>
#include <gtest/gtest.h>

using namespace tav;

namespace {

// A window of the base class's kind: it keeps what its opening was given.
class Probe : public QDialog {
public:
    void open(const QVariantList& params)
    {
        opened = true;
        cell = params;
    }
    bool opened = false;
    QVariantList cell;
};

TEST(WindowRegistry, TheRightsCellComesOnlyFromTheMenu)
{
    struct Case {
        core::WindowArgs args;
        QVariantList cell;
    } cases[] = {
        {{3, 5, {}}, {3, 5}},                          // a menu bar or a launcher spot
        {{3, 5, {QStringLiteral("A01")}}, {3, 5}},     // the menu, with arguments
        {{0, 0, {}}, {}},                              // the program or another window
        {{0, 0, {QStringLiteral("A01")}}, {}},
        {{0, 7, {}}, {}},                              // no pad: no cell
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::rightsCell(c.args), c.cell) << c.args.pad << "/" << c.args.function;
}

TEST(WindowRegistry, AFormIsOpenedWithItsRightsCellAndItsArguments)
{
    core::WindowRegistry registry;
    QString made;
    registry.addForm<Probe>(QStringLiteral("probe"), core::WindowMode::Modeless, [&made](const core::WindowArgs& a) {
        made = a.extra.value(0).toString();
        return new Probe;
    });
    const core::Opened fromMenu = registry.open(QStringLiteral("PROBE"), {2, 4, {QStringLiteral("key")}});
    ASSERT_TRUE(fromMenu.ok);
    auto* probe = static_cast<Probe*>(fromMenu.window);
    EXPECT_TRUE(probe->opened);
    EXPECT_EQ(probe->cell, (QVariantList{2, 4}));
    EXPECT_EQ(made, QStringLiteral("key"));
    const core::Opened byName = registry.open(QStringLiteral("probe"));
    ASSERT_TRUE(byName.ok);
    EXPECT_TRUE(static_cast<Probe*>(byName.window)->cell.isEmpty());
    EXPECT_EQ(registry.openCount(QStringLiteral("probe")), 2);
    registry.closeAll();
}

TEST(WindowRegistry, AFormThatCannotBeMadeOpensNothing)
{
    core::WindowRegistry registry;
    registry.addForm<Probe>(QStringLiteral("refused"), core::WindowMode::Modal, [](const core::WindowArgs&) -> Probe* {
        return nullptr;
    });
    EXPECT_FALSE(registry.open(QStringLiteral("refused"), {1, 1, {}}).ok);
    EXPECT_FALSE(registry.isOpen(QStringLiteral("refused")));
}

TEST(WindowRegistry, AFormWithoutArgumentsIsBuiltBare)
{
    core::WindowRegistry registry;
    registry.addForm<Probe>(QStringLiteral("bare"), core::WindowMode::Modeless);
    const core::Opened o = registry.open(QStringLiteral("bare"), {6, 1, {}});
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(static_cast<Probe*>(o.window)->cell, (QVariantList{6, 1}));
    registry.closeAll();
}

}  // namespace
