#pragma once
// The export programs of the print windows (`prg/ex_<window>.js`): run over the report
// cursor, and made from the template `prg/stdrptexport`.
//
// A program sees the caller's variables as globals, the report cursor as `rptcursor`
// (fields(), count(), goTop(), skip(), eof(), recno(), value(name); dates as text) and the
// routines as `kv`: tempfile(kind), csvLine(values), writeText(path, text) (only inside the
// temporary folder), excelopen(path), wordopen(path), msgbox(text).

#include <QString>
#include <QVariantMap>

namespace tav::store {
class Cursor;
}

namespace tav::core {

// The stem of the template, copied to make a new export program.
inline constexpr const char* exportTemplateStem = "stdrptexport";

// Runs the program file; false with `error` (file, line and the engine's message) when it
// fails or runs too long.
bool runExportProgram(const QString& file, store::Cursor& cursor, const QVariantMap& variables, QString* error);

// Copies every file of the program folder named `stdrptexport` (any extension) to `name`
// with the same extension, each written whole before it replaces a file of that name.
// False with `error` when `name` is no bare name, the template is missing or a copy fails.
bool copyExportTemplate(const QString& name, QString* error);

}  // namespace tav::core
