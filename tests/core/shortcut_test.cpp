// The desktop shortcut: a desktop entry file, its quoting, and names refused.

#include "core/shortcut.h"

#include "support/files.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tav;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
}

TEST(Shortcut, WritesTheDesktopEntry)
{
    QTemporaryDir desktop;
    QString error;
    // The blanks around the name are dropped, so both the file name and the Name entry hold the
    // bare text. The blank inside the program's path stays, which is why Exec is quoted.
    ASSERT_TRUE(core::genlnk(S(" 統一發票 "), S("/opt/tav onel/bin/tavonel"), S("/opt/tavonel/ledrix.png"), S("/srv/site"),
                             &error, desktop.path()))
        << error.toStdString();
    const QString file = desktop.filePath(S("統一發票.desktop"));
    const QString text = QString::fromUtf8(test::readFile(file));
    EXPECT_TRUE(text.startsWith(S("[Desktop Entry]\nType=Application\n")));
    EXPECT_TRUE(text.contains(S("\nName=統一發票\n")));
    EXPECT_TRUE(text.contains(S("\nExec=\"/opt/tav onel/bin/tavonel\"\n")));
    EXPECT_TRUE(text.contains(S("\nPath=/srv/site\n")));
    EXPECT_TRUE(text.contains(S("\nIcon=/opt/tavonel/ledrix.png\n")));
    EXPECT_TRUE(text.contains(S("\nComment=") + S(core::shortcutDescription) + S("\n")));
    EXPECT_TRUE(QFileInfo(file).permissions() & QFile::ExeOwner);

    // The same name again replaces it.
    ASSERT_TRUE(core::genlnk(S("統一發票"), S("/usr/bin/tavonel"), QString(), QString(), &error, desktop.path()));
    EXPECT_TRUE(QString::fromUtf8(test::readFile(file)).contains(S("\nExec=\"/usr/bin/tavonel\"\n")));
    // Checks that the file was replaced and not added to: the second call gives no icon, so the
    // first one's entry must be gone.
    EXPECT_FALSE(QString::fromUtf8(test::readFile(file)).contains(S("Icon=")));
}

TEST(Shortcut, ExecIsQuotedAndNamesAreChecked)
{
    // Two layers of escaping meet here. Inside the quotes, `$` and `"` each need a backslash, and
    // the entry's string format doubles that backslash, so two appear in the file. A percent sign
    // would begin a field code, so "100%" is written as "100%%".
    EXPECT_TRUE(core::desktopEntry(S("a"), S("/x/$HOME/100%/a\"b"), QString(), QString())
                    .contains(S("\nExec=\"/x/\\\\$HOME/100%%/a\\\\\"b\"\n")));
    QTemporaryDir desktop;
    // Empty and blank names, names with a path in them and names that would make a hidden file are
    // all refused with the same message.
    for (const char* bad : {"", "   ", "../evil", "a/b", ".hidden"}) {
        QString error;
        EXPECT_FALSE(core::genlnk(S(bad), S("/usr/bin/true"), QString(), QString(), &error, desktop.path())) << bad;
        EXPECT_TRUE(error.startsWith(S("捷徑名稱不正確:")));
    }
}
