/*
 * Runs the start and the end of the application through its open and close events. open_ publishes
 * the object and its services in globals, hands the main connection to other code as a set of
 * functions and opens the frame. close_ undoes this in an order that matters: settle the pending
 * work, disconnect, withdraw the functions, then delete. The destructor calls close_ too, so
 * closed_ keeps the teardown to one run per start.
 */
#include "shell/a_torvenalpc.h"

#include "companion/core/globals.h"
#include "companion/core/n_auxiliar.h"
#include "connection/n_administrador_de_conexiones.h"
#include "runtime/db/transaction.h"
#include "runtime/sys/environment.h"
#include "runtime/ui/mdi_frame.h"
#include "shell/f_terminar_por_senal.h"
#include "shell/w_torvenalpc_frame.h"

a_torvenalpc::a_torvenalpc() {
    setClassName(QStringLiteral("a_torvenalpc"));
    on(QStringLiteral("open"), [this](const rt::Args&) {
        open_();
        return rt::Value();
    });
    on(QStringLiteral("close"), [this](const rt::Args&) {
        close_();
        return rt::Value();
    });
}

// Covers an end without a close event; after one, close_ returns at once. The global is cleared
// only if it still points here, so another instance stays registered.
a_torvenalpc::~a_torvenalpc() {
    close_();
    if (ga_aplicacion == this)
        ga_aplicacion = nullptr;
}

void a_torvenalpc::open_() {
    ga_aplicacion = this;
    gs_directorio_inicial = rt::initialDirectory();
    gnv_conexion = new n_administrador_de_conexiones;
    gnv_conexion2 = new n_administrador_de_conexiones;
    gnv_auxiliar = new n_auxiliar;
    ConexionPrincipal conexion;
    // The functions look up gnv_conexion at each call instead of capturing it, so a call after the
    // manager is deleted gets nullptr, -1 or the fixed text.
    conexion.transaccion = [] { return gnv_conexion ? gnv_conexion->of_transaccion() : nullptr; };
    conexion.conectar = [](const QString& dbParm) {
        return gnv_conexion ? int(gnv_conexion->of_conectar_dbparm(dbParm)) : -1;
    };
    conexion.ultimo_mensaje = [] {
        return gnv_conexion ? gnv_conexion->of_ultimo_mensaje() : QStringLiteral("No conectado");
    };
    f_asignar_conexion_principal(conexion);
    rt::randomize(0);
    is_titulo_barra_frame = QStringLiteral("Barra de botones");
    is_titulo_barra_hoja = QStringLiteral("Barra de botones");
    rt::MdiFrame::setToolbarText(true);
    closed_ = false;

    // Opened last, so the frame's own start finds the connections, the service object and the
    // toolbar titles in place.
    rt::WindowPtr frame;
    rt::open(frame, QStringLiteral("w_torvenalpc_frame"));
}

void a_torvenalpc::close_() {
    // A null gnv_conexion means that open_ has not run or that the teardown is over.
    if (closed_ || !gnv_conexion)
        return;
    // Set before the disconnect, so a call that arrives during the teardown returns.
    closed_ = true;
    // Ended by a signal: only what a script committed is saved; the disconnect would commit
    // whatever was left pending.
    if (f_terminando_por_senal()) {
        if (rt::Transaction* t = gnv_conexion->of_transaccion(); t && t->isConnected())
            t->rollback();
    }
    gnv_conexion->of_desconectar();
    if (gnv_conexion2)
        gnv_conexion2->of_desconectar();
    f_asignar_conexion_principal({});
    delete gnv_conexion;
    gnv_conexion = nullptr;
    delete gnv_conexion2;
    gnv_conexion2 = nullptr;
    delete gnv_auxiliar;
    gnv_auxiliar = nullptr;
}
