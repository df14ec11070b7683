/*
 * Declares the four media windows from one function and routes their confirm button to the return
 * writer or the invoice writer. The window kind is captured when the declaration is made and
 * decides the caption, the boxes and the writer. A factory wraps the declaration so that each
 * opening builds it afresh, then disables the file-name box.
 */
#include "filing/windows/media_windows.h"

#include "core/params.h"
#include "filing/invoice_media.h"
#include "filing/return_media.h"

namespace tav::filing::windows {

using framework::ControlKind;

namespace {

QString captionOf(MediaWindow which)
{
    switch (which) {
    case MediaWindow::inoutexp: return QStringLiteral("銷項媒體製作");
    case MediaWindow::ininpexp: return QStringLiteral("進項媒體製作");
    case MediaWindow::inioexp: return QStringLiteral("進銷項媒體製作");
    case MediaWindow::inbusi: return QStringLiteral("銷售申報媒體製作");
    }
    return {};
}

QString text(framework::CriteriaWindow& w, const char* box)
{
    return w.controls()->value(QLatin1String(box)).toString();
}

// The confirm button: the writer's whole run; its file name shown after a success. The
// window stays open either way.
QString confirmRun(MediaWindow which, framework::CriteriaWindow& w)
{
    QString written;
    if (which == MediaWindow::inbusi) {
        // The braces fill the request by position: period, company, folder. Reordering the fields
        // of `ReturnMediaRequest` would swap these texts without a compile error, as they are of
        // one type.
        written = makeReturnMedia({text(w, "monthno"), text(w, "titleno"), text(w, "path")});
    } else {
        const MediaSide side = which == MediaWindow::inoutexp   ? MediaSide::Output
                               : which == MediaWindow::ininpexp ? MediaSide::Input
                                                                : MediaSide::Combined;
        // `year3` is read in this branch alone, since the return window is declared without that
        // box.
        written = makeInvoiceMedia({.side = side, .period = text(w, "monthno"), .titleno = text(w, "titleno"),
                                    .folder = text(w, "path"), .threeDigitYear = w.controls()->value("year3").toBool()});
    }
    // An empty name means that the run stopped after its own message; the box then keeps the name
    // of the last success.
    if (!written.isEmpty())
        w.controls()->setValue(QStringLiteral("filename"), written);
    return {};
}

}  // namespace

framework::CriteriaDeclaration mediaDeclaration(MediaWindow which)
{
    const bool returns = which == MediaWindow::inbusi;
    framework::CriteriaDeclaration d;
    d.name = QString::fromLatin1(returns ? "inbusi"
                                 : which == MediaWindow::inoutexp ? "inoutexp"
                                 : which == MediaWindow::ininpexp ? "ininpexp"
                                                                  : "inioexp");
    d.caption = captionOf(which);
    // The return window limits the period to four digits, while the invoice windows take ten
    // characters without a mask.
    d.controls = {
        {.kind = ControlKind::getkey, .name = "monthno", .label = "所屬年月", .width = returns ? 4 : 10,
         .mask = returns ? "9999" : "", .start = QString()},
        {.kind = ControlKind::fgetkey, .name = "titleno", .label = "公司代號", .width = 10,
         .lookup = {.picker = "seekcompany", .table = "company", .key = "titleno"}, .start = QString()},
        {.kind = ControlKind::getkey, .name = "path", .label = "存放路徑", .width = 120,
         .start = core::getmark(310, 15).trimmed()},
        {.kind = ControlKind::getkey, .name = "filename", .label = "存放檔名", .width = 20, .start = QString()},
    };
    if (!returns)
        d.controls.push_back({.kind = ControlKind::chkbox, .name = "year3", .label = "年3碼", .start = true});
    // `which` is captured by value because the function runs at the button press, long after this
    // call has returned.
    d.composeAnswer = [which](framework::CriteriaWindow& w) { return confirmRun(which, w); };
    d.size = QSize(520, 220);
    return d;
}

core::WindowFactory mediaWindowFactory(MediaWindow which)
{
    // The declaration is made inside the lambda, not once outside it, so that parameter 310 is
    // read again at each opening.
    return [which](const core::WindowArgs& args) -> QWidget* {
        QWidget* w = framework::CriteriaWindow::factory(mediaDeclaration(which))(args);
        // Both the cast and the box lookup can give null, and the window is then returned
        // unchanged.
        if (auto* form = qobject_cast<framework::CriteriaWindow*>(w))
            if (QWidget* name = form->controls()->entryWidget(QStringLiteral("filename")))
                name->setEnabled(false);
        return w;
    };
}

}  // namespace tav::filing::windows
