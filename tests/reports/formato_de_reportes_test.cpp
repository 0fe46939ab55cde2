/*
 * Feeds report definitions written as YAML to the report engine and checks what a user would see:
 * the form's refusals, the rows, object properties and the text of the saved PDF. The usual path
 * is definition text, parser, class registration under the definition's own name, opening the
 * window, running posted work, then assertions on `dw_1`. Some cases open shipped reports instead,
 * which need no parsing here. Form answers, expected dialog boxes and the message object's
 * `stringParm` are shared state read during opening, so they have to be set before the window
 * opens or retrieves again.
 */
#include <gtest/gtest.h>

#include <map>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "companion/core/globals.h"
#include "companion/core/nit.h"
#include "companion/core/preferencias.h"
#include "companion/core/vistas_de_reporte.h"
#include "runtime/db/transaction.h"
#include "dialogs/wp_basica.h"
#include "reports/definidos/definicion_de_reporte.h"
#include "reports/definidos/ganchos_de_reportes.h"
#include "reports/definidos/wr_reporte_definido.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/render.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/message.h"
#include "tests/reports/reportes_support.h"

// What the format of the reports given as data can say, each key through a small definition
// run on the demo books the way a user runs it.
namespace {

using reportes_test::Reportes;
using rt::Value;

// The text of a PDF (pdftotext keeps each page's layout); "" when it cannot be read.
QString textoDelPdf(const QString& path) {
    // The trailing "-" makes pdftotext write to standard output, and `-layout` keeps cells of one
    // printed row on one text line, which the row checks further down depend on.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // A missing pdftotext also ends here, since a process that never started cannot finish;
    // callers then stop with their "pdftotext missing" message instead of comparing against
    // nothing.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Common steps for the tests below: `correr` turns a definition into an open report, `pdf` reads
// back its printed text, and `prop` reads an object's property as it stands on a given row.
class Formato : public Reportes {
protected:
    // Registers the definition's class and opens it; the form is answered with `valores`.
    wr_reporte_definido* correr(const QString& yaml, const std::map<QString, Value>& valores = {},
                                const QString& apertura = {}) {
        // A definition that does not parse fails the test with the parser's message and gives
        // nullptr, so a caller that goes straight to `w->dw_1` relies on its YAML being valid.
        QString error;
        std::shared_ptr<const DefinicionDeReporte> d =
            f_leer_definicion_de_reporte(yaml.toUtf8(), "prueba.yaml", &error);
        EXPECT_NE(d, nullptr) << qPrintable(error);
        if (!d)
            return nullptr;
        // The factory captures the shared pointer by value, so the definition lives as long as the
        // registration does and not just until this method returns.
        rt::ClassRegistry::registerClass(d->clase, [d] { return new wr_reporte_definido(d); });
        // A report that asks nothing retrieves without its form.
        if (!d->parametros.empty())
            aceptarForma(valores);
        // Set right before opening, and set even when `apertura` is empty, so text left in the
        // message object by earlier work cannot reach this report.
        rt::message().stringParm = apertura;
        auto* w = dynamic_cast<wr_reporte_definido*>(abrir(d->clase));
        // Opening leaves work posted to the queue; rows and computed values are checked only after
        // it has run.
        rt::test::processPosted();
        return w;
    }
    // The file name is fixed, so each caller passes its own temporary directory. The directory
    // must outlive the call, as it is removed when its object goes out of scope.
    static QString pdf(wr_reporte_definido* w, const QTemporaryDir& dir) {
        const QString path = dir.filePath("r.pdf");
        EXPECT_EQ(w->dw_1->saveAs(path, rt::SaveAsType::PDF), 1);
        return textoDelPdf(path);
    }
    // Evaluates the property for one row, so a weight, colour or position that depends on the data
    // can differ between rows. Rows count from 1; 0 is passed for an object tied to no detail row,
    // such as a signature caption.
    static QString prop(wr_reporte_definido* w, const QString& objeto, const char* p, long fila) {
        rt::DataStore& ds = w->dw_1->store();
        return ds.objectProperty(ds.definition().objectIndex(objeto), QString::fromLatin1(p), fila);
    }
};

// --- parameter checks ------------------------------------------------------------------------

const char* kCuentas = R"Y(clase: wr_prueba_cuentas
titulo: "Cuentas de un rango"
parametros:
  - {columna: cuenta_inicial, requerido: true, revisar: cuenta}
  - {columna: cuenta_final, requerido: true, revisar: cuenta, desde: cuenta_inicial}
  - {columna: ano, revisar: ano}
  - {columna: fecha_inicio}
  - {columna: fecha_final, desde: fecha_inicio}
argumentos:
  - {nombre: as_empresa, valor: gs_id_empresa}
  - {nombre: as_desde, parametro: cuenta_inicial}
  - {nombre: as_hasta, parametro: cuenta_final}
sql: |
  select cuenta, nombre_de_la_cuenta from cuentas_contables
   where idf_empresa = :as_empresa and cuenta between :as_desde and :as_hasta order by cuenta
columnas:
  - {nombre: cuenta, tipo: "char(30)", titulo: "Cuenta", ancho: 420}
  - {nombre: nombre_de_la_cuenta, tipo: "char(100)", titulo: "Nombre", ancho: 1300}
)Y";

// One refused value: a report is first run with good values, then `columna` alone is changed to
// `valor` and the form is accepted again.
struct Revision {
    // Becomes part of the test's name, so it must be unique in the suite and hold nothing but
    // ASCII letters, digits and underscores.
    const char* nombre;
    const char* clase;    // a shipped report, or "" for the account fixture above
    const char* columna;  // the field set wrong
    // Other tokens read by `valor()`: "@null" a null string, "@n6" the integer 6,
    // "@fecha2030-01-01" a date, "@ano_vacio" a year without periods. Anything else goes in as
    // plain text.
    const char* valor;    // "@p7" a period of 2024; "@otra" a period of no company of ours
    const char* mensaje;  // what the box says
    // Differs from `columna` when two fields are compared: a start set past its end is reported on
    // the end field, and the cursor goes there.
    const char* foco = ""; // the field the form goes back to ("" the one set)
};

class RevisionDeParametros : public Formato, public ::testing::WithParamInterface<Revision> {
protected:
    // Translates a case's token when the test runs, because period ids and the company come from
    // the demo books and are not known when the table of cases is built.
    Value valor(const char* v) {
        const QString s = QString::fromUtf8(v);
        if (s.startsWith("@p"))
            return Value(periodo(s.mid(2).toInt()));
        if (s == "@otra")
            return Value(QStringLiteral("999999999999"));
        // The year has to exist for the company, or the case would be refused for a different
        // reason than having no periods; hence the row is inserted first and the insert itself is
        // checked.
        if (s == "@ano_vacio") {
            // A year of the company with no monthly periods.
            EXPECT_EQ(tr().execute("insert into periodos_anuales (id_periodo_anual, idf_empresa, "
                                   "ano, ano_fiscal_legal) values ('PA_VACIO', ?, '2031', 2031)",
                                   {Value(empresa())}),
                      0)
                << qPrintable(tr().sqlErrText());
            return Value(QStringLiteral("PA_VACIO"));
        }
        // Must be tested before "@n": "@null" also starts with "@n", and would otherwise become
        // the number 0 read from "ull".
        if (s == "@null")
            return Value::null(rt::Value::Type::String);
        // The prefix "@fecha" has six characters, so `mid(6)` leaves just the ISO date.
        if (s.startsWith("@fecha"))
            return Value(QDate::fromString(s.mid(6), "yyyy-MM-dd"));
        if (s.startsWith("@n"))
            return Value(s.mid(2).toInt());
        return Value(s);
    }
};

// A value the report refuses: the box names the field, the form stays open on it, nothing is
// retrieved and the report keeps its rows and its remembered values.
TEST_P(RevisionDeParametros, RefusedValueKeepsTheFormRowsAndRememberedValues) {
    const Revision& c = GetParam();
    const bool balance = QString::fromUtf8(c.clase) == "wr_balance_de_saldos";
    const bool propio = !*c.clase;
    // The first run needs values that pass every check of the report in use, so there is one set
    // for each group: the account fixture, the trial balance with its level, and the reports that
    // ask for a folio.
    const std::map<QString, Value> buenos =
        propio ? std::map<QString, Value>{{"cuenta_inicial", Value("1")},
                                          {"cuenta_final", Value("2")},
                                          {"fecha_inicio", Value(QDate(2024, 1, 1))},
                                          {"fecha_final", Value(QDate(2024, 12, 31))}}
        : balance ? std::map<QString, Value>{{"periodo_inicio", Value(periodo(1))},
                                             {"periodo_final", Value(periodo(3))},
                                             {"nivel", Value(5)}}
                  : std::map<QString, Value>{{"periodo_inicio", Value(periodo(1))},
                                             {"periodo_final", Value(periodo(1))},
                                             {"folio", Value(1)}};
    // The account fixture's codes: the demo chart's first two level-1 accounts.
    wr_reporte_definido* w = nullptr;
    // The fixture's definition has to be parsed and registered by `correr`; a shipped report is
    // opened by its class name alone, with the form's answer queued just before.
    if (propio)
        w = correr(QString::fromUtf8(kCuentas), buenos);
    else {
        aceptarForma(buenos);
        w = dynamic_cast<wr_reporte_definido*>(abrir(c.clase));
        rt::test::processPosted();
    }
    ASSERT_NE(w, nullptr);
    const long filas = w->dw_1->rowCount();
    // With no rows to begin with, the later check that the rows were kept would pass without
    // proving anything.
    ASSERT_GT(filas, 0);
    const QString llave = f_llave_de_preferencias_de_reporte(w->className()) + "\\Parametros";
    // Read after the good run and before the bad one, so comparing it at the end shows whether the
    // refused value was written over the remembered one.
    const QString recordado = f_leer_preferencia(llave, c.columna);

    dialogs.answer(QString::fromUtf8(c.mensaje));
    bool abierta = false;
    // Handles the form's second appearance. Only one field is changed, the others keep the values
    // of the first run: in "periodos_al_reves" the start becomes period 7 while the end is still
    // period 3. An ASSERT in here leaves just the lambda, but `abierta` then stays false and the
    // test still fails.
    responses.on("wp_basica", [&](rt::Window* f) {
        auto* forma = dynamic_cast<wp_basica*>(f);
        ASSERT_NE(forma, nullptr);
        ASSERT_EQ(forma->dw_1->setItem(1, c.columna, valor(c.valor)), 1);
        forma->pb_aceptar_clicked();
        // Taken before the cancel below, which closes the form and would hide whether accepting
        // had already closed it.
        abierta = f->isOpen();
        EXPECT_EQ(forma->dw_1->getColumnName(), QString::fromUtf8(*c.foco ? c.foco : c.columna));
        // A refused form stays open, so it has to be cancelled for the retrieve that is waiting on
        // it to return.
        forma->pb_cancelar_clicked();
    });
    // Asks the already open report to retrieve again, which brings the form back while the rows of
    // the first run are still loaded.
    w->dw_1->triggerEvent("ue_recuperar");
    rt::test::processPosted();
    EXPECT_TRUE(abierta) << "the form closed on a refused value";
    // Stops here when no box appeared, as the next check reads the text of the last one.
    ASSERT_TRUE(dialogs.last());
    EXPECT_TRUE(dialogs.last()->text.contains(QString::fromUtf8(c.mensaje)))
        << qPrintable(dialogs.last()->text);
    EXPECT_EQ(w->dw_1->rowCount(), filas);
    EXPECT_EQ(f_leer_preferencia(llave, c.columna), recordado);
}

// The bad values sit next to what is allowed: levels 0 and 6 around the range 1 to 5, folio -1
// just below zero. The reversed pairs play against the good run's values, such as account "3"
// against an end of "2", or 2030-01-01 against 2024-12-31. The code 9'9ñ has a quote and a
// non-ASCII letter, so it must survive both the lookup and the message unchanged.
INSTANTIATE_TEST_SUITE_P(
    Malas, RevisionDeParametros,
    ::testing::Values(
        Revision{"periodos_al_reves", "wr_balance_de_saldos", "periodo_inicio", "@p7",
                 "«Período final» no puede ser anterior a «Período inicial»", "periodo_final"},
        Revision{"periodo_vacio", "wr_balance_de_saldos", "periodo_inicio", "@null",
                 "Falta «Período inicial»"},
        Revision{"periodo_de_otra_empresa", "wr_balance_de_saldos", "periodo_final", "@otra",
                 "«Período final» no es un período de la empresa actual"},
        Revision{"nivel_cero", "wr_balance_de_saldos", "nivel", "@n0",
                 "«Nivel» debe estar entre 1 y 5"},
        Revision{"nivel_mas_alla_del_formato", "wr_balance_de_saldos", "nivel", "@n6",
                 "«Nivel» debe estar entre 1 y 5"},
        Revision{"folio_negativo", "wr_libro_mayor_con_acumulado", "folio", "@n-1",
                 "«Folio inicial» no puede ser negativo"},
        Revision{"diario_al_reves", "wr_libro_diario", "periodo_inicio", "@p2",
                 "«Período final» no puede ser anterior a «Período inicial»", "periodo_final"},
        Revision{"cuenta_que_no_existe", "", "cuenta_final", "9'9ñ",
                 "La cuenta «9'9ñ» de «Cuenta final» no está en la nomenclatura"},
        Revision{"cuentas_al_reves", "", "cuenta_inicial", "3",
                 "«Cuenta final» no puede ser anterior a «Cuenta inicial»", "cuenta_final"},
        Revision{"ano_sin_periodos", "", "ano", "@ano_vacio", "El año de «Año» no tiene períodos"},
        Revision{"fechas_al_reves", "", "fecha_inicio", "@fecha2030-01-01",
                 "«Fecha final» no puede ser anterior a «Fecha inicial»", "fecha_final"}),
    [](const ::testing::TestParamInfo<Revision>& i) { return std::string(i.param.nombre); });

// 32767 is the largest signed 16-bit integer; held in that size, 40000 would turn into -25536.
TEST_F(Formato, AFolioAbove32767NumbersThePages) {
    aceptarForma({{"periodo_inicio", Value(periodo(1))},
               {"periodo_final", Value(periodo(1))},
               {"folio", Value(40000)}});
    w_torvenalpc_reporte* w = abrir("wr_libro_diario");
    rt::test::processPosted();
    ASSERT_GT(w->dw_1->rowCount(), 0);
    rt::DataStore& ds = w->dw_1->store();
    // Row 1 is printed on the first page, whose number is the starting folio itself, so 40000 is
    // expected with nothing added.
    EXPECT_EQ(ds.computeValue(ds.definition().computeIndex("c_pagina"), 1).toString(), "40000");
}

// --- the kind the menu passes ----------------------------------------------------------------

const char* kAuxiliar = R"Y(clase: wr_prueba_auxiliar
titulo: {C: "Auxiliar de clientes", P: "Auxiliar de proveedores"}
tipo: {parametro: tipo_cxx}
parametros:
  - {columna: tipo_cxx}
  - {columna: fecha_final}
argumentos:
  - {nombre: as_tipo, valor: tipo}
sql: "select cast(:as_tipo as varchar(1)) tipo, cast('x' as varchar(10)) nombre from rdb$database"
columnas:
  - {nombre: tipo, tipo: "char(1)", ancho: 100}
  - {nombre: nombre, tipo: "char(10)", titulo: {C: "Cliente", P: "Proveedor"}, ancho: 600}
)Y";

// One way of opening a report that works for customers or suppliers: what the menu passed, what
// the form is given if it asks, and the kind that results.
struct Tipo {
    const char* nombre;
    const char* apertura; // what the menu left in the message object
    const char* forma;    // what the form's tipo_cxx is given ("" not asked; "-" asked, left empty)
    const char* tipo;     // the kind the report works for ("" none: refused)
};

class TipoDelMenu : public Formato, public ::testing::WithParamInterface<Tipo> {};

// A usable kind from the menu leaves the form's field protected; otherwise the field is open and
// its answer decides. The kind is then followed into the window title, the query argument, the
// column heading and the printed title.
TEST_P(TipoDelMenu, KindComesFromTheMenuOrTheForm) {
    const Tipo& c = GetParam();
    const QString forma = QString::fromUtf8(c.forma);
    // Each case starts with nothing remembered from the one before.
    f_guardar_preferencia(f_llave_de_preferencias_de_reporte("wr_prueba_auxiliar") + "\\Parametros",
                          "tipo_cxx", "");
    bool cxxPedido = false;
    // Only the case that leaves the field empty expects a box, so only that one queues an answer
    // for it.
    if (forma == "-")
        dialogs.answer("Falta «Cuentas por cobrar o pagar»");
    responses.on("wp_basica", [&](rt::Window* w) {
        auto* f = dynamic_cast<wp_basica*>(w);
        ASSERT_NE(f, nullptr);
        // A protect value of "0" means the user can type in the field, which is how the test tells
        // that the kind was asked for.
        cxxPedido = f->dw_1->describe("tipo_cxx.protect") == "0";
        if (!forma.isEmpty() && forma != "-")
            ASSERT_EQ(f->dw_1->setItem(1, "tipo_cxx", Value(forma)), 1);
        f->pb_aceptar_clicked();
        // Accepting closes the form when the values pass. If it is still open the kind was
        // refused, and cancelling lets the opening go on to its end.
        if (w->isOpen())
            f->pb_cancelar_clicked();
    });
    QString error;
    // The steps of `correr` are written out because it would queue its own answer to the form,
    // while this test needs its handler to look at the field's protection first.
    std::shared_ptr<const DefinicionDeReporte> d =
        f_leer_definicion_de_reporte(kAuxiliar, "prueba.yaml", &error);
    ASSERT_NE(d, nullptr) << qPrintable(error);
    rt::ClassRegistry::registerClass(d->clase, [d] { return new wr_reporte_definido(d); });
    rt::message().stringParm = QString::fromUtf8(c.apertura);
    auto* w = dynamic_cast<wr_reporte_definido*>(abrir(d->clase));
    rt::test::processPosted();
    // Checks both directions: the field is open when the menu's text is unusable, and closed when
    // the menu already gave a kind.
    EXPECT_EQ(cxxPedido, !forma.isEmpty());
    const QString tipo = QString::fromUtf8(c.tipo);
    EXPECT_EQ(w->tipo(), tipo);
    if (tipo.isEmpty()) {
        // Without a kind the report stays open but empty, and the title and heading checks below
        // have nothing to apply to.
        EXPECT_EQ(w->dw_1->rowCount(), 0);
        return;
    }
    const bool clientes = tipo == "C";
    EXPECT_EQ(w->title(), clientes ? "Auxiliar de clientes" : "Auxiliar de proveedores");
    ASSERT_EQ(w->dw_1->rowCount(), 1);
    // The query selects its own `:as_tipo` argument, so the cell shows the kind that reached the
    // database and not just the one the window holds.
    EXPECT_EQ(w->dw_1->getItem(1, "tipo").toString(), tipo);
    EXPECT_EQ(w->dw_1->describe("nombre_t.text"), clientes ? "Cliente" : "Proveedor");
    EXPECT_EQ(w->dw_1->describe("t_titulo.text"), w->title());
}

// "p" is taken as "P", so case does not matter. "X" and "000000000001" stand for text that is no
// kind at all: they are not an error, the form simply asks.
INSTANTIATE_TEST_SUITE_P(
    Tipos, TipoDelMenu,
    ::testing::Values(Tipo{"clientes_del_menu", "C", "", "C"},
                      Tipo{"proveedores_en_minuscula", "p", "", "P"},
                      Tipo{"texto_viejo_pregunta", "X", "P", "P"},
                      Tipo{"llave_vieja_pregunta", "000000000001", "C", "C"},
                      Tipo{"vacio_pregunta", "", "C", "C"},
                      Tipo{"sin_respuesta_se_rechaza", "", "-", ""}),
    [](const ::testing::TestParamInfo<Tipo>& i) { return std::string(i.param.nombre); });

// --- row styles ------------------------------------------------------------------------------

TEST_F(Formato, TrialBalanceSummaryAccountsAreBoldAndNamesIndentedByLevel) {
    aceptarForma({{"periodo_inicio", Value(periodo(1))},
               {"periodo_final", Value(periodo(6))},
               {"nivel", Value(5)}});
    auto* w = dynamic_cast<wr_reporte_definido*>(abrir("wr_balance_de_saldos"));
    rt::test::processPosted();
    ASSERT_GT(w->dw_1->rowCount(), 0);
    // Filled on the first row of each kind; later rows of that kind must show the same weight, so
    // one summary account printed in normal type fails with its row number.
    std::map<QString, int> pesos; // by kind of account
    std::map<long long, int> x;   // of the name by level
    for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
        const QString uso = w->dw_1->getItem(r, "tipo").toString();
        const int peso = prop(w, "cuenta", "font.weight", r).toInt();
        if (pesos.count(uso))
            EXPECT_EQ(pesos[uso], peso) << r;
        pesos[uso] = peso;
        // Rows of one level overwrite each other, so the map ends with one position per level,
        // that of its last row.
        x[w->dw_1->getItem(r, "nivel_de_la_cuenta").toLongLong()] =
            prop(w, "nombre_de_la_cuenta", "x", r).toInt();
    }
    // 700 is bold and 400 normal. Indexing a kind that never appeared yields 0, so this also fails
    // when the books hold no such account.
    EXPECT_EQ(pesos["T"], 700);
    EXPECT_EQ(pesos["D"], 400);
    // Needed by the loop below: it starts at the second level, which an empty map does not have,
    // and with one level it would compare nothing.
    ASSERT_GE(x.size(), 3u);
    // The map is ordered by level, so each name is compared with that of the next shallower level
    // present, and must start further to the right.
    for (auto it = std::next(x.begin()); it != x.end(); ++it)
        EXPECT_GT(it->second, std::prev(it)->second) << it->first;
}

const char* kEstilos = R"Y(clase: wr_prueba_estilos
titulo: "Estilos"
sql: |
  select 1 a, cast(-5 as numeric(18,2)) m from rdb$database union all
  select 2, cast(7 as numeric(18,2)) from rdb$database union all
  select 3, cast(-2 as numeric(18,2)) from rdb$database
columnas:
  - {nombre: a, tipo: long, titulo: "A", ancho: 200}
  - {nombre: m, tipo: "decimal(2)", titulo: "Monto", ancho: 400, negativos_en_rojo: true}
filas: {oculta: "a = 2"}
totales: {columnas: [m]}
)Y";

TEST_F(Formato, NegativesInRedAndHiddenRowsLeftOutOfRowsAndTotals) {
    wr_reporte_definido* w = correr(kEstilos);
    // The query returns three rows; the one with a = 2 is hidden and no longer counts, so row 2 is
    // now the one with a = 3.
    ASSERT_EQ(w->dw_1->rowCount(), 2);
    EXPECT_EQ(w->dw_1->getItem(1, "a").toLongLong(), 1);
    EXPECT_EQ(w->dw_1->getItem(2, "a").toLongLong(), 3);
    // Colours are numbers with red in the lowest byte, so 255 is pure red; row 1 holds -5.
    EXPECT_EQ(prop(w, "m", "color", 1), "255");
    rt::DataStore& ds = w->dw_1->store();
    // The total adds the rows left, -5 and -2. Had the hidden 7 been counted it would come to
    // 0.00.
    EXPECT_EQ(ds.computeValue(ds.definition().computeIndex("total_m"), 1).toDecimal().toString(),
              "-7.00");
}

// --- computed lines --------------------------------------------------------------------------

const char* kResultados = R"Y(clase: wr_prueba_resultados
titulo: "Estado de resultados"
sql: |
  select 4 clase, cast('Ventas' as varchar(30)) nombre, cast(100 as numeric(18,2)) saldo
    from rdb$database union all
  select 5, 'Costo de ventas', cast(30 as numeric(18,2)) from rdb$database union all
  select 6, 'Gastos de venta', cast(20 as numeric(18,2)) from rdb$database union all
  select 6, 'Gastos de administración', cast(%1 as numeric(18,2)) from rdb$database
columnas:
  - {nombre: clase, tipo: long, en_detalle: false}
  - {nombre: nombre, tipo: "char(30)", titulo: "Cuenta", ancho: 1200}
  - {nombre: saldo, tipo: "decimal(2)", titulo: "Saldo", ancho: 500, formato: "###,##0.00"}
grupos:
  - {por: [clase], subtotales: [saldo]}
lineas:
  - rotulo: "Utilidad bruta"
    grupo: 1
    cuando: "clase = 5"
    valores: {saldo: "sum(if(clase = 4, saldo, 0) for all) - sum(if(clase = 5, saldo, 0) for all)"}
  - rotulo: "Utilidad (pérdida) del período"
    valores: {saldo: "sum(if(clase = 4, saldo, 0) for all) - sum(if(clase > 4, saldo, 0) for all)"}
  - rotulo: "Diferencia"
    si_no_es_cero: true
    valores: {saldo: "sum(saldo for all) - 150"}
)Y";

// Sales of 100, costs of 30 and selling expenses of 20 are fixed; only the administrative expense
// changes. The result is 50 less that amount, and the difference, the sum of all four less 150,
// equals the amount itself.
struct Lineas {
    const char* nombre;
    const char* administracion; // the last row's amount
    const char* resultado;
    const char* diferencia; // "" not shown
};

class LineasCalculadas : public Formato, public ::testing::WithParamInterface<Lineas> {};

TEST_P(LineasCalculadas, BetweenGroupsAndInTheSummaryAsPrinted) {
    const Lineas& c = GetParam();
    // Puts the amount into the query's text in place of `%1`, so it must be a plain SQL number.
    wr_reporte_definido* w = correr(QString::fromUtf8(kResultados).arg(c.administracion));
    ASSERT_EQ(w->dw_1->rowCount(), 4);
    QTemporaryDir dir;
    const QString texto = pdf(w, dir);
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext missing";
    const QStringList lineas = texto.split('\n');
    // Collects every printed line that holds the text, with runs of blanks reduced to one and "|"
    // after each. A line printed twice would give two pieces and fail the comparison, so this
    // checks count and content together.
    auto linea = [&](const QString& que) {
        QString out;
        for (const QString& l : lineas)
            if (l.contains(que))
                out += l.simplified() + "|";
        return out;
    };
    // After the costs' group only, before the expenses.
    EXPECT_EQ(linea("Utilidad bruta"), "Utilidad bruta 70.00|");
    // The line belongs to group 1 and is limited to class 5, so 100 - 30 = 70.00 appears once,
    // between the two groups, and not after each group's subtotal.
    EXPECT_LT(texto.indexOf("Utilidad bruta"), texto.indexOf("Gastos de venta"));
    EXPECT_GT(texto.indexOf("Utilidad bruta"), texto.indexOf("Costo de ventas"));
    EXPECT_EQ(linea("del período"),
              QStringLiteral("Utilidad (pérdida) del período %1|").arg(c.resultado));
    const QString diferencia = QString::fromUtf8(c.diferencia);
    // With `si_no_es_cero` a zero difference prints no line at all, not even its label, so the
    // expected text is then empty.
    EXPECT_EQ(linea("Diferencia"), diferencia.isEmpty() ? "" : "Diferencia " + diferencia + "|");
}

// One cent is enough to show the difference, 80 turns the result into a loss of 100 - 130 =
// -30.00, and 0 is the balanced case where the line is left out.
INSTANTIATE_TEST_SUITE_P(
    Casos, LineasCalculadas,
    ::testing::Values(Lineas{"cuadra", "0", "50.00", ""},
                      Lineas{"no_cuadra_por_un_centavo", "0.01", "49.99", "0.01"},
                      Lineas{"perdida", "80", "-30.00", "80.00"}),
    [](const ::testing::TestParamInfo<Lineas>& i) { return std::string(i.param.nombre); });

// --- signature lines ---------------------------------------------------------------------------

// %1 rows of one peso each: enough of them run to several pages.
const char* kFirmas = R"Y(clase: wr_prueba_firmas%2
titulo: "Balance de prueba"
sql: |
  with recursive n (i) as (select 1 from rdb$database union all select i + 1 from n where i < %1)
  select i, cast(1 as numeric(18,2)) monto from n
columnas:
  - {nombre: i, tipo: long, titulo: "Fila", ancho: 300}
  - {nombre: monto, tipo: "decimal(2)", titulo: "Monto", ancho: 500, formato: "#,##0.00"}
totales: {columnas: [monto], rotulo: "Totales"}
lineas:
  - {rotulo: "Diferencia", si_no_es_cero: true, valores: {monto: "sum(monto for all) - 1"}}
firmas: ["Representante legal", "Contador"]
)Y";

TEST_F(Formato, SignatureLinesCloseTheLastPageBelowTheTotals) {
    // `filas > 1` serves twice below: 150 rows fill several pages, and they make the difference
    // 150 - 1 = 149, while a single row gives one page and a difference of 0.
    for (int filas : {1, 150}) {
        SCOPED_TRACE(filas);
        // The first `arg` fills `%1`, the row limit in the query, and the second fills `%2` in the
        // class name, so the two runs register under different names.
        wr_reporte_definido* w = correr(QString::fromUtf8(kFirmas).arg(filas).arg(filas));
        ASSERT_EQ(w->dw_1->rowCount(), filas);
        EXPECT_EQ(prop(w, "t_firma_2", "text", 0), "Contador");
        QTemporaryDir dir;
        const QString texto = pdf(w, dir);
        ASSERT_FALSE(texto.isEmpty()) << "pdftotext missing";
        // pdftotext ends each page with a form feed; skipping empty parts drops the piece after
        // the last one, so the list has one entry per page.
        const QStringList paginas = texto.split('\f', Qt::SkipEmptyParts);
        ASSERT_EQ(paginas.size() > 1, filas > 1);
        // Both captions on one line, only on the last page, after the totals and lines.
        const QString ultima = paginas.last();
        EXPECT_TRUE(ultima.contains(QRegularExpression("Representante legal\\s+Contador")))
            << qPrintable(ultima);
        EXPECT_GT(ultima.indexOf("Representante legal"), ultima.indexOf("Totales"));
        EXPECT_EQ(ultima.contains("Diferencia"), filas > 1);
        // When the line is left out its index is -1 and this holds anyway; it is the 150-row run
        // that tests the order.
        EXPECT_GT(ultima.indexOf("Representante legal"), ultima.indexOf("Diferencia"));
        // Covers all pages but the last; with one page the loop does not run.
        for (int p = 0; p + 1 < paginas.size(); ++p)
            EXPECT_FALSE(paginas[p].contains("Contador")) << p;
    }
}

// --- font size and growing text --------------------------------------------------------------

const char* kNotas = R"Y(clase: wr_prueba_notas
titulo: "Notas a los estados financieros"
letra: 7
sql: |
  select 1 n, cast('%1' as varchar(2000)) nota from rdb$database union all
  select 2, 'Corta.' from rdb$database
columnas:
  - {nombre: n, tipo: long, titulo: "Nota", ancho: 200}
  - {nombre: nota, tipo: "char(2000)", titulo: "Texto", ancho: 900, crece: true}
)Y";

TEST_F(Formato, SmallPrintAndATextThatGrowsToItsContentOnScreenAndInPdf) {
    // Sixty numbered words, far more than a 900-wide column holds on one line but well under the
    // 2000 characters allowed. The numbers let the PDF check tell which part of the text is
    // present.
    QStringList palabras;
    for (int i = 1; i <= 60; ++i)
        palabras << QStringLiteral("palabra%1").arg(i);
    wr_reporte_definido* w = correr(QString::fromUtf8(kNotas).arg(palabras.join(' ')));
    ASSERT_EQ(w->dw_1->rowCount(), 2);
    // A negative font height is a size in points, so "-7" is the definition's `letra: 7`, applied
    // to the data column and to the title alike.
    EXPECT_EQ(w->dw_1->describe("nota.font.height"), "-7");
    EXPECT_EQ(w->dw_1->describe("t_titulo.font.height"), "-7");
    // The long note takes several lines, the short one one.
    rt::Renderer& r = w->dw_1->renderer();
    // Heights are compared as a ratio because the exact number of lines depends on the font in
    // use.
    EXPECT_GT(r.bandHeightAt("detail", 1), 3 * r.bandHeightAt("detail", 2));
    QTemporaryDir dir;
    const QString texto = pdf(w, dir);
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext missing";
    // The first, a middle and the last word must be there, so text cut at the bottom of the row is
    // noticed. The blank after "palabra1" keeps it from matching "palabra10".
    for (const char* p : {"palabra1 ", "palabra30", "palabra60", "Corta."})
        EXPECT_TRUE(texto.contains(p)) << p;
    // The second row must start below the end of the grown one, not at the height a one-line row
    // would have had.
    EXPECT_LT(texto.indexOf("palabra60"), texto.indexOf("Corta."));
}

// --- generated crosstab and graph ------------------------------------------------------------

const char* kCruzado = R"Y(clase: wr_prueba_cruzado
titulo: "Efecto neto mensual por cuenta"
estilo: cruzado
parametros:
  - {columna: folio, inicial: "7"}
  - {columna: palabra_folio, inicial: "Folio"}
sql: |
  select cast('1101' as varchar(10)) cuenta, 1 mes, cast(10 as numeric(18,2)) neto from rdb$database
  union all select '1101', 2, 5 from rdb$database
  union all select '2101', 1, -3 from rdb$database
columnas:
  - {nombre: cuenta, tipo: "char(10)", titulo: "Cuenta", ancho: 400}
  - {nombre: mes, tipo: long, titulo: "Mes", ancho: 300}
  - {nombre: neto, tipo: "decimal(2)", titulo: "Neto", ancho: 400, formato: "#,##0.00"}
cruzado: {filas: [cuenta], columnas: [mes], valor: "sum(neto for crosstab)"}
folio: {parametro: folio, palabra: palabra_folio}
firmas: ["Representante legal", "Contador"]
)Y";

const char* kGrafica = R"Y(clase: wr_prueba_grafica
titulo: "Gastos de un período"
estilo: grafica
sql: |
  select cast('Sueldos' as varchar(20)) cuenta, cast(10 as numeric(18,2)) monto from rdb$database
  union all select 'Alquiler', 4 from rdb$database
columnas:
  - {nombre: cuenta, tipo: "char(20)"}
  - {nombre: monto, tipo: "decimal(2)"}
grafica: {tipo: pastel, categoria: cuenta, valor: "sum(monto for graph)", titulo: "Gastos"}
)Y";

TEST_F(Formato, CrosstabKeepsThePageHeaderAndFolioAndSavesTheCellsShown) {
    // No values are given, so the form is accepted with the definition's initial folio and folio
    // word.
    wr_reporte_definido* w = correr(kCruzado, {});
    // Counts the three rows of the query, not the two account rows the crosstab prints.
    ASSERT_EQ(w->dw_1->rowCount(), 3);
    EXPECT_EQ(w->dw_1->describe("datawindow.crosstab.columns"), "mes");
    QTemporaryDir dir;
    const QString texto = pdf(w, dir);
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext missing";
    for (const char* p : {"Comercial Demostración, Sociedad Anónima", "NIT: 5829417-1",
                          "Efecto neto mensual por cuenta", "Folio", "7", "Contador"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(p))) << p;
    // Account 1101 has 10 in month 1 and 5 in month 2; the third figure, 15.00, is the row total
    // that the crosstab adds by itself.
    EXPECT_TRUE(texto.contains(QRegularExpression("1101\\s+10\\.00\\s+5\\.00\\s+15\\.00")))
        << qPrintable(texto);
    // The crosstab's summary carries the signature lines below its last row.
    EXPECT_GT(texto.indexOf("Representante legal"), texto.indexOf("2101"));
    const QString csv = dir.filePath("r.csv");
    ASSERT_EQ(w->dw_1->saveAs(csv, rt::SaveAsType::CSV), 1);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString guardado = QString::fromUtf8(f.readAll());
    // 15 is in no source row, so finding it means the computed cells were saved. A dump of the
    // source would instead hold account, month and amount, with a line starting "2101,1,".
    EXPECT_TRUE(guardado.contains("15")) << qPrintable(guardado);
    EXPECT_FALSE(guardado.contains("2101,1,")) << "source rows instead of the cells shown";
}

TEST_F(Formato, GraphKeepsThePageHeaderAndTakesItsTitleAndKind) {
    wr_reporte_definido* w = correr(kGrafica);
    // The graph draws from the rows but does not replace them: both stay in the report.
    ASSERT_EQ(w->dw_1->rowCount(), 2);
    // The definition's `pastel` reaches the graph object as type number 13, the pie.
    EXPECT_EQ(w->dw_1->describe("gr_1.graphtype"), "13");
    EXPECT_EQ(w->dw_1->describe("gr_1.title"), "Gastos");
    QTemporaryDir dir;
    const QString texto = pdf(w, dir);
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext missing";
    // The page count also shows that the graph is printed once on a single page and not repeated
    // for each row.
    for (const char* p : {"Comercial Demostración, Sociedad Anónima", "Gastos de un período",
                          "Página 1 de 1"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(p))) << p;
}

// --- hooks -----------------------------------------------------------------------------------

TEST_F(Formato, HooksMarkAndFilterTheRetrievedRows) {
    // The check digit is calculated, not written by hand, so the valid number agrees with the same
    // routine the application has for it.
    const QString bueno = QStringLiteral("1234567-") + f_nit_digito("1234567");
    // The placeholders are the class suffix, the valid number, the hook's function and its
    // columns. All four are filled in one `arg` call, so each use below gets its own class over
    // the same three rows: one valid, one with a wrong check digit, one null.
    const QString yaml = QStringLiteral(R"Y(clase: wr_prueba_nit%1
titulo: "NIT"
sql: |
  select cast('%2' as varchar(20)) nit, cast('' as varchar(1)) malo from rdb$database
  union all select '1234567-X', '' from rdb$database
  union all select cast(null as varchar(20)), '' from rdb$database
columnas:
  - {nombre: nit, tipo: "char(20)"}
  - {nombre: malo, tipo: "char(1)"}
gancho: {funcion: %3, columnas: [%4]}
)Y");
    wr_reporte_definido* marca =
        correr(yaml.arg("1", bueno, "f_marcar_nit_invalido", "nit, malo"));
    ASSERT_EQ(marca->dw_1->rowCount(), 3);
    // The query leaves `malo` empty in all rows, so "N" and "S" can only come from the hook. The
    // null number is marked as invalid too.
    EXPECT_EQ(marca->dw_1->getItem(1, "malo").toString(), "N");
    EXPECT_EQ(marca->dw_1->getItem(2, "malo").toString(), "S");
    EXPECT_EQ(marca->dw_1->getItem(3, "malo").toString(), "S");
    wr_reporte_definido* filtro = correr(yaml.arg("2", bueno, "f_solo_nit_invalido", "nit"));
    // The valid row is dropped, so the wrong number moves up to row 1 and the null one follows it.
    ASSERT_EQ(filtro->dw_1->rowCount(), 2);
    EXPECT_EQ(filtro->dw_1->getItem(1, "nit").toString(), "1234567-X");
    // A hook that fails leaves the report empty and says why.
    f_registrar_gancho_de_reporte("f_prueba_que_falla",
                                  [](rt::DataStore&, const QStringList&, QString* e) {
                                      *e = "sin conexión";
                                      // A negative result reports failure, and the text left in
                                      // `e` is what the box must show.
                                      return -1L;
                                  });
    dialogs.answer("sin conexión");
    wr_reporte_definido* falla = correr(yaml.arg("3", bueno, "f_prueba_que_falla", "nit"));
    // The query itself does return three rows; they are not shown when the hook that should have
    // worked on them fails.
    EXPECT_EQ(falla->dw_1->rowCount(), 0);
}

} // namespace
