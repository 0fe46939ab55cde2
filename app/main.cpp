#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include "libs/companion_core/register_classes.h"
#include "libs/companion_ui/register_classes.h"
#include "libs/torvenpcv2/register_classes.h"
#include "libs/tvqwin01/register_classes.h"
#include "libs/tvqwin02/register_classes.h"
#include "libs/tvqwr02/register_classes.h"
#include "runtime/db/embedded_root.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("torvenpc");
    QApplication::setOrganizationName("torvenpc");

    // The embedded engine must know its root before fbclient is first used.
    QString error;
    if (!rt::prepareEmbeddedRoot(&error)) {
        fprintf(stderr, "No se pudo preparar el motor de base de datos: %s\n", qPrintable(error));
        return 1;
    }

    companion_core::register_classes();
    torvenpcv2::register_classes();
    companion_ui::register_classes();
    tvqwin01::register_classes();
    tvqwin02::register_classes();
    tvqwr02::register_classes();

    QMainWindow frame;
    frame.setWindowTitle("TorvenPC");
    frame.resize(1024, 720);
    frame.show();

    // --salir-al-iniciar: start, show the frame and leave at once (used to check a build).
    if (app.arguments().contains("--salir-al-iniciar"))
        QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
