/*
 * Tests connecting, backup and restore against a real Firebird server that the suite starts once.
 * SetUpTestSuite creates libros.fdb there and applies the schema; every test then writes its own
 * odbc.ini and works in a temporary home. The backup and restore windows are driven by calling
 * their handlers, with each dialog answer queued before the call that needs it. Success is judged
 * by comparing table summaries of the source and of the restored database.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QFile>
#include <QTemporaryDir>

#include "companion/core/demo_database.h"
#include "companion/core/globals.h"
#include "connection/ajustes_gbak.h"
#include "connection/n_administrador_de_conexiones.h"
#include "connection/w_backup_firebird.h"
#include "connection/w_restore_firebird.h"
#include "runtime/db/connection.h"
#include "runtime/db/migrations.h"
#include "runtime/db/transaction.h"
#include "runtime/sys/registry.h"
#include "runtime/test/ui_test.h"
#include "tests/connection/conexion_test_support.h"
#include "tests/connection/servidor_firebird.h"

namespace {

// One server for the suite; each test gets the same database with the schema on it.
class EnElServidor : public rt::test::UiTest {
protected:
    // Failures are only recorded here, in the server's error or in creacion. SetUp asserts on
    // both, so each test fails with the real cause instead of running on an incomplete database.
    static void SetUpTestSuite() {
        servidor = new conexion_test::ServidorFirebird();
        if (!servidor->isRunning())
            return;
        rt::Connection c;
        rt::ConnectParams p = params();
        if (!c.create(p)) {
            creacion = c.status().sqlErrText;
            return;
        }
        // The connection that created the file is released before the Transaction opens its own
        // for the scripts.
        c.detach();
        rt::Transaction t;
        if (!t.connect(p)) {
            creacion = t.sqlErrText();
            return;
        }
        const auto m = applyMigrations(t, schemaFolder());
        if (!m.ok)
            creacion = m.error;
        t.disconnect();
    }
    static void TearDownTestSuite() {
        delete servidor;
        servidor = nullptr;
    }
    static rt::ConnectParams
    params(const QString& password = conexion_test::ServidorFirebird::kPassword) {
        rt::ConnectParams p;
        // Reads servidor, so params may be called only while the suite's server object exists.
        p.database = servidor->remoto("libros.fdb");
        p.user = QStringLiteral("SYSDBA");
        p.password = password;
        return p;
    }
    void SetUp() override {
        ASSERT_TRUE(servidor->isRunning()) << servidor->error().toStdString();
        ASSERT_TRUE(creacion.isEmpty()) << creacion.toStdString();
        odbcAnterior = qgetenv("ODBCINI");
        const QString ini = dir.filePath("odbc.ini");
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The section servidor carries the password, which is why the tests can connect with an
        // empty one; a password given in the call, such as "equivocada", takes its place. The
        // section sin_servidor names port 1, where no server is expected to answer.
        f.write(QStringLiteral("[servidor]\nDbname=%1\nUser=SYSDBA\nPassword=%2\n\n"
                               "[sin_servidor]\nDbname=127.0.0.1/1:/no/hay.fdb\nUser=SYSDBA\n")
                    .arg(params().database,
                         QString::fromLatin1(conexion_test::ServidorFirebird::kPassword))
                    .toUtf8());
        f.close();
        qputenv("ODBCINI", ini.toLocal8Bit());
    }
    void TearDown() override {
        UiTest::TearDown();
        // The backup test leaves this pointing at a manager local to its body, already destroyed
        // by now; clearing it keeps the next test from using it.
        gnv_conexion = nullptr;
        if (odbcAnterior.isEmpty())
            qunsetenv("ODBCINI");
        else
            qputenv("ODBCINI", odbcAnterior);
    }

    static inline conexion_test::ServidorFirebird* servidor = nullptr;
    static inline QString creacion;
    // Built anew for each test and before SetUp, so settings saved by one test are not seen by the
    // next.
    conexion_test::HogarTemporal hogar;
    QTemporaryDir dir;
    QByteArray odbcAnterior;
};

TEST_F(EnElServidor, ConectaPorOrigenDeDatosYRechazaUnaClaveErronea) {
    n_administrador_de_conexiones m;
    ASSERT_EQ(m.of_conectar("servidor", "SYSDBA", ""), 1) << m.of_ultimo_mensaje().toStdString();
    EXPECT_EQ(m.of_desconectar(), 1);

    n_administrador_de_conexiones mal;
    EXPECT_EQ(mal.of_conectar("servidor", "SYSDBA", "equivocada"), -1);
    EXPECT_TRUE(mal.of_ultimo_mensaje().contains("password", Qt::CaseInsensitive))
        << mal.of_ultimo_mensaje().toStdString();

    n_administrador_de_conexiones nadie;
    EXPECT_EQ(nadie.of_conectar("sin_servidor", "SYSDBA", "x"), -1);
    EXPECT_FALSE(nadie.of_ultimo_mensaje().isEmpty());
}

TEST_F(EnElServidor, ElBackupDelServidorSeRestauraConLasMismasFilas) {
    n_administrador_de_conexiones m;
    ASSERT_EQ(m.of_conectar("servidor", "SYSDBA", ""), 1) << m.of_ultimo_mensaje().toStdString();
    gnv_conexion = &m;
    // gbak's password is a setting of its own, separate from the one in the data source, so the
    // connection above does not supply it.
    ASSERT_TRUE(ajustes_gbak::setPassword(conexion_test::ServidorFirebird::kPassword));
    const auto original = conexion_test::resumenDeTablas(*m.of_transaccion());
    // The summary's queries leave a transaction open; this ends it before the backup starts.
    m.of_transaccion()->commit();

    auto* b = new w_backup_firebird();
    ASSERT_EQ(rt::open(b), 1);
    EXPECT_EQ(b->wf_valor("protocol"), "tcpv4");
    // No backup has succeeded yet: the database argument comes from the setting, still empty.
    EXPECT_EQ(b->wf_valor("database"), "");
    b->wf_poner("database", params().database);
    dialogs.answer("Proceso de backup");
    b->cb_1_clicked();
    ASSERT_EQ(dialogs.last()->text, "Terminado completamente!")
        << dialogs.last()->text.toStdString();
    // The last argument of the backup command is the file it writes, which the restore below takes
    // as its input.
    const QString fbk = b->wf_comando().last();
    QString guardado;
    // After a success the database typed in the window must be in the registry, where the next
    // window finds it instead of an empty setting.
    rt::Registry::get(gs_registro_estacion, gs_valor_database_backup, guardado);
    EXPECT_EQ(guardado, params().database);

    auto* r = new w_restore_firebird();
    ASSERT_EQ(rt::open(r), 1);
    dialogs.answerFile("Archivo de Backup", fbk);
    r->wf_seleccionar_backup();
    dialogs.answer("Proceso de restauración");
    r->cb_crear_base_clicked();
    ASSERT_TRUE(dialogs.last()->text.startsWith("Terminado completamente."))
        << dialogs.last()->text.toStdString();
    rt::Transaction restaurada;
    rt::ConnectParams p;
    // The restored file lies under the temporary home. Its path has no host, so it is opened by
    // the embedded engine, which asks for no password.
    p.database = hogar.path() + "/Restaurados/" + r->wf_valor("archivo");
    p.user = "SYSDBA";
    ASSERT_TRUE(restaurada.connect(p)) << restaurada.sqlErrText().toStdString();
    // Equal maps mean the same table names, the same row counts and the same checksums.
    EXPECT_EQ(conexion_test::resumenDeTablas(restaurada), original);
    restaurada.disconnect();
    m.of_desconectar();
}

TEST_F(EnElServidor, UnaClaveDeGbakErroneaSeInformaConLaSalidaDeGbak) {
    // Only gbak's password is wrong here; the database is named in the window and no manager is
    // connected, so the failure can come only from gbak.
    ASSERT_TRUE(ajustes_gbak::setPassword("equivocada"));
    auto* b = new w_backup_firebird();
    ASSERT_EQ(rt::open(b), 1);
    b->wf_poner("database", params().database);
    dialogs.answer("Proceso de backup");
    b->cb_1_clicked();
    const QString texto = dialogs.last()->text;
    // The message carries gbak's exit code, 1, followed by its output, where the rejected password
    // is mentioned. No file may remain at the path that the command ends with.
    EXPECT_TRUE(texto.startsWith("El proceso terminó con código: 1")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("password", Qt::CaseInsensitive)) << texto.toStdString();
    EXPECT_FALSE(QFile::exists(b->wf_comando().last()));
}

} // namespace
