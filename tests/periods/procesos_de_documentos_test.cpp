/*
 * Tests two windows that change documents already entered: one renumbers a month's documents, the
 * other moves the listed lines from one account to another. Each fixture fills the database,
 * queues the answers that pickers and message boxes will need, opens the window and calls its
 * functions. The results are then read back from the database, so a test sees what was stored and
 * not what the window shows. Answers have to be queued before the step that asks for them. Several
 * tests change the database behind the open window, as another station would, and expect a refusal
 * without partial changes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "companion/core/documentos.h"
#include "companion/core/globals.h"
#include "dialogs/w_seleccion_base.h"
#include "periods/w_proceso_cambiar_cuenta_detalles.h"
#include "periods/w_proceso_renumerar_periodo_mensual.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "tests/periods/periodos_support.h"

namespace {

// Texts of the two questions asked before renumbering, used to match the queued answers; 1 accepts
// and 2 refuses.
const char* kPrimera = "¿Está seguro que desea renumerar los documentos del periodo?";
const char* kSegunda = "Confirme";

// February 2024 holds four documents numbered 5, 3, 4 and 9; March holds none.
class Renumeracion : public periodos_test::Libros {
protected:
    void SetUp() override {
        Libros::SetUp();
        agregarAno(2024, 12, 0);
        for (int i = 0; i < 4; ++i)
            agregarDocumento(mes(2024, 2), {{"A", "1.00"}, {"B", "-1.00"}});
        // Sequences for N1 to N4 in that order; the load gave them 1 to 4.
        const int viejas[] = {5, 3, 4, 9};
        // From the last, so that no number is held twice on the way (they are unique).
        for (int i = 3; i >= 0; --i)
            sql("update documentos_contables set secuencia = ?, numero = ? "
                "where id_documento_contable = ?",
                {viejas[i], QStringLiteral("N%1").arg(i + 1), QStringLiteral("D%1").arg(i + 1, 5, 10, QLatin1Char('0'))});
    }
    void abrir(const QString& periodo) {
        // The window asks for its period while opening, so the picker's answer is set first and
        // posted events are run before `w` is used.
        responses.on("w_seleccion_periodo_mensual", [periodo](rt::Window* v) {
            rt::closeWithReturn(v, rt::Value(periodo));
        });
        rt::WindowPtr var;
        ASSERT_EQ(rt::open(var, "w_proceso_renumerar_periodo_mensual"), 1);
        // A plain pointer, good only while the window is open.
        w = static_cast<w_proceso_renumerar_periodo_mensual*>(var.data());
        rt::test::processPosted();
    }
    // Numbers in the database by document number N1..N4.
    QStringList numeros() {
        // Looked up by `numero`, which renumbering leaves alone, so the positions in the list stay
        // tied to the same documents.
        QStringList r;
        for (int i = 1; i <= 4; ++i)
            r << scalar("select secuencia from documentos_contables where numero = ?",
                        {QStringLiteral("N%1").arg(i)})
                     .toString();
        return r;
    }
    long long contador(const QString& periodo) {
        return scalar("select sq_doctos_en_periodo from periodos_mensuales "
                      "where id_periodo_mensual = ?",
                      {periodo})
            .toLongLong();
    }
    w_proceso_renumerar_periodo_mensual* w = nullptr;
};

// One way of answering the window. `esperados` lists the sequences of N1 to N4, and `contador` is
// the month's counter afterwards.
struct CasoRenumeracion {
    const char* name;
    int primera;
    int segunda; // 0: not asked
    const char* orden; // sort chosen first; "" none
    QStringList esperados;
    long long contador;
};

class RenumeracionTabla : public Renumeracion,
                          public ::testing::WithParamInterface<CasoRenumeracion> {};

TEST_P(RenumeracionTabla, NumbersAndCounterAreStoredTogetherOrNotAtAll) {
    const CasoRenumeracion& c = GetParam();
    abrir(mes(2024, 2));
    ASSERT_EQ(w->dw_1->rowCount(), 4);
    // Sorting happens before the questions, because the numbers follow the order of the rows on
    // screen.
    if (*c.orden) {
        dialogs.answerSort(c.orden);
        w->triggerEvent("ue_ordenar");
    }
    dialogs.answer(kPrimera, c.primera);
    if (c.segunda)
        dialogs.answer(kSegunda, c.segunda);
    w->triggerEvent("ue_Cambiar");
    // Shows that each question was really asked: an answer left over would mean a step was
    // skipped.
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    // Numbers not confirmed are not written on the way out either.
    rt::close(w);
    // scalar() commits, so anything still pending is dropped first and the reads below show stored
    // data alone.
    tr().rollback();
    EXPECT_EQ(numeros(), c.esperados);
    EXPECT_EQ(contador(mes(2024, 2)), c.contador);
}

// The list comes in order of current number: N2 (3), N3 (4), N1 (5), N4 (9). Renumbered 1 to 4,
// that reads 3, 1, 2, 4 from N1 to N4. Sorted by `numero` descending, N4 gets 1 and N1 gets 4. In
// the refused cases the numbers stay as loaded and the counter stays at 0.
INSTANTIATE_TEST_SUITE_P(
    Respuestas, RenumeracionTabla,
    ::testing::Values(
        CasoRenumeracion{"EnElOrdenDeLaLista", 1, 1, "", {"3", "1", "2", "4"}, 4},
        CasoRenumeracion{"TrasOrdenarPorNumero", 1, 1, "numero D", {"4", "3", "2", "1"}, 4},
        CasoRenumeracion{"NoALaPrimera", 2, 0, "", {"5", "3", "4", "9"}, 0},
        CasoRenumeracion{"NoALaSegunda", 1, 2, "", {"5", "3", "4", "9"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Renumeracion, AFailingSequenceStatementLeavesNothing) {
    sql("create exception ex_prueba 'periodo bloqueado por la prueba'");
    // Refuses an update that changes the month's counter and lets others through. The counter
    // would go from 0 to 4 here, so the renumbering fails at that statement and the new document
    // numbers must not survive it.
    sql("create trigger periodos_prueba for periodos_mensuales before update as begin "
        "if (new.sq_doctos_en_periodo is distinct from old.sq_doctos_en_periodo) then "
        "exception ex_prueba; end");
    abrir(mes(2024, 2));
    dialogs.answer(kPrimera, 1).answer(kSegunda, 1);
    dialogs.answer("No pude cambiar el valor de la secuencia en el periodo mensual");
    EXPECT_EQ(w->wf_renumerar(), -1);
    tr().rollback();
    EXPECT_EQ(numeros(), (QStringList{"5", "3", "4", "9"}));
}

// Numbers already in their order with gaps are closed up in place: a document that keeps its
// number is not written, and one changed at another station since the list was read is not
// overwritten.
TEST_F(Renumeracion, GapsAreClosedInPlaceWithoutWritingKeptNumbers) {
    // Together with N4, which keeps 9, this gives 1, 2, 7, 9. Renumbering has to change N3 to 3
    // and N4 to 4, while N1 and N2 keep theirs.
    const std::pair<const char*, int> nuevas[] = {{"N2", 2}, {"N3", 7}, {"N1", 1}};
    for (const auto& [n, s] : nuevas)
        sql("update documentos_contables set secuencia = ? where numero = ?",
            {s, QString::fromLatin1(n)});
    // Firebird's record version changes when a row is written, even with equal values, so it shows
    // a needless update that the number alone would not.
    const auto version = [this] {
        return scalar("select rdb$record_version from documentos_contables where numero = 'N1'")
            .toLongLong();
    };
    const long long antes = version();
    abrir(mes(2024, 2));
    dialogs.answer(kPrimera, 1).answer(kSegunda, 1);
    EXPECT_EQ(w->wf_renumerar(), 1);
    tr().rollback();
    EXPECT_EQ(numeros(), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(version(), antes);

    // Second half: the list is read with 1, 2, 6, 8, and then N4 is changed to 5 outside the
    // window. N3 would go to 3 and N4 to 4, but N4 no longer holds the 8 that was read. The whole
    // renumbering is refused, so N3 keeps 6 and N4 keeps the other station's 5.
    sql("update documentos_contables set secuencia = 8 where numero = 'N4'");
    sql("update documentos_contables set secuencia = 6 where numero = 'N3'");
    const QString feb = mes(2024, 2);
    // Reading the list again asks for the period again, so the picker needs another answer.
    responses.on("w_seleccion_periodo_mensual",
                 [feb](rt::Window* v) { rt::closeWithReturn(v, rt::Value(feb)); });
    w->triggerEvent("ue_recuperar");
    rt::test::processPosted();
    sql("update documentos_contables set secuencia = 5 where numero = 'N4'");
    dialogs.answer(kPrimera, 1).answer(kSegunda, 1);
    dialogs.allow("No pude asegurar los cambios en la base de datos");
    EXPECT_EQ(w->wf_renumerar(), -1);
    tr().rollback();
    EXPECT_EQ(numeros(), (QStringList{"1", "2", "6", "5"}));
}

// The month was closed at another station while its documents were listed here.
TEST_F(Renumeracion, AMonthClosedMeanwhileRefusesTheRenumberInWords) {
    abrir(mes(2024, 2));
    // The rows must be listed before the month is closed below; otherwise the test would not cover
    // a list that has gone out of date.
    ASSERT_EQ(w->dw_1->rowCount(), 4);
    sql("update periodos_mensuales set periodo_abierto = 'N' where id_periodo_mensual = ?",
        {mes(2024, 2)});
    dialogs.answer(kPrimera, 1).answer(kSegunda, 1);
    dialogs.answer("El período 02/2024 está cerrado. Ábralo para cambiar sus documentos.");
    EXPECT_EQ(w->wf_renumerar(), -1);
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    ASSERT_NE(dialogs.last(), nullptr);
    // The user should read the sentence about the closed period, not the database's own exception
    // text.
    EXPECT_FALSE(dialogs.last()->text.contains("exception")) << qPrintable(dialogs.last()->text);
    tr().rollback();
    EXPECT_EQ(numeros(), (QStringList{"5", "3", "4", "9"}));
}

TEST_F(Renumeracion, AMonthWithoutDocumentsGetsCounterZero) {
    // All months get 7, so the 0 expected in March can come only from the renumbering.
    sql("update periodos_mensuales set sq_doctos_en_periodo = 7");
    abrir(mes(2024, 3));
    dialogs.answer(kPrimera, 1).answer(kSegunda, 1);
    EXPECT_EQ(w->wf_renumerar(), 1);
    EXPECT_EQ(contador(mes(2024, 3)), 0);
}

TEST_F(Renumeracion, NoPeriodChosenStoresNothing) {
    // An empty key stands for no choice. The list stays empty and both questions still come, but
    // there is no month whose counter could be set, so the function ends with the message and -1.
    abrir("");
    EXPECT_EQ(w->dw_1->rowCount(), 0);
    dialogs.answer(kPrimera, 1).answer(kSegunda, 1);
    dialogs.answer("No pude cambiar el valor de la secuencia en el periodo mensual");
    EXPECT_EQ(w->wf_renumerar(), -1);
}

// Renumbering while other stations save into the month: no number is ever held by two
// documents, and every document saved meanwhile keeps one.
TEST_F(Renumeracion, WhileOthersSaveNoNumberIsGivenTwice) {
    // 9 is the highest number the four documents hold, so the counter agrees with the rows before
    // the stations draw from it.
    sql("update periodos_mensuales set sq_doctos_en_periodo = 9 where id_periodo_mensual = ?",
        {mes(2024, 2)});
    const QString feb = mes(2024, 2);
    // Shared between the threads, hence atomic. The threads only count, and the checks are made by
    // the main thread after they have ended.
    std::atomic<bool> fin{false};
    std::atomic<int> guardados{0};
    std::atomic<int> rechazados{0};
    std::vector<std::thread> estaciones;
    // Four stations, each with its own connection. `e` is captured by value because the loop
    // changes it; the rest is captured by reference and outlives the threads, which are joined
    // further down.
    for (int e = 0; e < 4; ++e)
        estaciones.emplace_back([&, e] {
            rt::Transaction t;
            if (!t.connect(db->params()))
                return;
            // At least five saves are tried even if the renumbering is over first, and saving goes
            // on for as long as it lasts.
            for (int i = 0; !fin || i < 5; ++i) {
                const long n = f_numero_de_asiento(feb, &t);
                // The steps run in order and stop at the first that fails. `guardados` grows only
                // after the commit, so it can be compared with the rows at the end.
                if (n > 0 &&
                    t.execute("insert into documentos_contables (id_documento_contable, "
                              "idf_documento, idf_periodo_mensual, secuencia) "
                              "values (?, 'T1', ?, ?)",
                              {QStringLiteral("S%1-%2").arg(e).arg(i), feb, qint64(n)}) == 0 &&
                    t.commit())
                    ++guardados;
                else {
                    // Only the month's unique number may refuse a save here: one drawn just
                    // before a renumbering and stored just after it can be handed out again,
                    // and the database keeps it from being stored twice.
                    const long long gds = t.status().gdsCode;
                    // These two codes are taken as the refusal described above; a failure with any
                    // other code counts in `rechazados`, which has to end at 0.
                    if (gds != 335544665 && gds != 335544349)
                        ++rechazados;
                    // Ends the failed attempt, so the next one starts in a new transaction and
                    // draws a new number.
                    t.rollback();
                }
            }
            t.disconnect();
        });
    abrir(feb);
    int hechas = 0;
    // The list is read anew in each round, since documents saved meanwhile make the old one out of
    // date. A round may still lose to a save and return -1, so its message is allowed and one
    // successful round is enough.
    for (int vuelta = 0; vuelta < 4; ++vuelta) {
        responses.on("w_seleccion_periodo_mensual",
                     [feb](rt::Window* v) { rt::closeWithReturn(v, rt::Value(feb)); });
        w->triggerEvent("ue_recuperar");
        rt::test::processPosted();
        dialogs.answer(kPrimera, 1).answer(kSegunda, 1);
        dialogs.allow("No pude asegurar los cambios en la base de datos");
        hechas += w->wf_renumerar() == 1 ? 1 : 0;
    }
    // Must come before the joins, or the stations would never stop. Avoid an ASSERT between
    // starting and joining them: leaving the test with a thread still joinable ends the whole
    // program.
    fin = true;
    for (auto& h : estaciones)
        h.join();
    EXPECT_GT(hechas, 0);
    EXPECT_EQ(rechazados.load(), 0);
    // Zero when no two documents share a number. Nulls are checked apart below, and the last count
    // shows that the four first documents and all those saved are still there.
    EXPECT_EQ(scalar("select count(*) - count(distinct secuencia) from documentos_contables "
                     "where idf_periodo_mensual = ?",
                     {feb})
                  .toLongLong(),
              0);
    EXPECT_EQ(scalar("select count(*) from documentos_contables where idf_periodo_mensual = ? "
                     "and secuencia is null",
                     {feb})
                  .toLongLong(),
              0);
    EXPECT_EQ(scalar("select count(*) from documentos_contables where idf_periodo_mensual = ?",
                     {feb})
                  .toLongLong(),
              4 + guardados.load());
}

// February 2024 is open with lines on A and B; January is closed with lines on A.
class CambioDeCuenta : public periodos_test::Libros {
protected:
    void SetUp() override {
        Libros::SetUp();
        agregarAno(2024, 12, 1);
        // January is closed, so agregarDocumento opens it for this load. February ends with three
        // lines on A (10.00, 1.50 and 2.50) and two on B, which are the counts the tests expect.
        agregarDocumento(mes(2024, 1), {{"A", "5.00"}, {"B", "-5.00"}});
        agregarDocumento(mes(2024, 2), {{"A", "10.00"}, {"B", "-10.00"}});
        agregarDocumento(mes(2024, 2), {{"A", "1.50"}, {"A", "2.50"}, {"B", "-4.00"}});
    }
    // The period and source-account pickers answer in turn; an empty period closes.
    void elegir(const QString& periodo, const QString& cuenta = {}) {
        responses.on("w_seleccion_periodo_de_trabajo",
                     [periodo](rt::Window* v) { rt::closeWithReturn(v, rt::Value(periodo)); });
        // No answer is set for the account when the period is empty, because the window closes
        // without asking for one.
        if (!periodo.isEmpty())
            responses.on("w_seleccion_cuenta_del_periodo",
                         [cuenta](rt::Window* v) { rt::closeWithReturn(v, rt::Value(cuenta)); });
    }
    // Takes the account's code as a user would type it, not its key: "1.5" leads to account E.
    void destino(const QString& codigo) {
        responses.on("w_seleccion_cuenta",
                     [codigo](rt::Window* v) { rt::closeWithReturn(v, rt::Value(codigo)); });
    }
    void abrir() {
        // The window is held in the fixture, so that a test can check afterwards whether it closed
        // itself.
        ASSERT_EQ(rt::open(ventana, "w_proceso_cambiar_cuenta_detalles"), 1);
        w = static_cast<w_proceso_cambiar_cuenta_detalles*>(ventana.data());
        rt::test::processPosted();
    }
    // Counts lines in the database, so changes made in the window but not yet saved do not show.
    long long lineas(const char* cuenta, int correlativo) {
        return scalar("select count(*) from detalles_de_diario dd join documentos_contables dc "
                      "on dc.id_documento_contable = dd.idf_documento_contable "
                      "where dd.idf_cuenta_contable = ? and dc.idf_periodo_mensual = ?",
                      {cuenta, mes(2024, correlativo)})
            .toLongLong();
    }
    rt::WindowPtr ventana;
    w_proceso_cambiar_cuenta_detalles* w = nullptr;
};

TEST_F(CambioDeCuenta, TheListedLinesMoveToTheLastDestinationOnSave) {
    elegir(mes(2024, 2), "A");
    abrir();
    ASSERT_EQ(w->dw_1->rowCount(), 3);
    ASSERT_EQ(w->dw_2->rowCount(), 3);
    // Two changes in a row without saving: first to E (1.5), then to C (1.3). The save has to
    // store C alone, which the zero count for E confirms.
    destino("1.5");
    dialogs.answer("Terminado");
    EXPECT_EQ(w->wf_cambiar(), 1);
    destino("1.3");
    dialogs.answer("Terminado");
    EXPECT_EQ(w->wf_cambiar(), 1);
    EXPECT_EQ(lineas("A", 2), 3); // nothing written before the save
    dialogs.answer("Confirmación", 1).answer("Mensaje");
    // Queued before the save, because a successful save leads straight back to the period picker.
    elegir(""); // the choice starts again; cancelling it closes
    EXPECT_EQ(w->wf_salvar(), 1);
    rt::test::processPosted();
    tr().rollback();
    EXPECT_EQ(lineas("A", 2), 0);
    EXPECT_EQ(lineas("C", 2), 3);
    EXPECT_EQ(lineas("E", 2), 0);
    EXPECT_EQ(lineas("A", 1), 1); // another period is not touched
    // Either is accepted, as the pointer may already be cleared when the window is gone.
    EXPECT_TRUE(ventana.isNull() || !ventana->isOpen());
}

// The destination code is found as typed, with or without the format's separator.
TEST_F(CambioDeCuenta, TheDestinationIsFoundWithOrWithoutTheSeparator) {
    elegir(mes(2024, 2), "A");
    abrir();
    // All three spellings must lead to the stored code "15", which is account E.
    for (const char* codigo : {"1.5", "15", "1-5"}) {
        SCOPED_TRACE(codigo);
        destino(codigo);
        dialogs.answer("Terminado");
        EXPECT_EQ(w->wf_cambiar(), 1);
        for (long fila = 1; fila <= w->dw_1->rowCount(); ++fila)
            EXPECT_EQ(w->dw_1->store().getItemString(fila, "idf_cuenta_contable").toString(), "E");
        // Reads the lines again with account A. Nothing was saved, so this drops the change and
        // the next spelling starts from unchanged rows.
        w->dw_1->retrieve({rt::Value(mes(2024, 2)), rt::Value(QStringLiteral("A"))});
    }
}

TEST_F(CambioDeCuenta, ACodeWithoutAccountChangesNothing) {
    elegir(mes(2024, 2), "A");
    abrir();
    destino("9.9");
    dialogs.answer("no existe en la empresa");
    // The two outcomes differ: -1 for a code that does not exist, with a message, and 0 when the
    // picker is left empty, without one.
    EXPECT_EQ(w->wf_cambiar(), -1);
    EXPECT_EQ(w->dw_1->modifiedCount(), 0);
    // Nothing chosen: no change and no message.
    destino("");
    EXPECT_EQ(w->wf_cambiar(), 0);
}

TEST_F(CambioDeCuenta, CancellingTheAccountAsksThePeriodAgainAndCancellingThatCloses) {
    // The answers are used in turn: February, then no account, which brings the period picker
    // back, then no period, which closes the window. Hence the picker is counted twice.
    elegir(mes(2024, 2), "");
    elegir("");
    rt::WindowPtr var;
    // Opened without abrir(), since this window is expected to close itself and nothing may be
    // left to use.
    rt::open(var, "w_proceso_cambiar_cuenta_detalles");
    rt::test::processPosted();
    EXPECT_EQ(responses.opened().count("w_seleccion_periodo_de_trabajo"), 2);
    EXPECT_TRUE(var.isNull() || !var->isOpen());
}

// The chooser lists summary accounts too; lines post to detail accounts only.
TEST_F(CambioDeCuenta, ASummaryDestinationIsRefusedAsInTheEntryWindow) {
    // Code "1" at level 1 with use 'T'; the accounts from the fixture have use 'D', and that is
    // what separates a summary from a detail account here.
    sql("insert into cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, "
        "nombre_de_la_cuenta, nivel_de_la_cuenta, uso_de_la_cuenta) "
        "values ('T', 'E1', '1', 'Activo', 1, 'T')");
    elegir(mes(2024, 2), "A");
    abrir();
    destino("1");
    dialogs.answer("es totalizadora. No se puede utilizar en detalles contables");
    EXPECT_EQ(w->wf_cambiar(), -1);
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    // The refusal comes before any row is touched, so the list can still be used for the valid
    // destination that follows.
    EXPECT_EQ(w->dw_1->modifiedCount(), 0);
    // A detail account is still taken.
    destino("1.3");
    dialogs.answer("Terminado");
    EXPECT_EQ(w->wf_cambiar(), 1);
}

// The month was closed at another station while its lines were listed here.
TEST_F(CambioDeCuenta, AMonthClosedMeanwhileRefusesTheSaveInWords) {
    elegir(mes(2024, 2), "A");
    abrir();
    destino("1.3");
    dialogs.answer("Terminado");
    // The change on screen succeeds while the month is open; closing it afterwards leaves the save
    // as the step that must refuse.
    ASSERT_EQ(w->wf_cambiar(), 1);
    sql("update periodos_mensuales set periodo_abierto = 'N' where id_periodo_mensual = ?",
        {mes(2024, 2)});
    dialogs.answer("Confirmación", 1)
        .answer("El período 02/2024 está cerrado. Ábralo para cambiar sus documentos.");
    EXPECT_EQ(w->wf_salvar(), -1);
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_FALSE(dialogs.last()->text.contains("exception")) << qPrintable(dialogs.last()->text);
    tr().rollback();
    // All three lines are still on A and none reached C, so the refused save left nothing half
    // done.
    EXPECT_EQ(lineas("A", 2), 3);
    EXPECT_EQ(lineas("C", 2), 0);
}

// A month whose state was cleared is not closed: it is offered like an open one.
TEST_F(CambioDeCuenta, ThePeriodPickerOffersOpenMonthsOnly) {
    // A null state is neither "S" nor "N"; a filter that compared with "S" alone would lose March.
    sql("update periodos_mensuales set periodo_abierto = null where id_periodo_mensual = ?",
        {mes(2024, 3)});
    QStringList ofrecidos;
    // The picker's rows are copied while it is open, as they are gone once it closes. The empty
    // answer then closes the process window as well.
    responses.on("w_seleccion_periodo_de_trabajo", [&](rt::Window* v) {
        rt::DataWindow* dw = static_cast<w_seleccion_base*>(v)->dw_1;
        for (long i = 1; i <= dw->rowCount(); ++i)
            ofrecidos << dw->store().getItemString(i, "id_periodo_mensual").toString();
        rt::closeWithReturn(v, rt::Value(QStringLiteral("")));
    });
    rt::WindowPtr var;
    rt::open(var, "w_proceso_cambiar_cuenta_detalles");
    rt::test::processPosted();
    // Twelve periods less the closed January leaves 11. The size is asserted first because first()
    // needs a list that is not empty.
    ASSERT_EQ(ofrecidos.size(), 11);
    EXPECT_FALSE(ofrecidos.contains(mes(2024, 1)));
    EXPECT_TRUE(ofrecidos.contains(mes(2024, 3)));
    // With January left out, the list has to begin with February, the earliest month offered.
    EXPECT_EQ(ofrecidos.first(), mes(2024, 2));
}

} // namespace
