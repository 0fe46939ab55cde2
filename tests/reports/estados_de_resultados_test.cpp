/*
 * Runs the two semester income statements on the demo books and compares the rows they build with
 * sums taken straight from the database. A window test registers an answer for the parameter form,
 * opens the window, lets the posted events run and then reads the result from dw_1. Other tests
 * open no window: they call the row functions on a DataStore filled by hand, or give the
 * definition reader a piece of YAML. The statement's own definition links both ways, as the
 * hand-filled store takes its data object, columns and SQL from it. Several cases set company-wide
 * globals, which must happen before the call that reads them.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "companion/core/estados_de_resultados.h"
#include "companion/core/globals.h"
#include "dialogs/wp_basica.h"
#include "reports/definidos/definicion_de_reporte.h"
#include "reports/definidos/filas_de_cuentas.h"
#include "reports/definidos/wr_reporte_definido.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "tests/reports/reportes_support.h"

// The semester income statements: month titles from the year's periods, the parameters each
// window remembers, the completion, roll-up, level cut and zero rows, the automatic profit row,
// and the figures against an independent sum over the journal lines of the demo books.
namespace {

using reportes_test::Reportes;
using rt::Value;

const QString kPrimero = QStringLiteral("wr_edr_acum_1semes_porcentajes");
const QString kSegundo = QStringLiteral("wr_edr_acum_2semes_porcentajes");

// Expected texts hold accents and «» in UTF-8, so they are decoded here before being compared with
// the strings of the program.
QString d(const char* s) {
    return QString::fromUtf8(s);
}

// The result is empty for text that is no number. Callers take value(), so a mistyped amount
// throws instead of passing as zero.
std::optional<rt::Decimal> dinero(const char* s) {
    return rt::Decimal::parse(QString::fromLatin1(s));
}

// Common ground for the window tests: it finds or creates the fiscal year, answers the parameter
// form and reads figures back by account code. The derived fixtures add either parameters or a
// store of their own.
class EstadoDeResultados : public Reportes {
protected:
    static QString ano2024() {
        return scalar("select id_periodo_anual from periodos_anuales where idf_empresa = ? and "
                      "ano = '2024'",
                      {Value(empresa())})
            .toString();
    }
    // A fiscal year of the demo company with monthly periods from `primerMes` of 2025, the
    // first of `cuantos` (the thirteenth, when reached, as the closing period).
    static QString anoDePrueba(int primerMes, int cuantos) {
        // The arguments make up the id, so (6, 7) gives X6_7 with periods X6_7_1 to X6_7_7. Two
        // different years can live side by side, but a second call with the same pair would insert
        // the same ids again.
        const QString id = QStringLiteral("X%1_%2").arg(primerMes).arg(cuantos);
        EXPECT_EQ(tr().execute("insert into periodos_anuales (id_periodo_anual, idf_empresa, ano, "
                               "nombre) values (?, ?, '2025', 'Año de prueba')",
                               {Value(id), Value(empresa())}),
                  0)
            << qPrintable(tr().sqlErrText());
        for (int i = 0; i < cuantos; ++i) {
            // The sequence number counts from 1 whatever month the year begins with: in a year
            // from June, June is period 1. Titles must therefore come from the period's date and
            // not from its number.
            const int correlativo = i + 1;
            // The cap matters for thirteen periods from January: i = 12 would give month 13, which
            // is no valid date, so the closing period is dated December like the twelfth.
            const int mes = std::min(12, primerMes + i);
            EXPECT_EQ(tr().execute("insert into periodos_mensuales (id_periodo_mensual, "
                                   "idf_periodo_anual, correlativo, mes) values (?, ?, ?, ?)",
                                   {Value(id + QStringLiteral("_%1").arg(correlativo)), Value(id),
                                    Value(correlativo), Value(QDate(2025, mes, 1))}),
                      0)
                << qPrintable(tr().sqlErrText());
        }
        return id;
    }
    // Opens the window and answers its form with `valores` (after checking what it offered).
    wr_reporte_definido* correr(const QString& clase, const std::map<QString, Value>& valores,
                                std::map<QString, QString>* ofrecidos = nullptr) {
        // The answer has to be in place before the window opens, because the form comes up during
        // the opening or in the posted events run after it. The cast gives null for a window of
        // another type, which callers check before they use it.
        responder(valores, ofrecidos);
        auto* w = dynamic_cast<wr_reporte_definido*>(abrir(clase));
        rt::test::processPosted();
        return w;
    }
    void responder(const std::map<QString, Value>& valores,
                   std::map<QString, QString>* ofrecidos = nullptr, bool cancelar = false) {
        // The handler runs after this method has returned, so it captures by copy. That covers the
        // values, but ofrecidos is only a pointer: the map behind it must outlive the run of the
        // form.
        responses.on("wp_basica", [=](rt::Window* v) {
            auto* f = dynamic_cast<wp_basica*>(v);
            ASSERT_NE(f, nullptr);
            // Read before anything is set, so the map holds what the form itself offered. A null
            // is kept as "<null>", which tells it from an empty text.
            if (ofrecidos)
                for (const char* c :
                     {"ano", "nivel", "ceros", "folio", "excluir_cierres", "palabra_folio"}) {
                    const Value x = f->dw_1->getItem(1, c);
                    (*ofrecidos)[c] = x.isNull() ? QStringLiteral("<null>") : x.toString();
                }
            // Cancelling comes before the values are set, so a cancelled form is left as it was
            // offered.
            if (cancelar) {
                f->pb_cancelar_clicked();
                return;
            }
            for (const auto& [col, x] : valores)
                ASSERT_EQ(f->dw_1->setItem(1, col, x), 1) << qPrintable(col);
            // A form that refuses its values stays open after accepting. It is then cancelled, so
            // that the window behind it can go on.
            f->pb_aceptar_clicked();
            if (v->isOpen())
                f->pb_cancelar_clicked();
        });
    }
    // An account without a row gives a null value, not an error. Together with dec() it reads as
    // 0.00, so a figure check alone does not prove that the row exists.
    static Value item(wr_reporte_definido* w, const QString& cuenta, const QString& columna) {
        const long r =
            w->dw_1->find(QStringLiteral("cuenta='%1'").arg(cuenta), 1, w->dw_1->rowCount());
        return r > 0 ? w->dw_1->getItem(r, columna) : Value();
    }
    // Null counts as zero here. Tests that must tell the two apart look at isNull() or use the
    // text of enero() instead.
    static rt::Decimal dec(const Value& v) { return v.isNull() ? rt::Decimal() : v.toDecimal(); }
};

// --- month titles ---------------------------------------------------------------------------

struct Meses {
    const char* nombre;
    int primerMes;
    // From 0 to 13 in the cases below. Beyond twelve there is no further title to fill.
    int cuantos;
    const char* titulos; // the twelve, joined by "|"
};

class TitulosDeMeses : public EstadoDeResultados, public ::testing::WithParamInterface<Meses> {};

TEST_P(TitulosDeMeses, ComeFromTheYearsPeriodsInOrder) {
    const Meses& m = GetParam();
    const QString ano = anoDePrueba(m.primerMes, m.cuantos);
    // The new year has no journal lines, so the rows can come only from the completion with the
    // chart. "S" keeps them although their amounts are zero.
    wr_reporte_definido* w = correr(kPrimero, {{"ano", Value(ano)}, {"ceros", Value("S")}});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->meses().join('|'), d(m.titulos));
    // The headings of the printed months carry them too; the statement is built all the same.
    EXPECT_EQ(w->dw_1->describe("cantidad_01_t.text"), w->meses().value(0));
    EXPECT_GT(w->dw_1->rowCount(), 0) << "completed with the chart";
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Twelve titles always need eleven bars. The year from June fills seven titles, and the five bars
// after DIC-2025 stand for five empty ones; with no periods at all just the eleven bars remain.
INSTANTIATE_TEST_SUITE_P(
    Periodos, TitulosDeMeses,
    ::testing::Values(
        // The closing (thirteenth) period never names a month.
        Meses{"enero_con_cierre", 1, 13,
              "ENE-2025|FEB-2025|MAR-2025|ABR-2025|MAY-2025|JUN-2025|JUL-2025|AGO-2025|"
              "SEPT-2025|OCT-2025|NOV-2025|DIC-2025"},
        Meses{"siete_desde_junio", 6, 7,
              "JUN-2025|JUL-2025|AGO-2025|SEPT-2025|OCT-2025|NOV-2025|DIC-2025|||||"},
        Meses{"septiembre_primero", 9, 1, "SEPT-2025|||||||||||"},
        Meses{"sin_periodos", 1, 0, "|||||||||||"}),
    [](const auto& i) { return std::string(i.param.nombre); });

// --- parameters -----------------------------------------------------------------------------

TEST_F(EstadoDeResultados, RemembersWhatWasAcceptedPerWindowAndStartsAfreshInANewOne) {
    // One map per opening of the form. They are filled before the answers are written, so primera
    // shows the defaults although the same run then sets level 2 and folio 40000.
    std::map<QString, QString> primera, segunda, nueva;
    wr_reporte_definido* w = correr(kPrimero,
                                    {{"ano", Value(ano2024())},
                                     {"nivel", Value(2)},
                                     {"ceros", Value("S")},
                                     {"folio", Value(40000)},
                                     {"excluir_cierres", Value("S")},
                                     {"palabra_folio", Value("S")}},
                                    &primera);
    ASSERT_NE(w, nullptr);
    // First run: level of the format, folio 0.
    EXPECT_EQ(primera["nivel"], "5");
    EXPECT_EQ(primera["folio"], "0");
    EXPECT_EQ(w->dw_1->describe("t_titulo.text"),
              d("Estado de resultados detallado por mes con porcentaje. Primer semestre"));
    // A folio beyond 16 bits is kept whole; "S" leaves the word out.
    EXPECT_EQ(w->dw_1->describe("c_pagina.expression"), "string(page() + 39999)");
    EXPECT_EQ(w->dw_1->describe("t_palabra_folio.text"), "");

    // The toolbar's retrieve asks again offering what was accepted; a cancel changes nothing.
    const long filas = w->dw_1->rowCount();
    // No values are needed: the handler notes what is offered and cancels. It replaces the answer
    // of the first run, which would otherwise accept the form again.
    responder({}, &segunda, /*cancelar=*/true);
    w->dw_1->postEvent("ue_recuperar");
    // postEvent only queues the event, so the form appears here and segunda stays empty until this
    // call.
    rt::test::processPosted();
    EXPECT_EQ(segunda["nivel"], "2");
    EXPECT_EQ(segunda["ceros"], "S");
    EXPECT_EQ(segunda["folio"], "40000");
    EXPECT_EQ(segunda["excluir_cierres"], "S");
    EXPECT_EQ(segunda["palabra_folio"], "S");
    EXPECT_EQ(segunda["ano"], ano2024());
    EXPECT_EQ(w->dw_1->rowCount(), filas);

    // Another window of the class starts from the defaults again.
    wr_reporte_definido* otra = correr(kPrimero, {{"ano", Value(ano2024())}}, &nueva);
    ASSERT_NE(otra, nullptr);
    EXPECT_EQ(nueva["nivel"], "5");
    EXPECT_EQ(nueva["folio"], "0");
    EXPECT_EQ(nueva["palabra_folio"], "<null>");
    // Without "S" the word is "Folio" (it shows with a folio above 0).
    EXPECT_EQ(otra->definicion().parametros.size(), 6u);
    // The empty map accepts the form just as it is offered. The second semester's definition takes
    // one parameter fewer than the first one's six.
    EXPECT_EQ(
        dynamic_cast<wr_reporte_definido*>(correr(kSegundo, {}))->definicion().parametros.size(),
        5u);
}

TEST_F(EstadoDeResultados, AnApostropheInTheCompanysNameReachesTheHeaderAsItIs) {
    // Both names are set before the window opens, since its header is filled from these globals.
    // Reading them back must give the bare apostrophe, with no doubling or escape sign left over
    // from quoting.
    gs_nombre_empresa = QStringLiteral("O'Brien");
    gs_razon_social = QStringLiteral("Comercial O'Brien, S.A.");
    wr_reporte_definido* w = correr(kSegundo, {{"ano", Value(ano2024())}});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dw_1->describe("t_empresa.text"), "O'Brien");
    EXPECT_EQ(w->dw_1->describe("t_nombre_largo.text"), "Comercial O'Brien, S.A.");
    EXPECT_GT(w->dw_1->rowCount(), 0);
}

TEST_F(EstadoDeResultados, HeaderNamesTheCompanyItsLongNameAndTheYearInThatOrder) {
    const QString ano = ano2024();
    const QString nombreDelAno = f_nombre_periodo_anual(ano);
    // With an empty name the check on t_parametros further down would pass on the label "Período:
    // " alone.
    ASSERT_FALSE(nombreDelAno.isEmpty());
    for (const QString& clase : {kPrimero, kSegundo}) {
        SCOPED_TRACE(qPrintable(clase));
        wr_reporte_definido* w = correr(clase, {{"ano", Value(ano)}});
        ASSERT_NE(w, nullptr);
        // Made anew for each window and removed with its files at the end of the pass, so the
        // second PDF cannot be mistaken for the first.
        QTemporaryDir dir;
        const QString path = dir.filePath("r.pdf");
        ASSERT_EQ(w->dw_1->saveAs(path, rt::SaveAsType::PDF), 1);
        QProcess p;
        // The option -layout keeps the text in its printed arrangement, so the lines can be
        // checked from the top of the page down. The last "-" sends the text to standard output
        // instead of a file.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        ASSERT_FALSE(texto.isEmpty()) << "pdftotext missing";
        // Empty lines are dropped, so that index 0 is the first line with content and the spacing
        // of the header does not shift the others.
        const QStringList lineas = texto.split('\n', Qt::SkipEmptyParts);
        ASSERT_GE(lineas.size(), 4);
        // The blank after the short name tells it from the long name, which goes on with a comma.
        // As the line is trimmed first, some other text must follow on the same line for this to
        // hold.
        EXPECT_TRUE(lineas[0].trimmed().startsWith(d("Comercial Demostración "))) << qPrintable(texto);
        EXPECT_TRUE(lineas[1].contains(d("Comercial Demostración, Sociedad Anónima")));
        EXPECT_TRUE(lineas[2].contains("NIT: 5829417-1"));
        EXPECT_TRUE(w->dw_1->describe("t_parametros.text").startsWith(d("Período: ") + nombreDelAno));
        // The signature lines close the statement.
        EXPECT_GT(texto.lastIndexOf("Representante legal"), texto.lastIndexOf("Utilidad"));
        // The pattern allows any width of blank space between the two signatures but no word,
        // which shows them next to each other.
        EXPECT_TRUE(texto.contains(QRegularExpression("Representante legal\\s+Contador")));
    }
}

struct Palabra {
    const char* nombre;
    Value valor;
    const char* palabra;
};

class PalabraDelFolio : public EstadoDeResultados, public ::testing::WithParamInterface<Palabra> {};

TEST_P(PalabraDelFolio, OnlyAnExactSLeavesTheWordOut) {
    wr_reporte_definido* w = correr(
        kPrimero,
        {{"ano", Value(ano2024())}, {"folio", Value(3)}, {"palabra_folio", GetParam().valor}});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dw_1->describe("t_palabra_folio.text"), d(GetParam().palabra));
    // The expression adds the folio less one, because page() starts at 1: folio 3 gives 1 + 2 = 3
    // on the first page.
    EXPECT_EQ(w->dw_1->describe("c_pagina.expression"), "string(page() + 2)");
}

// The lower-case s, the empty text and the null stand apart because a loose comparison could take
// any of them for "S" or for no word at all.
INSTANTIATE_TEST_SUITE_P(
    Valores, PalabraDelFolio,
    ::testing::Values(Palabra{"S", Value("S"), ""}, Palabra{"s", Value("s"), "Folio"},
                      Palabra{"N", Value("N"), "Folio"}, Palabra{"vacia", Value(""), "Folio"},
                      Palabra{"nula", Value::null(Value::Type::String), "Folio"}),
    [](const auto& i) { return std::string(i.param.nombre); });

struct Refusal {
    const char* nombre;
    const char* columna;
    int valor;
    const char* mensaje;
};

class ParametroRechazado : public EstadoDeResultados,
                           public ::testing::WithParamInterface<Refusal> {};

TEST_P(ParametroRechazado, KeepsTheFormOpenWithAMessage) {
    // The answer waits for the message with this text. That none is pending at the end shows that
    // the message really came up and took it.
    dialogs.answer(GetParam().mensaje);
    bool abierta = false;
    // Capturing by reference is enough here, as the handler runs while this test body is still
    // active and abierta must be seen outside it.
    responses.on("wp_basica", [&](rt::Window* v) {
        auto* f = dynamic_cast<wp_basica*>(v);
        ASSERT_NE(f, nullptr);
        f->dw_1->setItem(1, "ano", Value(ano2024()));
        f->dw_1->setItem(1, GetParam().columna, Value(GetParam().valor));
        f->pb_aceptar_clicked();
        // Noted before the cancel, which closes the form itself and would hide whether the refusal
        // had kept it open.
        abierta = v->isOpen();
        if (abierta)
            f->pb_cancelar_clicked();
    });
    auto* w = dynamic_cast<wr_reporte_definido*>(abrir(kPrimero));
    rt::test::processPosted();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(abierta);
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    // Without accepted parameters there is no retrieval, so the window stays open but empty.
    EXPECT_EQ(w->dw_1->rowCount(), 0);
}

// Both values lie one step outside the range: -1 below the lowest folio and 6 above the five
// levels of the format.
INSTANTIATE_TEST_SUITE_P(
    Entradas, ParametroRechazado,
    ::testing::Values(Refusal{"folio_negativo", "folio", -1, "no puede ser negativo"},
                      Refusal{"nivel_sobre_el_formato", "nivel", 6, "debe estar entre 1 y 5"}),
    [](const auto& i) { return std::string(i.param.nombre); });

// --- completion and roll-up on a fixture ----------------------------------------------------

// The statement's own data object with rows given by hand.
class FilasDelEstado : public EstadoDeResultados {
protected:
    // Finds the first semester's definition by its class and builds the store from it, so the row
    // functions meet the real columns of the statement. The assertions stop the set-up early,
    // since nothing after them can work without a definition or a valid store.
    void SetUp() override {
        EstadoDeResultados::SetUp();
        const DefinicionDeReporte* def = nullptr;
        for (const auto& x : f_definiciones_de_reportes())
            if (x->clase == kPrimero)
                def = x.get();
        ASSERT_NE(def, nullptr);
        // Borrowed, not owned: the pointer is good only as long as the list of definitions keeps
        // its entry.
        def_ = def;
        QString error;
        ASSERT_EQ(ds.create(QString::fromUtf8(def->dataObjectYaml({})), &error), 1)
            << qPrintable(error);
        // The name that appended parents receive; it is set to a known text so that the tests can
        // compare it.
        gs_nombre_cuenta_agregada = QStringLiteral("Cuenta agregada");
    }
    long fila(const char* cuenta, const Value& nivel, const Value& enero,
              const Value& clasificacion = Value(6)) {
        // Row 0 means at the end, so rows keep the order of the calls and the first one stays row
        // 1. Only January gets an amount; the other months stay null unless a row function fills
        // them.
        const long r = ds.insertRow(0);
        ds.setItem(r, "cuenta", Value(cuenta));
        ds.setItem(r, "nivel_de_la_cuenta", nivel);
        ds.setItem(r, "clasificacion", clasificacion);
        ds.setItem(r, "cantidad_01", enero);
        return r;
    }
    // Gives three kinds of result: the amount with two places, "null" for a row without amount and
    // "none" for no row. The tests rely on this to tell an appended account from a missing one.
    // With duplicate codes the first row wins.
    QString enero(const char* cuenta) {
        for (long r = 1; r <= ds.rowCount(); ++r)
            if (ds.getItem(r, "cuenta").toString() == QLatin1String(cuenta)) {
                const Value v = ds.getItem(r, "cantidad_01");
                return v.isNull() ? QStringLiteral("null") : v.toDecimal().format("0.00");
            }
        return QStringLiteral("none");
    }
    // The roll-up takes its columns from the definition and goes up as far as level 1. The last
    // argument names the column in which an appended parent gets its name.
    int acumular() {
        return f_acumular_niveles(ds, def_->acumular.columnas, 1, "nombre_de_cuenta");
    }
    rt::DataStore ds;
    const DefinicionDeReporte* def_ = nullptr;
};

TEST_F(FilasDelEstado, RollUpAddsEachLevelIntoTheOneAboveAppendingMissingParents) {
    // Mask #.#.##.##.###: 6 / 61 / 6101 / 610101 / 610101001.
    fila("610101001", Value(5), Value(dinero("100.10").value()));
    fila("610101002", Value(5), Value(dinero("0.90").value()));
    fila("610102001", Value(5.0), Value());               // null amount counts 0
    fila("6101", Value(3.7), Value(dinero("5").value())); // 3.7 is level 3, own amount kept
    fila("610199999001", Value(7), Value(dinero("1000").value())); // deeper: added nowhere
    fila("699", Value(), Value(dinero("1000").value()));           // no level
    // The result is 1 for a roll-up that went through, also when there was nothing to add, so it
    // is no count of rows.
    EXPECT_EQ(acumular(), 1);
    EXPECT_EQ(enero("610101"), "101.00"); // two children under a missing parent
    EXPECT_EQ(enero("610102"), "0.00");   // null children become 0
    // Its own 5.00 plus 101.00 from 610101 and 0.00 from 610102. Nothing else lies below 61 and 6,
    // so they carry the same sum. Had either of the rows with 1000 been added in, it would show at
    // once.
    EXPECT_EQ(enero("6101"), "106.00");
    EXPECT_EQ(enero("61"), "106.00");
    EXPECT_EQ(enero("6"), "106.00");
    // Without a level the row belongs to no step of the roll-up: it keeps its amount and gives
    // nothing to a parent.
    EXPECT_EQ(enero("699"), "1000.00");
    // The appended parents carry the agreed name, the level above and the child's class.
    const long r = ds.find("cuenta='610101'", 1, ds.rowCount());
    ASSERT_GT(r, 0);
    EXPECT_EQ(ds.getItem(r, "nombre_de_cuenta").toString(), "Cuenta agregada");
    EXPECT_EQ(ds.getItem(r, "nivel_de_la_cuenta").toLongLong(), 4);
    EXPECT_EQ(ds.getItem(r, "clasificacion").toLongLong(), 6);
    // Months without figures stay as they were below and 0 above.
    EXPECT_TRUE(ds.getItem(1, "cantidad_02").isNull());
    // The children have no February amount, yet their parent shows zero and not null, because the
    // sums start from 0.
    EXPECT_EQ(ds.getItem(r, "cantidad_02").toDecimal().format("0.00"), "0.00");
}

TEST_F(FilasDelEstado, RollUpOfAnEmptyStoreOrAOneLevelFormatChangesNothing) {
    EXPECT_EQ(acumular(), 1);
    EXPECT_EQ(ds.rowCount(), 0);
    // With a single level there is no parent to add to, so the row must stay untouched: its null
    // does not even turn into 0.
    gi_niveles_cuenta = 1;
    fila("6", Value(1), Value());
    EXPECT_EQ(acumular(), 1);
    EXPECT_EQ(ds.rowCount(), 1);
    EXPECT_TRUE(ds.getItem(1, "cantidad_01").isNull());
}

TEST_F(FilasDelEstado, CompletionAppendsTheChartsMissingAccountsOnceWithoutAmounts) {
    fila("610101001", Value(5), Value(dinero("7").value()));
    const QString sql = def_->completar.sql;
    QString error;
    // The chart once and an account delivered twice (a union): each code appended once.
    const QString dos = QStringLiteral(
        "select cuenta, nombre_de_la_cuenta, uso_de_la_cuenta, nivel_de_la_cuenta, "
        "clasificacion from cuentas_contables where idf_empresa = ? and cuenta = '6101' union all "
        "select cuenta, nombre_de_la_cuenta, uso_de_la_cuenta, nivel_de_la_cuenta, clasificacion "
        "from cuentas_contables where cuenta = '6101'");
    EXPECT_EQ(f_completar_con_cuentas(ds, tr(), dos, {Value(empresa())}, def_->completar.columnas,
                                      &error),
              1);
    // Two rows by now: the one given by hand and 6101, which the query above delivered twice but
    // which was added once.
    const long antes = ds.rowCount();
    const long agregadas = f_completar_con_cuentas(ds, tr(), sql, {Value(empresa())},
                                                   def_->completar.columnas, &error);
    // Counts the accounts of classes 4 to 6 that the store lacks. The two codes it holds already
    // are left out, so any duplicate or skipped account changes the number.
    const long esperadas =
        scalar("select count(*) from cuentas_contables where idf_empresa = ? and clasificacion "
               "between 4 and 6 and cuenta not in ('610101001', '6101')",
               {Value(empresa())})
            .toLongLong();
    EXPECT_EQ(agregadas, esperadas);
    EXPECT_EQ(ds.rowCount(), antes + esperadas);
    EXPECT_EQ(enero("610101001"), "7.00"); // the retrieved row keeps its amount
    // The completion leaves amounts empty. Zeros come later, with the roll-up.
    EXPECT_EQ(enero("6101"), "null");
    const long r = ds.find("cuenta='6101'", 1, ds.rowCount());
    EXPECT_EQ(ds.getItem(r, "uso_de_la_cuenta").toString(), "T");
    EXPECT_EQ(ds.getItem(r, "nivel_de_la_cuenta").toLongLong(), 3);
    // The query calls this column nombre_de_la_cuenta and the store nombre_de_cuenta, so the
    // values are placed by their position in completar.columnas and not by name.
    EXPECT_FALSE(ds.getItem(r, "nombre_de_cuenta").toString().isEmpty());
    // Appended accounts receive the sums of those below them.
    acumular();
    // The 7.00 climbs from 610101001 through 610101. The other accounts below 6101 came without
    // amounts and add nothing.
    EXPECT_EQ(enero("6101"), "7.00");
    // A cursor that fails is an error with the database's text, not the end of the chart.
    EXPECT_EQ(f_completar_con_cuentas(ds, tr(), "select cuenta from no_existe where 1 = ?",
                                      {Value(1)}, {"cuenta"}, &error),
              -1);
    // A count cannot be negative, so -1 marks the failure and the text tells the reason.
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(FilasDelEstado, AnApostropheInACodeIsJustACode) {
    fila("61'01001", Value(5), Value(dinero("3").value()));
    EXPECT_EQ(acumular(), 1);
    // The parents are the first 1, 2, 4 and 6 characters of the code, as the mask divides it: 6,
    // 61, 61'0 and 61'010. With the row itself that makes five. The apostrophe takes up a place
    // like any digit.
    EXPECT_EQ(ds.rowCount(), 5); // its four parents appended, nothing refused
}

// --- the format's account steps -------------------------------------------------------------

struct Rechazo {
    const char* nombre;
    const char* yaml; // after a common head with the account columns
    // The beginning of the message is enough, since the test compares with startsWith; the file
    // name and line are part of it.
    const char* error;
};

class PasosRechazados : public ::testing::TestWithParam<Rechazo> {};

const char* const kCabeza =
    "clase: wr_x\ntitulo: X\nsql: select '1' cuenta, 1 nivel_de_la_cuenta, 4 clasificacion, 0 "
    "importe from rdb$database\ncolumnas:\n  - {nombre: cuenta, tipo: \"char(30)\"}\n  - "
    "{nombre: nivel_de_la_cuenta, tipo: long}\n  - {nombre: clasificacion, tipo: long}\n  - "
    "{nombre: importe, tipo: \"decimal(2)\"}\nparametros:\n  - {columna: nivel}\n";

// A refused definition gives a null pointer, never a partly read one, and the message has to lead
// to the place in the text.
TEST_P(PasosRechazados, AreRefusedNamingTheLine) {
    QString error;
    const QByteArray yaml = QByteArray(kCabeza) + GetParam().yaml;
    EXPECT_EQ(f_leer_definicion_de_reporte(yaml, "r.yaml", &error), nullptr);
    EXPECT_TRUE(error.startsWith(d(GetParam().error))) << qPrintable(error);
}

TEST(PasosDeCuentas, AWholeDefinitionReadsBack) {
    QString error;
    // The value mes_12 is accepted because «meses» is given as well; the case mes_sin_meses below
    // shows the refusal without it.
    const QByteArray yaml =
        QByteArray(kCabeza) +
        "recordar: ventana\nmeses: {parametro: nivel}\nargumentos:\n  - {nombre: m, valor: "
        "mes_12}\ncompletar: {sql: \"select cuenta from cuentas_contables where idf_empresa = "
        "?\", columnas: [cuenta]}\nacumular: {columnas: [importe], nombre: cuenta}\n"
        "limitar_nivel: {parametro: nivel}\nquitar_filas: {parametro: nivel, valor: \"1\", "
        "cuando: \"importe = 0\"}\n";
    auto def = f_leer_definicion_de_reporte(yaml, "r.yaml", &error);
    ASSERT_NE(def, nullptr) << qPrintable(error);
    EXPECT_EQ(def->recordar, "ventana");
    // The text names no upper level, so this is the default: sums go all the way up to level 1.
    EXPECT_EQ(def->acumular.hasta, 1);
    EXPECT_EQ(def->limitar_nivel_parametro, "nivel");
    EXPECT_TRUE(def->conPasosDeCuentas());
}

INSTANTIATE_TEST_SUITE_P(
    Formato, PasosRechazados,
    ::testing::Values(
        Rechazo{"acumular_sin_nombre", "acumular: {columnas: [importe]}\n",
                "r.yaml, línea 11: la acumulación lleva «columnas», «nombre»"},
        Rechazo{"acumular_columna_desconocida",
                "acumular: {columnas: [cantidad_01], nombre: cuenta}\n",
                "r.yaml, línea 11: columna desconocida «cantidad_01»"},
        Rechazo{"completar_sin_codigo_primero",
                "completar: {sql: \"select 1 from rdb$database\", columnas: [importe]}\n",
                "r.yaml, línea 11: la completación lleva «sql» y «columnas», la primera "
                "«cuenta»"},
        Rechazo{"mes_sin_meses", "argumentos:\n  - {nombre: m, valor: mes_01}\n",
                "r.yaml, línea 12: el valor «mes_01» necesita «meses»"},
        Rechazo{"limite_de_parametro_desconocido", "limitar_nivel: {parametro: ceros}\n",
                "r.yaml, línea 11: el límite de nivel nombra el parámetro desconocido «ceros»"},
        Rechazo{"quitar_sin_regla", "quitar_filas: {parametro: nivel, valor: \"N\"}\n",
                "r.yaml, línea 11: las filas quitadas llevan «cuando»"},
        Rechazo{"recordar_en_otro_lugar", "recordar: disco\n",
                "r.yaml, línea 11: «recordar» «disco» desconocido"},
        Rechazo{"clave_desconocida", "acumulado: {columnas: [importe]}\n",
                "r.yaml, línea 11: clave desconocida «acumulado»"}),
    [](const auto& i) { return std::string(i.param.nombre); });

// --- automatic profit row -------------------------------------------------------------------

struct Mascara {
    const char* nombre;
    const char* mascara;
    const char* codigo;
};

class CodigoDeUtilidad : public ::testing::TestWithParam<Mascara> {};

TEST_P(CodigoDeUtilidad, IsANineForEachDigitOfTheMask) {
    EXPECT_EQ(f_codigo_de_utilidad_automatica(d(GetParam().mascara)), d(GetParam().codigo));
}

// Separators count for nothing: #-##-### has six # signs and gives 999999, ##.## has four and
// gives 9999. A mask without any gives an empty code.
INSTANTIATE_TEST_SUITE_P(Mascaras, CodigoDeUtilidad,
                         ::testing::Values(Mascara{"guiones", "#-##-###", "999999"},
                                           Mascara{"puntos", "##.##", "9999"},
                                           Mascara{"sin_digitos", "..-", ""},
                                           Mascara{"vacia", "", ""}),
                         [](const auto& i) { return std::string(i.param.nombre); });

class FilaDeUtilidad : public EstadoDeResultados {
protected:
    // Builds a small store with a single amount column instead of twelve months, holding just the
    // columns that f_agregar_utilidad is tested on.
    void SetUp() override {
        EstadoDeResultados::SetUp();
        QString error;
        ASSERT_EQ(ds.create("style: tabular\ncolumns:\n"
                            "  - {name: cuenta, type: char(30)}\n"
                            "  - {name: nombre_de_cuenta, type: char(100)}\n"
                            "  - {name: nivel_de_la_cuenta, type: long}\n"
                            "  - {name: nivel_solicitado, type: long}\n"
                            "  - {name: clasificacion, type: long}\n"
                            "  - {name: cantidad, type: decimal(2)}\n",
                            &error),
                  1)
            << qPrintable(error);
        const long r = ds.insertRow(0);
        ds.setItem(r, "cuenta", Value("3101"));
        // Starting from 1.00 tells replacing from adding: the profit of 12.34 must stand as 12.34
        // and not as 13.34.
        ds.setItem(r, "cantidad", Value(dinero("1").value()));
    }
    rt::DataStore ds;
};

TEST_F(FilaDeUtilidad, WritesOnlyTheAmountOfTheProfitAccountsRow) {
    EXPECT_EQ(f_agregar_utilidad(ds, Value("3101"), dinero("12.34").value(), Value(2)), 1);
    EXPECT_EQ(ds.rowCount(), 1);
    EXPECT_EQ(ds.getItem(1, "cantidad").toDecimal().format("0.00"), "12.34");
    // The account has its own row, so the automatic name must not be written over it.
    EXPECT_TRUE(ds.getItem(1, "nombre_de_cuenta").isNull());
}

TEST_F(FilaDeUtilidad, AppendsOneAutomaticRowPerCallWithoutTheAccount) {
    // The code of the automatic row is built from this mask, so it has to be set before the calls.
    gs_mascara_cuenta = QStringLiteral("#-##-###");
    // A null account and one that no row holds lead to the same result. The second call appends
    // again instead of reusing the 999999 row of the first, so one row becomes three.
    for (const Value& cuenta : {Value::null(Value::Type::String), Value("3999")})
        f_agregar_utilidad(ds, cuenta, rt::Decimal(), Value(3));
    ASSERT_EQ(ds.rowCount(), 3);
    for (long r : {2L, 3L}) {
        EXPECT_EQ(ds.getItem(r, "cuenta").toString(), "999999");
        EXPECT_EQ(ds.getItem(r, "nombre_de_cuenta").toString(),
                  d("Utilidad del período (cuenta automática)"));
        // The row itself stands at level 5, while the level passed in the call, 3, goes to
        // nivel_solicitado.
        EXPECT_EQ(ds.getItem(r, "nivel_de_la_cuenta").toLongLong(), 5);
        EXPECT_EQ(ds.getItem(r, "nivel_solicitado").toLongLong(), 3);
        EXPECT_EQ(ds.getItem(r, "clasificacion").toLongLong(), 3);
        EXPECT_EQ(ds.getItem(r, "cantidad").toDecimal().format("0.00"), "0.00");
    }
}

TEST_F(EstadoDeResultados, TheWindowsProfitRowReadsThePeriodsProfit) {
    wr_reporte_definido* w = correr(kPrimero, {{"ano", Value(ano2024())}});
    ASSERT_NE(w, nullptr);
    const QString enero = periodo(1);
    // Credit less debit over classes 4 to 6 is income less costs and expenses in one sum: 100
    // credited to income and 60 debited to expenses give 40.
    const Value esperado = scalar(
        "select sum(dd.haber) - sum(dd.debe) from detalles_de_diario dd "
        "join documentos_contables dc on dc.id_documento_contable = dd.idf_documento_contable "
        "join cuentas_contables c on c.id_cuenta_contable = dd.idf_cuenta_contable "
        "where dc.idf_periodo_mensual = ? and c.clasificacion between 4 and 6",
        {Value(enero)});
    EXPECT_EQ(w->wf_utilidad_del_periodo(enero).format("0.00"),
              esperado.toDecimal().format("0.00"));
    // An unknown period has no lines to sum, and the result is zero rather than an error.
    EXPECT_EQ(w->wf_utilidad_del_periodo("no-existe").format("0.00"), "0.00");
    const long antes = w->dw_1->rowCount();
    EXPECT_EQ(w->wf_agregar_utilidad(enero, Value(), 5), 1);
    EXPECT_EQ(w->dw_1->rowCount(), antes + 1); // the demo company names no profit account
}

// --- the demo books -------------------------------------------------------------------------

// Income as credit - debit, costs and expenses as debit - credit, per month and class, summed
// straight from the lines of 2024's months 1 to 12.
std::map<std::pair<int, int>, rt::Decimal> lineasPorMesYClase(rt::Transaction& t,
                                                              const QString& empresa) {
    // A month and class without lines gets no entry. Readers must allow for that: find() with a
    // zero in its place, or at(), which throws.
    std::map<std::pair<int, int>, rt::Decimal> out;
    // Either side of a line may be null, and a null would make the whole difference null, so both
    // count as 0. The limit of 12 keeps the closing period out of the expected figures.
    rt::Cursor c(t, "select pm.correlativo, cc.clasificacion, sum(coalesce(dd.debe, 0) - "
                    "coalesce(dd.haber, 0)) from detalles_de_diario dd "
                    "join documentos_contables dc on dc.id_documento_contable = "
                    "dd.idf_documento_contable "
                    "join periodos_mensuales pm on pm.id_periodo_mensual = dc.idf_periodo_mensual "
                    "join periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
                    "join cuentas_contables cc on cc.id_cuenta_contable = dd.idf_cuenta_contable "
                    "where pa.idf_empresa = ? and pa.ano = '2024' and pm.correlativo <= 12 "
                    "and cc.clasificacion between 4 and 6 group by 1, 2");
    EXPECT_EQ(c.open({Value(empresa)}), 0);
    Value mes, clase, neto;
    while (c.fetch({&mes, &clase, &neto}) == 0) {
        const rt::Decimal n = neto.toDecimal();
        // The query gives debit less credit, which is negative for normal income. Class 4 is
        // turned round: 20 debit and 500 credit come as -480 and are stored as 480.
        out[{int(mes.toLongLong()), int(clase.toLongLong())}] =
            clase.toLongLong() == 4 ? *rt::Decimal().sub(n) : n;
    }
    c.close();
    return out;
}

struct Semestre {
    const char* nombre;
    const char* clase;
    int primerMes;
};

class SemestreEnLosLibros : public EstadoDeResultados,
                            public ::testing::WithParamInterface<Semestre> {};

TEST_P(SemestreEnLosLibros, AgreesWithTheLinesMonthByMonthAndLevelByLevel) {
    const auto lineas = lineasPorMesYClase(tr(), empresa());
    // An empty map would make each expected figure zero, and the comparison below could agree on
    // nothing.
    ASSERT_FALSE(lineas.empty());
    wr_reporte_definido* w =
        correr(d(GetParam().clase), {{"ano", Value(ano2024())}, {"ceros", Value("S")}});
    ASSERT_NE(w, nullptr);
    ASSERT_GT(w->dw_1->rowCount(), 0);
    for (int m = GetParam().primerMes; m < GetParam().primerMes + 6; ++m) {
        // The month is padded to two digits, as in the column names: 7 gives cantidad_07.
        const QString col = QStringLiteral("cantidad_%1").arg(m, 2, 10, QLatin1Char('0'));
        rt::Decimal utilidad =
            *dec(item(w, "4", col)).sub(dec(item(w, "5", col)))->sub(dec(item(w, "6", col)));
        // A class without movement in the month counts as zero, in the same way as dec() reads a
        // null in the window.
        auto de = [&](int k) {
            auto it = lineas.find({m, k});
            return it == lineas.end() ? rt::Decimal() : it->second;
        };
        for (int k = 4; k <= 6; ++k)
            EXPECT_EQ(dec(item(w, QString::number(k), col)).format("0.00"), de(k).format("0.00"))
                << m << " clase " << k;
        EXPECT_EQ(utilidad.format("0.00"), (*de(4).sub(de(5))->sub(de(6))).format("0.00")) << m;
        // Percentages of the month's income.
        const QString pct = QStringLiteral("porcentaje_%1").arg(m, 2, 10, QLatin1Char('0'));
        // Income is the base of the percentages, so its own row is 100. This needs income in each
        // of the six months, since a month without any has no base to divide by.
        EXPECT_EQ(dec(item(w, "4", pct)).round(2).format("0.00"), "100.00");
        // The product with 100 comes before the rounding to two places. The other way round, a
        // ratio of 0.3333 would shrink to 0.33 and show as 33.00 instead of 33.33.
        EXPECT_EQ(
            dec(item(w, "5", pct)).round(2).format("0.00"),
            de(5).div(de(4), 10)->mul(rt::Decimal::parse("100").value())->round(2).format("0.00"))
            << m;
    }
    // Every level-1 row holds the sum of its posting accounts (level 5).
    for (int k = 4; k <= 6; ++k)
        for (int m = 1; m <= 12; ++m) {
            // All twelve months are compared, whichever six belong to the window.
            const QString col = QStringLiteral("cantidad_%1").arg(m, 2, 10, QLatin1Char('0'));
            // Only level 5 is added, because levels 2 to 4 already hold the same money as sums and
            // would count it again. The first digit of the code tells the class.
            rt::Decimal hojas;
            for (long r = 1; r <= w->dw_1->rowCount(); ++r)
                if (w->dw_1->getItem(r, "nivel_de_la_cuenta").toLongLong() == 5 &&
                    w->dw_1->getItem(r, "cuenta").toString().startsWith(QString::number(k)))
                    hojas = *hojas.add(dec(w->dw_1->getItem(r, col)));
            EXPECT_EQ(dec(item(w, QString::number(k), col)).format("0.00"), hojas.format("0.00"));
        }
    // Level 2 gives the same rows of levels 1 and 2.
    std::map<QString, QString> cinco;
    for (long r = 1; r <= w->dw_1->rowCount(); ++r)
        if (w->dw_1->getItem(r, "nivel_de_la_cuenta").toLongLong() <= 2)
            cinco[w->dw_1->getItem(r, "cuenta").toString()] =
                w->dw_1->getItem(r, "cantidad_01").toString() + "/" +
                w->dw_1->getItem(r, "cantidad_12").toString();
    // A window of its own, so the level of the first run is not carried over and w keeps its rows
    // for the comparison.
    wr_reporte_definido* dos =
        correr(d(GetParam().clase),
               {{"ano", Value(ano2024())}, {"nivel", Value(2)}, {"ceros", Value("S")}});
    std::map<QString, QString> nivelDos;
    for (long r = 1; r <= dos->dw_1->rowCount(); ++r) {
        EXPECT_LE(dos->dw_1->getItem(r, "nivel_de_la_cuenta").toLongLong(), 2);
        nivelDos[dos->dw_1->getItem(r, "cuenta").toString()] =
            dos->dw_1->getItem(r, "cantidad_01").toString() + "/" +
            dos->dw_1->getItem(r, "cantidad_12").toString();
    }
    // Equal maps mean the same accounts with the same January and December. This holds only if the
    // level cut comes after the roll-up: cutting the level 5 rows first would take their amounts
    // out of the upper levels.
    EXPECT_EQ(nivelDos, cinco);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Demo, SemestreEnLosLibros,
                         ::testing::Values(Semestre{"primero", "wr_edr_acum_1semes_porcentajes", 1},
                                           Semestre{"segundo", "wr_edr_acum_2semes_porcentajes",
                                                    7}),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(EstadoDeResultados, ClosedMonthsAgreeWithTheStoredMonthEndBalances) {
    wr_reporte_definido* w = correr(kPrimero, {{"ano", Value(ano2024())}, {"ceros", Value("S")}});
    ASSERT_NE(w, nullptr);
    // Without this count the test would pass when no stored balance is found at all.
    int comparadas = 0;
    // Starts with February, because the movement of a month is its balance less that of the month
    // before, and January has none within the year.
    for (int m = 2; m <= 6; ++m) {
        // Balances build up, so the difference is the month's own movement: -350 after -300 gives
        // -50. An account with no balance in the earlier month counts from 0.
        rt::Cursor c(tr(), "select c.cuenta, c.clasificacion, s.saldo - coalesce((select a.saldo "
                           "from saldos_mensuales a where a.idf_periodo_mensual = ? and "
                           "a.idf_cuenta_contable = s.idf_cuenta_contable), 0) from "
                           "saldos_mensuales s join cuentas_contables c on c.id_cuenta_contable = "
                           "s.idf_cuenta_contable where s.idf_periodo_mensual = ? and "
                           "c.clasificacion between 4 and 6");
        // The earlier month goes first, since the inner select with its parameter stands before
        // the outer condition.
        ASSERT_EQ(c.open({Value(periodo(m - 1)), Value(periodo(m))}), 0);
        Value cuenta, clase, diferencia;
        while (c.fetch({&cuenta, &clase, &diferencia}) == 0) {
            rt::Decimal esperado = diferencia.toDecimal();
            // Balances are debit less credit too, so income changes its sign: the -50 of the
            // example becomes the 50 that the statement shows.
            if (clase.toLongLong() == 4)
                esperado = *rt::Decimal().sub(esperado);
            // The code is trimmed because trailing blanks would keep the search in item() from
            // finding the row.
            EXPECT_EQ(dec(item(w, cuenta.toString().trimmed(),
                               QStringLiteral("cantidad_%1").arg(m, 2, 10, QLatin1Char('0'))))
                          .format("0.00"),
                      esperado.format("0.00"))
                << qPrintable(cuenta.toString()) << " mes " << m;
            ++comparadas;
        }
        c.close();
    }
    EXPECT_GT(comparadas, 0) << "the demo books close January to June";
}

TEST_F(EstadoDeResultados, DecemberIgnoresTheClosingEntryAndZeroRowsGoOnlyWithN) {
    // There must be an entry in the closing period, or its absence from December would prove
    // nothing.
    ASSERT_GT(scalar("select count(*) from documentos_contables where idf_periodo_mensual = ?",
                     {Value(periodo(13))})
                  .toLongLong(),
              0);
    wr_reporte_definido* con = correr(kSegundo, {{"ano", Value(ano2024())}, {"ceros", Value("S")}});
    const auto lineas = lineasPorMesYClase(tr(), empresa());
    EXPECT_EQ(dec(item(con, "4", "cantidad_12")).format("0.00"), lineas.at({12, 4}).format("0.00"));
    // Rules out that both sides agree just because they are zero.
    EXPECT_NE(dec(item(con, "4", "cantidad_12")), rt::Decimal());
    const long todas = con->dw_1->rowCount();
    // Counts the rows that the statement itself marks as zero, taken from the run with "S", which
    // keeps them all.
    long ceros = 0;
    for (long r = 1; r <= todas; ++r)
        ceros += con->dw_1->getItem(r, "fila_ceros").toString() == QLatin1String("S");
    ASSERT_GT(ceros, 0) << "the chart holds accounts without movement";
    // Only the exact "N" removes rows, and then just the marked ones. A lower-case n or an empty
    // text leaves the full number, as "S" does.
    for (const char* valor : {"N", "n", ""}) {
        wr_reporte_definido* w =
            correr(kSegundo, {{"ano", Value(ano2024())}, {"ceros", Value(valor)}});
        EXPECT_EQ(w->dw_1->rowCount(), QString(valor) == "N" ? todas - ceros : todas) << valor;
    }
}

} // namespace
