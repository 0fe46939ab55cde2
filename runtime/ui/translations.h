#pragma once

#include <QString>

namespace rt {

// Installs Qt's own Spanish texts (file chooser, page set-up, print dialog, standard buttons)
// from `folder`, by default where Qt keeps its translations. False when none was found there:
// the dialogs then stay in Qt's English and nothing else changes.
bool loadQtTranslations(const QString& folder = {});

} // namespace rt
