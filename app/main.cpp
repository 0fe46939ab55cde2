#include <QApplication>
#include <QTimer>

#include "companion/core/demo_database.h"
#include "companion/core/globals.h"
#include "companion/core/inicio.h"
#include "companion/ui/n_caja_de_mensajes.h"
#include "libs/companion_core/register_classes.h"
#include "libs/companion_ui/register_classes.h"
#include "libs/torvenpcv2/register_classes.h"
#include "libs/tvqwin01/register_classes.h"
#include "libs/tvqwin02/register_classes.h"
#include "libs/tvqwr02/register_classes.h"
#include "runtime/db/embedded_root.h"
#include "runtime/ui/dialog_service.h"
#include "runtime/ui/mdi_frame.h"
#include "runtime/ui/translations.h"
#include "shell/a_torvenalpc.h"
#include "shell/f_terminar_por_senal.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("torvenpc");
    QApplication::setOrganizationName("torvenpc");
    // The program ends when its frame has gone, not when some window hides.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own dialogs (file chooser, page set-up, print) in Spanish where installed.
    rt::loadQtTranslations();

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

    n_caja_de_mensajes cajaDeMensajes;
    rt::setDialogService(&cajaDeMensajes);

    // SIGTERM and SIGINT close the program through its frame, also while the first start
    // builds its books (the engine's first attach puts its own handlers in, so ours go back
    // after it).
    f_atender_senales_de_terminacion();
    // First start: the embedded demo books and a connection profile for them.
    const QString base = f_base_de_datos_predeterminada();
    QString aviso;
    if (!ensureDemoDatabase(base, &error, &aviso)) {
        rt::messageBox(
            QStringLiteral("Error"),
            QStringLiteral("No se pudo crear la base de datos de demostración:\n%1").arg(error),
            rt::Icon::StopSign);
    } else if (!aviso.isEmpty()) {
        rt::messageBox(QStringLiteral("Base de datos"), aviso, rt::Icon::Exclamation);
    }
    f_reinstalar_senales_de_terminacion();
    f_crear_perfil_predeterminado(f_archivo_de_perfiles(), base);

    a_torvenalpc aplicacion;
    aplicacion.triggerEvent(QStringLiteral("open"));
    if (!gw_frame) {
        aplicacion.triggerEvent(QStringLiteral("close"));
        return 1;
    }
    QObject::connect(gw_frame.data(), &QObject::destroyed, &app, [&aplicacion] {
        aplicacion.triggerEvent(QStringLiteral("close"));
        QCoreApplication::quit();
    });

    // --salir-al-iniciar: start, show the frame and leave at once (used to check a build).
    if (app.arguments().contains("--salir-al-iniciar"))
        QTimer::singleShot(0, &app, [] { QCoreApplication::quit(); });
    const int rc = app.exec();
    aplicacion.triggerEvent(QStringLiteral("close"));
    rt::setDialogService(nullptr);
    return rc;
}
