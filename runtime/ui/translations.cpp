#include "runtime/ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace rt {

bool loadQtTranslations(const QString& folder) {
    const QString dir =
        folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    const QLocale spanish(QLocale::Spanish);
    bool loaded = false;
    // qtbase holds the widgets' and dialogs' texts; qt_es, where present, gathers the rest.
    for (const char* file : {"qtbase", "qt"}) {
        auto* t = new QTranslator(QCoreApplication::instance());
        if (t->load(spanish, QString::fromLatin1(file), QStringLiteral("_"), dir) &&
            QCoreApplication::installTranslator(t)) {
            loaded = true;
        } else {
            delete t;
        }
    }
    return loaded;
}

} // namespace rt
