/*
 * Takes the program from a file of connection profiles to a logged-in user. Each key listed under
 * "Perfiles" names a section of that file; the section gives the text to connect with, and the
 * login window then gives the user. f_preparar_inicio answers -1 when no profile is listed, so it
 * belongs before f_iniciar_sesion. The file's path and the chosen key stay in the globals
 * gs_archivo_perfiles and gs_perfil, and the windows hand back their answers through
 * rt::message().stringParm.
 */
#include "companion/core/inicio.h"

#include <QFileInfo>

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "runtime/db/transaction.h"
#include "runtime/sys/profile_file.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/window.h"

namespace {
const QString kPerfiles = QStringLiteral("Perfiles");
const QString kListado = QStringLiteral("Listado");
} // namespace

// The default path is worked out once and kept in the global, so a path set there before the first
// call wins over it.
QString f_archivo_de_perfiles() {
    if (gs_archivo_perfiles.isEmpty())
        gs_archivo_perfiles = f_carpeta_de_configuracion() + QStringLiteral("/perfiles.ini");
    return gs_archivo_perfiles;
}

QStringList f_perfiles(const QString& archivo) {
    const QString listado = rt::profileString(archivo, kPerfiles, kListado, QString());
    QStringList perfiles;
    for (const QString& p : listado.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // The trim only tests for a blank entry; a key is kept with the spaces it was written
        // with. "local; ;otro" gives "local" and "otro".
        if (!p.trimmed().isEmpty())
            perfiles << p;
    }
    return perfiles;
}

QString f_dbparm_de_perfil(const QString& archivo, const QString& perfil) {
    const QString dbparm = rt::profileString(archivo, perfil, QStringLiteral("DBParm"), QString());
    // A profile's own DBParm is taken whole; Database and Usuario are then not read at all.
    if (!dbparm.isEmpty())
        return dbparm;
    const QString base = rt::profileString(archivo, perfil, QStringLiteral("Database"), QString());
    if (base.isEmpty())
        return QString();
    QString usuario = rt::profileString(archivo, perfil, QStringLiteral("Usuario"), QString());
    if (usuario.isEmpty())
        usuario = QStringLiteral("SYSDBA");
    // With Database=/datos/libros.fdb and no Usuario this gives
    // ConnectString='Dbname=/datos/libros.fdb;UID=SYSDBA'. Both values go into one arg() call, so
    // a "%2" inside the path is not taken for the place of the user.
    return QStringLiteral("ConnectString='Dbname=%1;UID=%2'").arg(base, usuario);
}

bool f_crear_perfil_predeterminado(const QString& archivo, const QString& base_de_datos) {
    // One listed profile, whatever its key, is enough to leave the file untouched and answer true.
    if (!f_perfiles(archivo).isEmpty())
        return true;
    const QString clave = QStringLiteral("local");
    return rt::setProfileString(archivo, kPerfiles, kListado, clave) == 1 &&
           rt::setProfileString(archivo, clave, QStringLiteral("Nombre"),
                                QStringLiteral("Base de datos local de demostración")) == 1 &&
           rt::setProfileString(archivo, clave, QStringLiteral("Database"), base_de_datos) == 1 &&
           rt::setProfileString(archivo, clave, QStringLiteral("Usuario"),
                                QStringLiteral("SYSDBA")) == 1;
}

int f_preparar_inicio() {
    const QString archivo = f_archivo_de_perfiles();
    if (f_perfiles(archivo).isEmpty()) {
        f_mensaje(QStringLiteral("Error"),
                  QStringLiteral("No hay perfiles de conexión en el archivo %1").arg(archivo));
        return -1;
    }
    return 1;
}

int f_revisar_base_de_datos() {
    return 1;
}

QString f_iniciar_sesion() {
    // The greeting stays up while the profile is chosen and the books are reached.
    rt::WindowPtr splash;
    if (rt::ClassRegistry::contains(QStringLiteral("w_splash")))
        rt::open(splash, QStringLiteral("w_splash"));
    const QString archivo = f_archivo_de_perfiles();
    QString perfil;
    if (rt::ClassRegistry::contains(QStringLiteral("w_seleccion_de_perfil"))) {
        rt::WindowPtr w;
        rt::openWithParm(w, rt::Value(archivo), QStringLiteral("w_seleccion_de_perfil"));
        // Read as soon as the window returns, because the login window answers through the same
        // global message further down.
        perfil = rt::message().stringParm;
    } else {
        // Without a selection window the first listed profile is used, and its key stands in for a
        // missing Nombre.
        const QStringList perfiles = f_perfiles(archivo);
        if (!perfiles.isEmpty()) {
            perfil = perfiles.first();
            gs_nombre_perfil =
                rt::profileString(archivo, perfil, QStringLiteral("Nombre"), perfil);
        }
    }
    if (perfil.isEmpty())
        return QString(QLatin1String(""));
    gs_perfil = perfil;

    const QString dbparm = f_dbparm_de_perfil(archivo, perfil);
    if (dbparm.isEmpty()) {
        f_mensaje(QStringLiteral("Error de conexión"),
                  QStringLiteral("El perfil \"%1\" no indica la base de datos").arg(perfil));
        return QString(QLatin1String(""));
    }
    // The login window opens only once this has answered 1, so its code can count on a connection.
    if (f_conectar_principal(dbparm) != 1) {
        f_mensaje(QStringLiteral("Error de conexión"),
                  QStringLiteral("No se pudo conectar a la base de datos:\r\n%1")
                      .arg(f_ultimo_mensaje_conexion()));
        return QString(QLatin1String(""));
    }

    // It goes when the login opens: over it, it would take the clicks meant for the user's
    // name and the name would be typed into the password.
    if (splash && splash->isOpen())
        rt::close(splash);
    rt::WindowPtr login;
    if (rt::open(login, QStringLiteral("w_login")) != 1)
        return QString(QLatin1String(""));
    const QString usuario = rt::message().stringParm;
    if (usuario.isEmpty())
        return QString(QLatin1String(""));
    // The books' triggers stamp new documents with the user of the session.
    if (rt::Transaction* t = f_transaccion_principal()) {
        rt::Value hecho;
        t->selectInto(QStringLiteral("select rdb$set_context('USER_SESSION', 'TVQ_USUARIO', ?) "
                                     "from rdb$database"),
                      {usuario}, {&hecho});
        // A USER_SESSION variable belongs to the connection, not to the transaction, so the user's
        // name outlives this commit and is there for later transactions.
        t->commit();
    }
    return usuario;
}

int f_paso_adicional_de_inicio() {
    return 1;
}

QString f_texto_del_frame(rt::Window*) {
    return gs_titulo + QLatin1Char(' ') + gs_version;
}
