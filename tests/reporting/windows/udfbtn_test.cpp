// The program button: its program runs with the window as ooKey; a missing or failing
// program gives the warning, and the button stays usable.

#include "reporting/windows/udfbtn.h"

#include "framework/base/stdforms.h"
#include "support/boxes.h"
#include "support/files.h"
#include "support/temp_site.h"

#include <gtest/gtest.h>

using namespace tav;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
}

TEST(Udfbtn, RunsTheProgramNamedAfterTheButton)
{
    test::TempSite site;
    framework::stdforms window(S("pgoods"));
    auto* button = new reporting::windows::udfbtn(&window);
    button->setObjectName(S("mybtn"));
    EXPECT_EQ(button->text(), S("Command1"));
    test::writeFile(site.path(S("prg/MYBTN_click.js")), "ooKey.pfuture1 = 'clicked';");
    {
        test::Boxes boxes;
        button->click();
    }
    EXPECT_EQ(window.pfuture1.toString(), S("clicked"));

    test::writeFile(site.path(S("prg/MYBTN_click.js")), "nosuch();");
    {
        test::Boxes boxes;
        boxes.expect(S("程式檔mybtn_click未建立,請先建立!"));
        button->click();
    }
    button->setObjectName(S("other"));
    test::Boxes boxes;
    boxes.expect(S("程式檔other_click未建立,請先建立!"));
    EXPECT_FALSE(button->runProgram());
    EXPECT_TRUE(button->isEnabled());
}
