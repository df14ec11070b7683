/*
 * Builds the maintenance window and runs its two long steps inside the button's own call. Both
 * step buttons end in run(), which copies the boxes and the delete right into a request, locks the
 * buttons, calls the step and then closes the window or hands it back to the user. While it works,
 * the step can report the tables done through the request's callback, and showProgress turns that
 * count into the bar's width and the percent text.
 */
#include "schema/windows/autondx.h"

#include "core/param_catalogue.h"
#include "framework/controls/getkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/slabel.h"
#include "framework/controls/stextbox.h"
#include "schema/maintenance.h"
#include "schema/maintenance_list.h"

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tav::schema::windows {

namespace {

// The rights position that maintenance words need: they can erase rows.
constexpr int kDeleteRight = 5;

// The captions hold Chinese text and have to be read as UTF-8; as Latin-1, each byte would become
// a character of its own. Object names are plain ASCII, so Latin-1 serves them.
framework::slabel* warning(QWidget* parent, const char* name, const char* text)
{
    auto* l = new framework::slabel(parent, QString::fromUtf8(text));
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new framework::scmdbtn(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromUtf8(caption));
    return b;
}

}  // namespace

autondx::autondx() : stdforms(QStringLiteral("autondx"))
{
    setWindowTitle(QStringLiteral("系統資料索引管理系統"));
    pcondflag = framework::COND_EDIT;
    noDamageWarning();

    Gendbc1 = new QFrame(this);
    Gendbc1->setObjectName(QStringLiteral("Gendbc1"));
    auto* grid = new QGridLayout(Gendbc1);
    grid->addWidget(warning(Gendbc1, "Slabel1", "注   意"), 0, 0, 1, 3);
    grid->addWidget(warning(Gendbc1, "Slabel2", "執行本功能,系統必需於專用狀況下,"), 1, 0, 1, 3);
    grid->addWidget(warning(Gendbc1, "Slabel3", "請確認無使用者,進入本系統,否則會"), 2, 0, 1, 3);
    grid->addWidget(warning(Gendbc1, "Slabel4", "造成資料遺失,產生系統程式錯誤."), 3, 0, 1, 3);

    Getkey1 = new framework::getkey(Gendbc1, QStringLiteral("Getkey1"));
    Getkey1->Label1->setText(QStringLiteral("暫存目錄"));
    Getkey1->Text1->setMaxLength(64);
    Getkey1->setValue(defaultBoxText());
    grid->addWidget(Getkey1, 4, 0, 1, 3);

    Shape1 = new QFrame(Gendbc1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameStyle(QFrame::Box);
    Shape1->setLineWidth(2);
    Shape1->setFixedHeight(20);
    // The bar is a child of its frame and stays out of the grid, so the layout does not undo the
    // widths that showProgress sets. It starts at width 0.
    Shape2 = new QFrame(Shape1);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setAutoFillBackground(true);
    Shape2->setStyleSheet(QStringLiteral("background-color: #1f5fbf;"));
    Shape2->setGeometry(0, 0, 0, 20);
    grid->addWidget(Shape1, 5, 0, 1, 3);
    Stextbox1 = new framework::stextbox(Gendbc1);
    Stextbox1->setObjectName(QStringLiteral("Stextbox1"));
    Stextbox1->setEnabled(false);
    Stextbox1->setAlignment(Qt::AlignRight);
    grid->addWidget(Stextbox1, 6, 0, 1, 3);

    Scmdbtn1 = button(Gendbc1, "Scmdbtn1", "執行維護");
    Scmdbtn3 = button(Gendbc1, "Scmdbtn3", "結構更新");
    Scmdbtn4 = button(Gendbc1, "Scmdbtn4", "離     開");
    grid->addWidget(Scmdbtn1, 7, 0);
    grid->addWidget(Scmdbtn3, 7, 1);
    grid->addWidget(Scmdbtn4, 7, 2);

    Check1 = new framework::chkbox(this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setText(QStringLiteral("主檔惟一性檢查"));
    Check1->setChecked(true);
    Check2 = new framework::chkbox(this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setText(QStringLiteral("明細惟一性檢查"));
    // Starts ticked when mark27_uniqcheck is "0", while Check1 starts ticked whatever the
    // parameters say.
    Check2->setChecked(core::markIs(core::param::mark27_uniqcheck, "0"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Gendbc1);
    layout->addWidget(Check1);
    layout->addWidget(Check2);

    connect(Scmdbtn1, &QPushButton::clicked, this, &autondx::runIndexStep);
    connect(Scmdbtn3, &QPushButton::clicked, this, &autondx::runStructureUpdate);
    connect(Scmdbtn4, &QPushButton::clicked, this, &autondx::release);
}

void autondx::showProgress(int done)
{
    const int full = Stextbox1->width();
    // Multiplying before dividing matters in whole numbers: with 60 tables, a width of 300 and 15
    // done give 4500 / 60 = 75, while 15 / 60 first would give 0.
    Shape2->setGeometry(0, 0, full * done / kMaintenanceTables, Shape1->height());
    Stextbox1->setText(progressText(done));
    // Long work keeps the window painted.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

template <class Step>
void autondx::run(Step step)
{
    MaintenanceRequest r;
    r.boxText = Getkey1->value();
    r.uniqHeaders = Check1->isChecked();
    r.uniqLines = Check2->isChecked();
    // The right is passed on as a permission, so the denial is turned round here.
    r.mayRunCommands = !rightDenied(kDeleteRight);
    r.progress = [this](int done) { showProgress(done); };
    // The exit is locked along with the two steps, because the step's callback draws on this
    // window and needs it to stay open until the step returns.
    for (QPushButton* b : {Scmdbtn1, Scmdbtn3, Scmdbtn4})
        b->setEnabled(false);
    const StepResult result = step(r);
    for (QPushButton* b : {Scmdbtn1, Scmdbtn3, Scmdbtn4})
        b->setEnabled(true);
    // The return leaves a released window alone; the repaint and the focus are for one that stays
    // open.
    if (result.closeWindow) {
        release();
        return;
    }
    update();
    Getkey1->Text1->setFocus();
}

void autondx::runIndexStep() { run(indexStep); }

void autondx::runStructureUpdate() { run(structureUpdate); }

}  // namespace tav::schema::windows
