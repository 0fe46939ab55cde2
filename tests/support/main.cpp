#include <gtest/gtest.h>

#include <QApplication>

#include "runtime/db/embedded_root.h"

// Every test executable runs with a real QApplication (offscreen) and the program's own
// embedded Firebird root, as the program itself does.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QString error;
    if (!rt::prepareEmbeddedRoot(&error)) {
        fprintf(stderr, "No se pudo preparar el motor Firebird: %s\n", qPrintable(error));
        return 1;
    }
    return RUN_ALL_TESTS();
}
