#pragma once

#include <functional>

#include <QString>
#include <QUrl>

namespace rt {

// Opens an http/https address in the browser or a local file (or folder) with its program.
// Anything else (other schemes, missing files) is refused with -1; 1 when handed over.
int shellOpen(const QString& target);
// The address a target would open ("" when refused).
QUrl shellTarget(const QString& target);

// Replaces what hands the address to the desktop (tests record instead of opening).
using ShellOpener = std::function<bool(const QUrl&)>;
ShellOpener setShellOpener(ShellOpener opener);

} // namespace rt
