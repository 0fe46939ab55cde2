#include "connection/n_administrador_de_conexiones.h"

#include "companion/core/claves_de_formularios.h"
#include "companion/core/demo_database.h"
#include "companion/core/globals.h"
#include "companion/core/inicio.h"
#include "companion/core/mantenimiento_de_libros.h"
#include "runtime/db/migrations.h"
#include "runtime/db/transaction.h"
#include "runtime/sys/profile_file.h"

n_administrador_de_conexiones* gnv_conexion = nullptr;
n_administrador_de_conexiones* gnv_conexion2 = nullptr;

n_administrador_de_conexiones::n_administrador_de_conexiones() {
    setClassName(QStringLiteral("n_administrador_de_conexiones"));
}

// Destroying the manager does not disconnect: the transaction objects' own destructor rolls
// back and detaches whatever is still connected when they go.
n_administrador_de_conexiones::~n_administrador_de_conexiones() = default;

namespace {

bool actualizarEsquema(rt::Transaction& t, QString* error) {
    rt::Value n;
    if (t.selectInto(QStringLiteral("select count(*) from rdb$relations "
                                    "where rdb$relation_name = 'TV_SCHEMA_VERSION'"),
                     {}, {&n}) != 0) {
        *error = t.sqlErrText();
        return false;
    }
    t.commit();
    if (n.toLongLong() == 0)
        return true;
    const rt::MigrationResult r = rt::applyMigrations(t, schemaFolder());
    if (!r.ok) {
        *error = QStringLiteral("No se pudo actualizar la base de datos a esta versión del "
                                "programa (%1): %2")
                     .arg(r.failedScript, r.error);
        return false;
    }
    return true;
}

} // namespace

short n_administrador_de_conexiones::conectar(rt::Transaction* t) {
    t->connect();
    // The platform's "SQLCode is 0 or null": only 0 here, the runtime always answers a code.
    if (t->sqlCode() == 0) {
        // Books of an earlier version get the scripts they lack before anyone works on them: the
        // program's statements expect the schema it was built with. A file that holds no schema of
        // ours is left as it is.
        QString actualizacion;
        if (!actualizarEsquema(*t, &actualizacion)) {
            t->rollback();
            t->disconnect();
            is_mensaje = actualizacion;
            return -1;
        }
        is_mensaje.clear();
        ib_conectado = true;
        // Books whose indexes never had statistics, or months with many unfolded movement
        // rows, are mended before anyone waits on a report; a failure leaves the login alone.
        f_mantener_libros_al_conectar(*t);
        t->setOk();
        return 1;
    }
    is_mensaje = t->sqlErrText();
    return -1;
}

short n_administrador_de_conexiones::of_conectar(const QString& as_dsn, const QString& as_logid,
                                                 const QString& as_pass) {
    transacciones_.push_back(std::make_unique<rt::Transaction>());
    itr_transaccion = transacciones_.back().get();
    itr_transaccion->setDbParm(QStringLiteral("ConnectString='DSN=") + as_dsn +
                               QStringLiteral("'"));
    itr_transaccion->setDbms(QStringLiteral("ODBC"));
    itr_transaccion->setLogId(as_logid);
    itr_transaccion->setLogPass(as_pass);
    return conectar(itr_transaccion);
}

short n_administrador_de_conexiones::of_conectar_dbparm(const QString& as_dbparm) {
    transacciones_.push_back(std::make_unique<rt::Transaction>());
    itr_transaccion = transacciones_.back().get();
    itr_transaccion->setDbParm(as_dbparm);
    itr_transaccion->setDbms(QStringLiteral("ODBC"));
    // The working profile's password, kept encrypted with this station's key; it goes to the
    // attach apart from the DBParm, never into its text.
    const QString guardada = gs_perfil.isEmpty()
                                 ? QString()
                                 : rt::profileString(f_archivo_de_perfiles(), gs_perfil,
                                                     QStringLiteral("Password"), QString());
    if (!guardada.isEmpty()) {
        bool ok = false, cifrada = false;
        const QString clave = f_descifrar_clave_de_formulario(guardada, &ok, &cifrada);
        if (!ok || !cifrada) {
            is_mensaje = QStringLiteral("La contraseña del perfil no se puede leer en esta "
                                        "estación. Genérela de nuevo en Ayuda > Opciones "
                                        "especiales para el departamento de soporte.");
            return -1;
        }
        itr_transaccion->setLogPass(clave);
    }
    return conectar(itr_transaccion);
}

short n_administrador_de_conexiones::of_desconectar() {
    if (!ib_conectado) {
        is_mensaje = QStringLiteral("No conectado");
        return -1;
    }
    itr_transaccion->disconnect();
    if (itr_transaccion->sqlCode() == 0) {
        is_mensaje.clear();
        return 1;
    }
    is_mensaje = itr_transaccion->sqlErrText();
    return -1;
}
