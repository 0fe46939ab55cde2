// Backup and restore of the large books (about 1M journal lines): the backup and restore windows
// as a user runs them (button pressed, every box answered by the scripted dialog service)
// against gbak run by hand with the same arguments and environment. Goal: the windows add at
// most 10% to gbak's own time.
//
// The books are generated once into <build>/bench_cache and reused; every backup and restored
// database is written under a temporary home and removed at the end.

#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include "bench/gen/libros_grandes.h"
#include "companion/core/demo_database.h"
#include "connection/ajustes_gbak.h"
#include "connection/n_administrador_de_conexiones.h"
#include "connection/w_backup_firebird.h"
#include "connection/w_restore_firebird.h"
#include "runtime/core/value.h"
#include "runtime/db/connection.h"
#include "runtime/db/embedded_root.h"
#include "runtime/db/migrations.h"
#include "runtime/db/transaction.h"
#include "runtime/sys/registry.h"
#include "runtime/test/drivers.h"
#include "runtime/test/scripted_dialogs.h"
#include "runtime/ui/window.h"

namespace {

constexpr double kObjetivo = 1.1;

long long lineasDeDiario(const QString& path) {
    rt::Transaction t;
    if (!t.connect(parametrosDeLibros(path)))
        return -1;
    rt::Value n;
    t.selectInto(QStringLiteral("SELECT COUNT(*) FROM detalles_de_diario"), {}, {&n});
    t.rollback();
    t.disconnect();
    return n.isNull() ? -1 : n.toLongLong();
}

// The file read once, so neither side of a pair pays for a cold disk cache.
void leerArchivo(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    while (!f.read(1 << 20).isEmpty()) {
    }
}

// gbak as a person runs it from a shell: same program, arguments and environment.
double gbakAMano(const QStringList& comando, QString* error) {
    QProcess p;
    p.setProcessEnvironment(ajustes_gbak::entornoGbak());
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer reloj;
    reloj.start();
    p.start(comando.first(), comando.mid(1));
    if (!p.waitForStarted(-1) || !p.waitForFinished(-1)) {
        *error = p.errorString();
        return -1;
    }
    const double segundos = reloj.nsecsElapsed() / 1e9;
    const QByteArray salida = p.readAll();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QStringLiteral("gbak terminó con código %1:\n%2")
                     .arg(p.exitCode())
                     .arg(QString::fromLocal8Bit(salida.right(2000)));
        return -1;
    }
    return segundos;
}

double pulsar(QPushButton* boton) {
    QElapsedTimer reloj;
    reloj.start();
    boton->click();
    return reloj.nsecsElapsed() / 1e9;
}

void informar(const char* que, double programa, double aMano) {
    const double razon = programa / aMano;
    std::printf("%-8s programa %8.2f s   gbak a mano %8.2f s   razón %.3f  %s\n", que, programa,
                aMano, razon, razon <= kObjetivo ? "(objetivo <= 1.1: cumple)" : "(NO CUMPLE)");
}

int fallo(const QString& texto) {
    std::fprintf(stderr, "bench_backup: %s\n", qPrintable(texto));
    return 1;
}

int correr() {
    QString error;
    const QString libros = rutaDeLibrosEnCache();
    if (!librosGrandesEnCache(libros, &error))
        return fallo(QStringLiteral("no se generaron los libros: ") + error);
    std::printf("Base: %s (%.0f MB, %lld líneas de diario)\n", qPrintable(libros),
                QFileInfo(libros).size() / 1048576.0, lineasDeDiario(libros));

    // A home and a registry of the bench's own: the windows' settings and output stay in it.
    QTemporaryDir hogar;
    if (!hogar.isValid())
        return fallo(QStringLiteral("no se pudo crear la carpeta temporal"));
    const QByteArray homeAnterior = qgetenv("HOME");
    qputenv("HOME", hogar.path().toLocal8Bit());
    rt::Registry::setStorePath(hogar.filePath(QStringLiteral(".config/torvenpc/registro.ini")));
    struct Restablecer {
        QByteArray home;
        ~Restablecer() {
            rt::Registry::setStorePath(QString());
            qputenv("HOME", home);
        }
    } restablecer{homeAnterior};

    n_administrador_de_conexiones manager;
    if (manager.of_conectar_dbparm(
            QStringLiteral("ConnectString='Dbname=%1;UID=SYSDBA'").arg(libros)) != 1)
        return fallo(manager.of_ultimo_mensaje());
    gnv_conexion = &manager;
    struct Desconectar {
        n_administrador_de_conexiones& m;
        ~Desconectar() {
            gnv_conexion = nullptr;
            m.of_desconectar();
        }
    } desconectar{manager};

    rt::test::ScriptedDialogs cajas;
    leerArchivo(libros);

    // Backup. The program's file name carries the second it was proposed; the hand-run one
    // goes next to it.
    auto* b = new w_backup_firebird();
    if (rt::open(b) != 1)
        return fallo(QStringLiteral("no se abrió la ventana de backup"));
    QStringList aMano = b->wf_comando();
    const QString fbkPrograma = aMano.last();
    const QString fbkAMano = QFileInfo(fbkPrograma).absolutePath() + QStringLiteral("/a_mano.fbk");
    aMano.last() = fbkAMano;
    QDir().mkpath(QFileInfo(fbkPrograma).absolutePath());
    std::printf("gbak: %s\n", qPrintable(ajustes_gbak::textoComando(b->wf_comando())));
    std::fflush(stdout);

    const double backupAMano = gbakAMano(aMano, &error);
    if (backupAMano < 0)
        return fallo(QStringLiteral("backup a mano: ") + error);
    cajas.answer(QStringLiteral("Proceso de backup"));
    const double backupPrograma = pulsar(b->cb_1);
    if (!cajas.last() || cajas.last()->text != QLatin1String("Terminado completamente!"))
        return fallo(QStringLiteral("backup del programa: ") +
                     (cajas.last() ? cajas.last()->text : QStringLiteral("sin mensaje")));
    rt::close(b);
    std::printf("Backup: %.0f MB\n", QFileInfo(fbkPrograma).size() / 1048576.0);
    std::fflush(stdout);

    // Restore of the program's backup, by hand and through the window.
    auto* r = new w_restore_firebird();
    if (rt::open(r) != 1)
        return fallo(QStringLiteral("no se abrió la ventana de restauración"));
    cajas.answerFile(QStringLiteral("Archivo de Backup"), fbkPrograma);
    r->wf_seleccionar_backup();
    const QString carpeta = r->wf_valor(QStringLiteral("directorio"));
    QDir().mkpath(carpeta);
    const QString destinoAMano = ajustes_gbak::rutaDestino(carpeta, QStringLiteral("a_mano.FDB"));
    const QStringList restaurarAMano = r->wf_comando(destinoAMano);
    std::printf("gbak: %s\n", qPrintable(ajustes_gbak::textoComando(restaurarAMano)));
    std::fflush(stdout);

    const double restoreAMano = gbakAMano(restaurarAMano, &error);
    if (restoreAMano < 0)
        return fallo(QStringLiteral("restauración a mano: ") + error);
    QFile::remove(destinoAMano);
    cajas.answer(QStringLiteral("Proceso de restauración"));
    const double restorePrograma = pulsar(r->cb_crear_base);
    if (!cajas.last() || !cajas.last()->text.startsWith(QLatin1String("Terminado completamente")))
        return fallo(QStringLiteral("restauración del programa: ") +
                     (cajas.last() ? cajas.last()->text : QStringLiteral("sin mensaje")));
    rt::close(r);
    rt::test::processPosted();

    informar("backup", backupPrograma, backupAMano);
    informar("restore", restorePrograma, restoreAMano);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString error;
    if (!rt::prepareEmbeddedRoot(&error))
        return fallo(QStringLiteral("no se pudo preparar el motor Firebird: ") + error);
    return correr();
}
