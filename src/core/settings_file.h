#pragma once
// The settings file sysinit.ovl: the saved global variables, as UTF-8 JSON.

#include "core/globals.h"

#include <QByteArray>
#include <QString>

namespace tav::core {

// The globals as the settings file holds them: every global in existence, except the
// password of the current user, which is never written.
QByteArray encodeSettings(const Globals& g);

// Reads settings into `g` additively (each value read replaces the global of that name).
// False, with the reason, when the bytes are no sound settings file; `g` is then untouched.
bool decodeSettings(const QByteArray& bytes, Globals& g, QString* reason = nullptr);

// Writes the globals as the site's settings file, whole and atomically, the previous
// file kept as sysinit.ovl.bak.
bool writeSettings(const Globals& g, QString* error = nullptr);

// Reads the site's settings file over `g`. A damaged file is moved aside under a name of its
// own, the backup read instead, else the shipped defaults; the file that served is put back
// as sysinit.ovl, and the user is told. A damaged file that cannot be moved aside is left as
// it is (and said so), never written over. False only when nothing could be read.
bool readSettings(Globals& g);

QString settingsPath();

}  // namespace tav::core

namespace tav::core {

enum class GlobalsStart {
    Full,      // the program's start
    Reduced,   // the reduced start: `_xbkdisk`, `_xbkdir` and `_xlog_head` get no default, and
               // neither `_xprgver` nor `_xlog_head` is filled when the settings leave it empty
};

// The globals of a start: the catalogue's defaults, the settings file read over them, then
// dropped, renewed and normalised as the catalogue says. False when no settings could be read.
bool restoreGlobals(Globals& g, GlobalsStart start = GlobalsStart::Full);

}  // namespace tav::core
