// The console's safety switches on a real database, each row read from a second connection.

#include <gtest/gtest.h>

#include "tests/console/consola_support.h"

using consola_test::Consola;

namespace {

// One text for the console, the boxes it may raise and what row 1 and the row count must be once
// everything pending is committed.
struct Guardia {
    const char* nombre;
    const char* texto;
    // Several titles are separated by a vertical bar.
    const char* permitir; // boxes the text brings ("" none)
    const char* a;        // t.a of row 1 afterwards, seen from the other connection
    int filas;            // rows of t afterwards
};

// GoogleTest finds this by argument type and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const Guardia& g, std::ostream* os) {
    *os << g.nombre;
}

class Guardias : public Consola, public ::testing::WithParamInterface<Guardia> {};

} // namespace

TEST_P(Guardias, SoloLoQueElSwitchPermiteLlegaALaBase) {
    const Guardia& g = GetParam();
    // Splitting an empty text gives a list with one empty title, so a case without boxes has to
    // skip the loop.
    if (*g.permitir)
        for (const QString& caja : QString::fromUtf8(g.permitir).split(QLatin1Char('|')))
            dialogs.allow(caja);
    ejecutar(QString::fromUtf8(g.texto));
    // Whatever the text left pending is committed now: only what reached the database counts.
    c->wf_ejecutar_todo(QStringLiteral("COMMIT"));
    EXPECT_EQ(otra("select a from t where id = 1").toString(), QString::fromUtf8(g.a));
    EXPECT_EQ(otra("select count(*) from t").toInt(), g.filas);
}

// The verb is the first word of each piece between semicolons. The EXECUTE BLOCK case is therefore
// cut after its inner UPDATE and raises two boxes, one for EXECUTE and one for END. In the comment
// case no semicolon follows "// x", so the UPDATE on the next line belongs to the comment and does
// not run. ROLLBACK is not a verb of the console: it is refused, the update stays pending, and the
// test's COMMIT then saves 'x'.
INSTANTIATE_TEST_SUITE_P(
    Consola, Guardias,
    ::testing::Values(
        Guardia{"update", "update t set a = 'x' where id = 1", "UPDATE no está activo", "uno", 2},
        Guardia{"Update", "Update t set a = 'x' where id = 1", "UPDATE no está activo", "uno", 2},
        Guardia{"SaltosDelante", "\r\n\tUPDATE t set a = 'x' where id = 1", "UPDATE no está activo",
                "uno", 2},
        Guardia{"TrasOtraSentencia", "select 1 from rdb$database;\r\n  update t set a = 'x'",
                "UPDATE no está activo", "uno", 2},
        Guardia{"EnableEnElMismoTexto", "ENABLE UPDATE;\r\nupdate t set a = 'x' where id = 1", "",
                "x", 2},
        Guardia{"DespuesDeDisable",
                "enable update; disable update; update t set a = 'x' where id = 1",
                "UPDATE no está activo", "uno", 2},
        Guardia{"Delete", "delete from t", "DELETE no está activado", "uno", 2},
        Guardia{"DeleteTrasSelect", "SELECT 1 FROM rdb$database; DELETE FROM t",
                "DELETE no está activado", "uno", 2},
        Guardia{"DeleteConSuSwitch", "enable delete; delete from t where id = 2", "", "uno", 1},
        Guardia{"AlterTable", "ALTER TABLE t DROP a", "ALTER  no está activado", "uno", 2},
        Guardia{"UpdateOrInsert", "UPDATE OR INSERT INTO t (id, a) VALUES (1, 'x') MATCHING (id)",
                "UPDATE no está activo", "uno", 2},
        Guardia{"Comentario", "enable update;\r\n// x\r\nUPDATE t set a = 'x' where id = 1", "",
                "uno", 2},
        Guardia{"Insert", "INSERT INTO t (id, a) VALUES (3, 'tres')",
                "Error de comando SQL [INSERT]", "uno", 2},
        Guardia{"ExecuteBlock", "EXECUTE BLOCK AS BEGIN UPDATE t SET a = 'x' WHERE id = 1; END",
                "Error de comando SQL [EXECUTE]|Error de comando SQL [END]", "uno", 2},
        Guardia{"Parentesis", "(SELECT 1 FROM rdb$database)", "Error de comando SQL [(SELECT]",
                "uno", 2},
        Guardia{"Rollback", "enable update; update t set a = 'x' where id = 1; rollback",
                "Error de comando SQL [ROLLBACK]", "x", 2}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Row 1 is read from the other connection after each run: still 'uno' while the update is pending,
// 'x' after commit, 'y' after COMMIT WORK.
TEST_F(Consola, SinCommitNadaQuedaGuardadoYCommitOCommitWorkGuardan) {
    ejecutar("enable update; update t set a = 'x' where id = 1");
    EXPECT_EQ(otra("select a from t where id = 1").toString(), "uno");
    ejecutar("commit");
    EXPECT_EQ(otra("select a from t where id = 1").toString(), "x");
    ejecutar("update t set a = 'y' where id = 1;\r\nCOMMIT WORK");
    EXPECT_EQ(otra("select a from t where id = 1").toString(), "y");
    // The line of a statement that ran replaces the log: the update of this same text has left no
    // line of its own.
    EXPECT_EQ(c->wf_texto_del_log(), "EJECUTADO: COMMIT WORK");
}

TEST_F(Consola, DebugRespondidoNoSaltaLaSentencia) {
    // ENABLE DEBUG runs unasked; from then on each statement is asked, DISABLE DEBUG included.
    dialogs.answer("Ejecutar", 1).answer("Ejecutar", 2).answer("Ejecutar", 1).answer("Ejecutar", 2);
    // The four answers are used in order: 1 runs ENABLE UPDATE, 2 skips the update, 1 runs the
    // commit, 2 skips DISABLE DEBUG. So the commit has nothing to save and debug stays on.
    ejecutar("enable debug; enable update; update t set a = 'x' where id = 1; commit; "
             "disable debug");
    EXPECT_EQ(otra("select a from t where id = 1").toString(), "uno");
    EXPECT_TRUE(c->ib_debug);
    EXPECT_TRUE(c->ib_update);
    ASSERT_EQ(dialogs.count("Ejecutar"), 4);
    EXPECT_EQ(dialogs.shown()[1].text, "update t set a = 'x' where id = 1");
    // The button chosen by default is the one that skips the statement.
    EXPECT_EQ(dialogs.shown()[1].defaultButton, 2);
}

TEST_F(Consola, UnMesCerradoNoAceptaCambiosPorLaConsola) {
    agregarAno(2024, 13, 0);
    agregarDocumento(mes(2024, 3), {{"A", "10.00"}, {"B", "-10.00"}});
    sql("update periodos_mensuales set periodo_abierto = 'N' where id_periodo_mensual = ?",
        {mes(2024, 3)});
    dialogs.allow("Error de SQL");
    ejecutar("enable update; update detalles_de_diario set debe = 99 where haber = 0; commit");
    ASSERT_TRUE(dialogs.wasShown("Error de SQL"));
    EXPECT_FALSE(dialogs.shown().first().text.isEmpty());
    EXPECT_EQ(otra("select sum(debe) from detalles_de_diario").toDecimal().toString(), "10.00");
}

TEST_F(Consola, UnUpdateQueNoTocaFilasEsExitoYUnErrorDejaElLog) {
    ejecutar("enable update; update t set a = 'z' where id = 999");
    // No row affected is no failure.
    EXPECT_EQ(c->wf_texto_del_log(), "EJECUTADO: update t set a = 'z' where id = 999");
    dialogs.allow("Error de SQL");
    // The column id is the primary key and takes no null, so the statement passes the switch and
    // fails in the database. A failure adds nothing to the log, which still shows the line of the
    // earlier run.
    ejecutar("update t set id = null where id = 1");
    ASSERT_EQ(dialogs.count("Error de SQL"), 1);
    EXPECT_EQ(c->wf_texto_del_log(), "EJECUTADO: update t set a = 'z' where id = 999");
    ejecutar("commit");
    EXPECT_EQ(otra("select count(*) from t where id is null").toInt(), 0);
}

// A failed statement does not end the run: the SELECT raises its box while the grid is being
// built, the COMMIT still runs and raises another, which makes two.
TEST_F(Consola, UnaConexionPerdidaSeDiceEnEspanol) {
    db->transaction().disconnect();
    dialogs.allow("Error en SyntaxFromSQL").allow("Error de SQL");
    ejecutar("select * from t; commit");
    ASSERT_EQ(dialogs.shown().size(), 2);
    for (const auto& caja : dialogs.shown())
        EXPECT_FALSE(caja.text.isEmpty());
}
