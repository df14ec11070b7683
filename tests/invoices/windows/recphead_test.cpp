// The tracks window: a saved period's tracks carry its key and dates; a new period that
// another workstation saved meanwhile is refused by the save itself.

#include "../../core/windows/usermark_site.h"
#include "core/init.h"
#include "framework/cmdmenu.h"
#include "framework/control_table.h"
#include "framework/fgetkey.h"
#include "invoices/windows/recphead.h"
#include "invoices/windows/register_windows.h"
#include "platform/store/cursor.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace tav;
using framework::cmdmenu;
using invoices::windows::Recphead;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

QVariant stored(const char* sql) { return store::connection().scalar(S(sql)); }

Recphead* openRecphead()
{
    invoices::windows::registerWindows(core::windowRegistry());
    return test::AdminSite::openWindow<Recphead>(S("recphead"), 6, 8);
}

// New with a period key, its dates and two tracks.
void typePeriod(Recphead* w, const char* key)
{
    w->toolbar()->click(cmdmenu::New);
    w->controls()->control<framework::fgetkey>(S("fgetkey1"))->setValue(S(key));
    for (const auto& [box, date] : {std::pair{"rpbdate", QDate(2007, 1, 1)}, std::pair{"rpedate", QDate(2007, 2, 28)}})
        qobject_cast<QLineEdit*>(w->controls()->entryWidget(S(box)))->setText(core::dateText(date));
    store::Cursor* tracks = w->session().cursor(S("rphitem_v"));
    for (const auto& [line, letters] : {std::pair{1, "AB"}, std::pair{2, "CD"}}) {
        tracks->append();
        tracks->replace(S("line_no"), line);
        tracks->replace(S("taxtype"), S("3"));
        tracks->replace(S("recphead"), S(letters));
    }
}

}  // namespace

TEST(Recphead, SavedTracksCarryTheirPeriodsKeyAndDates)
{
    test::AdminSite site;
    Recphead* w = openRecphead();
    ASSERT_NE(w, nullptr);
    test::Boxes boxes;
    typePeriod(w, "9602");
    boxes.expect(S("存檔完畢!是否繼續"), ui::IDNO);
    w->toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(stored("SELECT count(*) FROM rphead WHERE monthno = '9602'").toInt(), 1);
    EXPECT_EQ(stored("SELECT count(*) FROM rphitem WHERE monthno = '9602' AND rpbdate = '2007-01-01' "
                     "AND rpedate = '2007-02-28'").toInt(),
              2);
    w->close();
}

TEST(Recphead, ANewPeriodSavedMeanwhileElsewhereIsRefusedAtSave)
{
    test::AdminSite site;
    Recphead* w = openRecphead();
    ASSERT_NE(w, nullptr);
    test::Boxes boxes;
    typePeriod(w, "9604");
    // Another workstation saves the same period after the key box's test.
    ASSERT_TRUE(store::connection().exec(S("INSERT INTO rphead (monthno) VALUES ('9604')")));
    boxes.expect(S("存檔不成功"));
    w->toolbar()->click(cmdmenu::Save);
    EXPECT_EQ(stored("SELECT count(*) FROM rphead WHERE monthno = '9604'").toInt(), 1);
    EXPECT_EQ(stored("SELECT count(*) FROM rphitem").toInt(), 0);
    w->close();
}
