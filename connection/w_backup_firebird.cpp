/*
 * Fills a form with the data of the current connection and the remembered settings, builds a gbak
 * command line from it and runs it through the base window. The open event inserts the form's
 * single row and proposes values, which the user may edit where the column is not protected. The
 * backup button reads them back, prepares the folder, runs gbak and then decides from the result
 * code whether the file stays and whether the settings are remembered. The folder button of the
 * base window comes back here to renew the file name.
 */
#include "connection/w_backup_firebird.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include "companion/core/f_datos_conexion_firebird.h"
#include "companion/core/f_preparar_directorio.h"
#include "connection/ajustes_gbak.h"
#include "connection/mensaje.h"
#include "companion/core/globals.h"
#include "connection/n_administrador_de_conexiones.h"
#include "runtime/core/datetime.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/object.h"

namespace {

// The form in layout units, like every data object: one row of settings per line of text.
const char* const kFormulario = R"(
style: freeform
bands: {detail: 1320}
columns:
  - {name: version, type: char(60), protect: "1", x: 594, y: 20, width: 1371, height: 72}
  - {name: dbname, type: char(255), protect: "1", x: 594, y: 108, width: 1828, height: 72}
  - {name: protocol, type: char(20), protect: "1", x: 594, y: 196, width: 548, height: 72}
  - {name: client_address, type: char(60), protect: "1", x: 594, y: 284, width: 914, height: 72}
  - {name: programa, type: char(255), x: 594, y: 400, width: 1691, height: 72}
  - {name: directorio, type: char(255), x: 594, y: 488, width: 1691, height: 72}
  - {name: archivo, type: char(255), x: 594, y: 576, width: 1828, height: 72}
  - {name: database, type: char(255), x: 594, y: 664, width: 1828, height: 72}
  - {name: switches, type: char(60), x: 594, y: 752, width: 914, height: 72}
  - name: forma
    type: char(1)
    initial: "3"
    ddlb: {allowedit: "no"}
    values: "Oculta\t3/Maximizada\t2/Minimizada\t1/Normal\t0"
    x: 594
    y: 840
    width: 686
    height: 72
objects:
  - {type: text, name: t_version, text: "Versión:", x: 23, y: 20, width: 548, height: 72}
  - {type: text, name: t_dbname, text: "Base de datos:", x: 23, y: 108, width: 548, height: 72}
  - {type: text, name: t_protocol, text: "Protocolo:", x: 23, y: 196, width: 548, height: 72}
  - {type: text, name: t_client_address, text: "Cliente:", x: 23, y: 284, width: 548, height: 72}
  - {type: text, name: t_programa, text: "Programa gbak:", x: 23, y: 400, width: 548, height: 72}
  - {type: text, name: t_directorio, text: "Directorio:", x: 23, y: 488, width: 548, height: 72}
  - {type: text, name: t_archivo, text: "Archivo:", x: 23, y: 576, width: 548, height: 72}
  - {type: text, name: t_database, text: "Database:", x: 23, y: 664, width: 548, height: 72}
  - {type: text, name: t_switches, text: "Opciones:", x: 23, y: 752, width: 548, height: 72}
  - {type: text, name: t_forma, text: "Ventana:", x: 23, y: 840, width: 548, height: 72}
  - {type: button, name: b_programa, text: "...", x: 2308, y: 400, width: 114, height: 72}
  - {type: button, name: b_directorio, text: "...", x: 2308, y: 488, width: 114, height: 72}
)";

} // namespace

w_backup_firebird::w_backup_firebird() : w_gbak_base(QString::fromUtf8(kFormulario), 2600, 1500) {
    setClassName(QStringLiteral("w_backup_firebird"));
    setTitle(QStringLiteral("Backup de la base de datos"));
    // wf_boton appends to the bottom row, so the order of creation is the order on screen: cancel
    // stands to the left of the backup button.
    cb_2 =
        wf_boton(QStringLiteral("cb_2"), QStringLiteral("&Cancelar"), [this] { cb_2_clicked(); });
    cb_1 = wf_boton(QStringLiteral("cb_1"), QStringLiteral("&Sacar backup"),
                    [this] { cb_1_clicked(); });
    on(QStringLiteral("open"), [this](const rt::Args&) {
        open_();
        return rt::Value();
    });
}

void w_backup_firebird::open_() {
    // The row must exist before any wf_poner, which writes to row 1; inserting it also brings in
    // the initial run mode, "3" for hidden.
    dw_1->insertRow(0);
    const QString programa = ajustes_gbak::programaPropuesto();
    QString directorio = ajustes_gbak::leer(gs_valor_directorio_backup);
    if (directorio.isEmpty())
        directorio = ajustes_gbak::directorioBackupPorOmision();
    QString version, dbname, protocol, client;
    f_datos_conexion_firebird(gnv_conexion ? gnv_conexion->of_transaccion() : nullptr, version,
                              dbname, protocol, client);
    // Lower case makes the comparison with "local" below independent of how the protocol was
    // reported, and an empty protocol counts as local.
    protocol = protocol.toLower();
    if (protocol.isEmpty())
        protocol = QStringLiteral("local");
    // A local database is named by the connection itself. With another protocol the argument comes
    // from the setting that the last successful backup stored, so on a station without one the
    // field starts out as whatever that lookup gives.
    const QString database =
        protocol == QLatin1String("local") ? dbname : ajustes_gbak::leer(gs_valor_database_backup);
    wf_poner(QStringLiteral("version"), version);
    wf_poner(QStringLiteral("dbname"), dbname);
    wf_poner(QStringLiteral("protocol"), protocol);
    wf_poner(QStringLiteral("client_address"), client);
    wf_poner(QStringLiteral("programa"), programa);
    wf_poner(QStringLiteral("directorio"), directorio);
    wf_poner(QStringLiteral("archivo"), wf_nombre_archivo_backup());
    wf_poner(QStringLiteral("database"), database);
    // These are plain text the user can edit; wf_comando cuts them at the spaces, so the outer
    // blanks do no harm.
    wf_poner(QStringLiteral("switches"), QStringLiteral(" -b -v -t "));
}

// On 5 March 2024 at 14:07:09 the name is TVQ_Backup_240305_140709.fbk. The seconds keep backups
// started one after another from sharing a name.
QString w_backup_firebird::wf_nombre_archivo_backup() const {
    const QDate fecha = rt::today();
    const QTime hora = rt::now().time();
    return QStringLiteral("TVQ_Backup_") + fecha.toString(QStringLiteral("yyMMdd")) +
           QLatin1Char('_') + hora.toString(QStringLiteral("HHmmss")) + QStringLiteral(".fbk");
}

// The name was made when the window opened; choosing a folder gives it the current time and
// overwrites a name the user typed.
void w_backup_firebird::wf_directorio_elegido() {
    wf_poner(QStringLiteral("archivo"), wf_nombre_archivo_backup());
}

QStringList w_backup_firebird::wf_comando() const {
    QStringList comando{wf_valor(QStringLiteral("programa"))};
    // " -b -v -t " gives the three arguments "-b", "-v" and "-t". SkipEmptyParts matters, because
    // an empty argument would reach gbak as a word of its own.
    comando << wf_valor(QStringLiteral("switches")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Database and destination go in as whole elements, so spaces in a path need no quotes. The
    // destination must stay last: cb_1_clicked takes it from there.
    comando << wf_valor(QStringLiteral("database"))
            << ajustes_gbak::rutaDestino(wf_valor(QStringLiteral("directorio")),
                                         wf_valor(QStringLiteral("archivo")));
    return comando;
}

void w_backup_firebird::cb_1_clicked() {
    // Brings the edit still open in a field into the row. Without it the command would be built
    // from the value before the last typing.
    if (dw_1->acceptText() != 1)
        return;
    const QString programa = wf_valor(QStringLiteral("programa"));
    const QString directorio = wf_valor(QStringLiteral("directorio"));
    const QString database = wf_valor(QStringLiteral("database"));
    // Built once, so the file checked, protected or deleted below is the very one given to gbak,
    // even if the form changes later.
    const QStringList comando = wf_comando();
    const QString destino = comando.last();
    const QString titulo = QStringLiteral("Proceso de backup");
    if (f_preparar_directorio(directorio) != 1) {
        mensaje(titulo,
                QStringLiteral("No se pudo crear el directorio [") + directorio +
                    QStringLiteral("] para el backup."),
                rt::Icon::StopSign);
        return;
    }
    // Has to be read before gbak runs. Afterwards a file that was there before could not be told
    // from a partial one, and the cleanup after a failure removes only the latter.
    const bool existia = QFileInfo::exists(destino);
    // The backup holds every journal line and the password hashes: gbak creates it readable
    // by this user only, and a file it overwrote gets the same rights.
    const mode_t mascara = ::umask(077);
    // gbak inherits the mask: a file it would create with mode 0666 gets 0600. The mask belongs to
    // the whole process, so it is put back right after the run, or later files of this program
    // would get the same narrow rights.
    long resultado = wf_ejecutar(comando);
    ::umask(mascara);
    // A mask acts only when a file is created, so an overwritten file keeps its old mode and needs
    // this step. If it fails, the backup is removed and the settings below are not stored.
    if (resultado == 0 && QFileInfo::exists(destino) && !f_solo_para_el_dueno(destino)) {
        mensaje(titulo,
                QStringLiteral("No se pudo proteger el backup [") + destino +
                    QStringLiteral("] para que solo usted lo lea; se borró."),
                rt::Icon::StopSign);
        QFile::remove(destino);
        return;
    }
    // A backup that did not finish is no backup: it does not stay behind to be trusted.
    if (resultado != 0 && !existia)
        QFile::remove(destino);
    // of_salida still holds the output of the run just made, since nothing has been started
    // through inv_runandwait in between.
    mensaje(titulo,
            ajustes_gbak::textoResultado(resultado, QStringLiteral("Terminado completamente!"),
                                         inv_runandwait.of_salida(), programa),
            resultado == 0 ? rt::Icon::Information : rt::Icon::StopSign);
    // Stored only after a successful run, so a mistyped program or folder is not proposed the next
    // time. For a local database open_ uses the connection's name instead of the stored one.
    if (resultado == 0) {
        ajustes_gbak::escribir(gs_valor_programa_backup, programa);
        ajustes_gbak::escribir(gs_valor_database_backup, database);
        ajustes_gbak::escribir(gs_valor_directorio_backup, directorio);
    }
}

void w_backup_firebird::cb_2_clicked() {
    wf_cancelar();
}
