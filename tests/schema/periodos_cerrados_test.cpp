// A closed month stays closed: every write of a document, a line or an application of it is
// refused by the database with the month named in Spanish, and a save that another station's
// close overtakes is refused at its commit instead of leaving the stored balances short.

#include <thread>

#include <gtest/gtest.h>

#include "runtime/core/decimal.h"
#include "runtime/db/transaction.h"
#include "runtime/test/temp_database.h"
#include "schema_test_support.h"

using namespace schema_test;

namespace {

// The message for E1-P1. It holds accented letters, so the tests convert it with fromUtf8, and
// they look for it inside the error text because the database may put more around it.
const char* kCerrado = "El período 01/2024 está cerrado. Ábralo para cambiar sus documentos.";

// seedSmallBooks with D1 in January (lines L1, L2, applying to D2) and D2 in February (lines
// L3, L4, and an application A2 of its own).
class PeriodoCerrado : public ::testing::Test {
protected:
    // Everything is written while both months are open and then committed, so a test that closes
    // January finds its document, lines and application already there, and a second connection can
    // see them.
    void SetUp() override {
        ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
        seedSmallBooks(t());
        documento("D1", "E1-P1");
        documento("D2", "E1-P2");
        linea(t(), "L1", "D1", "E1-C1", "100.00", "0");
        linea(t(), "L2", "D1", "E1-C2", "0", "100.00");
        linea(t(), "L3", "D2", "E1-C1", "50.00", "0");
        linea(t(), "L4", "D2", "E1-C2", "0", "50.00");
        aplicacion("A1", "D1", "D2");
        aplicacion("A2", "D2", "D2");
        ASSERT_TRUE(t().commit()) << qPrintable(t().sqlErrText());
    }
    rt::Transaction& t() { return db.transaction(); }
    void documento(const QString& id, const QString& mes) {
        ASSERT_TRUE(exec(t(),
                         "insert into documentos_contables (id_documento_contable, idf_documento, "
                         "idf_periodo_mensual, fecha, secuencia) values (?, 'E1-FV', ?, "
                         "date '2024-01-10', 1)",
                         {id, mes}))
            << qPrintable(t().sqlErrText());
    }
    // Returns the outcome instead of asserting it, because many callers expect a refusal. The
    // transaction is a parameter so that either station can write. Amounts come as text to keep
    // the cents exact, and the parse result is used without a check, so callers must pass valid
    // numbers.
    static bool linea(rt::Transaction& x, const QString& id, const QString& doc,
                      const QString& cta, const char* debe, const char* haber) {
        return exec(x,
                    "insert into detalles_de_diario (id_detalle_de_diario, "
                    "idf_documento_contable, idf_cuenta_contable, debe, haber) "
                    "values (?, ?, ?, ?, ?)",
                    {id, doc, cta, rt::Value(*rt::Decimal::parse(debe)),
                     rt::Value(*rt::Decimal::parse(haber))});
    }
    // The first document applies to the second. A1 goes from January's D1 to February's D2, while
    // A2 stays within February.
    void aplicacion(const QString& id, const QString& aplica, const QString& aplicado) {
        ASSERT_TRUE(exec(t(),
                         "insert into aplicaciones (id_aplicacion, idf_documento_aplicacion, "
                         "idf_documento_aplicado, cxx, cantidad_aplicacion, valor) "
                         "values (?, ?, ?, '1', 10, 10)",
                         {id, aplica, aplicado}))
            << qPrintable(t().sqlErrText());
    }
    // 'N' closes the month and 'S' opens it. The commit puts the state in the database, so a later
    // rollback of a refused write does not undo it. It also commits whatever else is pending on
    // this transaction.
    void estado(const QString& mes, const char* abierto) {
        ASSERT_TRUE(exec(t(),
                         "update periodos_mensuales set periodo_abierto = ? "
                         "where id_periodo_mensual = ?",
                         {abierto, mes}));
        ASSERT_TRUE(t().commit());
    }
    // Everything January's books and applications hold, in one text.
    QString huella(const QString& mes) {
        QString r;
        // The left join keeps a document that has no lines, and the order by document and line
        // makes two readings of the same data give the same text.
        for (const Row& f :
             rows(t(),
                  "select dc.id_documento_contable, dc.estado_del_documento, dc.secuencia, "
                  "dc.descripcion, dd.id_detalle_de_diario, dd.idf_cuenta_contable, dd.debe, "
                  "dd.haber from documentos_contables dc left join detalles_de_diario dd "
                  "on dd.idf_documento_contable = dc.id_documento_contable "
                  "where dc.idf_periodo_mensual = ? order by 1, 5",
                  {mes}))
            for (const rt::Value& v : f)
                r += v.toString() + QLatin1Char('|');
        // Applications are counted under the month of the document that applies, not the one
        // applied to. With no rows the sum is null and would make the whole text null, so it is
        // replaced by 0.
        r += scalar(t(),
                    "select count(*) || '/' || coalesce(sum(a.valor), 0) from aplicaciones a "
                    "join documentos_contables dc on dc.id_documento_contable = "
                    "a.idf_documento_aplicacion where dc.idf_periodo_mensual = ?",
                    {mes})
                 .toString();
        return r;
    }

    rt::test::TempDatabase db{schemaDir()};
};

// The unnamed namespace keeps this apart from the struct of the same name in the movements tests,
// which has other fields.
struct Escritura {
    const char* name;
    const char* sql;
    bool rechazada; // January closed refuses it
};

class EscrituraEnMesCerrado : public PeriodoCerrado,
                              public ::testing::WithParamInterface<Escritura> {};

TEST_P(EscrituraEnMesCerrado, IsRefusedWithTheMonthNamedOrLeavesTheBooksAsTheyWere) {
    const Escritura& c = GetParam();
    estado("E1-P1", "N");
    // Taken after the close, so that the only thing that can make the two texts differ is the
    // write under test.
    const QString antes = huella("E1-P1");
    // The refusal may come from the statement or from the commit, and either counts. After a
    // refused statement the commit is not tried.
    const bool tomada = exec(t(), c.sql) && t().commit();
    EXPECT_EQ(!tomada, c.rechazada) << qPrintable(t().sqlErrText());
    if (c.rechazada) {
        EXPECT_TRUE(t().sqlErrText().contains(QString::fromUtf8(kCerrado)))
            << qPrintable(t().sqlErrText());
        // The rollback has to come before the second reading, which would otherwise be made inside
        // the refused transaction.
        t().rollback();
        EXPECT_EQ(huella("E1-P1"), antes);
    }
    // Holds for refused and accepted writes alike: the movement totals must still match the lines.
    EXPECT_EQ(scalar(t(), "select count(*) from sp_verificar_movimientos('E1')").toInt(), 0);
    // Reopened, January takes the same write.
    t().rollback();
    // estado commits, so the rollback just before it keeps remains of the first attempt from being
    // stored along with the new state.
    estado("E1-P1", "S");
    // An accepted case runs its statement a second time here, so its sql must be repeatable; the
    // ones in the table set fixed values. A refused case was rolled back and runs here for the
    // first time.
    EXPECT_TRUE(exec(t(), c.sql) && t().commit()) << qPrintable(t().sqlErrText());
}

// Moves are tried in both directions, since bringing a document into a closed month changes it as
// much as taking one out. Amounts that leave the net alone are refused too: a line of 0 and 0, and
// L1 changed to 101 and 1, which is still 100. The accepted cases show that the guard does not
// reach past January's books: a reconciliation month set on D1, and changes to a line and an
// application of D2.
INSTANTIATE_TEST_SUITE_P(
    Caminos, EscrituraEnMesCerrado,
    ::testing::Values(
        Escritura{"NuevoDocumento",
                  "insert into documentos_contables (id_documento_contable, idf_documento, "
                  "idf_periodo_mensual) values ('D9', 'E1-FV', 'E1-P1')",
                  true},
        Escritura{"CambioDelEncabezado",
                  "update documentos_contables set descripcion = 'otra' "
                  "where id_documento_contable = 'D1'",
                  true},
        Escritura{"Anulacion",
                  "update documentos_contables set estado_del_documento = '2' "
                  "where id_documento_contable = 'D1'",
                  true},
        Escritura{"Renumeracion",
                  "update documentos_contables set secuencia = 7 "
                  "where id_documento_contable = 'D1'",
                  true},
        Escritura{"BorradoDelDocumento",
                  "delete from documentos_contables where id_documento_contable = 'D1'", true},
        Escritura{"DocumentoLlevadoAlMesCerrado",
                  "update documentos_contables set idf_periodo_mensual = 'E1-P1', secuencia = 8 "
                  "where id_documento_contable = 'D2'",
                  true},
        Escritura{"DocumentoSacadoDelMesCerrado",
                  "update documentos_contables set idf_periodo_mensual = 'E1-P2', secuencia = 8 "
                  "where id_documento_contable = 'D1'",
                  true},
        Escritura{"NuevaLinea",
                  "insert into detalles_de_diario (id_detalle_de_diario, idf_documento_contable, "
                  "idf_cuenta_contable, debe, haber) values ('L9', 'D1', 'E1-C1', 0, 0)",
                  true},
        Escritura{"CambioDeMonto",
                  "update detalles_de_diario set debe = 101, haber = 1 "
                  "where id_detalle_de_diario = 'L1'",
                  true},
        Escritura{"CambioDeCuenta",
                  "update detalles_de_diario set idf_cuenta_contable = 'E1-C2' "
                  "where id_detalle_de_diario = 'L1'",
                  true},
        Escritura{"BorradoDeLinea", "delete from detalles_de_diario where id_detalle_de_diario = 'L1'",
                  true},
        Escritura{"LineaLlevadaAlMesCerrado",
                  "update detalles_de_diario set idf_documento_contable = 'D1' "
                  "where id_detalle_de_diario = 'L3'",
                  true},
        // The line's copy of its document, written alone, is still a write into the month.
        Escritura{"CopiaDeLaLineaReescrita",
                  "update detalles_de_diario set idf_periodo_mensual = 'E1-P2', "
                  "fecha = date '2024-02-01' where id_detalle_de_diario = 'L1'",
                  true},
        Escritura{"NuevaAplicacion",
                  "insert into aplicaciones (id_aplicacion, idf_documento_aplicacion, "
                  "idf_documento_aplicado, cxx, valor) values ('A9', 'D1', 'D2', '1', 5)",
                  true},
        Escritura{"CambioDeAplicacion",
                  "update aplicaciones set valor = 11 where id_aplicacion = 'A1'", true},
        Escritura{"BorradoDeAplicacion", "delete from aplicaciones where id_aplicacion = 'A1'",
                  true},
        // What does not touch January's books stays possible.
        Escritura{"ConciliacionDelDocumento",
                  "update documentos_contables set idf_periodo_conciliacion = 'E1-P2' "
                  "where id_documento_contable = 'D1'",
                  false},
        Escritura{"LineaDelMesAbierto",
                  "update detalles_de_diario set debe = 60, haber = 10 "
                  "where id_detalle_de_diario = 'L3'",
                  false},
        Escritura{"AplicacionDelMesAbiertoAlCerrado",
                  "update aplicaciones set valor = 12 where id_aplicacion = 'A2'", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A document's lines deleted with it are left to the document's own check of their month: once
// that check refuses, nothing of the document is gone, and in the same transaction its lines
// are still guarded one by one.
TEST_F(PeriodoCerrado, ARefusedDocumentDeletionLeavesItsLinesGuarded) {
    estado("E1-P1", "N");
    const QString antes = huella("E1-P1");
    // There is no rollback between this deletion and the next on purpose. The failed statement is
    // undone but the transaction goes on, and anything it had noted to let the lines go with their
    // document must be gone as well.
    EXPECT_FALSE(exec(t(), "delete from documentos_contables where id_documento_contable = 'D1'"));
    EXPECT_TRUE(t().sqlErrText().contains(QString::fromUtf8(kCerrado)))
        << qPrintable(t().sqlErrText());
    // This line was about to be deleted with its document a moment ago. On its own it must be
    // refused with the same message.
    EXPECT_FALSE(exec(t(), "delete from detalles_de_diario where id_detalle_de_diario = 'L1'"));
    EXPECT_TRUE(t().sqlErrText().contains(QString::fromUtf8(kCerrado)))
        << qPrintable(t().sqlErrText());
    t().rollback();
    EXPECT_EQ(huella("E1-P1"), antes);
    // An open month's document takes its lines and their totals along.
    ASSERT_TRUE(exec(t(), "insert into documentos_contables (id_documento_contable, idf_documento, "
                          "idf_periodo_mensual, fecha, secuencia) values ('D3', 'E1-FV', 'E1-P2', "
                          "date '2024-02-10', 2)"))
        << qPrintable(t().sqlErrText());
    // A balanced pair of 30.00 in February, which is open. It is committed first, so that the
    // deletion works on stored rows.
    ASSERT_TRUE(linea(t(), "L5", "D3", "E1-C1", "30.00", "0"));
    ASSERT_TRUE(linea(t(), "L6", "D3", "E1-C2", "0", "30.00"));
    ASSERT_TRUE(t().commit());
    EXPECT_TRUE(exec(t(), "delete from documentos_contables where id_documento_contable = 'D3'") &&
                t().commit())
        << qPrintable(t().sqlErrText());
    // The deletion named only the document, so its lines must have gone with it, and the check
    // below confirms that their totals went too.
    EXPECT_EQ(scalar(t(), "select count(*) from detalles_de_diario where idf_documento_contable "
                          "= 'D3'")
                  .toInt(),
              0);
    EXPECT_EQ(scalar(t(), "select count(*) from sp_verificar_movimientos('E1')").toInt(), 0);
}

// The close as the window runs it, on its own connection: the month's lock first, then the
// balances read from the lines, the state, the commit.
bool cerrarEnero(rt::Transaction& x) {
    // The steps are joined by &&, so the first failure stops the rest, and a month that is found
    // already closed gives false before anything is written. There is no commit here: the caller
    // decides when to make it, which lets a test hold the lock while another station works. "group
    // by 2" refers to the second selected column, the account.
    return scalar(x, "select periodo_abierto from sp_bloquear_periodo('E1-P1')").toString() ==
               "S" &&
           exec(x, "insert into saldos_mensuales (idf_periodo_mensual, idf_cuenta_contable, "
                   "saldo, debe, haber) select 'E1-P1', dd.idf_cuenta_contable, "
                   "sum(dd.cantidad), sum(dd.debe), sum(dd.haber) from detalles_de_diario dd "
                   "join documentos_contables dc on dc.id_documento_contable = "
                   "dd.idf_documento_contable where dc.idf_periodo_mensual = 'E1-P1' "
                   "group by 2") &&
           exec(x, "update periodos_mensuales set periodo_abierto = 'N' "
                   "where id_periodo_mensual = 'E1-P1'");
}

// Stored January balances that differ from January's lines, accounts missing included.
int saldosDistintos(rt::Transaction& x) {
    // Both sides turn a missing value into 0. An account with neither balance nor lines is equal,
    // while one with lines but no stored balance is counted unless its lines add up to zero.
    return scalar(x, "select count(*) from cuentas_contables c where c.idf_empresa = 'E1' and "
                     "coalesce((select s.saldo from saldos_mensuales s where s.idf_periodo_mensual "
                     "= 'E1-P1' and s.idf_cuenta_contable = c.id_cuenta_contable), 0) <> "
                     "coalesce((select sum(dd.cantidad) from detalles_de_diario dd join "
                     "documentos_contables dc on dc.id_documento_contable = "
                     "dd.idf_documento_contable where dc.idf_periodo_mensual = 'E1-P1' and "
                     "dd.idf_cuenta_contable = c.id_cuenta_contable), 0)")
        .toInt();
}

TEST_F(PeriodoCerrado, ASaveTheCloseDidNotReadIsRefusedAtItsCommit) {
    rt::Transaction estacion;
    ASSERT_TRUE(estacion.connect(db.params())) << qPrintable(estacion.sqlErrText());
    // The save writes while January is open; the close on this connection does not see it.
    ASSERT_TRUE(linea(estacion, "L8", "D1", "E1-C1", "7.00", "0"));
    // L8 and L9 are a balanced pair, so the refusal below can't be put down to a document out of
    // balance.
    ASSERT_TRUE(linea(estacion, "L9", "D1", "E1-C2", "0", "7.00"));
    // The close adds up 100.00 for E1-C1, not 107.00, because the other station's lines are not
    // committed yet.
    ASSERT_TRUE(cerrarEnero(t()));
    ASSERT_TRUE(t().commit()) << qPrintable(t().sqlErrText());
    // Both inserts passed while the month was open, so the commit is the last point at which the
    // save can be stopped. If it went through, both accounts would have lines that their stored
    // balances leave out.
    EXPECT_FALSE(estacion.commit());
    EXPECT_TRUE(estacion.sqlErrText().contains(QString::fromUtf8(kCerrado)))
        << qPrintable(estacion.sqlErrText());
    estacion.rollback();
    // The rolled back lines are gone, so the lines add up again to what the close read.
    EXPECT_EQ(saldosDistintos(t()), 0);
    // The check can fail: a line slipped in behind the guard's back.
    ASSERT_TRUE(exec(t(), "alter trigger detalles_de_diario_periodo inactive"));
    // The trigger change takes effect with this commit, which is why it can't share a transaction
    // with the insert that follows.
    ASSERT_TRUE(t().commit());
    ASSERT_TRUE(linea(t(), "L7", "D1", "E1-C1", "1.00", "0"));
    // E1-C1 now has lines for 101.00 against a stored balance of 100.00, so exactly one account
    // differs. This shows that the zero expected above is a real result.
    EXPECT_EQ(saldosDistintos(t()), 1);
    // Drops L7. The trigger stays inactive, which harms no other test because each has its own
    // database.
    t().rollback();
    estacion.disconnect();
}

TEST_F(PeriodoCerrado, ACommitWaitsForTheCloseRunningAndIsThenRefused) {
    rt::Transaction estacion;
    ASSERT_TRUE(estacion.connect(db.params())) << qPrintable(estacion.sqlErrText());
    // Closed but not committed: the lock and the new state are held by this transaction until the
    // commit further down.
    ASSERT_TRUE(cerrarEnero(t()));
    // The close holds January's lock: the row checks still see it open, the commit waits.
    ASSERT_TRUE(linea(estacion, "L8", "D1", "E1-C1", "7.00", "0"));
    // Starts as true so that the check below can pass only if the commit really returned false.
    bool confirmada = true;
    QString texto;
    // The commit blocks until the close ends, so it needs its own thread; on this one the close
    // could never go on to its commit. The error text is copied right after the commit, in the
    // same thread that used the connection.
    std::thread guardar([&] {
        confirmada = estacion.commit();
        texto = estacion.sqlErrText();
    });
    // Gives the other thread time to reach its wait before the close commits. Should it get there
    // later, the commit finds the month already closed and is refused all the same, so the
    // expected result does not depend on this delay.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(t().commit()) << qPrintable(t().sqlErrText());
    // confirmada and texto are written by the other thread and may be read only after this join.
    guardar.join();
    EXPECT_FALSE(confirmada);
    EXPECT_TRUE(texto.contains(QString::fromUtf8(kCerrado))) << qPrintable(texto);
    estacion.rollback();
    // The close added up the lines without L8, and L8 was never stored, so the balances are still
    // complete.
    EXPECT_EQ(saldosDistintos(t()), 0);
    estacion.disconnect();
}

// A transaction reads a month once: what it remembers of that read is its own rows, undone with
// the write that made them, and whatever closes the month after the read refuses the commit.
struct CierreEntreDosEscrituras {
    const char* name;
    const char* primera;   // the first write into January, open
    bool cierraOtra;       // closed by another station (else by this transaction)
    const char* cierre;    // this transaction's own close, when not another station's
    bool segundaRechazada; // the next line is refused at once (else at the commit)
};

class CierreEntreEscrituras : public PeriodoCerrado,
                              public ::testing::WithParamInterface<CierreEntreDosEscrituras> {};

TEST_P(CierreEntreEscrituras, NoLineOfTheTransactionStaysInTheClosedMonth) {
    const CierreEntreDosEscrituras& c = GetParam();
    // The statement itself must succeed in every case, including the one whose block undoes its
    // own insert.
    ASSERT_TRUE(exec(t(), c.primera)) << qPrintable(t().sqlErrText());
    if (c.cierraOtra) {
        rt::Transaction estacion;
        ASSERT_TRUE(estacion.connect(db.params())) << qPrintable(estacion.sqlErrText());
        // The other station can close although this transaction has a pending write in the month.
        // Its balances do not include that write, so letting it commit later would leave them
        // short.
        ASSERT_TRUE(cerrarEnero(estacion));
        ASSERT_TRUE(estacion.commit()) << qPrintable(estacion.sqlErrText());
        estacion.disconnect();
    } else {
        // This close is pending in the same transaction as the first line, so a rollback undoes
        // both.
        ASSERT_TRUE(exec(t(), c.cierre)) << qPrintable(t().sqlErrText());
    }
    const bool segunda = linea(t(), "L9", "D1", "E1-C2", "0", "7.00");
    // A refusal at this point means the month was read again; an accepted line means the earlier
    // read was still remembered.
    EXPECT_EQ(!segunda, c.segundaRechazada);
    // Whichever step was refused last sets the error text checked below. A commit is tried only
    // when the line was accepted, and it then has to fail.
    if (segunda) {
        EXPECT_FALSE(t().commit());
    }
    EXPECT_TRUE(t().sqlErrText().contains(QString::fromUtf8(kCerrado)))
        << qPrintable(t().sqlErrText());
    t().rollback();
    // L8 is looked for as well as L9: refusing only the second line would still leave the first
    // one in a closed month.
    EXPECT_EQ(scalar(t(), "select count(*) from detalles_de_diario "
                          "where id_detalle_de_diario in ('L8', 'L9')")
                  .toInt(),
              0);
    // Compared only when another station closed, because that close was committed with its
    // balances. This transaction's own close is rolled back and stores none, so the comparison
    // would report both accounts.
    if (c.cierraOtra) {
        EXPECT_EQ(saldosDistintos(t()), 0);
    }
    t().rollback();
}

// In the first case L8 stays, the month's read is remembered, L9 passes and the commit is refused.
// In the second the block raises an exception to undo its insert, the read goes with it, and L9
// finds the month closed at once. The third deletes the month's row in periodos_escritos before
// closing, so L9 is refused at once too. The fourth changes the state but keeps that row, so L9
// passes and the commit is refused.
INSTANTIATE_TEST_SUITE_P(
    Caminos, CierreEntreEscrituras,
    ::testing::Values(
        CierreEntreDosEscrituras{"OtraEstacionTrasUnaLineaGuardada",
                                 "insert into detalles_de_diario (id_detalle_de_diario, "
                                 "idf_documento_contable, idf_cuenta_contable, debe, haber) "
                                 "values ('L8', 'D1', 'E1-C1', 7, 0)",
                                 true, nullptr, false},
        // The block's handler undoes its line, and with it the month's read.
        CierreEntreDosEscrituras{"OtraEstacionTrasUnaLineaDeshecha",
                                 "execute block as begin begin "
                                 "insert into detalles_de_diario (id_detalle_de_diario, "
                                 "idf_documento_contable, idf_cuenta_contable, debe, haber) "
                                 "values ('L8', 'D1', 'E1-C1', 7, 0); "
                                 "exception ex_periodo_ocupado; end "
                                 "when any do begin end end",
                                 true, nullptr, true},
        CierreEntreDosEscrituras{"ElCierreDeEstaTransaccion",
                                 "insert into detalles_de_diario (id_detalle_de_diario, "
                                 "idf_documento_contable, idf_cuenta_contable, debe, haber) "
                                 "values ('L8', 'D1', 'E1-C1', 7, 0)",
                                 false,
                                 "execute block as begin "
                                 "delete from periodos_escritos where idf_periodo_mensual = "
                                 "'E1-P1'; update periodos_mensuales set periodo_abierto = 'N' "
                                 "where id_periodo_mensual = 'E1-P1'; end",
                                 true},
        CierreEntreDosEscrituras{"UnCambioDeEstadoDeEstaTransaccion",
                                 "insert into detalles_de_diario (id_detalle_de_diario, "
                                 "idf_documento_contable, idf_cuenta_contable, debe, haber) "
                                 "values ('L8', 'D1', 'E1-C1', 7, 0)",
                                 false,
                                 "update periodos_mensuales set periodo_abierto = 'N' "
                                 "where id_periodo_mensual = 'E1-P1'",
                                 false}),
    [](const auto& i) { return std::string(i.param.name); });

// The guard must not turn into a lock between savers. Both write to the same document and month
// while the other is still uncommitted, and both commits have to succeed.
TEST_F(PeriodoCerrado, SavesIntoAnOpenMonthAtOnceDoNotRefuseEachOther) {
    rt::Transaction otra;
    ASSERT_TRUE(otra.connect(db.params())) << qPrintable(otra.sqlErrText());
    ASSERT_TRUE(linea(t(), "L8", "D1", "E1-C1", "7.00", "0"));
    ASSERT_TRUE(linea(otra, "L9", "D1", "E1-C2", "0", "7.00"));
    EXPECT_TRUE(otra.commit()) << qPrintable(otra.sqlErrText());
    EXPECT_TRUE(t().commit()) << qPrintable(t().sqlErrText());
    otra.disconnect();
}

// Deleting a whole company (or replacing it by its file) takes its closed months along with
// their stored balances: the transaction that names the company passes, for that company only.
TEST_F(PeriodoCerrado, OnlyTheTransactionRemovingTheWholeCompanyPasses) {
    // The month stays closed for the whole test, since this is committed and the rollbacks below
    // do not reach it.
    estado("E1-P1", "N");
    const char* borrar = "delete from documentos_contables where id_documento_contable = 'D1'";
    // The company that does not own D1 goes first and must be refused, which shows that it is the
    // name given that counts and not merely having set one.
    for (const char* empresa : {"OTRA", "E1"}) {
        SCOPED_TRACE(empresa);
        // rdb$set_context returns 0 when the variable did not exist yet. In the second round that
        // also proves that the rollback ended the first round's mark.
        ASSERT_EQ(scalar(t(), "select rdb$set_context('USER_TRANSACTION', 'TVQ_EMPRESA_ENTERA', "
                              "?) from rdb$database",
                         {empresa})
                      .toInt(),
                  0);
        EXPECT_EQ(exec(t(), borrar), QString(empresa) == "E1") << qPrintable(t().sqlErrText());
        // Brings D1 back for the next attempt and ends the transaction, and with it the variable
        // that let the deletion pass.
        t().rollback();
    }
    // The next transaction is guarded again.
    EXPECT_FALSE(exec(t(), borrar));
    t().rollback();
}

// The cap applies to each side of a line and to negative amounts too. The largest allowed value is
// tried on both sides, and one cent more is already refused.
TEST_F(PeriodoCerrado, ALineAmountStaysWithinTheCapSoTheMonthCanAlwaysBeSummed) {
    struct Monto {
        const char* debe;
        const char* haber;
        bool tomada;
    };
    // Gives each line its own key, LX1 to LX5. The accepted ones stay pending in the same
    // transaction, so a repeated key would fail for the wrong reason.
    int n = 0;
    for (const Monto& m : {Monto{"999999999999.99", "0", true}, Monto{"0", "999999999999.99", true},
                           Monto{"1000000000000.00", "0", false},
                           Monto{"0", "9999999999999999.99", false},
                           Monto{"-1000000000000.00", "0", false}}) {
        // The lines go to D2 in February, which is open, so the closed-month check can't be what
        // refuses them.
        const bool tomada =
            linea(t(), QStringLiteral("LX%1").arg(++n), "D2", "E1-C1", m.debe, m.haber);
        EXPECT_EQ(tomada, m.tomada) << m.debe << " " << m.haber;
        if (!tomada) {
            // A refusal counts only with this message, because another error would give false as
            // well. The transaction then carries on with the next amount.
            EXPECT_TRUE(t().sqlErrText().contains(
                QString::fromUtf8("El monto de una línea no puede exceder 999,999,999,999.99")))
                << qPrintable(t().sqlErrText());
        }
    }
    // Nothing was committed, so the two accepted lines disappear here.
    t().rollback();
}

} // namespace
