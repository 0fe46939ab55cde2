/*
 * Closes and reopens monthly periods through the window and checks the balances this leaves in the
 * database. Cierre fills two years of books; abrir opens the window on them and cerrarHasta brings
 * the list to a starting state. A test then queues its answers in dialogs, acts on the current
 * row, and usually rolls back its own transaction so that the checks see committed work alone.
 * Some tests use a second rt::Transaction as another station that changes the same months.
 * CalculoDeSaldos skips the closing and calls the balance calculation directly.
 */
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include <QLabel>

#include "companion/core/globals.h"
#include "periods/w_proceso_abrir_cerrar_periodos.h"
#include "controls/vo_botones.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "tests/periods/periodos_support.h"

namespace {

// Box titles, used both to queue an answer for a box and to look it up among the boxes shown, so
// they must match the window's own text exactly.
const char* kCerrar = "Cerrar el periodo...";
const char* kPrevios = "Problema...";
const char* kAbrir = "Abrir un mes para operación...";

// Two fiscal years of thirteen periods (26 rows), lines in most months; 2023 month 3 has none.
class Cierre : public periodos_test::Libros {
protected:
    void SetUp() override {
        Libros::SetUp();
        agregarAno(2023);
        agregarAno(2024);
        for (int ano : {2023, 2024})
            for (int m = 1; m <= 13; ++m) {
                if (ano == 2023 && m == 3)
                    continue;
                // Month 1 moves 10.01 and month 13 moves 130.01, from B to A, so each document
                // sums to zero. The amounts differ by month, so a balance built from the wrong
                // month does not match by chance.
                agregarDocumento(mes(ano, m), {{"A", QStringLiteral("%1.01").arg(m * 10)},
                                               {"B", QStringLiteral("-%1.01").arg(m * 10)}});
                // C and E move only in months 4, 8 and 12; in the others their balance has to be
                // carried. C therefore ends each year 0.21 higher.
                if (m % 4 == 0)
                    agregarDocumento(mes(ano, m), {{"C", "0.07"}, {"E", "-0.07"}});
            }
    }
    void abrir() {
        rt::WindowPtr var;
        ASSERT_EQ(rt::open(var, "w_proceso_abrir_cerrar_periodos"), 1);
        w = static_cast<w_proceso_abrir_cerrar_periodos*>(var.data());
        // Lets the events posted by the opening run before the rows are counted.
        rt::test::processPosted();
        ASSERT_EQ(w->dw_1->rowCount(), 26);
    }
    // Closes the first n rows through the window, answering every question Yes.
    void cerrarHasta(long n) {
        w->dw_1->setRow(n);
        dialogs.answer(kCerrar, 1);
        // The question about earlier months comes only when the row before is still open, and its
        // answer is queued only then. With 4 rows closed, cerrarHasta(5) expects one question and
        // cerrarHasta(8) expects two. Row 1 has no row before it to look at.
        if (n > 1 && w->dw_1->store().getItemString(n - 1, "periodo_abierto").toString() == "S")
            dialogs.answer(kPrevios, 1);
        ASSERT_EQ(w->wf_cerrar_periodo(), 1);
        // Forgets the boxes of this preparation. Otherwise a later wasShown(kPrevios) would find
        // the one raised here and not the one the test is about.
        dialogs.clear();
    }
    QString id(long fila) { return w->dw_1->store().getItemString(fila, "id_periodo_mensual").toString(); }
    long cerradosEnBd() {
        return scalar("select count(*) from periodos_mensuales where periodo_abierto = 'N'")
            .toLongLong();
    }
    // Closed rows form a run from the first; answers its length (-1 when broken).
    long corridaCerrada() {
        // n is the last closed row met so far, so a closed row must come right after it. With
        // states N, N, S, N, row 4 finds n at 2 where 3 is needed, and the answer is -1.
        long n = 0;
        for (long i = 1; i <= w->dw_1->rowCount(); ++i) {
            const bool cerrado = estado(id(i)) == "N";
            if (cerrado && n != i - 1)
                return -1;
            if (cerrado)
                n = i;
        }
        return n;
    }
    // Stored rows whose debe and haber are not their month's lines, or whose debe - haber is not
    // saldo less the month before's.
    long long movimientosIncorrectos() {
        // The month before is the highest numero_de_periodo below this one in the same company,
        // which crosses from one year to the next. The coalesce calls make a missing earlier row
        // or a month without lines count as 0. For C in January 2024, debe and haber are 0 and
        // saldo stays at 0.21, so 0 = 0.21 - 0.21 holds. A row is counted once even when several
        // conditions fail.
        return scalar("select count(*) from saldos_mensuales s "
                      "join v_periodos_mensuales v on v.id_periodo_mensual = s.idf_periodo_mensual "
                      "where v.idf_empresa = ? and ("
                      " s.debe - s.haber <> s.saldo - coalesce((select p.saldo "
                      "   from saldos_mensuales p join v_periodos_mensuales vp "
                      "   on vp.id_periodo_mensual = p.idf_periodo_mensual "
                      "   where p.idf_cuenta_contable = s.idf_cuenta_contable "
                      "   and vp.idf_empresa = v.idf_empresa and vp.numero_de_periodo = "
                      "   (select max(v2.numero_de_periodo) from v_periodos_mensuales v2 "
                      "    where v2.idf_empresa = v.idf_empresa "
                      "    and v2.numero_de_periodo < v.numero_de_periodo)), 0)"
                      " or s.debe <> coalesce((select sum(dd.debe) from detalles_de_diario dd "
                      "   join documentos_contables dc "
                      "   on dc.id_documento_contable = dd.idf_documento_contable "
                      "   where dc.idf_periodo_mensual = s.idf_periodo_mensual "
                      "   and dd.idf_cuenta_contable = s.idf_cuenta_contable), 0)"
                      " or s.haber <> coalesce((select sum(dd.haber) from detalles_de_diario dd "
                      "   join documentos_contables dc "
                      "   on dc.id_documento_contable = dd.idf_documento_contable "
                      "   where dc.idf_periodo_mensual = s.idf_periodo_mensual "
                      "   and dd.idf_cuenta_contable = s.idf_cuenta_contable), 0))",
                      {empresa})
            .toLongLong();
    }
    // Reopens the given row together with the closed rows after it: with 20 closed,
    // reabrirDesde(8) leaves 7.
    void reabrirDesde(long fila) {
        w->dw_1->setRow(fila);
        dialogs.answer(kAbrir, 1);
        ASSERT_EQ(w->wf_abrir_periodo(), 1);
        dialogs.clear();
        // The reopening is committed with the window's next save.
        ASSERT_EQ(w->dw_1->update(false, true), 1);
        ASSERT_TRUE(tr().commit());
    }
    // Set by abrir and null before that. It does not own the window: once a test has closed the
    // window, the pointer may be compared but not followed.
    w_proceso_abrir_cerrar_periodos* w = nullptr;
};

// Rows count from 1 straight through both years, so 13 is the closing period of 2023, 14 is
// January 2024 and 26 is the last period of 2024.
struct CasoCierre {
    const char* name;
    long cerrados;  // rows closed through the window beforehand
    long actual;    // row the user closes
    int respuesta;  // answer to the first question
    int previos;    // answer to the earlier-months question, 0 when it must not come
    long esperados; // closed rows afterwards
};

class CierreTabla : public Cierre, public ::testing::WithParamInterface<CasoCierre> {};

TEST_P(CierreTabla, ClosesTheRunUpToTheMonthWithExactBalances) {
    const CasoCierre& c = GetParam();
    abrir();
    if (c.cerrados > 0)
        cerrarHasta(c.cerrados);
    w->dw_1->setRow(c.actual);
    dialogs.answer(kCerrar, c.respuesta);
    if (c.previos)
        dialogs.answer(kPrevios, c.previos);
    w->triggerEvent("ue_Cambiar");
    // No answer may be left over: this proves that each expected question was really asked. The
    // opposite, a question that should not come, is checked with wasShown below.
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    if (c.previos) {
        const rt::test::ShownBox* b = nullptr;
        for (const auto& s : dialogs.shown())
            if (s.title == kPrevios)
                b = &s;
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->buttons, rt::Buttons::YesNo);
        // Button 2 is No, so pressing Enter by habit does not close several months at once.
        EXPECT_EQ(b->defaultButton, 2);
    } else {
        EXPECT_FALSE(dialogs.wasShown(kPrevios));
    }
    // What the list shows is what was committed.
    tr().rollback();
    // After the rollback a close that was not committed would be gone, and the run would come out
    // shorter than expected.
    EXPECT_EQ(corridaCerrada(), c.esperados);
    EXPECT_EQ(cerradosEnBd(), c.esperados);
    for (long i = 1; i <= 26; ++i)
        EXPECT_EQ(w->dw_1->store().getItemString(i, "periodo_abierto").toString(),
                  i <= c.esperados ? "N" : "S")
            << i;
    EXPECT_EQ(saldosIncorrectos(), 0);
    EXPECT_EQ(saldosEnMesesAbiertos(), 0);
    // The final message is required only where at least one month was closed; the cases that end
    // in a refusal do not look at it.
    if (c.esperados > c.cerrados)
        EXPECT_EQ(w->st_mensaje->text(), "Proceso de cierre terminado");
    // The close works through earlier rows too, yet the user must find the same row current
    // afterwards.
    EXPECT_EQ(w->dw_1->getRow(), c.actual);
}

// PreviosConfirmados has 4 closed rows and closes row 8, so 5, 6 and 7 go first after the extra
// question; when that is refused the count stays at 4. MesSinMovimientos closes row 3, which has
// no lines and lives on carried balances. EneroTrasElPeriodoDeCierre crosses the year boundary
// from row 13 to row 14.
INSTANTIATE_TEST_SUITE_P(
    Estados, CierreTabla,
    ::testing::Values(CasoCierre{"PreviosConfirmados", 4, 8, 1, 1, 8},
                      CasoCierre{"PreviosRechazados", 4, 8, 1, 2, 4},
                      CasoCierre{"MesSiguienteAlCerrado", 4, 5, 1, 0, 5},
                      CasoCierre{"PrimerMesDeLaEmpresa", 0, 1, 1, 0, 1},
                      CasoCierre{"MesSinMovimientos", 2, 3, 1, 0, 3},
                      CasoCierre{"EneroTrasElPeriodoDeCierre", 13, 14, 1, 0, 14},
                      CasoCierre{"TodoDesdeElPrincipio", 0, 26, 1, 1, 26},
                      CasoCierre{"NoAlCierre", 4, 5, 2, 0, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cierre, JanuaryCarriesThePreviousYearsClosingPeriod) {
    abrir();
    // Row 14 is January 2024, the first whose previous month lies in another year. The twelve
    // amounts of A in 2023 add up to 880.12, so January has to end at 890.13.
    cerrarHasta(14);
    const QString enero = mes(2024, 1);
    const QString cierre = mes(2023, 13);
    // A: the sum over 2023 (10.01 .. 130.01 without month 3) plus January's 10.01.
    EXPECT_EQ(scalar("select saldo from saldos_mensuales where idf_periodo_mensual = ? "
                     "and idf_cuenta_contable = 'A'",
                     {enero})
                  .toDecimal(),
              scalar("select saldo from saldos_mensuales where idf_periodo_mensual = ? "
                     "and idf_cuenta_contable = 'A'",
                     {cierre})
                      .toDecimal()
                      .add(*rt::Decimal::parse("10.01"))
                      .value());
    EXPECT_EQ(filasDeSaldo(enero), 4); // C and E are carried without movement
}

// A respuesta of 0 stands for a user who is refused outright: the test then queues an answer for
// an "Error" box in place of the question.
struct CasoApertura {
    const char* name;
    const char* usuario;
    int respuesta; // 0: no question expected
    bool abre;
};

class AperturaTabla : public Cierre, public ::testing::WithParamInterface<CasoApertura> {};

TEST_P(AperturaTabla, OnlyTheAdministratorReopensTheMonthAndAllLaterOnes) {
    const CasoApertura& c = GetParam();
    abrir();
    cerrarHasta(6);
    // Changed after the six closes, so the case exercises the right to reopen and not the right to
    // close.
    gs_usuario = c.usuario;
    w->dw_1->setRow(3);
    if (c.respuesta)
        dialogs.answer(kAbrir, c.respuesta);
    else
        dialogs.answer("Error", 1);
    w->triggerEvent("ue_Cambiar");
    if (!c.respuesta)
        EXPECT_TRUE(dialogs.wasShown(QStringLiteral("no puede permitirlo a [%1]").arg(c.usuario)));
    // Durable at once: a rollback elsewhere does not bring the balances back.
    tr().rollback();
    // Reopening row 3 takes 3, 4, 5 and 6 with it, because each month's balances build on the
    // month before. Rows 1 and 2 stay closed.
    const long cerrados = c.abre ? 2 : 6;
    EXPECT_EQ(corridaCerrada(), cerrados);
    for (long i = 1; i <= 6; ++i) {
        EXPECT_EQ(w->dw_1->store().getItemString(i, "periodo_abierto").toString(),
                  i <= cerrados ? "N" : "S");
        // Balances must exist exactly where the month is closed. That includes month 3 when
        // nothing is reopened: it has no lines, but it carries the balances of month 2.
        EXPECT_EQ(filasDeSaldo(id(i)) > 0, i <= cerrados) << i;
    }
    EXPECT_EQ(saldosIncorrectos(), 0);
    EXPECT_EQ(saldosEnMesesAbiertos(), 0);
}

// Both "admin" and "Admin" are let through, so the case of the name must not matter.
INSTANTIATE_TEST_SUITE_P(Usuarios, AperturaTabla,
                         ::testing::Values(CasoApertura{"Admin", "admin", 1, true},
                                           CasoApertura{"AdminConMayuscula", "Admin", 1, true},
                                           CasoApertura{"AdminDiceNo", "admin", 2, false},
                                           CasoApertura{"Contador", "contador", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cierre, ReopenAndRecloseKeepsEveryStoredRowExact) {
    abrir();
    cerrarHasta(20);
    // A line changed in an early month after it was closed (books older than the database's
    // guard, which refuses it now): the reopening and the new close must rebuild every later
    // month from it.
    sql("alter trigger detalles_de_diario_periodo inactive");
    // One cent more on a line of A in month 2 makes the stored balance of A wrong there and in
    // each later closed month, since the amount is carried along.
    sql("update detalles_de_diario set debe = debe + 0.01, cantidad = null "
        "where idf_cuenta_contable = 'A' and idf_documento_contable = "
        "(select min(id_documento_contable) from documentos_contables where idf_periodo_mensual = "
        "?)",
        {mes(2023, 2)});
    // The guard is active again before the reopening, so the rest of the test runs under the usual
    // rules.
    sql("alter trigger detalles_de_diario_periodo active");
    EXPECT_GT(saldosIncorrectos(), 0); // the check can fail
    // Has to be the changed month itself. Reopening from row 3 would keep the stored row of month
    // 2, one cent short, and the new close would carry that error forward.
    w->dw_1->setRow(2);
    dialogs.answer(kAbrir, 1);
    ASSERT_EQ(w->wf_abrir_periodo(), 1);
    EXPECT_EQ(saldosEnMesesAbiertos(), 0);
    cerrarHasta(20);
    EXPECT_EQ(saldosIncorrectos(), 0);
    EXPECT_EQ(cerradosEnBd(), 20);
}

TEST_F(Cierre, EveryStoredRowCarriesItsMonthsDebitsAndCreditsAfterCloseAndReopen) {
    abrir();
    cerrarHasta(20);
    EXPECT_EQ(movimientosIncorrectos(), 0);
    // Lines written into reopened months: a new line, a changed amount, and a document moved
    // from one month to another before they are closed again.
    reabrirDesde(8);
    // Rows 8 to 20 are open again, which covers the months changed below: rows 9, 11 and 16. This
    // document goes to row 22, which has not been closed yet.
    agregarDocumento(mes(2024, 9), {{"A", "5.00"}, {"C", "-5.00"}});
    // Adding 1 to both sides leaves debe - haber, and with it saldo, as it was. A check on
    // balances alone would miss a stale row here; the comparison of debe and haber with the lines
    // finds it.
    sql("update detalles_de_diario set debe = debe + 1, haber = haber + 1 "
        "where idf_documento_contable = (select min(id_documento_contable) "
        "from documentos_contables where idf_periodo_mensual = ?)",
        {mes(2024, 3)});
    // The first parameter is the destination: the document goes from month 9 to month 11. It was
    // the only one in month 9, which is then closed on carried balances, while month 11 has two.
    sql("update documentos_contables set idf_periodo_mensual = ? where id_documento_contable = "
        "(select min(id_documento_contable) from documentos_contables "
        "where idf_periodo_mensual = ?)",
        {mes(2023, 11), mes(2023, 9)});
    // Stops at row 14, so the moved document is checked first. The changes in rows 16 and 22 are
    // covered by the close up to 26 further down.
    cerrarHasta(14);
    EXPECT_EQ(movimientosIncorrectos(), 0);
    reabrirDesde(3);
    cerrarHasta(26);
    EXPECT_EQ(movimientosIncorrectos(), 0);
    EXPECT_EQ(saldosIncorrectos(), 0);
    EXPECT_EQ(cerradosEnBd(), 26);
    // The check can fail: a stored debe that is not its month's lines.
    sql("update saldos_mensuales set debe = debe + 1 where idf_periodo_mensual = ? "
        "and idf_cuenta_contable = 'A'",
        {mes(2024, 5)});
    // Exactly one row: saldo was left alone, so the following month, which compares itself with
    // this month's saldo and not with its debe, still agrees.
    EXPECT_EQ(movimientosIncorrectos(), 1);
}

TEST_F(Cierre, TheCloseFoldsTheMonthsMovementRows) {
    abrir();
    // With the document from SetUp this makes four that move A and B in month 1, so there is
    // something to fold. The ASSERT_GT below confirms it before the close.
    for (int i = 0; i < 3; ++i)
        agregarDocumento(mes(2023, 1), {{"A", "1.00"}, {"B", "-1.00"}});
    const auto filasDelMes = [&] {
        return scalar("select count(*) from movimientos_de_cuentas where idf_periodo_mensual = ?",
                      {mes(2023, 1)})
            .toLongLong();
    };
    ASSERT_GT(filasDelMes(), 2);
    cerrarHasta(1);
    // One row is left for each account that moved, A and B. The two checks after this make sure
    // that folding did not change the sums.
    EXPECT_EQ(filasDelMes(), 2);
    EXPECT_EQ(scalar("select count(*) from sp_verificar_movimientos(?)", {empresa}).toLongLong(),
              0);
    EXPECT_EQ(movimientosIncorrectos(), 0);
}

TEST_F(Cierre, AFailingMonthIsRolledBackWholeAndTheCloseStops) {
    // The balances of month 7 cannot be stored.
    sql("create exception ex_prueba 'saldo rechazado por la prueba'");
    // Fires for month 7 alone. With 4 rows closed and row 8 chosen, the close gets through 5 and
    // 6, fails at 7 and must not go on to 8.
    sql("create trigger saldos_prueba for saldos_mensuales before insert as begin "
        "if (new.idf_periodo_mensual = 'M2023-07') then exception ex_prueba; end");
    abrir();
    cerrarHasta(4);
    w->dw_1->setRow(8);
    // The first two answers are for the question and the earlier months. The second one under
    // kCerrar is for the box that reports the failure, whose text is checked below.
    dialogs.answer(kCerrar, 1).answer(kPrevios, 1).answer(kCerrar, 1);
    EXPECT_EQ(w->wf_cerrar_periodo(), -1);
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_TRUE(dialogs.last()->text.contains("saldo rechazado por la prueba"));
    tr().rollback();
    EXPECT_EQ(cerradosEnBd(), 6); // 5 and 6 each committed before 7 failed
    EXPECT_EQ(estado(mes(2023, 7)), "S");
    EXPECT_EQ(filasDeSaldo(mes(2023, 7)), 0);
    EXPECT_EQ(w->dw_1->store().getItemString(7, "periodo_abierto").toString(), "S");
    // No pending change may remain in the list, or a later save could store month 7 as closed
    // without its balances.
    EXPECT_EQ(w->dw_1->modifiedCount(), 0);
    EXPECT_EQ(saldosIncorrectos(), 0);
    EXPECT_EQ(saldosEnMesesAbiertos(), 0);
}

TEST_F(Cierre, ASecondStationClosingTheSameMonthStoresNothing) {
    abrir();
    cerrarHasta(4);
    // Another station closes month 5 while this list still shows it open.
    rt::Transaction otra;
    ASSERT_TRUE(otra.connect(db->params())) << qPrintable(otra.sqlErrText());
    // These rows merely copy month 4 and leave out the lines of month 5, so they are not correct
    // balances. The test therefore compares the number of rows and does not call
    // saldosIncorrectos.
    ASSERT_GE(otra.execute("insert into saldos_mensuales (idf_periodo_mensual, idf_cuenta_contable, "
                           "saldo) select 'M2023-05', idf_cuenta_contable, saldo "
                           "from saldos_mensuales where idf_periodo_mensual = 'M2023-04'"),
              0);
    ASSERT_GE(otra.execute("update periodos_mensuales set periodo_abierto = 'N' "
                           "where id_periodo_mensual = 'M2023-05'"),
              0);
    // Committed before the window acts, so its close meets a month that is already closed in the
    // database while its list still says open.
    ASSERT_TRUE(otra.commit());
    const long long suyas = filasDeSaldo(mes(2023, 5));
    w->dw_1->setRow(5);
    // One answer for the question and one for the box that says the close did not go through.
    dialogs.answer(kCerrar, 1).answer(kCerrar, 1);
    EXPECT_EQ(w->wf_cerrar_periodo(), -1);
    tr().rollback();
    EXPECT_EQ(filasDeSaldo(mes(2023, 5)), suyas);
    // The refused close must also bring the list up to date, so that the row shows what the other
    // station stored.
    EXPECT_EQ(w->dw_1->store().getItemString(5, "periodo_abierto").toString(), "N");
    otra.disconnect();
}

struct CasoCelda {
    const char* name;
    long cerrados;      // rows closed through the window beforehand
    long fila;          // the row whose "Abierto" cell is typed into
    const char* texto;  // what is typed
    const char* titulo; // the question that must come, "" for none
    int respuesta;
    long esperados;     // closed rows afterwards
};

class CeldaTabla : public Cierre, public ::testing::WithParamInterface<CasoCelda> {};

// Typing the state runs the whole close or reopening after its question; the window's close
// stores nothing else, so a month is never "N" without its balances.
TEST_P(CeldaTabla, TypingTheStateRunsTheCloseOrTheReopening) {
    const CasoCelda& c = GetParam();
    abrir();
    // The window says how to close before anything is done.
    EXPECT_TRUE(w->st_mensaje->text().contains("Cambiar el estado"));
    EXPECT_TRUE(w->st_mensaje->text().contains("escriba N"));
    // ... and the button it names is there to be seen, not a strip laid out 0 high.
    ASSERT_NE(w->uo_1->widget(), nullptr);
    EXPECT_GT(w->uo_1->widget()->height(), 0);
    if (c.cerrados > 0)
        cerrarHasta(c.cerrados);
    // An empty titulo means that no question may come, so nothing is queued; an unexpected one is
    // caught by wasShown below.
    if (*c.titulo)
        dialogs.answer(c.titulo, c.respuesta);
    // The cell is edited as a user would do it: text first, then accepted. The posted events run
    // before the result is judged.
    w->dw_1->setRow(c.fila);
    w->dw_1->setColumn("periodo_abierto");
    w->dw_1->setText(c.texto);
    w->dw_1->acceptText();
    rt::test::processPosted();
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    if (!*c.titulo) {
        EXPECT_FALSE(dialogs.wasShown(kCerrar) || dialogs.wasShown(kAbrir));
    }
    // Closing the window belongs to the case, because it must not save a state the user refused.
    // From here on the checks use the database and no longer touch w.
    rt::close(w);
    rt::test::processPosted();
    tr().rollback();
    EXPECT_EQ(cerradosEnBd(), c.esperados);
    EXPECT_EQ(saldosIncorrectos(), 0);
    EXPECT_EQ(saldosEnMesesAbiertos(), 0);
    // Turns a row back into year and month: row 7 is month 7 of 2023, and row 14 would be month 1
    // of 2024.
    for (long i = 1; i <= c.esperados; ++i)
        EXPECT_GT(filasDeSaldo(mes(i <= 13 ? 2023 : 2024, i <= 13 ? i : i - 13)), 0) << i;
}

// Row 7 follows the six closed ones, so a close there asks a single question. Row 3 lies inside
// the closed run, and reopening it leaves 2. "S" on an open row and the unknown "X" have to pass
// without any question.
INSTANTIATE_TEST_SUITE_P(
    Celda, CeldaTabla,
    ::testing::Values(CasoCelda{"NCierraConSusSaldos", 6, 7, "N", kCerrar, 1, 7},
                      CasoCelda{"NMinusculaCierra", 6, 7, "n", kCerrar, 1, 7},
                      CasoCelda{"NRechazadaNoGuardaNada", 6, 7, "N", kCerrar, 2, 6},
                      CasoCelda{"SReabreYBorraSaldos", 6, 3, "S", kAbrir, 1, 2},
                      CasoCelda{"SRechazadaNoCambiaNada", 6, 3, "S", kAbrir, 2, 6},
                      CasoCelda{"ElMismoEstadoNoHaceNada", 6, 7, "S", "", 0, 6},
                      CasoCelda{"OtroTextoNoHaceNada", 6, 7, "X", "", 0, 6}),
    [](const auto& info) { return std::string(info.param.name); });

// Another station reopened months 3 onwards after this list was read: closing month 5 here
// must not leave it closed on open months.
TEST_F(Cierre, ACloseOnAMonthAnotherStationReopenedIsRefused) {
    abrir();
    cerrarHasta(4);
    rt::Transaction otra;
    ASSERT_TRUE(otra.connect(db->params())) << qPrintable(otra.sqlErrText());
    // Imitates a whole reopening by the other station: the balances go and the months are marked
    // open in the same commit.
    ASSERT_GE(otra.execute("delete from saldos_mensuales where idf_periodo_mensual in "
                           "('M2023-03', 'M2023-04')"),
              0);
    ASSERT_GE(otra.execute("update periodos_mensuales set periodo_abierto = 'S' "
                           "where id_periodo_mensual in ('M2023-03', 'M2023-04')"),
              0);
    ASSERT_TRUE(otra.commit());
    // The list still shows 1 to 4 closed: the close of 5 alone is tried as the list says.
    w->dw_1->setRow(5);
    // The list shows row 4 closed, so the question about earlier months does not come. The second
    // answer is matched by a piece of the message text instead of a title.
    dialogs.answer(kCerrar, 1).answer("no está cerrado (otra estación lo abrió)");
    EXPECT_EQ(w->wf_cerrar_periodo(), -1);
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    tr().rollback();
    EXPECT_EQ(estado(mes(2023, 5)), "S");
    EXPECT_EQ(filasDeSaldo(mes(2023, 5)), 0);
    // Only months 1 and 2 are still closed in the database. Had month 5 been closed as well, the
    // run would be broken and the answer would be -1.
    EXPECT_EQ(corridaCerrada(), 2);
    // The action reads the list first: month 2 was reopened elsewhere after the list showed it
    // closed, so nothing is done and the list shows it open.
    ASSERT_GE(otra.execute("delete from saldos_mensuales where idf_periodo_mensual = 'M2023-02'"),
              0);
    ASSERT_GE(otra.execute("update periodos_mensuales set periodo_abierto = 'S' "
                           "where id_periodo_mensual = 'M2023-02'"),
              0);
    ASSERT_TRUE(otra.commit());
    // Makes sure that the list is still out of date; without that the next step would prove
    // nothing.
    ASSERT_EQ(w->dw_1->store().getItemString(2, "periodo_abierto").toString(), "N");
    w->dw_1->setRow(2);
    dialogs.answer("Otra estación cambió el período");
    w->triggerEvent("ue_Cambiar");
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    // The user saw a closed month and meant to reopen it. It is open already, so the question must
    // not come up and only the notice is shown.
    EXPECT_FALSE(dialogs.wasShown(kAbrir));
    EXPECT_EQ(w->dw_1->store().getItemString(2, "periodo_abierto").toString(), "S");
    EXPECT_EQ(w->dw_1->getRow(), 2);
    otra.disconnect();
}

// Two stations: one saves documents into the month while this one closes it. Each save
// commits before the close reads or is refused after; the closed month's stored rows are its
// lines in every round.
TEST_F(Cierre, SavesRacingTheCloseAreInItsBalancesOrRefused) {
    abrir();
    // Each round closes the next month, so the run grows from 1 to 5. Round 3 takes the month that
    // has no lines from SetUp.
    for (long ronda = 1; ronda <= 5; ++ronda) {
        SCOPED_TRACE(ronda);
        std::atomic<bool> cerrado{false};
        std::atomic<int> tomados{0}, rechazados{0};
        // Not protected by a lock: the other thread alone writes to it, and the test reads it
        // after join.
        QStringList textos;
        const QString periodo = id(ronda);
        // The thread opens its own connection and leaves the window's transaction to the main
        // thread.
        std::thread estacion([&] {
            rt::Transaction otra;
            if (!otra.connect(db->params()))
                return;
            int n = 0, despues = 0;
            // Ends after three saves that began after the close, or at 400 tries, so that the
            // thread finishes in any event.
            while (despues < 3 && n < 400) {
                // Read before the save starts. A save already under way when the close finishes is
                // not counted in despues, so the three that are counted began on a closed month
                // and have to be refused.
                const bool yaCerrado = cerrado.load();
                const QString doc = QStringLiteral("R%1-%2").arg(ronda).arg(++n);
                // The && chain stops at the first statement that is refused, and the commit below
                // is tried only if all three went through. The two lines, 3.25 on each side, keep
                // the document balanced.
                bool bien =
                    otra.execute("insert into documentos_contables (id_documento_contable, "
                                 "idf_documento, idf_periodo_mensual) values (?, 'T1', ?)",
                                 {doc, periodo}) >= 0 &&
                    otra.execute("insert into detalles_de_diario (id_detalle_de_diario, "
                                 "idf_documento_contable, idf_cuenta_contable, debe, haber) "
                                 "values (?, ?, 'A', 3.25, 0)",
                                 {doc + "-1", doc}) >= 0 &&
                    otra.execute("insert into detalles_de_diario (id_detalle_de_diario, "
                                 "idf_documento_contable, idf_cuenta_contable, debe, haber) "
                                 "values (?, ?, 'B', 0, 3.25)",
                                 {doc + "-2", doc}) >= 0;
                bien = bien && otra.commit();
                if (bien) {
                    ++tomados;
                } else {
                    ++rechazados;
                    textos << otra.sqlErrText();
                    // Drops what a half-done save left behind, so the next try starts in a fresh
                    // transaction.
                    otra.rollback();
                }
                if (yaCerrado)
                    ++despues;
            }
            otra.disconnect();
        });
        // The close starts once the other station is saving.
        for (int espera = 0; tomados.load() == 0 && rechazados.load() == 0 && espera < 3000;
             ++espera)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        cerrarHasta(ronda);
        // Set once the close has returned, which is what makes the saves that read it as true
        // certain to come after it.
        cerrado = true;
        estacion.join();
        EXPECT_GT(tomados.load(), 0);
        EXPECT_GE(rechazados.load(), 3); // the saves after the close
        // Being refused is fine only because the month is closed or busy. Any other error text
        // would mean that the saves failed for a reason this test is not about.
        for (const QString& t : textos)
            EXPECT_TRUE(t.contains(QString::fromUtf8("está cerrado")) ||
                        t.contains(QString::fromUtf8("está ocupado")))
                << qPrintable(t);
        tr().rollback();
        EXPECT_EQ(estado(periodo), "N");
        EXPECT_EQ(saldosIncorrectos(), 0);
        EXPECT_EQ(movimientosIncorrectos(), 0);
    }
}

TEST_F(Cierre, CtrlQClosesTheWindow) {
    abrir();
    w->handleKey('Q', 2);
    rt::test::processPosted();
    // The window may be gone by now, so w serves only as a value to look for.
    EXPECT_FALSE(rt::openWindows().contains(w));
}

// The balances of one month from its movements and the month before's stored rows.
class CalculoDeSaldos : public periodos_test::Libros {
protected:
    void SetUp() override {
        Libros::SetUp();
        agregarAno(2024, 12, 1);
        rt::WindowPtr var;
        ASSERT_EQ(rt::open(var, "w_proceso_abrir_cerrar_periodos"), 1);
        w = static_cast<w_proceso_abrir_cerrar_periodos*>(var.data());
        w->dw_1->setRow(2);
    }
    // Writes a balance of month 1 directly, without closing it, so that a test can choose any
    // amount to be carried into month 2.
    void anterior(const QString& cuenta, const char* saldo) {
        sql("insert into saldos_mensuales (idf_periodo_mensual, idf_cuenta_contable, saldo) "
            "values (?, ?, ?)",
            {mes(2024, 1), cuenta, *rt::Decimal::parse(saldo)});
    }
    // Lists the rows that the calculation left in dw_2 as "account saldo", in row order, so a
    // comparison also checks the order and the two decimals.
    QStringList filas() {
        QStringList r;
        for (long i = 1; i <= w->dw_2->rowCount(); ++i)
            r << w->dw_2->store().getItemString(i, "idf_cuenta_contable").toString() + " " +
                     w->dw_2->store().getItemDecimal(i, "saldo").toDecimal().toString();
        return r;
    }
    w_proceso_abrir_cerrar_periodos* w = nullptr;
};

TEST_F(CalculoDeSaldos, MovementsFirstThenTheCarriedBalances) {
    agregarDocumento(mes(2024, 2), {{"A", "60.00"}, {"A", "40.00"}, {"B", "-40.00"}});
    anterior("A", "500.00");
    anterior("E", "75.00");
    // A has 60.00 + 40.00 from its lines and 500.00 from before, which gives 600.00. B has no
    // earlier balance and stays at -40.00. E has no lines, so its 75.00 is carried and comes after
    // the accounts that moved.
    ASSERT_EQ(w->wf_calcular_saldos(mes(2024, 2), mes(2024, 1)), 1);
    EXPECT_EQ(filas(), (QStringList{"A 600.00", "B -40.00", "E 75.00"}));
    for (long i = 1; i <= 3; ++i)
        EXPECT_EQ(w->dw_2->store().getItemString(i, "idf_periodo_mensual").toString(),
                  mes(2024, 2));
}

TEST_F(CalculoDeSaldos, AMonthWithoutLinesCarriesThePreviousBalances) {
    anterior("A", "500.00");
    anterior("E", "0.00");
    ASSERT_EQ(w->wf_calcular_saldos(mes(2024, 2), mes(2024, 1)), 1);
    // A balance of zero is carried as a row too and is not dropped.
    EXPECT_EQ(filas(), (QStringList{"A 500.00", "E 0.00"}));
}

TEST_F(CalculoDeSaldos, ALineWithoutAmountsGivesItsAccountZero) {
    sql("insert into documentos_contables (id_documento_contable, idf_documento, "
        "idf_periodo_mensual) values ('DX', 'T1', ?)",
        {mes(2024, 2)});
    sql("insert into detalles_de_diario (id_detalle_de_diario, idf_documento_contable, "
        "idf_cuenta_contable, debe, haber) values ('DX-1', 'DX', 'C', null, null)");
    // An empty previous month means that there is nothing to carry. The null amounts count as 0,
    // and C still gets its row because it has a line in the month.
    ASSERT_EQ(w->wf_calcular_saldos(mes(2024, 2), QString()), 1);
    EXPECT_EQ(filas(), (QStringList{"C 0.00"}));
}

} // namespace
