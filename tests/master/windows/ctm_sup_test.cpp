// The customer and supplier masters on a new site: a customer's business number valid only
// under the current (÷5) rule accepted and a wrong one refused with the focus kept, the
// same-name warning that never blocks, an address composed with the pad from the shipped
// tree, and one that would pass its field's width told and not taken; the supplier twin
// without the warning and with its three address buttons.

#include "core/globals.h"
#include "framework/bars/cmdmenu.h"
#include "framework/bars/fpointer.h"
#include "framework/controls/stextbox.h"
#include "framework/forms/control_table.h"
#include "master/windows/ctm_sup.h"
#include "master/windows/getaddr.h"
#include "master_site.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"

#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QPushButton>

using namespace tav;
using framework::cmdmenu;
using master::windows::getaddr;

namespace {

struct PartnerWindowTest : test::MasterSite {
    static QWidget* box(framework::RecordWindow* w, const char* name)
    {
        return w->controls()->entryWidget(QString::fromLatin1(name));
    }
    static void saveWithoutGoingOn(framework::RecordWindow* w)
    {
        test::Boxes boxes;
        boxes.expect("存檔完畢!是否繼續", ui::IDNO);
        w->toolbar()->click(cmdmenu::Save);
    }
};

TEST_F(PartnerWindowTest, ACustomerIsEnteredWithItsBusinessNumberNameWarningAndAnAddressFromThePad)
{
    ASSERT_TRUE(exec("INSERT INTO ctm (ctmno, ctmname, outside) VALUES ('A001', '甲公司', 3)"));
    auto w = show<master::windows::ctm>();
    EXPECT_EQ(w->controls()->value("outside").toString().trimmed(), QStringLiteral("3"));
    QPushButton* address = w->addressButton("addressr");
    ASSERT_NE(address, nullptr);
    EXPECT_FALSE(address->isEnabled());

    w->toolbar()->click(cmdmenu::New);
    EXPECT_TRUE(address->isEnabled());
    EXPECT_EQ(w->controls()->value("outside").toString().trimmed(), QStringLiteral("0"));   // a new dealer level
    type(box(w.get(), "fgetkey1"), "C001");
    {
        // The same name is told and the focus moves on.
        test::Boxes boxes;
        boxes.expect("有相同之客戶名稱,客戶代號為 A001");
        type(box(w.get(), "ctmname"), "甲公司");
        EXPECT_TRUE(framework::focusController().moveFocusTo(box(w.get(), "idno")));
    }
    {
        // A wrong business number keeps the focus; one valid only under ÷5 passes.
        test::Boxes boxes;
        boxes.expect("統一編號有錯");
        type(box(w.get(), "idno"), "10000003");
        EXPECT_FALSE(framework::focusController().moveFocusTo(box(w.get(), "tel1")));
        EXPECT_EQ(QApplication::focusWidget(), box(w.get(), "idno"));
    }
    type(box(w.get(), "idno"), "10000004");
    EXPECT_TRUE(framework::focusController().moveFocusTo(box(w.get(), "tel1")));

    // The pad: county and district from the shipped tree, then a typed road and a number.
    test::scriptedPicks() = {QStringLiteral("臺北市"), QStringLiteral("中山區")};
    whileModal<getaddr>([&] { address->click(); },
                        [](getaddr* pad) {
                            pad->levelButton(getaddr::County)->click();
                            pad->levelButton(getaddr::District)->click();
                            typeInto(pad->Text1, QStringLiteral("南京東路二段"));
                            pad->characterButton(QStringLiteral("1"))->click();
                            pad->characterButton(QStringLiteral("號"))->click();
                            pad->Command1->click();
                        });
    EXPECT_EQ(w->controls()->value("addressr").toString(), QStringLiteral("臺北市中山區南京東路二段1號"));
    EXPECT_EQ(w->focusWidget(), box(w.get(), "addressr"));

    saveWithoutGoingOn(w.get());
    EXPECT_FALSE(address->isEnabled());
    EXPECT_EQ(stored("SELECT ctmname || '|' || idno || '|' || addressr || '|' || outside FROM ctm WHERE ctmno = 'C001'").toString(),
              QStringLiteral("甲公司|10000004|臺北市中山區南京東路二段1號|0"));
}

TEST_F(PartnerWindowTest, ThePadPutsARoadsPostalCodeInFrontAndACancelReturnsNothing)
{
    // A road under 中山區 of 臺北市, so the road button lists it.
    const QString district = stored("SELECT a.serno FROM addr a JOIN addr c ON a.fatherno = c.serno "
                                    "WHERE a.name = '中山區' AND c.name = '臺北市'").toString();
    ASSERT_TRUE(store::connection().exec(
        QStringLiteral("INSERT INTO addr (serno, fatherno, name, areano, type) VALUES ('300001', ?, '民生東路', '104', '1')"),
        {district}));
    getaddr pad;
    pad.open();
    test::scriptedPicks() = {QStringLiteral("臺北市"), QStringLiteral("中山區"), QStringLiteral("民生東路"), QString()};
    pad.levelButton(getaddr::County)->click();
    pad.levelButton(getaddr::District)->click();
    pad.levelButton(getaddr::Road)->click();
    EXPECT_EQ(pad.Text1->text(), QStringLiteral("104  臺北市中山區民生東路"));
    pad.levelButton(getaddr::Road)->click();   // cancelled: nothing changes
    EXPECT_EQ(pad.Text1->text(), QStringLiteral("104  臺北市中山區民生東路"));
    pad.Command2->click();
    EXPECT_EQ(pad.pkeyvalue.toString(), QString());
}

// The pad's address is taken while the box and it fit the field's width in Big5 positions;
// past it, the clerk is told and the box keeps its value, so nothing is cut at the save.
TEST_F(PartnerWindowTest, AnAddressFromThePadPastTheFieldsWidthIsToldAndNotTaken)
{
    struct Case {
        const char* what;
        bool customer;
        const char* field;
        int typed;               // 中 typed in the box first
        QStringList pressed;     // the pad's character buttons
        const char* warning;     // the box told ("" when the address is taken)
        const char* address;     // the box afterwards, and as stored
    };
    const QString zhong = QStringLiteral("中");
    const Case cases[] = {
        {"a customer's full invoice address", true, "addressr", 30, {"路", "段"}, "地址超過欄位長度 60 位,未加入", ""},
        {"a customer's address filled to its width", true, "addressr", 29, {"路"}, "", "路"},
        {"a customer's delivery address one past", true, "addresss3", 29, {"路", "1"}, "地址超過欄位長度 60 位,未加入", ""},
        {"a supplier's address past its fifty", false, "addressr", 24, {"路", "段"}, "地址超過欄位長度 50 位,未加入", ""},
        {"a supplier's address within its fifty", false, "addressr", 23, {"路", "段"}, "", "路段"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<master::windows::PartnerWindow> w;
        if (c.customer)
            w = show<master::windows::ctm>();
        else
            w = show<master::windows::sup>();
        w->toolbar()->click(cmdmenu::New);
        const QString code = QStringLiteral("K%1").arg(++n);
        type(box(w.get(), "fgetkey1"), code);
        const QString typed = zhong.repeated(c.typed);
        type(box(w.get(), c.field), typed);
        {
            test::Boxes boxes;
            if (*c.warning)
                boxes.expect(QString::fromUtf8(c.warning));
            whileModal<getaddr>([&] { w->addressButton(QString::fromLatin1(c.field))->click(); },
                                [&](getaddr* pad) {
                                    for (const QString& character : c.pressed)
                                        pad->characterButton(character)->click();
                                    pad->Command1->click();
                                });
        }
        const QString address = typed + QString::fromUtf8(c.address);
        EXPECT_EQ(w->controls()->value(QString::fromLatin1(c.field)).toString(), address);
        EXPECT_EQ(w->focusWidget(), box(w.get(), c.field));
        saveWithoutGoingOn(w.get());
        const QString table = c.customer ? QStringLiteral("ctm") : QStringLiteral("sup");
        EXPECT_EQ(store::connection()
                      .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %2no = ?").arg(QString::fromLatin1(c.field), table), {code})
                      .toString(),
                  address);
    }
}

TEST_F(PartnerWindowTest, TheSupplierTwinHasThreeAddressButtonsAndNoNameWarning)
{
    ASSERT_TRUE(exec("INSERT INTO sup (supno, supname) VALUES ('S001', '乙廠')"));
    auto w = show<master::windows::sup>();
    EXPECT_NE(w->addressButton("addresss"), nullptr);
    EXPECT_EQ(w->addressButton("addresss2"), nullptr);
    EXPECT_EQ(w->findChildren<QPushButton*>(QRegularExpression("^addr_")).size(), 3);

    w->toolbar()->click(cmdmenu::New);
    type(box(w.get(), "fgetkey1"), "S002");
    {
        test::Boxes boxes;   // no box at all for the same name
        type(box(w.get(), "supname"), "乙廠");
        EXPECT_TRUE(framework::focusController().moveFocusTo(box(w.get(), "idno")));
    }
    {
        test::Boxes boxes;
        boxes.expect("統一編號有錯");
        type(box(w.get(), "idno"), "1234567");   // not eight digits
        EXPECT_FALSE(framework::focusController().moveFocusTo(box(w.get(), "tel1")));
    }
    type(box(w.get(), "idno"), "");
    EXPECT_TRUE(framework::focusController().moveFocusTo(box(w.get(), "tel1")));   // empty: no test
    saveWithoutGoingOn(w.get());
    EXPECT_EQ(stored("SELECT supname FROM sup WHERE supno = 'S002'").toString(), QStringLiteral("乙廠"));
}

}  // namespace

namespace {

// A query window that hands back a scripted code in the caller's hand-back variable.
void registerQuery(const QString& name, const QString& handBack, const QString& answer)
{
    core::windowRegistry().add(name, core::WindowMode::Modeless, [handBack, answer](const core::WindowArgs&) {
        core::globals().setText(handBack, answer);
        return nullptr;   // it has done its work; no window stays
    });
}

TEST_F(PartnerWindowTest, ASearchGoesToTheCodeHandedBackAndElseToTheFirstRecord)
{
    ASSERT_TRUE(exec("INSERT INTO ctm (ctmno, ctmname) VALUES ('A003', '丙'), ('A001', '甲'), ('A002', '乙')"));
    auto w = show<master::windows::ctm>();
    EXPECT_EQ(w->controls()->value("fgetkey1").toString().trimmed(), QStringLiteral("A001"));   // in key order
    struct Case {
        const char* answer;
        const char* lands;
    };
    for (const Case& c : {Case{"A003", "A003"}, Case{"NOSHOW", "A001"}, Case{"A002", "A002"}, Case{"          ", "A001"}}) {
        registerQuery(QStringLiteral("ctmsfmt"), QStringLiteral("cCtmno"), QString::fromLatin1(c.answer));
        w->toolbar()->click(cmdmenu::Search);
        EXPECT_EQ(w->controls()->value("fgetkey1").toString().trimmed(), QString::fromLatin1(c.lands)) << c.answer;
    }
}

}  // namespace

namespace {

TEST_F(PartnerWindowTest, TheSalespersonIsChosenFromTheSalesListAndAMissingOneShowsAnEmptyName)
{
    ASSERT_TRUE(exec("INSERT INTO sales (salesno, salesname) VALUES ('S02', '張'), ('S01', '王')"));
    ASSERT_TRUE(exec("INSERT INTO ctm (ctmno, ctmname, salesno) VALUES ('A', '甲', 'S01'), ('B', '乙', 'S99')"));
    auto w = show<master::windows::ctm>();
    auto value = [&](const char* name) { return w->controls()->value(QString::fromLatin1(name)).toString().trimmed(); };
    auto* sales = w->controls()->control<QComboBox>("salesno");
    ASSERT_NE(sales, nullptr);
    QStringList rows;
    for (int i = 0; i < sales->count(); ++i)
        rows << sales->model()->index(i, 0).data().toString() + "=" + sales->model()->index(i, 1).data().toString();
    EXPECT_EQ(rows, (QStringList{"S01=王", "S02=張"}));   // code and name, in code order
    ASSERT_NE(qobject_cast<QTableView*>(sales->view()), nullptr);

    struct Case {
        const char* customer;
        const char* code;
        const char* name;
    };
    for (const Case& c : {Case{"A", "S01", "王"}, Case{"B", "S99", ""}}) {
        (c.customer == std::string_view("A") ? w->navigator()->topbtn : w->navigator()->endbtn)->click();
        EXPECT_EQ(value("fgetkey1"), QString::fromLatin1(c.customer));
        EXPECT_EQ(value("salesno"), QString::fromLatin1(c.code));
        EXPECT_EQ(value("salesname"), QString::fromUtf8(c.name));
    }

    // Customer B keeps its missing salesperson through a save of another field; then S02 is chosen.
    w->toolbar()->click(cmdmenu::Edit);
    type(box(w.get(), "shortname"), "乙簡");
    saveWithoutGoingOn(w.get());
    EXPECT_EQ(stored("SELECT salesno FROM ctm WHERE ctmno = 'B'").toString().trimmed(), QStringLiteral("S99"));
    w->toolbar()->click(cmdmenu::Edit);
    sales->setCurrentIndex(sales->findText("S02"));
    EXPECT_EQ(value("salesname"), QStringLiteral("張"));
    saveWithoutGoingOn(w.get());
    EXPECT_EQ(stored("SELECT salesno FROM ctm WHERE ctmno = 'B'").toString().trimmed(), QStringLiteral("S02"));
}

}  // namespace
