#pragma once

#include <QString>

namespace rt {

// Writes the program's own Firebird root (firebird.conf with ServerMode = SuperClassic, the
// system's plugins.conf, links to its plugins, intl, lib and messages) and points FIREBIRD at it,
// and FIREBIRD_LOCK at its lock folder inside it ("lock"), so the engine's lock table is the
// root's own. SuperClassic lets gbak and a second copy of the program, which inherit both,
// open the database the program holds.
// The root lives under $TV_FIREBIRD_ROOT when set (tests), else in the user's data folder.
// fbclient reads FIREBIRD when it is first used, not when it is loaded, so this must run
// before the first attach; calling it again does nothing once it succeeded.
bool prepareEmbeddedRoot(QString* error = nullptr);

// The folder prepareEmbeddedRoot() chose ("" before it ran).
QString embeddedRootPath();

} // namespace rt
