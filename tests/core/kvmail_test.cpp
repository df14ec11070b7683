// Mail through the desktop's mail client: the arguments, and the start through the prompt
// layer (no test ever starts a mail client).

#include "core/kvmail.h"

#include "support/boxes.h"

#include <gtest/gtest.h>

using namespace tav;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
}

TEST(Kvmail, BlankArgumentsAreLeftOut)
{
    struct Case {
        const char *address, *subject, *text, *attachment;
        QStringList args;
    };
    const Case cases[] = {
        {"", "", "", "", {S("--utf8")}},
        {"  ", " ", "\t", "   ", {S("--utf8")}},
        {"acc@example.com", "三月發票", "請查收", "/tmp/output.PDF",
         {S("--utf8"), S("--subject"), S("三月發票"), S("--body"), S("請查收"), S("--attach"), S("/tmp/output.PDF"),
          S("mailto:acc@example.com")}},
        // An address is never taken for an option.
        {"--help", "", "", "", {S("--utf8"), S("mailto:--help")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::mailArguments(S(c.address), S(c.subject), S(c.text), S(c.attachment)), c.args);
}

TEST(Kvmail, StartGoesThroughThePromptLayer)
{
    {
        test::Boxes boxes;
        boxes.expect(S("xdg-email --utf8"), true);
        EXPECT_TRUE(core::kvmail(QString(), QString(), QString(), QString()));
        EXPECT_EQ(boxes.shown(), QStringList{S("xdg-email --utf8")});
    }
    test::Boxes boxes;
    boxes.expect(S("--subject 報表"), false);   // no mail client there
    EXPECT_FALSE(core::kvmail(QString(), S("報表"), QString(), QString()));
}
