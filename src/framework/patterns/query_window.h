#pragma once
// The query window pattern: a modal window of criteria boxes (a control table) with OK and
// cancel. On OK the declared criteria are tested in their order; the first whose box is not
// blank (after trimming) wins and the others are ignored. A criterion either hands a key back
// at once (the code typed; the first row with the number typed) or gathers the matching rows
// into a result set, which is then: none, nothing handed back; one row, its key handed back
// without a list; two or more, the result list (a pick window over the set, opened by name)
// and its answer handed back unchanged. With `alwaysList` the list opens for any count. The
// key goes into the caller's hand-back variable; the window also answers it as `pkeyvalue`.
// Cancel hands nothing back, or the declared cancel value.
//
// Matching: begins with and contains are case-sensitive pattern matches of the trimmed text
// ("%" any run of characters, "_" any one); equals is exact on the code; a range takes its
// two ends as bound values, so an end that is no value matches nothing.

#include "framework/patterns/boxes_form.h"
#include "platform/store/schema_def.h"

#include <functional>
#include <vector>

namespace tav::framework {

enum class QueryRule {
    HandBackCode,   // the code as typed, padded to the key's width, handed back at once
    FirstEqual,     // the key of the first row (in the field's order) whose field equals the text
    BeginsWith,     // the rows whose field begins with the text
    Contains,       // the rows whose field contains the text
    Equals,         // the rows whose field equals the code
    Between,        // the rows whose field lies from the box to the `toControl` box, both included
};

struct QueryCriterion {
    QString control;     // its box in the control table
    QueryRule rule = QueryRule::Contains;
    QString field;       // the field tested (not used by HandBackCode)
    QStringList order;   // the result order (list rules)
    // Between: the box of the range's end (a date field's boxes read as dates), and the
    // boxes that narrow the range when they are not blank, each to the rows whose field
    // equals its code: {box, field}.
    QString toControl = {};
    std::vector<std::pair<QString, QString>> narrowBy = {};
};

// A result set gathered by the window's own statement over its boxes.
struct QueryGather {
    QString sql;
    QVariantList params;
    std::vector<store::FieldDef> fields;   // the set's columns and their types
};

class QueryWindow;

struct QueryDeclaration {
    QString name = QStringLiteral("stdforms");   // the window name: the stem of its adjust program
    QString caption;
    ControlTable controls;
    std::vector<QueryCriterion> criteria;   // in precedence order
    QString table;                          // the entity's table ("ctm")
    QString keyField;                       // its key ("ctmno")
    int keyWidth = 10;                      // positions of the key handed back
    QStringList resultFields;               // what the result set carries (empty: every field)
    QString resultList;                     // the result list's window name ("lookcsales")
    QString handBack;                       // the caller's hand-back variable ("cCtmno")
    bool listAllWhenBlank = false;          // every box blank: every row by key; else nothing
    bool alwaysList = false;                // the list opens for no row and one row too
    bool oneBoxAtATime = false;             // typing in a box disables the others until it is blank
    // A search over every box at once instead of the first filled one: unless a HandBackCode
    // criterion is filled, the hand-back is set to blanks, the statement's rows are gathered
    // and the result list opens over them whatever their count; its key is handed back at
    // the key's width.
    std::function<QueryGather(const QueryWindow&)> gather;
    // The window's own opening: what its boxes show when it opens (dates read from a table).
    std::function<void(QueryWindow&)> opening;
    // What cancel hands back and writes into the hand-back ("NOSHOW" and four blanks);
    // empty: the hand-back as it stands.
    QString cancelValue;
    QSize size{460, 300};
};

class QueryWindow : public BoxesForm {
    Q_OBJECT
public:
    explicit QueryWindow(QueryDeclaration declaration, QWidget* parent = nullptr);

    static std::function<QWidget*(const core::WindowArgs&)> factory(QueryDeclaration declaration);

    const QueryDeclaration& declared() const { return m_decl; }
    void confirm() override;
    void cancel() override;

private:
    // The winning criterion's key: handed back (true) or nothing (false).
    bool runCriterion(const QueryCriterion* criterion, const QString& text, QString* key);
    bool listRows(const QString& where, const QVariantList& params, const QStringList& order, QString* key);
    bool listGathered(QString* key);
    // The set of `alias` handed over: its key (one row), the result list's answer or nothing.
    bool handOver(const QString& alias, store::Cursor* set, bool list, QString* key);
    void enableBoxes(const QString& typedIn);
    QueryDeclaration m_decl;
};

}  // namespace tav::framework
