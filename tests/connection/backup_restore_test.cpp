/*
 * Exercises the backup and restore windows on a temporary Firebird database, some tests with the
 * real gbak and others with a shell script in its place. The fixture connects a manager to that
 * database and publishes it in gnv_conexion before a window opens. A test then sets form fields
 * with wf_poner, queues the dialog answers, clicks the button and inspects the dialog texts, the
 * registry and the files under the temporary home. Answers have to be queued before the click,
 * because the dialogs come up during it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "companion/core/demo_database.h"
#include "companion/core/globals.h"
#include "connection/ajustes_gbak.h"
#include "connection/n_administrador_de_conexiones.h"
#include "connection/w_backup_firebird.h"
#include "connection/w_restore_firebird.h"
#include "runtime/db/connection.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/sys/registry.h"
#include "runtime/test/layout_check.h"
#include "runtime/test/temp_database.h"
#include "runtime/test/ui_test.h"
#include "runtime/ui/keys.h"
#include "tests/connection/conexion_test_support.h"

namespace {

// The failed-backup test takes an empty result to mean that the setting was not saved.
QString leerRegistro(const QString& valor) {
    QString v;
    rt::Registry::get(gs_registro_estacion, valor, v);
    return v;
}

// The windows on a temporary database with the schema, in a home of the test's own.
class BackupRestauracion : public rt::test::UiTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.isValid()) << db.error().toStdString();
        ASSERT_EQ(manager.of_conectar_dbparm(conexion_test::dbParmDeArchivo(db.path())), 1)
            << manager.of_ultimo_mensaje().toStdString();
        // The global points at a fixture member, so TearDown has to clear it before that member is
        // destroyed.
        gnv_conexion = &manager;
    }
    void TearDown() override {
        // The base teardown runs while the connection is still up. The global is cleared before
        // disconnecting, so it doesn't point at a closed connection.
        UiTest::TearDown();
        gnv_conexion = nullptr;
        manager.of_desconectar();
    }
    // Works for a window class with a default constructor. A failed open is recorded as a test
    // failure, but the pointer is returned all the same.
    template <class W> W* abrir() {
        auto* w = new W();
        EXPECT_EQ(rt::open(w), 1);
        return w;
    }
    // A stand-in for gbak that records its arguments and the password it was handed.
    QString gbakFalso(int codigo) {
        // The script writes one argument per line, so a path with blanks stays a single entry for
        // lineas. Both files are written before the script ends, so failing runs leave them too.
        // The last line depends on codigo: 1 gives "exit 1", while -2 gives a kill that the shell
        // sends to itself.
        const QString path = hogar.path() + "/gbak_falso.sh";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(
            QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '%1/argumentos'\n"
                           "echo \"$ISC_USER:$ISC_PASSWORD\" > '%1/entorno'\n%2\n")
                .arg(hogar.path())
                // A negative code: the program crashes (dies by a signal) instead.
                .arg(codigo < 0 ? QStringLiteral("kill -SEGV $$")
                                : QStringLiteral("exit %1").arg(codigo))
                .toUtf8());
        f.close();
        // Without the execute permission the script couldn't start, and the case would look like a
        // missing program.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // Empty parts are skipped, so the newline at the end of the file adds no entry. A file that
    // can't be opened gives an empty list.
    QStringList lineas(const QString& archivo) {
        QFile f(hogar.path() + "/" + archivo);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // Members are built in this order and destroyed in reverse, so the temporary home exists
    // before the database and the manager and outlasts them both.
    conexion_test::HogarTemporal hogar;
    rt::test::TempDatabase db{schemaFolder()};
    n_administrador_de_conexiones manager;
};

TEST_F(BackupRestauracion, ElFormularioDelBackupProponeLaBaseAbiertaYLosAjustes) {
    auto* w = abrir<w_backup_firebird>();
    // Nothing has been saved yet, so these are the values the form proposes by itself, together
    // with the path of the open database.
    EXPECT_EQ(w->wf_valor("protocol"), "local");
    EXPECT_EQ(w->wf_valor("dbname"), db.path());
    EXPECT_EQ(w->wf_valor("database"), db.path());
    EXPECT_TRUE(w->wf_valor("version").startsWith("3."));
    EXPECT_EQ(w->wf_valor("programa"), "/usr/bin/gbak");
    EXPECT_EQ(w->wf_valor("directorio"), hogar.path() + "/Backups");
    EXPECT_EQ(w->wf_valor("switches"), " -b -v -t ");
    // The name carries the time of the run, as in TVQ_Backup_250101_101010.fbk, so only its shape
    // can be compared.
    EXPECT_TRUE(QRegularExpression("^TVQ_Backup_\\d{6}_\\d{6}\\.fbk$")
                    .match(w->wf_valor("archivo"))
                    .hasMatch())
        << w->wf_valor("archivo").toStdString();
    rt::close(w);

    // Saved settings take precedence over the proposals. The program's path doesn't exist, yet the
    // form has to show it as it was saved.
    rt::Registry::set(gs_registro_estacion, gs_valor_programa_backup, "/opt/no/existe/gbak");
    rt::Registry::set(gs_registro_estacion, gs_valor_directorio_backup, "/srv/copias");
    w = abrir<w_backup_firebird>();
    EXPECT_EQ(w->wf_valor("programa"), "/opt/no/existe/gbak");
    EXPECT_EQ(w->wf_valor("directorio"), "/srv/copias");
}

TEST_F(BackupRestauracion, LasListasDeArgumentosDeGbakConservanLasRutasEnteras) {
    auto* b = abrir<w_backup_firebird>();
    // The directory ends in a slash here and has none further down; both must give the same path,
    // with a single slash before the file name.
    b->wf_poner("directorio", "/tmp/con blancos/");
    b->wf_poner("archivo", "TVQ_Backup_250101_101010.fbk");
    b->wf_poner("database", "servidor/3051:/datos/mi base.fdb");
    // The switches text " -b -v -t " is split at its blanks into three arguments, while the blanks
    // inside the two paths split nothing. One list element per argument means that no quoting is
    // needed.
    EXPECT_EQ(b->wf_comando(),
              QStringList({"/usr/bin/gbak", "-b", "-v", "-t", "servidor/3051:/datos/mi base.fdb",
                           "/tmp/con blancos/TVQ_Backup_250101_101010.fbk"}));
    b->wf_poner("directorio", "/tmp/con blancos");
    EXPECT_EQ(b->wf_comando().last(), "/tmp/con blancos/TVQ_Backup_250101_101010.fbk");

    auto* r = abrir<w_restore_firebird>();
    r->wf_poner("backup", "/tmp/mis copias/a.fbk");
    struct Caso {
        const char* version;
        bool conT;
    };
    // Of these versions only "3.x" and "4.x" go without -t. The comparison is case-sensitive, so
    // "3.X" gets the switch, and so do the empty text and "2.x".
    for (const Caso& c : {Caso{"3.x", false}, Caso{"4.x", false}, Caso{"3.X", true}, Caso{"", true},
                          Caso{"2.x", true}}) {
        r->wf_poner("dbversion", c.version);
        QStringList esperado{"/usr/bin/gbak", "-REP", "-v"};
        if (c.conT)
            esperado << "-t";
        esperado << "/tmp/mis copias/a.fbk"
                 << "/tmp/x y/b.FDB";
        EXPECT_EQ(r->wf_comando("/tmp/x y/b.FDB"), esperado) << c.version;
    }
    // The text for display differs from the argument list: a path with blanks is put in quotes,
    // and asterisks take the place of the password.
    const QString mostrado = ajustes_gbak::textoComando(r->wf_comando("/tmp/x y/b.FDB"));
    EXPECT_FALSE(mostrado.contains(ajustes_gbak::password()));
    EXPECT_TRUE(mostrado.contains("ISC_PASSWORD=**********"));
    EXPECT_TRUE(mostrado.contains("\"/tmp/mis copias/a.fbk\""));
}

TEST_F(BackupRestauracion, LaClaveLlegaPorElEntornoYNuncaEntreLosArgumentos) {
    EXPECT_EQ(ajustes_gbak::password(), "kolbrisun");
    ASSERT_TRUE(ajustes_gbak::setPassword("clave de prueba"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(ajustes_gbak::archivoClave()).constData(), &st), 0);
    // The mask drops the file-type bits: a regular file's 0100600 becomes 0600, which is read and
    // write for the owner and nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    auto* w = abrir<w_backup_firebird>();
    w->wf_poner("programa", gbakFalso(0));
    dialogs.answer("Proceso de backup");
    w->cb_1_clicked();
    EXPECT_EQ(dialogs.last()->text, "Terminado completamente!");
    // The script wrote this line from ISC_USER and ISC_PASSWORD, so it shows what the process
    // received in its environment.
    EXPECT_EQ(lineas("entorno"), QStringList{"SYSDBA:clave de prueba"});
    const QStringList args = lineas("argumentos");
    // The fifth argument is the backup's path, which contains the current time, so only the first
    // four are compared. The loop below still looks for the password in the whole list.
    EXPECT_EQ(args.mid(0, 4), QStringList({"-b", "-v", "-t", db.path()}));
    for (const QString& a : args)
        EXPECT_FALSE(a.contains("clave")) << a.toStdString();
}

// The code also selects the kind of failure: -1 uses a program path that doesn't exist, 1 is the
// script's exit code, and -2 makes the script crash. The text is the beginning of the message
// expected.
struct CasoFallo {
    const char* nombre;
    int codigo;
    const char* texto;
};

class BackupFallido : public BackupRestauracion, public ::testing::WithParamInterface<CasoFallo> {};

TEST_P(BackupFallido, NoGuardaAjustesNiDejaArchivo) {
    auto* w = abrir<w_backup_firebird>();
    // This has to come before gbakFalso, which would turn -1 into a crashing script like any other
    // negative code.
    if (GetParam().codigo == -1)
        w->wf_poner("programa", "/no/existe/gbak");
    else
        w->wf_poner("programa", gbakFalso(GetParam().codigo));
    dialogs.answer("Proceso de backup");
    w->cb_1_clicked();
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_TRUE(dialogs.last()->text.startsWith(GetParam().texto))
        << dialogs.last()->text.toStdString();
    // A successful backup stores these settings, as the restore test checks. After a failure they
    // stay empty, so a program that didn't work isn't proposed next time.
    EXPECT_EQ(leerRegistro(gs_valor_programa_backup), "");
    EXPECT_EQ(leerRegistro(gs_valor_directorio_backup), "");
    // The command is built again from the form's fields, and its last argument is the file the
    // backup would have written.
    EXPECT_FALSE(QFile::exists(w->wf_comando().last()));
}

// The lambda names the cases after nombre. Test names in GoogleTest must be unique and hold only
// letters, digits and underscores, hence the underscores.
INSTANTIATE_TEST_SUITE_P(BackupRestauracion, BackupFallido,
                         ::testing::Values(CasoFallo{"programa_inexistente", -1,
                                                     "El proceso de backup no pudo crearse!"},
                                           CasoFallo{"codigo_uno", 1,
                                                     "El proceso terminó con código: 1"},
                                           CasoFallo{"gbak_que_se_cae", -2,
                                                     "El proceso terminó de forma anormal"}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(BackupRestauracion, UnDirectorioQueNoSePuedeCrearSeExplicaYNoCorreGbak) {
    // A regular file sits where a parent directory is needed, so creating the directory fails
    // whatever permissions the user has.
    QFile archivo(hogar.path() + "/un_archivo");
    archivo.open(QIODevice::WriteOnly);
    archivo.close();
    auto* w = abrir<w_backup_firebird>();
    w->wf_poner("programa", gbakFalso(0));
    w->wf_poner("directorio", hogar.path() + "/un_archivo/copias");
    dialogs.answer("Proceso de backup");
    w->cb_1_clicked();
    EXPECT_TRUE(dialogs.last()->text.startsWith("No se pudo crear el directorio"));
    // The script writes this file whenever it runs, so its absence shows that the backup stopped
    // before starting the program.
    EXPECT_FALSE(QFile::exists(hogar.path() + "/argumentos"));
}

TEST_F(BackupRestauracion, UnBackupRestauradoTieneLasMismasTablasYFilas) {
    QString error;
    ASSERT_TRUE(loadDemoBooks(db.transaction(), demoBooksFolder(), &error)) << error.toStdString();
    // The backup program reads through a connection of its own and sees only committed rows;
    // without this the copy would lack the demo books.
    ASSERT_TRUE(db.transaction().commit());
    const auto original = conexion_test::resumenDeTablas(db.transaction());
    // The final comparison would mean little between two nearly empty summaries, so more than ten
    // entries are required.
    ASSERT_GT(original.size(), 10);
    // Ends the transaction that the summary opened for reading before the backup starts.
    db.transaction().commit();

    auto* b = abrir<w_backup_firebird>();
    dialogs.answer("Proceso de backup");
    b->cb_1_clicked();
    ASSERT_EQ(dialogs.last()->text, "Terminado completamente!");
    // Taken from the form after the run, so the name the backup used can be handed to the restore.
    const QString fbk = b->wf_comando().last();
    EXPECT_TRUE(fbk.startsWith(hogar.path() + "/Backups/TVQ_Backup_"));
    EXPECT_TRUE(QFileInfo(fbk).size() > 0);
    struct stat modo = {};
    ASSERT_EQ(::stat(QFile::encodeName(fbk).constData(), &modo), 0);
    EXPECT_EQ(modo.st_mode & 0777, 0600u) << "another local user could read the books";
    EXPECT_EQ(leerRegistro(gs_valor_programa_backup), "/usr/bin/gbak");
    EXPECT_EQ(leerRegistro(gs_valor_database_backup), db.path());
    EXPECT_EQ(leerRegistro(gs_valor_directorio_backup), hogar.path() + "/Backups");

    auto* r = abrir<w_restore_firebird>();
    EXPECT_EQ(r->wf_valor("directorio"), hogar.path() + "/Restaurados");
    // The path is queued as the answer of the file dialog, which wf_seleccionar_backup opens.
    dialogs.answerFile("Archivo de Backup", fbk);
    r->wf_seleccionar_backup();
    EXPECT_EQ(r->wf_valor("backup"), fbk);
    const QString archivo = r->wf_valor("archivo");
    // The form makes up the target's name, so the test checks its shape and then uses that same
    // text to build the path it expects.
    ASSERT_TRUE(QRegularExpression("^TorvenPCv2_\\{\\d{10}\\}\\.FDB$").match(archivo).hasMatch())
        << archivo.toStdString();
    dialogs.answer("Proceso de restauración");
    r->cb_crear_base_clicked();
    const QString destino = hogar.path() + "/Restaurados/" + archivo;
    EXPECT_EQ(dialogs.last()->text,
              "Terminado completamente. He creado el archivo [" + destino + "]");
    // The restore works on a temporary path first, and nothing may be left there once the target
    // is finished.
    EXPECT_FALSE(QFile::exists(w_restore_firebird::wf_ruta_temporal(destino)));

    rt::Transaction restaurada;
    // The copy of the parameters differs only in the database path, so the restored file is opened
    // with the same settings but apart from the program's own connection.
    rt::ConnectParams p = db.params();
    p.database = destino;
    ASSERT_TRUE(restaurada.connect(p)) << restaurada.sqlErrText().toStdString();
    EXPECT_EQ(conexion_test::resumenDeTablas(restaurada), original);
    restaurada.rollback();
    restaurada.disconnect();
}

// Backs up the comparison in the restore test: if one changed value left the summary equal,
// matching summaries would prove nothing.
TEST_F(BackupRestauracion, LaSumaDeControlDistingueUnaFilaCambiada) {
    rt::Transaction& t = db.transaction();
    const auto antes = conexion_test::resumenDeTablas(t);
    ASSERT_EQ(t.execute("UPDATE parametros_sistema SET fecha_soporte = DATE '2001-02-03'"), 0);
    EXPECT_NE(conexion_test::resumenDeTablas(t), antes);
    // Takes the change back, so the database ends as it began.
    t.rollback();
}

TEST_F(BackupRestauracion, RestaurarSobreUnArchivoExistentePreguntaYNoNoCorreNada) {
    auto* r = abrir<w_restore_firebird>();
    r->wf_poner("programa", gbakFalso(0));
    r->wf_poner("backup", hogar.path() + "/x.fbk");
    r->wf_poner("directorio", hogar.path());
    r->wf_poner("archivo", "existente.FDB");
    QFile f(hogar.path() + "/existente.FDB");
    f.open(QIODevice::WriteOnly);
    f.write("datos");
    f.close();
    // The 2 chooses the second button, which declines the replacement.
    dialogs.answer("ya existe", 2);
    r->cb_crear_base_clicked();
    // Just one dialog means that no result message followed the refusal. The missing argument file
    // and the untouched contents confirm that nothing was run or written.
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_FALSE(QFile::exists(hogar.path() + "/argumentos"));
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), "datos");
}

// gbak restored beside the target and the file was renamed over it, so the program went on
// writing into the replaced file and its work was lost at the next start.
TEST_F(BackupRestauracion, NuncaReemplazaUnaBaseQueAlguienTieneAbierta) {
    auto* r = abrir<w_restore_firebird>();
    r->wf_poner("programa", gbakFalso(0));
    r->wf_poner("backup", hogar.path() + "/x.fbk");
    // The path of the open database is split into directory and name, so that the form joins them
    // again into that very file.
    const QFileInfo propia(db.path());
    r->wf_poner("directorio", propia.absolutePath());
    r->wf_poner("archivo", propia.fileName());
    dialogs.answer("es la que este programa tiene abierta");
    r->cb_crear_base_clicked();
    // The refusal is the only dialog: the user isn't even asked whether to replace the file.
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_FALSE(QFile::exists(hogar.path() + "/argumentos")) << "gbak ran";
    // The program's own connection must still be able to write to its database after the refused
    // restore. The change is rolled back because only its success matters.
    EXPECT_EQ(db.transaction().execute("update parametros_sistema set ultimo_acceso = "
                                       "current_timestamp"),
              0);
    db.transaction().rollback();

    // Another station's connection to a database of its own.
    const QString otra = hogar.path() + "/otra.FDB";
    rt::ConnectParams p = db.params();
    p.database = otra;
    {
        // The creating connection lives only in this block, so that estacion is the one left
        // holding the database open.
        rt::Connection c;
        ASSERT_TRUE(c.create(p)) << c.status().sqlErrText.toStdString();
    }
    rt::Transaction estacion;
    ASSERT_TRUE(estacion.connect(p)) << estacion.sqlErrText().toStdString();
    r->wf_poner("directorio", hogar.path());
    r->wf_poner("archivo", "otra.FDB");
    // The list is emptied so that the count below covers this click alone.
    dialogs.clear();
    dialogs.answer("está abierta en otra conexión");
    r->cb_crear_base_clicked();
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_FALSE(QFile::exists(hogar.path() + "/argumentos"));
    // Once the station has gone the replacement is asked for as before.
    estacion.disconnect();
    // With the station gone no connection remains, so the open-database refusal no longer applies
    // and the ordinary question about an existing file comes instead.
    EXPECT_EQ(w_restore_firebird::wf_conexiones_abiertas(otra), 0);
    dialogs.answer("ya existe", 2);
    r->cb_crear_base_clicked();
    // The earlier refusal is still in the list, so this searches for the text instead of counting
    // dialogs.
    EXPECT_TRUE(dialogs.wasShown("ya existe"));
}

TEST_F(BackupRestauracion, UnArchivoQueNoEsBackupSeInformaConLaSalidaDeGbakYNoDejaNada) {
    QFile falso(hogar.path() + "/no es backup.fbk");
    falso.open(QIODevice::WriteOnly);
    // The program field is left alone in this test, so the real gbak reads these bytes and the
    // "gbak:" in the message comes from its own output.
    falso.write("esto no es un backup de Firebird\n");
    falso.close();
    auto* r = abrir<w_restore_firebird>();
    dialogs.answerFile("Archivo de Backup", falso.fileName());
    r->wf_seleccionar_backup();
    dialogs.answer("Proceso de restauración");
    r->cb_crear_base_clicked();
    const QString texto = dialogs.last()->text;
    EXPECT_TRUE(texto.startsWith("El proceso terminó con código: 1")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("gbak:")) << texto.toStdString();
    // Covers the temporary file as well as the target, since the directory must hold no files at
    // all.
    EXPECT_TRUE(QDir(hogar.path() + "/Restaurados").entryList(QDir::Files).isEmpty());
}

TEST_F(BackupRestauracion, ConLaCombinacionDeSoporteSeMuestraElComandoSinLaClave) {
    auto* r = abrir<w_restore_firebird>();
    r->wf_poner("programa", gbakFalso(0));
    r->wf_poner("backup", hogar.path() + "/x.fbk");
    r->wf_poner("archivo", "nueva.FDB");
    const auto mods = Qt::ControlModifier | Qt::ShiftModifier;
    // The modifiers go down first and S last, each event carrying the modifiers held at that
    // moment. The key code is an offset from A: 'S' - 'A' is 18. The keys stay down during the
    // click, which is when the window looks at the combination.
    rt::test::keyPress(r->widget(), rt::vk::Control, Qt::ControlModifier);
    rt::test::keyPress(r->widget(), rt::vk::Shift, mods);
    rt::test::keyPress(r->widget(), rt::vk::KeyA + ('S' - 'A'), mods);
    dialogs.answer("Comando").answer("Proceso de restauración");
    r->cb_crear_base_clicked();
    // Released in reverse order, each event carrying what is still held, so the second restore
    // below starts with no keys down.
    rt::test::keyRelease(r->widget(), rt::vk::KeyA + ('S' - 'A'), mods);
    rt::test::keyRelease(r->widget(), rt::vk::Shift, Qt::ControlModifier);
    rt::test::keyRelease(r->widget(), rt::vk::Control, Qt::NoModifier);
    ASSERT_EQ(dialogs.count("Comando"), 1);
    // The command is shown before the program runs, so it is the first dialog in the list and the
    // result comes after it.
    const QString comando = dialogs.shown().first().text;
    EXPECT_TRUE(comando.contains("**********"));
    EXPECT_FALSE(comando.contains("kolbrisun"));
    EXPECT_TRUE(comando.contains("-REP -v"));

    // Without the combination no "Comando" box.
    dialogs.clear();
    r->wf_poner("archivo", "otra.FDB");
    dialogs.answer("Proceso de restauración");
    r->cb_crear_base_clicked();
    // The restore still reports its result here; only the command box has to be missing.
    EXPECT_EQ(dialogs.count("Comando"), 0);
}

// The settings of both forms stand one per line, readable, none over another.
TEST_F(BackupRestauracion, LosFormulariosNoSeEncimanNiSeCortan) {
    // The form is checked as it stands once open, with its proposed values filled in, and a single
    // fault in the list fails the test.
    EXPECT_EQ(rt::test::layoutFaults(*abrir<w_backup_firebird>()->dw_1), QStringList());
    EXPECT_EQ(rt::test::layoutFaults(*abrir<w_restore_firebird>()->dw_1), QStringList());
}

} // namespace
