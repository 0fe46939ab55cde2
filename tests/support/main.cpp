#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "runtime/db/embedded_root.h"

// Every test executable runs with a real QApplication (offscreen) and the program's own
// embedded Firebird root, as the program itself does. Each run of a test executable has a root,
// and so an engine lock folder, of its own: a test killed in the middle of an engine call
// leaves its lock table behind where no other test looks. What a test starts (gbak, isql, the
// program) inherits it, so they still share the files the test holds.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/tv-firebird-XXXXXX"));
    if (!root.isValid()) {
        fprintf(stderr, "No se pudo crear la carpeta del motor Firebird: %s\n",
                qPrintable(root.errorString()));
        return 1;
    }
    qputenv("TV_FIREBIRD_ROOT", QFile::encodeName(root.path()));
    QApplication app(argc, argv);
    QString error;
    if (!rt::prepareEmbeddedRoot(&error)) {
        fprintf(stderr, "No se pudo preparar el motor Firebird: %s\n", qPrintable(error));
        return 1;
    }
    return RUN_ALL_TESTS();
}
