// The adjust program of a window reaches every control by the name the window gives it,
// wherever the control is laid out: the key box inside the scroll pane, a page's controls
// through the page frame and the page. Windows are opened through the registry as the menu
// opens them, on a real site with the programs in its `prg` folder.

#include "core/site.h"
#include "core/window_registry.h"
#include "core/windows/main_window.h"
#include "framework/base/stdforms.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"
#include "support/every_window.h"
#include "support/files.h"
#include "support/temp_site.h"

#include <QCoreApplication>
#include <QDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <vector>

using namespace tav;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// A property of the control at `path` as the program left it.
struct Effect {
    const char* path;
    const char* property;
    QVariant value;
};

struct ProgramCase {
    const char* window;
    core::WindowArgs args;
    const char* program;
    bool fails;   // the program names a control the window lacks
    std::vector<Effect> effects;
};

// The value of `property` of `control`; "visible" as it is set, whether or not its page is
// the one in view.
QVariant read(const QWidget& control, const char* property)
{
    if (property == std::string("visible"))
        return !control.isHidden();
    return control.property(property);
}

// Opens `c.window` with its program in place and checks the effects while it is open.
void openAndCheck(const ProgramCase& c)
{
    const QString file = core::site().path(S("prg/Scr_") + S(c.window) + S(".js"));
    test::writeFile(file, c.program);
    test::Boxes boxes;
    if (c.fails)
        boxes.expect(S("調整程式") + file + S("有誤,請修正"));
    const core::Opened o = core::windowRegistry().open(S(c.window), c.args);
    auto* w = qobject_cast<framework::stdforms*>(o.window);
    ASSERT_NE(w, nullptr) << "did not open";
    for (const Effect& e : c.effects) {
        SCOPED_TRACE(e.path);
        const QWidget* control = w->resolve(S(e.path));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(read(*control, e.property), e.value) << e.property;
    }
    w->release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QFile::remove(file);
}

}  // namespace

TEST(AdjustProgram, ReachesEveryControlByItsName)
{
    test::TempSite site;
    ASSERT_TRUE(site.openData());
    QDir().mkpath(core::site().path(S("prg")));
    test::ProgramMainWindow program(QSize(1280, 800));

    const std::vector<ProgramCase> cases = {
        // The customer window: the key box and the boxes beside it stand in the scroll pane.
        {"ctm", {6, 1, {}},
         "ooKey.fgetkey1.toolTip = '客戶代號';\n"
         "ooKey.fgetkey1.Label1.text = '客戶編號';\n"
         "ooKey.fgetkey1.Text1.maxLength = 6;\n"
         "ooKey.email.visible = false;\n"
         "ooKey.Fhelp1.setDisabled(true);\n",
         false,
         {{"fgetkey1", "toolTip", S("客戶代號")},
          {"fgetkey1.Label1", "text", S("客戶編號")},
          {"fgetkey1.Text1", "maxLength", 6},
          {"email", "visible", false},
          {"shortname", "visible", true},
          {"Fhelp1", "enabled", false}}},
        // The sales invoice: its key box in the scroll pane, the grids and boxes on the pages.
        {"outrecp", {1, 1, {}},
         "ooKey.fgetkey1.toolTip = '發票號碼';\n"
         "ooKey.Stdpage1.Page2.ttype.text = '免稅';\n"
         "ooKey.Stdpage1.Page1.xbrowse1.Grid1.toolTip = '明細';\n"
         "ooKey.Stdpage1.Page2.loadbtn.hide();\n",
         false,
         {{"fgetkey1", "toolTip", S("發票號碼")},
          {"Stdpage1.Page2.ttype", "text", S("免稅")},
          {"Stdpage1.Page1.xbrowse1.Grid1", "toolTip", S("明細")},
          {"Stdpage1.Page2.loadbtn", "visible", false},
          {"Stdpage1.Page2.computebtn", "visible", true}}},
        // A control the window lacks: the warning, and the window opens with what ran before.
        {"ctm", {6, 1, {}},
         "ooKey.fgetkey1.toolTip = '已設定';\n"
         "ooKey.fgetkey9.toolTip = '不存在';\n"
         "ooKey.ctmname.toolTip = '未執行';\n",
         true,
         {{"fgetkey1", "toolTip", S("已設定")}, {"ctmname", "toolTip", QString()}}},
    };
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(c.window);
        openAndCheck(c);
    }
}
