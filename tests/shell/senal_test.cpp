#include <csignal>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "companion/core/demo_database.h"
#include "runtime/db/transaction.h"

namespace {

struct Senal {
    const char* name;
    int signal;
};

class TerminarPorSenal : public ::testing::TestWithParam<Senal> {};

// The program in a home of its own, with no display.
[[maybe_unused]] void arrancar(QProcess& p, const QString& programa, const QTemporaryDir& casa) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", casa.path());
    env.insert("XDG_CONFIG_HOME", casa.filePath(".config"));
    env.insert("XDG_DATA_HOME", casa.filePath(".local/share"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("TV_FIREBIRD_ROOT");
    // The engine's lock and shared-memory files of a program these tests kill stay its own: a
    // process killed in the middle of an engine call must not wedge the tests running beside it.
    QDir().mkpath(casa.filePath("firebird-lock"));
    env.insert("FIREBIRD_LOCK", casa.filePath("firebird-lock"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, {});
}

// Fault pinned: the running program ignored SIGTERM and SIGINT (the embedded engine's own
// handlers only shut the engine down), so closing it from the terminal hung.
TEST_P(TerminarPorSenal, ElProgramaCierraPorSuFrame) {
#ifndef TV_TORVENPC_BIN
    GTEST_SKIP() << "the program is not built with these tests";
#else
    const QString programa = QStringLiteral(TV_TORVENPC_BIN);
    if (!QFileInfo::exists(programa))
        GTEST_SKIP() << "build torvenpc first";
    QTemporaryDir casa;
    ASSERT_TRUE(casa.isValid());
    QProcess p;
    arrancar(p, programa, casa);
    ASSERT_TRUE(p.waitForStarted());
    // The profile is written once the program listens; the login then waits for a person.
    const QString perfiles = casa.filePath(".config/torvenpc/perfiles.ini");
    for (int i = 0; i < 600 && !QFileInfo::exists(perfiles); ++i)
        p.waitForFinished(100);
    ASSERT_TRUE(QFileInfo::exists(perfiles)) << p.readAll().constData();
    p.waitForFinished(1500);
    ASSERT_EQ(p.state(), QProcess::Running) << p.readAll().constData();

    ::kill(pid_t(p.processId()), GetParam().signal);
    const bool termino = p.waitForFinished(20000);
    if (!termino)
        p.kill();
    ASSERT_TRUE(termino) << "still running after the signal";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    // The frame closed the normal way: its close wrote the toolbar settings.
    QFile registro(casa.filePath(".config/torvenpc/registro.ini"));
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
    const QByteArray ini = registro.readAll();
    EXPECT_TRUE(ini.contains("Posicion=1")) << ini.constData();
#endif
}

// Fault pinned: a start killed while it built the demo books left a half-made file at the
// database's path, and the next start kept it.
TEST(PrimerArranque, MatarloMientrasCreaLosLibrosNoDejaUnaBaseAMedias) {
#ifndef TV_TORVENPC_BIN
    GTEST_SKIP() << "the program is not built with these tests";
#else
    const QString programa = QStringLiteral(TV_TORVENPC_BIN);
    if (!QFileInfo::exists(programa))
        GTEST_SKIP() << "build torvenpc first";
    QTemporaryDir casa;
    ASSERT_TRUE(casa.isValid());
    const QString base = casa.filePath(".local/share/torvenpc/TorvenPCv2.FDB");
    const QString enObra = demoDatabaseBuildPath(base);
    QProcess p;
    arrancar(p, programa, casa);
    ASSERT_TRUE(p.waitForStarted());
    for (int i = 0; i < 6000 && !QFileInfo::exists(enObra) && !QFileInfo::exists(base) &&
                    p.state() == QProcess::Running;
         ++i)
        QThread::msleep(10);
    const bool enConstruccion = QFileInfo::exists(enObra) && !QFileInfo::exists(base);
    ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished(20000);
    ASSERT_TRUE(enConstruccion) << "the build was not seen under way";
    EXPECT_FALSE(QFileInfo::exists(base)) << "a half-made database took the path";
    // The next start builds the books whole.
    QString error, aviso;
    ASSERT_TRUE(ensureDemoDatabase(base, &error, &aviso)) << qPrintable(error);
    rt::Transaction t;
    rt::ConnectParams params;
    params.database = base;
    params.user = "SYSDBA";
    ASSERT_TRUE(t.connect(params)) << qPrintable(t.sqlErrText());
    rt::Value empresas;
    ASSERT_EQ(t.selectInto("select count(*) from empresas", {}, {&empresas}), 0);
    EXPECT_EQ(empresas.toInt(), 1);
    t.disconnect();
#endif
}

INSTANTIATE_TEST_SUITE_P(Terminal, TerminarPorSenal,
                         ::testing::Values(Senal{"Sigterm", SIGTERM}, Senal{"Sigint", SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
