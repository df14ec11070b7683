#pragma once
// The catalogue of the global variables: type, default and whether the settings file keeps it.

#include "core/globals.h"

#include <QString>
#include <functional>
#include <vector>

namespace tav::core {

// The program's version, shown in the caption and compared with `_xoldverno`.
inline constexpr const char* kProgramVersion = "03.00.0054";
// The default window colour: red 236, green 233, blue 216.
inline constexpr double kDefaultFormRgb = 14215660;

struct GlobalDef {
    QString name;
    Value::Type type;
    bool kept;                     // a value read from the settings file survives the start
    std::function<Value()> makeDefault;   // empty: declared without a value
    bool handBack = false;         // declared by the start-up program after the launcher opens
};

const std::vector<GlobalDef>& globalCatalogue();
// The catalogue's entry of a name (without regard to case), nullptr when not catalogued.
const GlobalDef* findGlobal(const QString& name);

// The ten parameter strings' global names: "_xsysmark", "_xsysmark2" ... "_xsysmark9", "_xsysmark0".
QStringList parameterStringNames();

// Declares every global of the catalogue (not the hand-back ones) with its default.
void declareGlobals(Globals& g);
// After the settings file was read over the defaults: drops names that are no global,
// sets anew what is not kept and normalises the rest.
void normaliseGlobals(Globals& g);
// The start-up program's folder list: a kept `_xsyspath` of 11 characters or fewer is
// replaced by the program's own folders.
void applyProgramFolderList(Globals& g);
// Declares the hand-back variables of the pick and search windows, not set.
void declareHandBackGlobals(Globals& g);

}  // namespace tav::core
