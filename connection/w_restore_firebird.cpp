/*
 * Restores a gbak backup into a database file under a temporary name and moves it to the target
 * name once gbak reports success. Choosing a backup fills in its path and proposes a dated target;
 * the create button then checks the target, asks before replacing it, runs gbak through the base
 * window and finishes or cleans up according to the result. Whether an existing target is in use
 * is found out by connecting to it and counting the other connections. That check runs twice,
 * before the question and again after gbak, because a restore can take long enough for someone to
 * connect.
 */
#include "connection/w_restore_firebird.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include "companion/core/f_preparar_directorio.h"
#include "companion/core/globals.h"
#include "connection/ajustes_gbak.h"
#include "connection/n_administrador_de_conexiones.h"
#include "connection/mensaje.h"
#include "runtime/core/datetime.h"
#include "runtime/db/connection.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/dialog_service.h"
#include "runtime/ui/object.h"

namespace {

// The form in layout units, like every data object: one row of settings per line of text.
const char* const kFormulario = R"(
style: freeform
bands: {detail: 800}
columns:
  - {name: programa, type: char(255), x: 594, y: 20, width: 1691, height: 72}
  - {name: backup, type: char(255), protect: "1", x: 594, y: 108, width: 1691, height: 72}
  - {name: directorio, type: char(255), x: 594, y: 196, width: 1691, height: 72}
  - {name: archivo, type: char(255), x: 594, y: 284, width: 1691, height: 72}
  - name: dbversion
    type: char(10)
    initial: "3.x"
    ddlb: {allowedit: "no"}
    values: "Firebird 3\t3.x/Firebird 4\t4.x/Firebird 2.5\t2.x"
    x: 594
    y: 372
    width: 686
    height: 72
  - name: forma
    type: char(1)
    initial: "3"
    ddlb: {allowedit: "no"}
    values: "Oculta\t3/Maximizada\t2/Minimizada\t1/Normal\t0"
    x: 594
    y: 460
    width: 686
    height: 72
objects:
  - {type: text, name: t_programa, text: "Programa gbak:", x: 23, y: 20, width: 548, height: 72}
  - {type: text, name: t_backup, text: "Backup:", x: 23, y: 108, width: 548, height: 72}
  - {type: text, name: t_directorio, text: "Directorio:", x: 23, y: 196, width: 548, height: 72}
  - {type: text, name: t_archivo, text: "Archivo:", x: 23, y: 284, width: 548, height: 72}
  - {type: text, name: t_dbversion, text: "Versión:", x: 23, y: 372, width: 548, height: 72}
  - {type: text, name: t_forma, text: "Ventana:", x: 23, y: 460, width: 548, height: 72}
  - {type: button, name: b_programa, text: "...", x: 2308, y: 20, width: 114, height: 72}
  - {type: button, name: b_backup, text: "...", x: 2308, y: 108, width: 114, height: 72}
  - {type: button, name: b_directorio, text: "...", x: 2308, y: 196, width: 114, height: 72}
)";

} // namespace

w_restore_firebird::w_restore_firebird() : w_gbak_base(QString::fromUtf8(kFormulario), 2600, 1100) {
    setClassName(QStringLiteral("w_restore_firebird"));
    setTitle(QStringLiteral("Restaurar un backup (crear archivo de base de datos)"));
    cb_cancelar = wf_boton(QStringLiteral("cb_cancelar"), QStringLiteral("&Cancelar"),
                           [this] { cb_cancelar_clicked(); });
    cb_crear_base = wf_boton(QStringLiteral("cb_crear_base"), QStringLiteral("C&rear base"),
                             [this] { cb_crear_base_clicked(); });
    on(QStringLiteral("open"), [this](const rt::Args&) {
        open_();
        return rt::Value();
    });
}

void w_restore_firebird::open_() {
    // wf_poner writes to row 1, so the row comes first. It also brings the initial values of the
    // version and run mode lists; the backup and target names stay empty until a backup is chosen.
    dw_1->insertRow(0);
    QString directorio = ajustes_gbak::leer(gs_valor_directorio_restauracion);
    if (directorio.isEmpty())
        directorio = ajustes_gbak::directorioRestauracionPorOmision();
    wf_poner(QStringLiteral("programa"), ajustes_gbak::programaPropuesto());
    wf_poner(QStringLiteral("directorio"), directorio);
}

void w_restore_firebird::wf_seleccionar_backup() {
    QString ruta, archivo;
    if (rt::getFileOpenName(QStringLiteral("Archivo de Backup"), ruta, archivo, QString(),
                            QStringLiteral("Backups de TVQ (*.fbk),*.FBK"),
                            ajustes_gbak::directorioBackupPorOmision()) != 1)
        return;
    wf_poner_backup(ruta);
}

void w_restore_firebird::wf_poner_backup(const QString& ruta) {
    wf_poner(QStringLiteral("backup"), ruta);
    // The clock is read once, so date and time belong together even at midnight. On 5 March 2024
    // at 14:07 the name is TorvenPCv2_{2403051407}.FDB. Two choices within one minute give the
    // same name, which the check for an existing file then catches.
    const QDateTime ahora = rt::now();
    wf_poner(QStringLiteral("archivo"),
             QStringLiteral("TorvenPCv2_{") + ahora.date().toString(QStringLiteral("yyMMdd")) +
                 ahora.time().toString(QStringLiteral("HHmm")) + QStringLiteral("}.FDB"));
}

void w_restore_firebird::wf_boton_del_formulario(const QString& nombre) {
    // The call is virtual: a derived window replaces the file dialog and its checks without
    // touching the button handling. The folder and program buttons go on to the base.
    if (nombre == QLatin1String("b_backup"))
        wf_seleccionar_backup();
    else
        w_gbak_base::wf_boton_del_formulario(nombre);
}

QStringList w_restore_firebird::wf_comando(const QString& destino) const {
    const QString version = wf_valor(QStringLiteral("dbversion"));
    QStringList comando{wf_valor(QStringLiteral("programa")), QStringLiteral("-REP"),
                        QStringLiteral("-v")};
    // Versions 3.x and 4.x run without this switch; the remaining choice, 2.x, gets it, and so
    // would an empty version.
    if (version != QLatin1String("3.x") && version != QLatin1String("4.x"))
        comando << QStringLiteral("-t");
    // The backup is the source and must come before the file to create. Each path is one list
    // element, so spaces and the braces of the proposed name reach gbak unchanged.
    comando << wf_valor(QStringLiteral("backup")) << destino;
    return comando;
}

// Answers how many other connections the file has, with 1 standing for "held, number unknown".
// Callers only ask whether the result is above 0.
long w_restore_firebird::wf_conexiones_abiertas(const QString& archivo) {
    rt::Transaction t;
    rt::ConnectParams p;
    p.database = archivo;
    p.user = QStringLiteral("SYSDBA");
    p.password = ajustes_gbak::password();
    if (!t.connect(p)) {
        // Another engine (a server, a station's program) holding the file keeps this one out.
        const QString texto = t.sqlErrText();
        // Only these two messages mean that the file is in use. Another failure, such as a file
        // that is no database, answers 0, so it does not stop the user from replacing that file.
        return texto.contains(QLatin1String("already opened")) ||
                       texto.contains(QLatin1String("engine instance"))
                   ? 1
                   : 0;
    }
    // Starts out null, so a query that yields no row is not mistaken for a count of 0.
    rt::Value n = rt::Value::null(rt::Value::Type::Int64);
    // Leaves out this checking connection and the engine's own system attachments; otherwise a
    // database nobody uses would show at least 1.
    t.selectInto(QStringLiteral("select count(*) from mon$attachments where mon$attachment_id "
                                "<> current_connection and coalesce(mon$system_flag, 0) = 0"),
                 {}, {&n});
    // A database that cannot say who is in it counts as held.
    const long abiertas = t.sqlCode() == 0 && !n.isNull() ? long(n.toLongLong()) : 1;
    // The check has to let go of the file itself before the caller deletes it or renames another
    // over its name.
    t.rollback();
    t.disconnect();
    return abiertas;
}

namespace {

// Why the file cannot be replaced now, or "" when it can.
QString motivoParaNoReemplazar(const QString& destino) {
    // The count alone decides whether replacing is refused; what follows only picks the message
    // that explains it.
    const long abiertas = w_restore_firebird::wf_conexiones_abiertas(destino);
    if (abiertas <= 0)
        return QString();
    // The program's own database, as its engine names the file.
    rt::Transaction* propia = gnv_conexion ? gnv_conexion->of_transaccion() : nullptr;
    // Stays null when the program has no connection or the query fails, and then the general
    // message is used.
    rt::Value archivo = rt::Value::null(rt::Value::Type::String);
    if (propia && propia->isConnected())
        propia->selectInto(QStringLiteral("select mon$database_name from mon$database"), {},
                           {&archivo});
    // Canonical paths resolve links and relative parts, so two spellings of one file compare
    // equal. A file not found on this computer gives an empty path, which cannot match the target
    // because callers check first that it exists.
    if (!archivo.isNull() && QFileInfo(archivo.toString().trimmed()).canonicalFilePath() ==
                                 QFileInfo(destino).canonicalFilePath())
        return QStringLiteral("La base de datos [") + destino +
               QStringLiteral("] es la que este programa tiene abierta: no se puede reemplazar "
                              "mientras se trabaja en ella. Restaure el backup con otro nombre "
                              "de archivo.");
    return QStringLiteral("La base de datos [") + destino +
           QStringLiteral("] está abierta en otra conexión (de este u otro equipo): no se puede "
                          "reemplazar mientras alguien trabaja en ella. Pida que la cierren o "
                          "restaure el backup con otro nombre de archivo.");
}

} // namespace

// The suffix goes after the whole name, BASE.FDB becoming BASE.FDB.restaurando. Being in the
// target's folder, the file can take its final name by a rename within one file system, with no
// copying of the data.
QString w_restore_firebird::wf_ruta_temporal(const QString& destino) {
    return destino + QStringLiteral(".restaurando");
}

void w_restore_firebird::cb_crear_base_clicked() {
    if (dw_1->acceptText() != 1)
        return;
    const QString titulo = QStringLiteral("Proceso de restauración");
    const QString programa = wf_valor(QStringLiteral("programa"));
    const QString directorio = wf_valor(QStringLiteral("directorio"));
    const QString destino =
        ajustes_gbak::rutaDestino(directorio, wf_valor(QStringLiteral("archivo")));
    // The window makes a new database file: an existing one is replaced only when nobody has it
    // open and the user says so.
    if (QFileInfo::exists(destino)) {
        // Comes before the question below, so the user is not asked to confirm a replacement that
        // would be refused anyway.
        const QString motivo = motivoParaNoReemplazar(destino);
        if (!motivo.isEmpty()) {
            mensaje(titulo, motivo, rt::Icon::StopSign);
            return;
        }
    }
    if (QFileInfo::exists(destino) &&
        mensaje(titulo,
                QStringLiteral("El archivo [") + destino +
                    QStringLiteral("] ya existe. ¿Desea reemplazarlo con el backup?"),
                rt::Icon::Question, rt::Buttons::YesNo, 2) != 1)
        return;
    // gbak writes a file of its own, which takes the target's name only once it is whole, so a
    // failed restore leaves nothing behind and never spoils an existing database.
    const QString temporal = wf_ruta_temporal(destino);
    // gbak is given the temporary path, not the target, so until the steps after the run an
    // existing database is left untouched.
    const QStringList comando = wf_comando(temporal);
    // With the support keys held the command is shown before it runs. wf_comando puts no password
    // in it, since that travels in gbak's environment.
    if (ajustes_gbak::combinacionSoporte())
        mensaje(QStringLiteral("Comando"), ajustes_gbak::textoComando(comando));
    if (f_preparar_directorio(directorio) != 1) {
        mensaje(titulo,
                QStringLiteral("No se pudo crear el directorio [") + directorio +
                    QStringLiteral("] para la base restaurada."),
                rt::Icon::StopSign);
        return;
    }
    // Clears what an interrupted restore may have left. The result is not looked at because
    // normally there is no such file.
    QFile::remove(temporal);
    long resultado = wf_ejecutar(comando);
    // Worded now from gbak's result alone; the steps below replace the text if the new file cannot
    // take its place.
    QString texto = ajustes_gbak::textoResultado(
        resultado,
        QStringLiteral("Terminado completamente. He creado el archivo [") + destino +
            QStringLiteral("]"),
        inv_runandwait.of_salida(), programa);
    // Someone may have opened the file while gbak ran.
    const QString motivo =
        resultado == 0 && QFileInfo::exists(destino) ? motivoParaNoReemplazar(destino) : QString();
    // The target got into use during the run: the restored copy is dropped and the database in use
    // stays as it is.
    if (!motivo.isEmpty()) {
        QFile::remove(temporal);
        texto = motivo;
        // Not one of the runner's own codes (-1, 258, 259). Here it only has to differ from 0, so
        // that the closing message carries the stop icon.
        resultado = -2;
    } else if (resultado == 0) {
        // QFile::rename does not overwrite, so the old file has to go first, and if it cannot be
        // removed the rename is not tried. In either failure the temporary file is kept, since it
        // holds a complete database, and the message says where it is.
        if ((QFileInfo::exists(destino) && !QFile::remove(destino)) ||
            !QFile::rename(temporal, destino)) {
            texto = QStringLiteral("No se pudo poner la base restaurada en [") + destino +
                    QStringLiteral("]; quedó en [") + temporal + QStringLiteral("].");
            resultado = -2;
        }
    } else {
        // gbak failed or did not start, so whatever it wrote is incomplete; the target has not
        // been touched.
        QFile::remove(temporal);
    }
    mensaje(titulo, texto, resultado == 0 ? rt::Icon::Information : rt::Icon::StopSign);
}

void w_restore_firebird::cb_cancelar_clicked() {
    wf_cancelar();
}
