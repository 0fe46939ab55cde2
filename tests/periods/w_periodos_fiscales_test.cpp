/*
 * Exercises the fiscal-years window against a test database: creating years with their periods,
 * adding closing period 13, recounting documents, resizing and switching years. Anos carries the
 * shared state and helpers, and the parameterized fixtures derive from it, one for each table of
 * cases. A typical test seeds rows by SQL, opens the window with abrir, scripts the answers to its
 * boxes, fires an event or a command, and reads the database back. Where a rollback comes before
 * the reading, only committed data can satisfy the check.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "companion/core/globals.h"
#include "controls/picture_button.h"
#include "controls/vo_barra_de_botones.h"
#include "periods/w_periodos_fiscales.h"
#include "periods/w_primer_ano.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "tests/periods/periodos_support.h"
#include "tests/support/conexion_de_prueba.h"

namespace {

// Text under which crear queues the answer to the question that ue_insertar asks before it creates
// a year.
const char* kInsertare = "Insertaré un nuevo registro";

// Base of the tests below. w stays null until abrir has run, so a test seeds its rows first, opens
// the window, and only then touches w.
class Anos : public periodos_test::Libros {
protected:
    void SetUp() override {
        Libros::SetUp();
        // The limit is a global that outlives the test, so its value is kept here for TearDown to
        // put back.
        antes = gi_anos_atras;
        gi_anos_atras = 100; // no far-back question from the first-year dialog here
    }
    void TearDown() override {
        gi_anos_atras = antes;
        Libros::TearDown();
    }
    int antes = 0;
    // A failed ASSERT leaves only this helper, not the calling test, and w is then still null. The
    // posted events are run before returning, so that the caller finds the window after its
    // deferred opening work.
    void abrir() {
        rt::WindowPtr var;
        ASSERT_EQ(rt::open(var, "w_periodos_fiscales"), 1);
        w = static_cast<w_periodos_fiscales*>(var.data());
        rt::test::processPosted();
    }
    // The first-year dialog answers `respuesta` ("" cancels).
    void primerAno(const QString& respuesta) {
        // The handler runs later, while ue_insertar has the dialog open and primerAno has already
        // returned. That is why it captures the answer by value.
        responses.on("w_primer_ano", [respuesta](rt::Window* v) {
            auto* d = static_cast<w_primer_ano*>(v);
            if (respuesta.isEmpty()) {
                d->pb_2->click();
                return;
            }
            // The year has to be in the dialog's row before pb_1 accepts it. An empty answer never
            // gets here, as pb_2 has already cancelled.
            d->dw_1->setItem(1, "ano", rt::Value(respuesta.toDouble()));
            d->pb_1->click();
        });
    }
    // The answer must be queued before the event, because the box opens while the event runs. 1
    // lets the creation go on and 2 declines it.
    void crear(int respuesta = 1) {
        dialogs.answer(kInsertare, respuesta);
        w->dw_1->triggerEvent("ue_insertar");
        rt::test::processPosted();
    }
    long long anos() { return scalar("select count(*) from periodos_anuales").toLongLong(); }
    // A column name cannot be a bound parameter, so columna is joined into the SQL text; pass only
    // plain column names. The year is matched as text, so a padded year has to be given with its
    // zeros.
    rt::Value periodo(const QString& ano, int correlativo, const QString& columna) {
        return scalar("select pm." + columna +
                          " from periodos_mensuales pm join periodos_anuales pa "
                          "on pa.id_periodo_anual = pm.idf_periodo_anual "
                          "where pa.ano = ? and pm.correlativo = ?",
                      {ano, correlativo});
    }
    w_periodos_fiscales* w = nullptr;
};

TEST_F(Anos, WithoutACompanyTheWindowClosesAtOnce) {
    gs_id_empresa.clear();
    rt::WindowPtr var;
    rt::open(var, "w_periodos_fiscales");
    rt::test::processPosted();
    // Either outcome counts as closed: the variable may have gone null, or it may still refer to a
    // window that is no longer open.
    EXPECT_TRUE(var.isNull() || !var->isOpen());
}

TEST_F(Anos, TheFirstYearComesFromTheDialogWithAllItsPeriods) {
    abrir();
    EXPECT_TRUE(w->uo_barra->boton("pb_importar")->visible());
    EXPECT_TRUE(w->uo_barra->boton("pb_importar")->enabled());
    primerAno("2005");
    crear();
    tr().rollback(); // committed, not merely pending
    ASSERT_EQ(anos(), 1);
    EXPECT_EQ(scalar("select nombre from periodos_anuales").toString(), "Año fiscal 2005");
    EXPECT_EQ(scalar("select nombre_corto from periodos_anuales").toString(), "2005");
    EXPECT_EQ(scalar("select ano from periodos_anuales").toString(), "2005");
    EXPECT_EQ(scalar("select idf_empresa from periodos_anuales").toString(), empresa);
    // One insert event produces the whole year: twelve months and the closing period.
    EXPECT_EQ(scalar("select count(*) from periodos_mensuales").toLongLong(), 13);
    EXPECT_EQ(periodo("2005", 1, "nombre").toString(), "Enero de 2005");
    EXPECT_EQ(periodo("2005", 12, "mes").toDate(), QDate(2005, 12, 1));
    EXPECT_EQ(periodo("2005", 13, "nombre").toString(), "Cierre de 2005");
    EXPECT_EQ(periodo("2005", 13, "nombre_corto").toString(), "Cierre");
    // The closing period shares its month with period 12 but carries the last day, 31 December,
    // where period 12 carries the first.
    EXPECT_EQ(periodo("2005", 13, "mes").toDate(), QDate(2005, 12, 31));
    EXPECT_EQ(periodo("2005", 13, "periodo_abierto").toString(), "S");
    EXPECT_EQ(w->dw_meses->rowCount(), 13);
    // The rows on show must be stored ones: a modified flag left in either list would make the new
    // year look like an unsaved edit.
    EXPECT_EQ(w->dw_1->modifiedCount() + w->dw_meses->modifiedCount(), 0);
}

TEST_F(Anos, CancellingTheFirstYearOrTheQuestionCreatesNothing) {
    abrir();
    primerAno("");
    // The event is fired directly and not through crear, so no answer to the question is queued:
    // the command is expected to end with the cancelled dialog.
    w->dw_1->triggerEvent("ue_insertar");
    EXPECT_EQ(anos(), 0);
    EXPECT_EQ(w->dw_1->rowCount(), 0);
    primerAno("2010");
    // Here the dialog accepts 2010 and the question is declined. Both the table and the list on
    // screen must stay empty.
    crear(2);
    EXPECT_EQ(anos(), 0);
    EXPECT_EQ(w->dw_1->rowCount(), 0);
}

// A year is known by two texts that differ below 1000: after "0998" the new year has the short
// name "999", while its ano is padded to four digits, "0999".
struct CasoSiguiente {
    const char* name;
    QList<const char*> anos; // ano (and nombre_corto) of the years present
    bool descendente;        // the list sorted by year, highest first
    const char* esperado;    // nombre_corto of the new year
    const char* ano;         // its ano
};

class Siguiente : public Anos, public ::testing::WithParamInterface<CasoSiguiente> {};

TEST_P(Siguiente, TheNextYearFollowsTheHighestYearOfTheCompany) {
    const CasoSiguiente& c = GetParam();
    int k = 0;
    for (const char* ano : c.anos) {
        // The number conversion drops leading zeros, so "0998" is stored with the short name
        // "998". The keys are simply Y0, Y1 and so on.
        sql("insert into periodos_anuales (id_periodo_anual, idf_empresa, ano, nombre_corto) "
            "values (?, 'E1', ?, ?)",
            {QStringLiteral("Y%1").arg(k), ano, QString::number(QString(ano).toInt())});
        ++k;
    }
    abrir();
    if (c.descendente) {
        // Only the window's list is reordered, not the table. With 2024 above 2023, a rule based
        // on the last row would propose 2023 + 1 = 2024, which is already present; the highest
        // year gives 2025.
        w->dw_1->setSort("ano D");
        w->dw_1->sort();
    }
    crear();
    // The text names the year twice, and one arg call fills both places, since QString::arg
    // replaces each occurrence of the same marker.
    EXPECT_TRUE(dialogs.wasShown(QStringLiteral("operar el año %1. ¿Es el año %1 el que pretende "
                                                "crear?")
                                     .arg(c.esperado)));
    EXPECT_FALSE(dialogs.wasShown("Error de base de datos"));
    // The aggregate gives one row whatever the table holds. If no year has the expected short name
    // it is null, and the comparison fails.
    EXPECT_EQ(scalar("select max(ano) from periodos_anuales where nombre_corto = ?", {c.esperado})
                  .toString(),
              c.ano);
}

// Rows are inserted in the order listed, so "2025" before "2024" checks that position does not
// matter: 2025 + 1 = 2026. The lambda turns the name field into the test's suffix, which
// GoogleTest limits to letters, digits and underscores and requires to be unique.
INSTANTIATE_TEST_SUITE_P(
    Numeracion, Siguiente,
    ::testing::Values(CasoSiguiente{"UltimoMasUno", {"2023", "2024"}, false, "2025", "2025"},
                      // Pinned fault: the list's last row proposed a year the company had.
                      CasoSiguiente{"ListaDescendente", {"2023", "2024"}, true, "2025", "2025"},
                      CasoSiguiente{"ElMayorAunqueSeaElPrimero", {"2025", "2024"}, false, "2026",
                                    "2026"},
                      CasoSiguiente{"MenorQueMil", {"0998"}, false, "999", "0999"}),
    [](const auto& info) { return std::string(info.param.name); });

// Years whose ano is no number: the first free year after this one.
TEST_F(Anos, WithoutANumericYearTheFirstFreeYearAfterThisOneIsTaken) {
    // Taken from the clock, so the expected year moves with the date of the run. If the current
    // year were 2030, the short names 2031 and 2032 would be taken below and the new year would
    // have to be 2033.
    const int proximo = QDate::currentDate().year() + 1;
    int k = 0;
    for (const QString& corto :
         {QString::number(proximo), QString::number(proximo + 1), QStringLiteral("Anterior")}) {
        // The ano values X0, X1 and X2 hold no number, so there is no highest year to add one to.
        // The occupied years can be recognized only by their short names.
        sql("insert into periodos_anuales (id_periodo_anual, idf_empresa, ano, nombre_corto) "
            "values (?, 'E1', ?, ?)",
            {QStringLiteral("Y%1").arg(k), QStringLiteral("X%1").arg(k), corto});
        ++k;
    }
    abrir();
    crear();
    EXPECT_EQ(scalar("select ano from periodos_anuales where nombre_corto = ?",
                     {QString::number(proximo + 2)})
                  .toString(),
              QString::number(proximo + 2));
}

TEST_F(Anos, APeriodThatCannotBeStoredFailsWholeAndNothingStays) {
    // Period 5 is refused: the year and its periods are rolled back together, nothing stays.
    sql("insert into periodos_anuales (id_periodo_anual, idf_empresa, ano, nombre_corto) "
        "values ('Y1', 'E1', '2024', '2024')");
    // The exception must exist before the trigger that raises it. Five lies in the middle of the
    // run, so other periods may already have been written when the error comes, and the counts
    // below would show any that stayed.
    sql("create exception ex_prueba 'periodo rechazado por la prueba'");
    sql("create trigger periodos_prueba for periodos_mensuales before insert as begin "
        "if (new.correlativo = 5) then exception ex_prueba; end");
    abrir();
    dialogs.allow("Error de base de datos");
    crear();
    // The one year left is the seeded 2024; a count of 2 would mean that 2025 survived without its
    // periods.
    EXPECT_EQ(anos(), 1);
    EXPECT_EQ(scalar("select count(*) from periodos_mensuales").toLongLong(), 0);
    // The list has to drop the failed row as well, or the next save would try to store it again.
    EXPECT_EQ(w->dw_1->rowCount(), 1);
    EXPECT_EQ(w->dw_1->modifiedCount(), 0);
}

// doce is the first day of the twelfth fiscal month and trece the last day of that same month. The
// closing name takes the calendar year of that date: a year 2027 starting in March reaches
// February 2028, so period 13 falls on 29 February 2028 and is called "Cierre de 2028". With
// twelve periods, trece and nombre_trece are not read.
struct CasoCalendario {
    const char* name;
    int mes_inicial;
    int numero;
    int ano;
    int periodos;
    QDate doce;
    QDate trece;
    const char* nombre_trece;
};

class Calendario : public Anos, public ::testing::WithParamInterface<CasoCalendario> {};

TEST_P(Calendario, PeriodsFollowTheCompanysFiscalCalendar) {
    const CasoCalendario& c = GetParam();
    // The statement has no condition, so each company in the test database gets this calendar. It
    // must run before the year is created, because the periods are laid out from these two
    // columns.
    sql("update empresas set mes_inicial_del_ano_fiscal = ?, numero_de_periodos = ?",
        {c.mes_inicial, c.numero});
    abrir();
    primerAno(QString::number(c.ano));
    crear();
    const QString ano = QString::number(c.ano);
    EXPECT_EQ(scalar("select count(*) from periodos_mensuales").toLongLong(), c.periodos);
    EXPECT_EQ(periodo(ano, 1, "mes").toDate(), QDate(c.ano, c.mes_inicial, 1));
    EXPECT_EQ(periodo(ano, 12, "mes").toDate(), c.doce);
    if (c.periodos == 13) {
        EXPECT_EQ(periodo(ano, 13, "mes").toDate(), c.trece);
        EXPECT_EQ(periodo(ano, 13, "nombre").toString(), c.nombre_trece);
    }
}

// The cases cover a calendar year, a fiscal year ending in a leap February, one crossing the
// year's middle, and one without a closing period. For July 2025, period 1 is 1 July 2025, period
// 12 is 1 June 2026 and the close is 30 June 2026.
INSTANTIATE_TEST_SUITE_P(
    Empresas, Calendario,
    ::testing::Values(CasoCalendario{"EneroATrece", 1, 13, 2026, 13, QDate(2026, 12, 1),
                                     QDate(2026, 12, 31), "Cierre de 2026"},
                      CasoCalendario{"MarzoBisiesto", 3, 13, 2027, 13, QDate(2028, 2, 1),
                                     QDate(2028, 2, 29), "Cierre de 2028"},
                      CasoCalendario{"JulioAJunio", 7, 13, 2025, 13, QDate(2026, 6, 1),
                                     QDate(2026, 6, 30), "Cierre de 2026"},
                      CasoCalendario{"DoceSinCierre", 1, 12, 2026, 12, QDate(2026, 12, 1),
                                     QDate(), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The closing date is a month's end worked out from the date of period 12: 1 December 2015 gives
// 31 December 2015, while 23 December 2015 moves on to 31 January 2016. A closed period 12 (state
// "N") yields no date.
struct CasoCierre {
    const char* name;
    QDate doce;
    const char* estado_doce;
    QDate esperado; // invalid: nothing is added
};

class PeriodoDeCierre : public Anos, public ::testing::WithParamInterface<CasoCierre> {};

TEST_P(PeriodoDeCierre, TheImportButtonAddsPeriodThirteenFromPeriodTwelve) {
    const CasoCierre& c = GetParam();
    agregarAno(2015, 12, 0);
    // Only one year has been added, so the correlativo alone picks out its period 12. The change
    // precedes abrir, so the window already loads the new date and state.
    sql("update periodos_mensuales set mes = ?, periodo_abierto = ? where correlativo = 12",
        {c.doce, c.estado_doce});
    abrir();
    ASSERT_EQ(w->dw_meses->rowCount(), 12);
    // The refusal box is scripted only for the closed case; in the others the button is expected
    // to work without a question.
    if (!c.esperado.isValid())
        dialogs.answer("No puedo agrega periodo 13 cuando el periodo 12 está cerrado");
    w->uo_barra->boton("pb_importar")->click();
    tr().rollback();
    if (!c.esperado.isValid()) {
        EXPECT_EQ(w->dw_meses->rowCount(), 12);
        EXPECT_EQ(scalar("select count(*) from periodos_mensuales").toLongLong(), 12);
        return;
    }
    EXPECT_EQ(periodo("2015", 13, "mes").toDate(), c.esperado);
    EXPECT_EQ(periodo("2015", 13, "secuencia").toLongLong(), 13);
    // The name keeps 2015 even in the case whose closing date falls in January 2016.
    EXPECT_EQ(periodo("2015", 13, "nombre").toString(), "Cierre de 2015");
    // A period added by the button gets the short name "12", unlike the thirteenth period of a
    // year created whole, which gets "Cierre".
    EXPECT_EQ(periodo("2015", 13, "nombre_corto").toString(), "12");
    EXPECT_EQ(w->dw_meses->rowCount(), 13);
    // A second press finds thirteen periods and does nothing.
    w->uo_barra->boton("pb_importar")->click();
    EXPECT_EQ(scalar("select count(*) from periodos_mensuales").toLongLong(), 13);
}

INSTANTIATE_TEST_SUITE_P(
    Fechas, PeriodoDeCierre,
    ::testing::Values(CasoCierre{"PrimeroDeDiciembre", QDate(2015, 12, 1), "S", QDate(2015, 12, 31)},
                      CasoCierre{"DespuesDel22", QDate(2015, 12, 23), "S", QDate(2016, 1, 31)},
                      CasoCierre{"DoceCerrado", QDate(2015, 12, 1), "N", QDate()}),
    [](const auto& info) { return std::string(info.param.name); });

// Each case closes something behind the window's back: cambio is the SQL that does it and aviso
// the text the user must then read.
struct CasoListaVieja {
    const char* name;
    const char* cambio; // committed by another station after the list was read
    const char* aviso;
};

class ListaVieja : public Anos, public ::testing::WithParamInterface<CasoListaVieja> {};

// The list shows month 12 open; the database decides.
TEST_P(ListaVieja, PeriodThirteenIsAddedOnlyOnWhatTheDatabaseHoldsNow) {
    const CasoListaVieja& c = GetParam();
    agregarAno(2015, 12, 0);
    agregarAno(2016, 12, 0);
    abrir();
    // The earlier year is selected on purpose: 2016 follows it, so a closed month there can block
    // the closing period of 2015.
    w->dw_1->setRow(1);
    rt::test::processPosted();
    ASSERT_EQ(w->dw_meses->rowCount(), 12);
    // Confirms that the list is out of date in the intended way, with period 12 open on screen,
    // before the other connection changes the table.
    ASSERT_EQ(w->dw_meses->store().getItemString(12, "periodo_abierto").toString(), "S");
    // A second connection with the same parameters plays the other station. It has to commit,
    // since its change would otherwise stay invisible to the program's own connection.
    rt::Transaction otra;
    ASSERT_TRUE(otra.connect(db->params())) << qPrintable(otra.sqlErrText());
    ASSERT_GE(otra.execute(c.cambio), 0) << qPrintable(otra.sqlErrText());
    ASSERT_TRUE(otra.commit());
    otra.disconnect();
    dialogs.answer(c.aviso);
    w->uo_barra->boton("pb_importar")->click();
    rt::test::processPosted();
    // No answer may be left over: this is the proof that the expected warning really appeared.
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    tr().rollback();
    EXPECT_EQ(scalar("select count(*) from periodos_mensuales where idf_periodo_anual = 'Y2015'")
                  .toLongLong(),
              12);
}

// The first case closes all twelve months of 2015, period 12 among them. The second leaves 2015
// open and closes only January 2016, so the refusal can come only from the later month.
INSTANTIATE_TEST_SUITE_P(
    OtraEstacion, ListaVieja,
    ::testing::Values(
        CasoListaVieja{"DoceCerrado",
                       "update periodos_mensuales set periodo_abierto = 'N' "
                       "where id_periodo_mensual in ('M2015-01', 'M2015-02', 'M2015-03', "
                       "'M2015-04', 'M2015-05', 'M2015-06', 'M2015-07', 'M2015-08', 'M2015-09', "
                       "'M2015-10', 'M2015-11', 'M2015-12')",
                       "No puedo agrega periodo 13 cuando el periodo 12 está cerrado"},
        CasoListaVieja{"EneroSiguienteCerrado",
                       "update periodos_mensuales set periodo_abierto = 'N' "
                       "where id_periodo_mensual = 'M2016-01'",
                       "hay meses posteriores cerrados"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a transaction the command stops before a key is drawn and adds nothing.
TEST_F(Anos, WithoutATransactionNoClosingPeriodIsAddedAndNoKeyIsDrawn) {
    agregarAno(2015, 12, 0);
    abrir();
    ASSERT_EQ(w->dw_meses->rowCount(), 12);
    // A step of 0 reads the generator without advancing it. Generators stand outside transactions,
    // so a key drawn by mistake would still show after a rollback.
    const long long llave = scalar("select gen_id(gen_llaves, 0) from rdb$database").toLongLong();
    // An empty connection leaves the command without a transaction. The real one is put back right
    // after the call, so that what follows has the program's connection again.
    f_asignar_conexion_principal(ConexionPrincipal{});
    w->wf_agregar_periodo_de_cierre();
    conexion = test_support::conectarPrograma(db);
    EXPECT_EQ(w->dw_meses->rowCount(), 12);
    EXPECT_EQ(scalar("select count(*) from periodos_mensuales").toLongLong(), 12);
    EXPECT_EQ(scalar("select gen_id(gen_llaves, 0) from rdb$database").toLongLong(), llave);
}

// Eleven periods is the count just below the limit: the command must explain itself and add
// nothing, neither a month 12 nor a period 13.
TEST_F(Anos, AYearWithFewerThanTwelveMonthsGetsNoClosingPeriod) {
    agregarAno(2015, 11, 0);
    abrir();
    dialogs.answer("doce meses");
    w->wf_importar();
    EXPECT_EQ(scalar("select count(*) from periodos_mensuales").toLongLong(), 11);
}

// The expected counter is the larger of the number of documents and the highest secuencia: 5
// documents with a last number of 7 give 7, and 7 documents with a last number of 5 also give 7.
// Answer 2 leaves the counter alone.
struct CasoRecuento {
    const char* name;
    int documentos;
    int ultima; // highest secuencia; 0: none has one
    int respuesta;
    long esperado;
};

class Recuento : public Anos, public ::testing::WithParamInterface<CasoRecuento> {};

TEST_P(Recuento, TheCounterIsTheLargerOfTheTwoFigures) {
    const CasoRecuento& c = GetParam();
    agregarAno(2024, 12, 0);
    for (int i = 0; i < c.documentos; ++i)
        agregarDocumento(mes(2024, 2), {{"A", "1.00"}, {"B", "-1.00"}});
    // Numbers already given to the documents are cleared first, so that ultima, set on a single
    // document, is the only secuencia in play. With ultima at 0 all stay null and the document
    // count decides.
    sql("update documentos_contables set secuencia = null");
    if (c.ultima)
        sql("update documentos_contables set secuencia = ? where id_documento_contable = "
            "(select max(id_documento_contable) from documentos_contables)",
            {c.ultima});
    // 42 differs from each figure a recount can produce here, so an untouched counter cannot pass
    // for a recalculated one. With no documents it must drop to 0.
    sql("update periodos_mensuales set sq_doctos_en_periodo = 42");
    abrir();
    // Row 2 is February, the month that received the documents.
    w->dw_meses->setRow(2);
    dialogs.answer("¿Está seguro que desea recalcular el correlativo?", c.respuesta);
    w->wf_recontar();
    EXPECT_EQ(w->dw_meses->store().getItem(2, "sq_doctos_en_periodo").toLongLong(), c.esperado);
    // A pending change until the save.
    EXPECT_EQ(w->wf_salvar_listas(), 1);
    tr().rollback();
    EXPECT_EQ(periodo("2024", 2, "sq_doctos_en_periodo").toLongLong(), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(Figuras, Recuento,
                         ::testing::Values(CasoRecuento{"UltimaMayor", 5, 7, 1, 7},
                                           CasoRecuento{"DocumentosMayor", 7, 5, 1, 7},
                                           CasoRecuento{"SinSecuencia", 5, 0, 1, 5},
                                           CasoRecuento{"SinDocumentos", 0, 0, 1, 0},
                                           CasoRecuento{"RespuestaNo", 5, 7, 2, 42}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Anos, ResizingFillsTheWindowWithTheYearsAboveAndThePeriodsBelow) {
    agregarAno(2024, 12, 0);
    abrir();
    // The second size is smaller than the first, so the layout must be able to shrink as well as
    // grow.
    for (const QSize area : {QSize(1100, 800), QSize(700, 600)}) {
        w->widget()->resize(area);
        w->triggerEvent("resize");
        const QRect tab = w->tab_1->geometry();
        EXPECT_EQ(tab.width(), area.width());
        // QRect::bottom() is the last row inside the rectangle, one less than top plus height. For
        // a height of 800 it is 799, hence the + 1.
        EXPECT_EQ(tab.bottom() + 1, area.height());
        EXPECT_GT(tab.top(), 0); // below the bar
        const QRect anos = w->dw_1->widget()->geometry();
        const QRect meses = w->tab_detalle->geometry();
        // The years list leaves 10 pixels of the page's width free, and the periods below end 5
        // pixels above its lower edge.
        EXPECT_EQ(anos.width(), w->tabpage_1->width() - 10);
        EXPECT_GT(meses.top(), anos.bottom());
        EXPECT_EQ(meses.bottom() + 1, w->tabpage_1->height() - 5);
    }
}

TEST_F(Anos, TheClosingPeriodButtonKeepsItsTipWhenTheYearChanges) {
    agregarAno(2023, 12, 0);
    agregarAno(2024, 12, 0);
    abrir();
    const QString tip = QStringLiteral("Agregar el periodo de cierre (13)");
    EXPECT_EQ(w->uo_barra->boton("pb_importar")->tipText(), tip);
    // Moves to the other year and runs the posted events, so the button is read only after the
    // window has reacted to the new row.
    w->dw_1->setRow(2);
    rt::test::processPosted();
    EXPECT_TRUE(w->uo_barra->boton("pb_importar")->visible());
    EXPECT_EQ(w->uo_barra->boton("pb_importar")->tipText(), tip);
}

TEST_F(Anos, ChangingTheYearSendsTheEditAndShowsTheOtherYear) {
    agregarAno(2023, 12, 0);
    // The years differ in their number of periods, 12 and 13, so the row count alone tells which
    // one is shown.
    agregarAno(2024, 13, 0);
    abrir();
    w->dw_1->setRow(1);
    rt::test::processPosted();
    ASSERT_EQ(w->dw_meses->rowCount(), 12);
    // This edit is still unsaved when the selection moves. The periods list then holds 2024, so
    // the later save can store the change to March 2023 only if it was sent to the database before
    // the list was refilled.
    w->dw_meses->setItem(3, "nombre", rt::Value(QStringLiteral("Marzo cambiado")));
    w->dw_1->setRow(2);
    rt::test::processPosted();
    EXPECT_EQ(w->dw_meses->rowCount(), 13);
    EXPECT_EQ(w->wf_salvar_listas(), 1);
    tr().rollback();
    EXPECT_EQ(periodo("2023", 3, "nombre").toString(), "Marzo cambiado");
}

} // namespace
