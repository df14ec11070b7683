#pragma once
// The record window: one header row at a time with its item lines, driven by a declaration.
// The window opens the header view and the item views in its own data session, places the
// record toolbar `cmdmenu1` on top, the controls of the control table (bound to the header
// view) below it, an item grid `xbrowse` per item view that declares columns, and the
// navigator `fpointer1` at the foot; toolbar and navigator read one set of record
// settings; the help bar, where the window places one, stands beside the navigator. It
// opens on the first row. The key box that `pgetkey` names, where New, Edit and Undo put
// the focus, is the declared record's own key box (`lookup.mainkey`). A window of this
// pattern states its declaration and adds its own rules (button hooks, leave rules, derived
// fields); it holds no code that copies values between its boxes and its rows.
//
//     const RecordDecl kDecl{
//         .name = "outrecp", .caption = "銷貨發票", .header = "outrecp_v", .mainkey = "recpno",
//         .items = {{.view = "outritem_v", .columns = {{"line_no", "項次"}, {"goodsno", "品號"}}}},
//         .controls = {{.kind = ControlKind::fgetkey, .name = "fgetkey1", .label = "發票號碼",
//                       .field = "recpno", .lookup = {.mainkey = true}}, ...},
//     };
//     class Outrecp : public framework::RecordWindow {
//     public:
//         Outrecp() : RecordWindow(kDecl) {}
//     };

#include "framework/base/stdforms.h"
#include "framework/forms/control_table.h"
#include "framework/grids/grid_model.h"
#include "framework/rules/record_settings.h"

#include <memory>
#include <vector>

class QGridLayout;
class QVBoxLayout;

namespace tav::framework {

class cmdmenu;
class FieldBinding;
class fhelp;
class fpointer;
class stdpage;
class xbrowse;

// An item view of the record, with the grid that shows it (no columns: no grid).
struct ItemViewDecl {
    QString view;
    std::vector<GridColumn> columns;
    QString grid;                       // the grid's object name; blank: "xbrowse1", "xbrowse2", ...
    QString browmark;                   // the grid's column flags (pbrowmark); blank: the class's
    int page = 0;                       // 0: the grid stands below the controls; n: it fills
                                        // page n of the page frame from its row 0 (the
                                        // page's controls stand below it)
};

struct RecordDecl {
    QString name;                       // the window's name
    QString caption;                    // its title
    QString header;                     // the header view (or table, below)
    QString headerOrder;                // a tag: the header is that table, opened with optimistic
                                        // row buffering and read in the tag's order
    QString mainkey;                    // the record's key field
    std::vector<ItemViewDecl> items;    // the item views in list order (at most ten)
    ControlTable controls;              // bound to the header view where they name a field
    bool viewdbf = true;                // pviewdbf: the header is a view, re-queried before moves
    int gridStretch = 1;                // the item grids' share of the window's height
    bool scrollControls = false;        // the controls scroll inside a pane of the window (a
                                        // record of more boxes than the main window's height);
                                        // above pages, pane and pages share the height in
                                        // proportion to what each asks for
    QStringList pages;                  // captions of the page frame `Stdpage1` below the
                                        // controls, whose page n holds (scrolling) the
                                        // controls placed on it (none: no page frame)
    bool helpBar = false;               // the help bar `Fhelp1` beside the navigator
    bool keyRequired = false;           // a new record's own key must be typed: Save refuses
                                        // a blank one, naming its box (a master's code)
};

class scmdbtn;

class RecordWindow : public stdforms {
    Q_OBJECT
public:
    explicit RecordWindow(const RecordDecl& decl);

    const RecordDecl& decl() const { return m_decl; }
    cmdmenu* toolbar() const { return m_toolbar; }
    fpointer* navigator() const { return m_navigator; }
    // The help bar, or nullptr when the window places none.
    fhelp* helpBar() const { return m_helpBar; }
    RecordSettings& settings() const;
    ControlSet* controls() const { return m_controls; }
    FieldBinding* binding() const { return m_binding; }
    // The grid of the n-th item view that has one (0 the first), or nullptr.
    xbrowse* grid(int n = 0) const;
    store::Cursor* header() const;
    // The page frame of the declared pages, or nullptr.
    stdpage* pageFrame() const { return m_pages; }

    // The calendar button "萬年曆" of a date box, `cale_<box>`, running pickDate(); with
    // `besideBox` put beside the box in its cell of the window's grids, else placed by the
    // caller. A click takes it; Tab passes it by.
    scmdbtn* addCalendarButton(const QString& dateControl, bool besideBox = true);
    // In the New and Edit states: the modal calendar on the box's date; the day chosen there
    // goes into the box (and through its binding into the row) and the focus back to the box.
    // In other states nothing.
    void pickDate(const QString& dateControl);

protected:
    // The grid of the controls and the window's column of parts, for a window's own
    // additions (a box with rules of its own, a page).
    QGridLayout* controlGrid() const { return m_controlGrid; }
    // The grid of page n (0: the controls' grid), or nullptr.
    QGridLayout* pageGrid(int page) const;
    QVBoxLayout* body() const { return m_body; }

private:
    // Save of a new record with `keyRequired`: false, after the message, on a blank key.
    bool keyTyped();

    RecordDecl m_decl;
    cmdmenu* m_toolbar;
    fpointer* m_navigator;
    fhelp* m_helpBar = nullptr;
    ControlSet* m_controls;
    FieldBinding* m_binding;
    std::vector<xbrowse*> m_grids;
    QGridLayout* m_controlGrid;
    std::vector<QGridLayout*> m_layoutGrids;   // the controls' grid, then each page's
    stdpage* m_pages = nullptr;
    QVBoxLayout* m_body;
};

}  // namespace tav::framework
