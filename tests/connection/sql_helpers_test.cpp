/*
 * Tests f_sql_execute and f_firebird_existe_indice, which work on the connection in gnv_conexion.
 * The fixture creates a table and an index through the temporary database's own transaction, then
 * connects a manager to the same file and puts it in gnv_conexion. With two connections, a test
 * can write through one and count through the other, which sees committed rows only. Tests that
 * expect a message queue the dialog's answer first; others check that no dialog was shown.
 */
#include <gtest/gtest.h>

#include "connection/f_firebird_existe_indice.h"
#include "connection/f_sql_execute.h"
#include "connection/n_administrador_de_conexiones.h"
#include "runtime/db/transaction.h"
#include "runtime/test/temp_database.h"
#include "runtime/test/ui_test.h"
#include "tests/connection/conexion_test_support.h"

namespace {

// The main connection on a temporary database, plus a second connection to look from outside.
class AyudantesSql : public rt::test::UiTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.isValid()) << db.error().toStdString();
        ASSERT_EQ(db.transaction().executeImmediate(
                      "CREATE TABLE prueba (id INTEGER NOT NULL PRIMARY KEY, nombre VARCHAR(20))"),
                  0);
        ASSERT_EQ(
            db.transaction().executeImmediate("CREATE INDEX ix_prueba_nombre ON prueba (nombre)"),
            0);
        // In Firebird other connections see a new table or index only after the commit, so this
        // comes before the manager connects.
        ASSERT_TRUE(db.transaction().commit());
        ASSERT_EQ(manager.of_conectar_dbparm(conexion_test::dbParmDeArchivo(db.path())), 1)
            << manager.of_ultimo_mensaje().toStdString();
        gnv_conexion = &manager;
    }
    void TearDown() override {
        // The global is cleared first, so nothing that runs during the rest of the teardown can
        // reach a disconnected manager through it.
        gnv_conexion = nullptr;
        manager.of_desconectar();
        UiTest::TearDown();
    }
    // Rows of the table as the other connection sees them.
    int filasVistasDesdeFuera() {
        // A transaction left open by an earlier count would keep its old view and miss rows
        // committed since then.
        db.transaction().commit(); // a new snapshot
        rt::Value n;
        db.transaction().selectInto("SELECT COUNT(*) FROM prueba", {}, {&n});
        return n.toInt();
    }

    rt::test::TempDatabase db;
    n_administrador_de_conexiones manager;
};

TEST_F(AyudantesSql, UnaSentenciaValidaQuedaConfirmadaDeInmediato) {
    EXPECT_EQ(f_sql_execute("INSERT INTO prueba VALUES (1, 'uno')"), 1);
    EXPECT_EQ(filasVistasDesdeFuera(), 1);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(AyudantesSql, UnaSentenciaErroneaMuestraElTextoYNoConfirmaLoPendiente) {
    rt::Transaction* t = manager.of_transaccion();
    // This row stays uncommitted on the main connection. The failing statement after it must
    // neither commit it, so the outside count is 0, nor roll it back, so the transaction is still
    // open.
    ASSERT_EQ(t->execute("INSERT INTO prueba VALUES (2, 'pendiente')"), 0);
    dialogs.answer("Error embedded SQL");
    EXPECT_EQ(f_sql_execute("INSERT INTO no_existe VALUES (1)"), -1);
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_TRUE(dialogs.last()->text.contains("NO_EXISTE")) << dialogs.last()->text.toStdString();
    EXPECT_EQ(filasVistasDesdeFuera(), 0);
    // The caller still decides about its pending row.
    EXPECT_TRUE(t->inTransaction());
    EXPECT_TRUE(t->rollback());
}

// Pins the fault of an unexamined COMMIT: a refused commit read as success.
TEST_F(AyudantesSql, UnCommitRechazadoDevuelveMenosUnoYDeshaceElTrabajo) {
    rt::Transaction& fuera = db.transaction();
    ASSERT_EQ(fuera.executeImmediate("CREATE EXCEPTION e_sin_commit 'commit rechazado'"), 0);
    // The trigger rejects a commit while a row named 'veto' is visible to it. That gives an INSERT
    // that succeeds and a COMMIT that fails, which a faulty statement could not show.
    ASSERT_EQ(
        fuera.executeImmediate("CREATE TRIGGER t_sin_commit ON TRANSACTION COMMIT AS BEGIN "
                               "IF (EXISTS (SELECT 1 FROM prueba WHERE nombre = 'veto')) THEN "
                               "EXCEPTION e_sin_commit; END"),
        0);
    ASSERT_TRUE(fuera.commit());
    // The manager connects again once the trigger is committed, so its new connection starts with
    // the trigger in place.
    manager.of_desconectar();
    ASSERT_EQ(manager.of_conectar_dbparm(conexion_test::dbParmDeArchivo(db.path())), 1);

    dialogs.answer("Error embedded SQL");
    EXPECT_EQ(f_sql_execute("INSERT INTO prueba VALUES (3, 'veto')"), -1);
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_TRUE(dialogs.last()->text.contains("commit rechazado"))
        << dialogs.last()->text.toStdString();
    // Unlike a failed statement, a refused commit undoes the work and leaves no transaction open.
    // The 'veto' row is gone, so the next insert can commit and the outside count is 1, not 2.
    EXPECT_FALSE(manager.of_transaccion()->inTransaction());
    EXPECT_EQ(f_sql_execute("INSERT INTO prueba VALUES (4, 'sigue')"), 1);
    EXPECT_EQ(filasVistasDesdeFuera(), 1);
}

struct CasoIndice {
    const char* nombre;
    const char* indice;
    bool existe;
};

class IndicesFirebird : public AyudantesSql, public ::testing::WithParamInterface<CasoIndice> {};

TEST_P(IndicesFirebird, Responde) {
    EXPECT_EQ(f_firebird_existe_indice(GetParam().indice), GetParam().existe);
    // A missing index is an ordinary false answer, not an error to show.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    AyudantesSql, IndicesFirebird,
    ::testing::Values(CasoIndice{"existe", "IX_PRUEBA_NOMBRE", true},
                      // The catalogue keeps the name in capitals and the name is not changed.
                      CasoIndice{"otra_caja", "ix_prueba_nombre", false},
                      CasoIndice{"no_existe", "IX_NADA", false}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(AyudantesSql, SinConexionNoHayIndiceNiMensaje) {
    // Two states are tried: a manager that is disconnected, then no manager at all. Both must give
    // false in silence, even though the index exists in the file.
    manager.of_desconectar();
    EXPECT_FALSE(f_firebird_existe_indice("IX_PRUEBA_NOMBRE"));
    gnv_conexion = nullptr;
    EXPECT_FALSE(f_firebird_existe_indice("IX_PRUEBA_NOMBRE"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

} // namespace
