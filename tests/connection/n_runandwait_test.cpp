/*
 * Runs real programs through n_runandwait and checks what it returns: the program's exit code, -1
 * when nothing could be started, 258 when the time limit passes and the program is ended, and 259
 * when it passes and the program is left running. of_set_timeout has to come before of_run for the
 * limit to count. The programs leave a pid file or a touched file behind, so a test can tell from
 * outside whether they ran or still exist.
 */
#include <gtest/gtest.h>

#include <csignal>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "connection/n_runandwait.h"

namespace {

QStringList sh(const QString& script) {
    return {QStringLiteral("/bin/sh"), QStringLiteral("-c"), script};
}

struct CasoDeCodigo {
    const char* nombre;
    QStringList comando;
    bool terminar;
    std::optional<double> segundos;
    long esperado;
};

class CodigosDelRunner : public ::testing::TestWithParam<CasoDeCodigo> {};

TEST_P(CodigosDelRunner, DevuelveElCodigoEsperado) {
    const CasoDeCodigo& c = GetParam();
    n_runandwait r;
    // A limit of nullopt, 0.0 or -2.0 means waiting to the end: with 0.0, "sleep 0.3; exit 5" must
    // return 5 and not a time-out code.
    r.of_set_timeout(c.terminar, c.segundos);
    EXPECT_EQ(r.of_run(c.comando, n_runandwait::SW_HIDE), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Runner, CodigosDelRunner,
    ::testing::Values(
        CasoDeCodigo{"codigo_de_salida", sh("exit 3"), false, std::nullopt, 3},
        CasoDeCodigo{"sin_limite_espera_al_final", sh("sleep 0.3; exit 4"), true, std::nullopt, 4},
        CasoDeCodigo{"limite_cero_es_sin_limite", sh("sleep 0.3; exit 5"), true, 0.0, 5},
        CasoDeCodigo{"limite_negativo_es_sin_limite", sh("sleep 0.3; exit 6"), true, -2.0, 6},
        CasoDeCodigo{"termina_dentro_del_limite", sh("exit 7"), true, 5.0, 7},
        CasoDeCodigo{
            "programa_inexistente", {QStringLiteral("/no/existe/gbak")}, false, std::nullopt, -1},
        CasoDeCodigo{"comando_vacio", {}, false, std::nullopt, -1}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The process writes its pid first, so the test can tell whether it still exists.
qint64 pidEscrito(const QString& archivo) {
    // Tries up to 100 times, 10 ms apart, for about a second. An empty file means that the shell
    // has created it but not yet written the pid, so it is read again; 0 tells the caller that no
    // pid appeared.
    for (int i = 0; i < 100; ++i) {
        QFile f(archivo);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray t = f.readAll().trimmed();
            if (!t.isEmpty())
                return t.toLongLong();
        }
        QThread::msleep(10);
    }
    return 0;
}

TEST(RunnerTiempo, ConTerminacionDevuelve258YElProgramaYaNoExiste) {
    QTemporaryDir dir;
    const QString pid = dir.filePath("pid");
    n_runandwait r;
    r.of_set_timeout(true, 0.5);
    QElapsedTimer reloj;
    reloj.start();
    // exec puts sleep in the shell's own process, so the pid written by echo is that of the
    // program the runner waits for, with no child left over.
    EXPECT_EQ(r.of_run(sh(QStringLiteral("echo $$ > '%1'; exec sleep 30").arg(pid)), 0), 258);
    // Ending far short of the 30 s sleep shows that the wait was cut. The lower bound is a little
    // under the 500 ms limit to leave room for timer rounding.
    EXPECT_LT(reloj.elapsed(), 5000);
    EXPECT_GE(reloj.elapsed(), 450);
    const qint64 p = pidEscrito(pid);
    ASSERT_GT(p, 0);
    // Signal 0 delivers nothing and only asks whether the process exists. A process ended but not
    // yet waited for would still answer 0, so the runner must also have collected it.
    EXPECT_NE(::kill(pid_t(p), 0), 0);
}

TEST(RunnerTiempo, SinTerminacionDevuelve259YElProgramaSigue) {
    QTemporaryDir dir;
    const QString pid = dir.filePath("pid");
    n_runandwait r;
    r.of_set_timeout(false, 0.5);
    EXPECT_EQ(r.of_run(sh(QStringLiteral("echo $$ > '%1'; exec sleep 30").arg(pid)), 0), 259);
    const qint64 p = pidEscrito(pid);
    ASSERT_GT(p, 0);
    // The program must still be alive here; the SIGKILL that follows keeps it from sleeping on
    // after the test.
    EXPECT_EQ(::kill(pid_t(p), 0), 0);
    ::kill(pid_t(p), SIGKILL);
}

TEST(RunnerEnvolturas, MarcaOEstadoDesconocidoNoInicianNada) {
    QTemporaryDir dir;
    const QString marca = dir.filePath("corrio");
    const QStringList toca = {QStringLiteral("/usr/bin/touch"), marca};
    n_runandwait r;
    // of_run_hidden answers a refused mark with no value, but of_run_state answers a refused state
    // with 0, the same as a successful touch. Only the absent file proves that nothing ran.
    EXPECT_FALSE(r.of_run_hidden(toca, 29).has_value());
    EXPECT_FALSE(r.of_run_hidden(toca, std::nullopt).has_value());
    EXPECT_EQ(r.of_run_state(toca, 3), 0);
    EXPECT_EQ(r.of_run_state(toca, std::nullopt), 0);
    EXPECT_FALSE(QFile::exists(marca));

    EXPECT_EQ(r.of_run_hidden(toca, n_runandwait::kMarcaOcultar), 0L);
    EXPECT_EQ(r.of_ultimo_modo(), n_runandwait::SW_HIDE);
    EXPECT_TRUE(QFile::exists(marca));
    // States 0, 1 and 2 become modes 1, 2 and 3.
    for (int estado : {0, 1, 2}) {
        EXPECT_EQ(r.of_run_state(toca, estado), 0);
        EXPECT_EQ(r.of_ultimo_modo(), estado + 1);
    }
}

TEST(RunnerEntorno, ElProgramaRecibeElEntornoYSuSalidaQuedaGuardada) {
    n_runandwait r;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("TV_PRUEBA", "valor con blancos");
    r.of_set_entorno(e);
    EXPECT_EQ(r.of_run(sh("echo \"[$TV_PRUEBA]\"; echo error >&2; exit 2"), 1), 2);
    // The second text goes to stderr, so of_salida has to hold both streams.
    EXPECT_TRUE(r.of_salida().contains("[valor con blancos]"));
    EXPECT_TRUE(r.of_salida().contains("error"));
    // test -z exits with 0 only when the variable is empty or unset, so the 0 shows that TV_PRUEBA
    // is gone after the reset.
    r.of_restablecer_entorno();
    EXPECT_EQ(r.of_run(sh("test -z \"$TV_PRUEBA\""), 1), 0);
}

TEST(RunnerLineaDeComando, LasComillasAgrupanUnArgumento) {
    QTemporaryDir dir;
    const QString archivo = dir.filePath("con blancos.txt");
    n_runandwait r;
    // The path contains a blank: if the quotes did not group it, touch would create two other
    // files and this one would not exist.
    EXPECT_EQ(r.of_run(QStringLiteral("\"/usr/bin/touch\" \"%1\"").arg(archivo), 1), 0);
    EXPECT_TRUE(QFile::exists(archivo));
}

TEST(RunnerShell, AbreUnEjecutableYRechazaOtrosVerbos) {
    QTemporaryDir dir;
    const QString script = dir.filePath("s.sh");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nexit 9\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    n_runandwait r;
    EXPECT_EQ(r.of_shell_run(script, "open", 1), 9);
    EXPECT_EQ(r.of_shell_run(script, "print", 1), -1);
    EXPECT_EQ(r.of_shell_run(dir.filePath("no_existe"), "open", 1), -1);
    // Mark 1 is refused and gives no value. State 2 runs the script and returns its 9, while state
    // 7 is refused with 0, as state 3 was for of_run_state.
    EXPECT_FALSE(r.of_shell_run_hidden(script, "open", 1).has_value());
    EXPECT_EQ(r.of_shell_run_state(script, "open", 2), 9);
    EXPECT_EQ(r.of_shell_run_state(script, "open", 7), 0);
}

} // namespace
