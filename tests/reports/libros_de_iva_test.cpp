/*
 * Runs the IVA reports on the demo books and compares their rows and totals with figures that SQL
 * draws straight from the documents and journal lines. A test first arms the reply to the
 * parameter form with aceptarForma or forma, then opens a window through abrirLibro or reruns it
 * through recuperar; the reply must be ready beforehand, because the form is answered before those
 * calls return. The parameterised fixtures derive from the same base and repeat one scenario over
 * several books or options. Row checks mostly go through texto, so nulls and padding compare in
 * one fixed way.
 */
#include <gtest/gtest.h>

#include <map>

#include <QFile>
#include <QTemporaryDir>

#include "companion/core/globals.h"
#include "dialogs/wp_basica.h"
#include "reports/definidos/wr_reporte_definido.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/class_registry.h"
#include "tests/reports/reportes_support.h"
#include "tests/support/xlsx_lectura.h"

// The IVA purchase books on the demo books: the month's lines against the IVA account, the
// page of a month without purchases, the folio word and what each book offers next.
namespace {

using reportes_test::Reportes;
using rt::Value;

// Shared fixture of the tests below. It keeps no fields of its own: the form replies and the
// message boxes are handled by the inherited responses and dialogs, and the windows are held by
// the tests as plain pointers.
class LibrosDeIva : public Reportes {
protected:
    // The next form: what it offers lands in `ofrecido`, then it is cancelled (or, with
    // `valores`, those are typed and it is accepted; a refused form is then cancelled).
    void forma(std::map<QString, Value>* ofrecido, const std::map<QString, Value>& valores = {}) {
        // The capture is by value: valores is copied, so a temporary map may be passed, but
        // ofrecido is copied as a pointer only, so the caller's map must still exist when the form
        // appears during abrirLibro or recuperar.
        responses.on("wp_basica", [=](rt::Window* v) {
            auto* f = dynamic_cast<wp_basica*>(v);
            // A failed ASSERT inside the lambda returns from the lambda alone; the test that armed
            // the reply goes on running.
            ASSERT_NE(f, nullptr);
            // The keys of the caller's map choose which columns are read, and their values are
            // overwritten. Reading comes before the setItem loop, so the map receives what the
            // form proposed and not what the test types.
            if (ofrecido)
                for (auto& [col, valor] : *ofrecido)
                    valor = f->dw_1->getItem(1, col);
            for (const auto& [col, valor] : valores)
                f->dw_1->setItem(1, col, valor);
            // An empty valores means no acceptance at all, so forma(&ofrecido) only looks at the
            // form and then cancels it.
            if (!valores.empty())
                f->pb_aceptar_clicked();
            // An accepted form has closed by now and must not be cancelled as well; one still open
            // was either refused or never accepted.
            if (v->isOpen())
                f->pb_cancelar_clicked();
        });
    }
    // Returns null when the window is not a wr_reporte_definido. Posted events are drained before
    // returning, so callers can read rowCount straight away.
    wr_reporte_definido* abrirLibro(const QString& clase) {
        auto* w = dynamic_cast<wr_reporte_definido*>(abrir(clase));
        rt::test::processPosted();
        return w;
    }
    // Runs the retrieval again in a window that is already open, which is how the tests see what a
    // book offers the second time. Arm a form reply first: the posted event is processed before
    // this returns.
    void recuperar(wr_reporte_definido* w) {
        w->dw_1->postEvent("ue_recuperar");
        rt::test::processPosted();
    }
    // Turns a branch code such as "02" into the id the form and the SQL expect. The company is
    // part of the condition because a code identifies a branch within its company.
    static QString sucursal(const char* codigo) {
        return scalar("select id_sucursal from sucursales where idf_empresa = ? and sucursal = ?",
                      {Value(empresa()), Value(codigo)})
            .toString()
            .trimmed();
    }
    // Gives null a visible text of its own, so an expectation can tell a null column from an empty
    // string. Trimming lets padded column values match plain literals.
    static QString texto(wr_reporte_definido* w, long fila, const char* columna) {
        const Value v = w->dw_1->getItem(fila, columna);
        return v.isNull() ? QStringLiteral("(nulo)") : v.toString().trimmed();
    }
};

// The July book's IVA, credit notes subtracting, is what July put on the IVA credit account.
TEST_F(LibrosDeIva, JulysIvaIsTheNetMovementOfTheIvaCreditAccount) {
    aceptarForma({{"periodo_inicio", Value(periodo(7))},
                  {"folio", Value(25)},
                  {"incluir_razon_social", Value("S")},
                  {"palabra_folio", Value("N")}});
    wr_reporte_definido* w = abrirLibro("wr_iva_credito_v4");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->definicion().titulo_del_formulario.general, "IVA Compras");
    // The expected IVA comes from the journal, not from the documents: debits minus credits on one
    // account. The query does not filter by kind of document, so any other July posting to this
    // account in the demo data would break the equality below.
    const Value cuenta = scalar(
        "select sum(dd.debe - dd.haber) from detalles_de_diario dd join documentos_contables dc "
        "on dc.id_documento_contable = dd.idf_documento_contable join cuentas_contables c on "
        "c.id_cuenta_contable = dd.idf_cuenta_contable where dc.idf_periodo_mensual = ? and "
        "c.cuenta = '110301001'",
        {Value(periodo(7))});
    const Value compras = scalar("select count(*) from documentos_contables where "
                                 "idf_periodo_mensual = ? and forma_que_afecta_iva in ('5', '6', "
                                 "'7', '8')",
                                 {Value(periodo(7))});
    // More than one purchase is required because a month without purchases also yields one row,
    // the "SIN MOVIMIENTO" line.
    ASSERT_GT(compras.toLongLong(), 1);
    ASSERT_EQ(w->dw_1->rowCount(), compras.toLongLong());
    rt::Decimal iva, total, partes;
    int notas = 0;
    for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
        iva = *iva.add(w->dw_1->getItem(r, "iva").toDecimal());
        total = *total.add(w->dw_1->getItem(r, "valor").toDecimal());
        // Credit notes must carry a negative valor, which is what makes the plain sums of this
        // loop net amounts. A default Decimal serves as the zero to compare with.
        if (w->dw_1->getItem(r, "tipo").toString().trimmed() == "NCC") {
            ++notas;
            EXPECT_LT(w->dw_1->getItem(r, "valor").toDecimal(), rt::Decimal());
        }
        EXPECT_EQ(texto(w, r, "nuestra_razon_social"), "Comercial Demostración, Sociedad Anónima");
        EXPECT_EQ(texto(w, r, "nuestro_nit"), "5829417-1");
        EXPECT_EQ(texto(w, r, "mes_iva"), "01/07/2024");
        EXPECT_EQ(texto(w, r, "texto_folio"), "Folio");
    }
    // Without at least one credit note in July the sign check in the loop would pass without
    // having tested anything.
    EXPECT_GT(notas, 0);
    // Compared as text, so the number of decimals has to agree as well as the amount: "0" and
    // "0.00" would differ.
    EXPECT_EQ(iva.toString(), cuenta.toDecimal().toString());
    // The summary's total is the rows' own sum; the pages count from the folio.
    EXPECT_EQ(w->dw_1->describe("evaluate('sum(valor for all)', 1)"), total.toString());
    // The expression holds the folio less one: with folio 25 the offset is 24, and page 1 prints
    // as 1 + 24 = 25.
    EXPECT_NE(w->dw_1->describe("c_pagina.expression").indexOf("24"), -1);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The first purchase book shows the current book's month, document by document, narrower.
TEST_F(LibrosDeIva, TheFirstPurchaseBookIsTheCurrentOnesMonth) {
    // Both books get the same month and folio, and the reply is armed again before each opening.
    const std::map<QString, Value> valores = {{"periodo_inicio", Value(periodo(7))},
                                              {"folio", Value(4)}};
    aceptarForma(valores);
    wr_reporte_definido* v4 = abrirLibro("wr_iva_credito_v4");
    aceptarForma(valores);
    wr_reporte_definido* v1 = abrirLibro("wr_iva_credito");
    // Rules out comparing two empty months, which would agree on their single line.
    ASSERT_GT(v4->dw_1->rowCount(), 1);
    ASSERT_EQ(v1->dw_1->rowCount(), v4->dw_1->rowCount());
    // Rows are paired by position, so the two books must agree on the order of the documents and
    // not just on their content.
    for (long r = 1; r <= v1->dw_1->rowCount(); ++r) {
        for (const char* col : {"id_documento_contable", "nit", "base_iva", "iva", "valor"})
            EXPECT_EQ(texto(v1, r, col), texto(v4, r, col)) << r << " " << col;
        // The older book keeps series and number in two columns where the newer has one; series
        // "A" with number "15" must read "A-15" there.
        EXPECT_EQ(texto(v1, r, "serie") + "-" + texto(v1, r, "numero"), texto(v4, r, "documento"))
            << r;
    }
    for (const char* col : {"base_iva", "iva", "valor"}) {
        const QString e = QStringLiteral("evaluate('sum(%1 for all)', 1)").arg(col);
        EXPECT_EQ(v1->dw_1->describe(e), v4->dw_1->describe(e)) << col;
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A month without purchases prints one line and the header the company's data give.
struct Vacio {
    const char* clase;
    // Number handed to periodo. 13 is accepted besides the calendar months and stands for a period
    // dated 31/12/2024, as the expected mes_iva below shows.
    int mes;
    const char* sucursal;       // the branch asked ("": the company's books)
    const char* empresa;        // nuestra_razon_social: the legal or the long name, by book
    const char* nombreSucursal; // the column of the branch's name ("" none)
};

// The parameter comes in through WithParamInterface because the base is already a gtest fixture;
// TestWithParam would add a second Test base.
class LibroDeIvaVacio : public LibrosDeIva, public ::testing::WithParamInterface<Vacio> {};

TEST_P(LibroDeIvaVacio, OneNoMovementLineWithTheCompanysHeader) {
    const Vacio& c = GetParam();
    std::map<QString, Value> valores = {{"periodo_inicio", Value(periodo(c.mes))},
                                        {"folio", Value(1)}};
    // The branch is typed only for the books that ask for one; the others get a map without that
    // key.
    if (*c.sucursal)
        valores["sucursal"] = Value(sucursal(c.sucursal));
    aceptarForma(valores);
    wr_reporte_definido* w = abrirLibro(c.clase);
    ASSERT_NE(w, nullptr);
    // An empty month still gives one row, unlike a refused form, which leaves the report with
    // none.
    ASSERT_EQ(w->dw_1->rowCount(), 1);
    EXPECT_EQ(texto(w, 1, "razon_social"), "SIN MOVIMIENTO");
    EXPECT_EQ(texto(w, 1, "fecha"), "(nulo)");
    EXPECT_EQ(texto(w, 1, "nuestra_razon_social"), c.empresa);
    EXPECT_EQ(texto(w, 1, "empresas_nombre_largo"),
              "Comercial Demostración, Sociedad Anónima - Ciudad de Guatemala");
    EXPECT_EQ(texto(w, 1, "nuestro_nit"), "5829417-1");
    // Ordinary months are dated on their first day with the month padded to two digits, so 7 gives
    // "01/07/2024". Month 13 needs its own case, since the pattern would produce "01/13/2024".
    const QString mes =
        c.mes == 13 ? "31/12/2024" : QStringLiteral("01/%1/2024").arg(c.mes, 2, 10, QChar('0'));
    EXPECT_EQ(texto(w, 1, "mes_iva"), mes);
    if (*c.nombreSucursal) {
        EXPECT_EQ(texto(w, 1, c.nombreSucursal), "Zona 10");
        EXPECT_EQ(texto(w, 1, "sucursal"), "02");
    }
    // The sums of one empty line are zero, never a failed expression.
    EXPECT_EQ(w->dw_1->describe("evaluate('sum(iva for all)', 1)"), "0");
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

const char* const kLegal = "Comercial Demostración, Sociedad Anónima";
const char* const kLargo = "Comercial Demostración, Sociedad Anónima - Ciudad de Guatemala";

// The first five books use month 13, empty for the whole company; the two branch books use July,
// which is empty for branch 02 alone. If the demo data gain a purchase in either place, these
// cases stop testing the empty header. The class name becomes the test name, so a class can appear
// once in this list.
INSTANTIATE_TEST_SUITE_P(
    Iva, LibroDeIvaVacio,
    ::testing::Values(Vacio{"wr_iva_credito_v4", 13, "", kLegal, ""},
                      Vacio{"wr_iva_credito_v3", 13, "", kLargo, ""},
                      Vacio{"wr_iva_credito_v2", 13, "", kLargo, ""},
                      Vacio{"wr_iva_credito", 13, "", kLegal, ""},
                      Vacio{"wr_iva_debito", 13, "", kLegal, ""},
                      Vacio{"wr_iva_credito_v3_sucursal", 7, "02", kLargo, "sucursales_nombre"},
                      Vacio{"wr_iva_credito_v4_sucursal", 7, "02", kLargo, "nombre_de_sucursal"}),
    [](const ::testing::TestParamInfo<Vacio>& i) { return std::string(i.param.clase); });

// The folio word: none for exactly "S", "Folio" for anything else, on the rows and on the
// line of an empty month alike.
struct Palabra {
    // Suffix of the test name; gtest needs it unique and made of letters, digits or underscores,
    // hence words such as "vacia" for values that cannot be names.
    const char* nombre;
    Value opcion;
    const char* palabra;
};

class FolioDeLosLibrosDeIva : public LibrosDeIva, public ::testing::WithParamInterface<Palabra> {};

TEST_P(FolioDeLosLibrosDeIva, OnTheRowsAndOnTheEmptyMonth) {
    const Palabra& c = GetParam();
    const QString esperado = QString::fromUtf8(c.palabra);
    // Each option is tried in four runs: two books, each with a month that has purchases and one
    // that has none. The word is checked both in the row's texto_folio column and in the
    // t_palabra_folio label, which must agree.
    for (const char* clase : {"wr_iva_credito_v4", "wr_iva_credito_v4_sucursal"}) {
        SCOPED_TRACE(clase);
        for (int mes : {7, 13}) {
            std::map<QString, Value> valores = {{"periodo_inicio", Value(periodo(mes))},
                                                {"folio", Value(3)},
                                                {"palabra_folio", c.opcion}};
            // Branch 01 is used here because it has purchases in July, so month 7 exercises real
            // rows in the branch book too.
            if (QString(clase).endsWith("sucursal"))
                valores["sucursal"] = Value(sucursal("01"));
            aceptarForma(valores);
            wr_reporte_definido* w = abrirLibro(clase);
            ASSERT_GE(w->dw_1->rowCount(), 1);
            EXPECT_EQ(w->dw_1->getItem(1, "texto_folio").toString().trimmed(), esperado) << mes;
            EXPECT_EQ(w->dw_1->describe("t_palabra_folio.text"), esperado);
            // Holds in both directions: month 13 must give the placeholder line and month 7 must
            // not, which shows that the two ways of producing rows were really taken.
            EXPECT_EQ(w->dw_1->rowCount() == 1 && texto(w, 1, "razon_social") == "SIN MOVIMIENTO",
                      mes == 13);
        }
    }
}

// Lower-case "s" pins the comparison as case-sensitive, and the null case is a typed String null,
// kept apart from the empty string.
INSTANTIATE_TEST_SUITE_P(
    Iva, FolioDeLosLibrosDeIva,
    ::testing::Values(Palabra{"S", Value("S"), ""}, Palabra{"s", Value("s"), "Folio"},
                      Palabra{"N", Value("N"), "Folio"}, Palabra{"vacia", Value(""), "Folio"},
                      Palabra{"nula", Value::null(Value::Type::String), "Folio"}),
    [](const ::testing::TestParamInfo<Palabra>& i) { return std::string(i.param.nombre); });

// Quotes in the company's and the branch's names stay part of the empty month's header.
TEST_F(LibrosDeIva, AnApostropheInTheNamesIsShownWhole) {
    // Doubled quotes are SQL escapes, so the stored name is D'Ávila ~'Hnos', S.A. The tilde
    // matters because DataWindow syntax uses it as its escape character: a name pasted into an
    // expression without care would lose the tilde or end the string early. A result of 0 means
    // the update succeeded.
    ASSERT_EQ(tr().execute("update empresas set razon_social = 'D''Ávila ~''Hnos'', S.A.', "
                           "nombre_largo = 'D''Ávila' where id_empresa = ?",
                           {Value(empresa())}),
              0)
        << qPrintable(tr().sqlErrText());
    // Branch 02 is the one renamed because its July is empty, so its name has to come through the
    // placeholder line's header.
    ASSERT_EQ(tr().execute("update sucursales set nombre = 'O''Brien' where id_sucursal = ?",
                           {Value(sucursal("02"))}),
              0);
    aceptarForma({{"periodo_inicio", Value(periodo(13))}});
    wr_reporte_definido* v4 = abrirLibro("wr_iva_credito_v4");
    ASSERT_EQ(v4->dw_1->rowCount(), 1);
    EXPECT_EQ(texto(v4, 1, "nuestra_razon_social"), "D'Ávila ~'Hnos', S.A.");
    aceptarForma({{"periodo_inicio", Value(periodo(7))}, {"sucursal", Value(sucursal("02"))}});
    wr_reporte_definido* s = abrirLibro("wr_iva_credito_v4_sucursal");
    ASSERT_EQ(s->dw_1->rowCount(), 1);
    EXPECT_EQ(texto(s, 1, "nombre_de_sucursal"), "O'Brien");
    // The branch book prints nombre_largo where the general book prints razon_social, so the two
    // updated names are each checked in a different report.
    EXPECT_EQ(texto(s, 1, "nuestra_razon_social"), "D'Ávila");
}

// A later run of the same window offers what was accepted last; the oldest book asks afresh;
// a cancelled form leaves the report as it was.
TEST_F(LibrosDeIva, EachBookOffersWhatItKeeps) {
    aceptarForma({{"periodo_inicio", Value(periodo(7))},
                  {"folio", Value(25)},
                  {"incluir_razon_social", Value("N")},
                  {"palabra_folio", Value("S")}});
    wr_reporte_definido* v4 = abrirLibro("wr_iva_credito_v4");
    const long filas = v4->dw_1->rowCount();
    ASSERT_GT(filas, 1);
    // Only the keys matter here; forma replaces the blank values with what the form shows.
    std::map<QString, Value> ofrecido = {{"periodo_inicio", Value()},
                                         {"folio", Value()},
                                         {"incluir_razon_social", Value()},
                                         {"palabra_folio", Value()}};
    forma(&ofrecido);
    recuperar(v4);
    EXPECT_EQ(ofrecido["periodo_inicio"].toString().trimmed(), periodo(7));
    EXPECT_EQ(ofrecido["folio"].toLongLong(), 25);
    EXPECT_EQ(ofrecido["incluir_razon_social"].toString(), "N");
    EXPECT_EQ(ofrecido["palabra_folio"].toString(), "S");
    // The second form was cancelled, so the rows of the first run must still be there.
    EXPECT_EQ(v4->dw_1->rowCount(), filas);

    aceptarForma({{"periodo_inicio", Value(periodo(7))}, {"folio", Value(9)}});
    wr_reporte_definido* v2 = abrirLibro("wr_iva_credito_v2");
    std::map<QString, Value> otra = {{"folio", Value()}};
    forma(&otra);
    recuperar(v2);
    // This book accepted folio 9 a moment ago, yet its next form must show the folio as null:
    // nothing is carried over.
    EXPECT_TRUE(otra["folio"].isNull());
}

// The branch is asked: an emptied branch is refused in the form.
TEST_F(LibrosDeIva, TheBranchBookAsksItsBranch) {
    forma(nullptr,
          {{"periodo_inicio", Value(periodo(7))}, {"sucursal", Value::null(Value::Type::String)}});
    // Queued before the window opens, because the message appears while the form is being
    // accepted.
    dialogs.answer("Falta");
    wr_reporte_definido* w = abrirLibro("wr_iva_credito_v4_sucursal");
    // Zero rows, not the one line of an empty month, shows that no retrieval took place.
    EXPECT_EQ(w->dw_1->rowCount(), 0);
    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_NE(dialogs.last()->text.indexOf("Falta"), -1) << qPrintable(dialogs.last()->text);

    // The branch's documents only.
    aceptarForma({{"periodo_inicio", Value(periodo(7))}, {"sucursal", Value(sucursal("01"))}});
    wr_reporte_definido* central = abrirLibro("wr_iva_credito_v4_sucursal");
    const Value enCentral = scalar("select count(*) from documentos_contables where "
                                   "idf_periodo_mensual = ? and idf_sucursal = ? and "
                                   "forma_que_afecta_iva in ('5', '6', '7', '8')",
                                   {Value(periodo(7)), Value(sucursal("01"))});
    ASSERT_GT(enCentral.toLongLong(), 0);
    EXPECT_EQ(central->dw_1->rowCount(), enCentral.toLongLong());
    EXPECT_EQ(texto(central, 1, "nombre_de_sucursal"), "Central");
}

} // namespace

namespace {

// The largest suppliers of July (four of the general regime; a small taxpayer left out): the
// first N a line each, largest first, the rest in one "Proveedores varios" line of "Otros".
struct Mayores {
    const char* nombre;
    int cantidad;
    QStringList lineas; // razon_social per line, in order
    // Compared as text with the line's valor, so it must be written with its two decimals.
    const char* otros;  // the grouped line's total ("" none)
    int proveedoresEnOtros;
};

class ProveedoresMayores : public LibrosDeIva, public ::testing::WithParamInterface<Mayores> {};

TEST_P(ProveedoresMayores, TheFirstNAndTheRestFolded) {
    const Mayores& c = GetParam();
    aceptarForma({{"periodo_inicio", Value(periodo(7))},
                  {"cantidad", Value(c.cantidad)},
                  {"incluir_razon_social", Value("S")}});
    wr_reporte_definido* w = abrirLibro("wr_iva_credito_proveedores_mayores");
    ASSERT_NE(w, nullptr);
    // Names are gathered in row order and compared as a list, which checks the lines, their number
    // and their ranking at once.
    QStringList lineas;
    rt::Decimal total;
    for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
        lineas << texto(w, r, "razon_social");
        total = *total.add(w->dw_1->getItem(r, "valor").toDecimal());
        const bool otros = texto(w, r, "razon_social") == "Proveedores varios";
        EXPECT_EQ(texto(w, r, "nombre_grupo"), otros ? "Otros" : "Mayores");
        EXPECT_EQ(w->dw_1->getItem(r, "grupo").toLongLong(), otros ? 2 : 1);
        // These checks run only if the grouped line exists; its absence where one is expected is
        // caught by the comparison of lineas.
        if (otros) {
            EXPECT_EQ(w->dw_1->getItem(r, "valor").toDecimal().toString(), c.otros);
            EXPECT_EQ(w->dw_1->getItem(r, "conteo_de_proveedores").toLongLong(),
                      c.proveedoresEnOtros);
        }
    }
    EXPECT_EQ(lineas, c.lineas);
    // Every general-regime purchase of the month is in some line.
    const Value esperado =
        scalar("select sum(iif(forma_que_afecta_iva = '7', -1, 1) * valor) from "
               "v_documentos_contables where idf_empresa = ? and idf_periodo_mensual = ? and "
               "forma_que_afecta_iva in ('5', '6', '7', '8') and estado_del_documento = '1' and "
               "es_pequeno_contribuyente = 'N'",
               {Value(empresa()), Value(periodo(7))});
    EXPECT_EQ(total.toString(), esperado.toDecimal().toString());
}

const QString kImportadora = QStringLiteral("Importadora Centroamericana, S.A.");
const QString kTelecom = QStringLiteral("Telecomunicaciones del Norte, S.A.");
// Uses the two names above, so it must stay below them: objects at namespace scope are initialised
// in their order of definition within a file.
const QStringList kLosCuatro = {kImportadora, kTelecom,
                                QStringLiteral("Empresa Eléctrica de Guatemala, S.A."),
                                QStringLiteral("Servicios Petroleros La Reforma, S.A.")};

INSTANTIATE_TEST_SUITE_P(
    Iva, ProveedoresMayores,
    ::testing::Values(
        Mayores{"dos", 2, {kImportadora, kTelecom, "Proveedores varios"}, "4744.69", 2},
        Mayores{"uno", 1, {kImportadora, "Proveedores varios"}, "8233.57", 3},
        Mayores{"todos", 4, kLosCuatro, "", 0}, Mayores{"mas", 10, kLosCuatro, "", 0}),
    [](const ::testing::TestParamInfo<Mayores>& i) { return std::string(i.param.nombre); });

// A count below one is refused in the form: nothing is retrieved.
TEST_F(LibrosDeIva, TheLargestSuppliersRefuseACountBelowOne) {
    // Zero is the nearest refused value and -3 a plainly negative one. The map nada has no keys,
    // so nothing is read from the form.
    for (int n : {0, -3}) {
        std::map<QString, Value> nada;
        forma(&nada, {{"periodo_inicio", Value(periodo(7))}, {"cantidad", Value(n)}});
        dialogs.answer("Registros");
        wr_reporte_definido* w = abrirLibro("wr_iva_credito_proveedores_mayores");
        EXPECT_EQ(w->dw_1->rowCount(), 0);
        ASSERT_FALSE(dialogs.shown().isEmpty());
        EXPECT_NE(dialogs.last()->text.indexOf("de 1 a 32767"), -1);
    }
}

} // namespace

namespace {

// The book assistant's books: one form for both, asked afresh every run, the month's purchase
// or sales documents, saved as CSV with the amounts as the book adds them.
TEST_F(LibrosDeIva, TheBookAssistantBooksAskAfreshAndSaveTheirRows) {
    struct Libro {
        const char* clase;
        const char* formas;
    };
    // The list of forms is spliced into the SQL text as quoted literals, since one placeholder
    // cannot stand for a list; the month is still bound.
    for (const Libro& l : {Libro{"wr_asistelibros_compras", "'5', '6', '7', '8'"},
                           Libro{"wr_asistelibros_ventas", "'1', '2', '3', '4'"}}) {
        SCOPED_TRACE(l.clase);
        aceptarForma({{"periodo_inicio", Value(periodo(7))}, {"folio", Value(5)}});
        wr_reporte_definido* w = abrirLibro(l.clase);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->definicion().titulo_del_formulario.general, "IVA Crédito");
        const Value documentos =
            scalar(QStringLiteral("select count(*) from documentos_contables where "
                                  "idf_periodo_mensual = ? and forma_que_afecta_iva in (%1)")
                       .arg(QString::fromLatin1(l.formas)),
                   {Value(periodo(7))});
        ASSERT_GT(documentos.toLongLong(), 0);
        EXPECT_EQ(w->dw_1->rowCount(), documentos.toLongLong());
        std::map<QString, Value> ofrecido = {{"folio", Value()}};
        forma(&ofrecido);
        recuperar(w);
        // Folio 5 was accepted in the first run, so a null here shows the form starting blank. The
        // cancelled run must also leave the row count untouched.
        EXPECT_TRUE(ofrecido["folio"].isNull());
        EXPECT_EQ(w->dw_1->rowCount(), documentos.toLongLong());

        QTemporaryDir dir;
        const QString csv = dir.filePath("libro.csv");
        ASSERT_EQ(w->dw_1->saveAs(csv, rt::SaveAsType::CSV), 1);
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Skipping empty parts keeps the final line break from counting as a line. The size check
        // is a lower bound, so a heading line may be present without breaking it.
        const QStringList lineas = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        EXPECT_GE(lineas.size(), documentos.toLongLong());
        EXPECT_NE(lineas.join('\n').indexOf(w->dw_1->getItem(1, "nit").toString().trimmed()), -1);
    }
}

} // namespace

namespace {

// Another company does not inherit the month and branch a book kept; the folio stays.
TEST_F(LibrosDeIva, AnotherCompanyDropsTheKeptMonthAndBranch) {
    aceptarForma({{"periodo_inicio", Value(periodo(7))},
                  {"folio", Value(8)},
                  {"sucursal", Value(sucursal("02"))}});
    wr_reporte_definido* w = abrirLibro("wr_iva_credito_v4_sucursal");
    // Branch 02 has no purchases in July, so the accepted run shows the single placeholder line.
    ASSERT_EQ(w->dw_1->rowCount(), 1);
    // Switched between the two runs of the same window: the first stores its values under the demo
    // company, and the second form must notice the change.
    gs_id_empresa = QStringLiteral("999999999999");
    std::map<QString, Value> ofrecido = {
        {"periodo_inicio", Value()}, {"sucursal", Value()}, {"folio", Value()}};
    forma(&ofrecido);
    recuperar(w);
    EXPECT_NE(ofrecido["periodo_inicio"].toString().trimmed(), periodo(7));
    EXPECT_NE(ofrecido["sucursal"].toString().trimmed(), sucursal("02"));
    EXPECT_EQ(ofrecido["folio"].toLongLong(), 8);
}

// The purchase listing of a range of months, type by type: its IVA is the range's net debit of
// the IVA credit account and its total the documents' own values, credit notes subtracting; a
// reversed range retrieves nothing.
TEST_F(LibrosDeIva, ThePurchaseListingOfARangeAddsUpToTheIvaAccountAndTheDocuments) {
    aceptarForma({{"periodo_inicio", Value(periodo(6))}, {"periodo_final", Value(periodo(8))}});
    wr_reporte_definido* w = abrirLibro("wr_listado_docs_tipo_iva");
    ASSERT_NE(w, nullptr);
    const QString enElRango = "dc.idf_periodo_mensual in (?, ?, ?) and dc.idf_empresa = ?";
    // The values follow the order of the placeholders in enElRango, three months and then the
    // company. The queries append that text last and have no other placeholders, so one list
    // serves them all.
    const QList<Value> rango = {Value(periodo(6)), Value(periodo(7)), Value(periodo(8)),
                                      Value(empresa())};
    const Value cuenta = scalar(
        "select sum(dd.debe - dd.haber) from detalles_de_diario dd join documentos_contables dc "
        "on dc.id_documento_contable = dd.idf_documento_contable join cuentas_contables c on "
        "c.id_cuenta_contable = dd.idf_cuenta_contable where c.cuenta = '110301001' and " +
            enElRango,
        rango);
    const Value documentos = scalar(
        "select count(*) from documentos_contables dc where dc.forma_que_afecta_iva in ('5', "
        "'6', '7', '8') and dc.estado_del_documento = '1' and " + enElRango,
        rango);
    // Form '7' counts negative and a null valor counts as zero: a purchase of 100 and a form '7'
    // document of 30 add up to 70, as the book's own signed rows must.
    const Value valores = scalar(
        "select sum(iif(dc.forma_que_afecta_iva = '7', -1, 1) * coalesce(dc.valor, 0)) from "
        "documentos_contables dc where dc.forma_que_afecta_iva in ('5', '6', '7', '8') and "
        "dc.estado_del_documento = '1' and " + enElRango,
        rango);
    ASSERT_GT(documentos.toLongLong(), 1);
    ASSERT_EQ(w->dw_1->rowCount(), documentos.toLongLong());
    rt::Decimal iva, total;
    for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
        iva = *iva.add(w->dw_1->getItem(r, "iva").toDecimal());
        total = *total.add(w->dw_1->getItem(r, "valor").toDecimal());
        // Neighbouring rows may share a type but never step back, which keeps the documents of one
        // type together.
        if (r > 1)
            EXPECT_LE(texto(w, r - 1, "tipo"), texto(w, r, "tipo"));
        if (texto(w, r, "forma") == "7")
            EXPECT_LT(w->dw_1->getItem(r, "valor").toDecimal(), rt::Decimal());
    }
    EXPECT_EQ(iva.toString(), cuenta.toDecimal().toString());
    EXPECT_EQ(total.toString(), valores.toDecimal().toString());

    dialogs.answer("Período inicial");
    // August to June: the form is refused and then cancelled, so the window opens without rows.
    forma(nullptr, {{"periodo_inicio", Value(periodo(8))}, {"periodo_final", Value(periodo(6))}});
    wr_reporte_definido* alReves = abrirLibro("wr_listado_docs_tipo_iva");
    ASSERT_NE(alReves, nullptr);
    EXPECT_EQ(alReves->dw_1->rowCount(), 0);
}

// The document export of a range holds every document of its months, voided ones marked, its
// values the documents' own; the sheet written has one heading row and then a row each.
TEST_F(LibrosDeIva, TheDocumentExportHasARowPerDocumentAndWritesThemAll) {
    aceptarForma({{"periodo_inicio", Value(periodo(6))}, {"periodo_final", Value(periodo(7))}});
    wr_reporte_definido* w = abrirLibro("wr_exportacion_tablasdinamicas_no_conta");
    ASSERT_NE(w, nullptr);
    const QList<Value> rango = {Value(periodo(6)), Value(periodo(7)), Value(empresa())};
    // The count, the sum and the voided count share this condition, so they look at the same
    // documents. It has no filter on state, because voided documents belong in the export.
    const QString donde = " from documentos_contables where idf_periodo_mensual in (?, ?) and "
                          "idf_empresa = ?";
    const long documentos = scalar("select count(*)" + donde, rango).toLongLong();
    ASSERT_GT(documentos, 1);
    ASSERT_EQ(w->dw_1->rowCount(), documentos);
    rt::Decimal valor;
    long anulados = 0;
    for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
        valor = *valor.add(w->dw_1->getItem(r, "valor").toDecimal());
        anulados += texto(w, r, "estado") == "ANULADO";
        EXPECT_EQ(w->dw_1->getItem(r, "ano").toLongLong(), 2024);
    }
    EXPECT_EQ(valor.toString(),
              scalar("select sum(coalesce(valor, 0))" + donde, rango).toDecimal().toString());
    EXPECT_EQ(anulados,
              scalar("select count(*)" + donde + " and estado_del_documento = '2'", rango)
                  .toLongLong());

    QTemporaryDir dir;
    const QString ruta = dir.filePath("documentos.xlsx");
    // The file name is supplied before the event runs, since the export asks for it on the way.
    // The sheet is read right after triggerEvent, with no posted events to process in between.
    dialogs.answerFile("Exportar los datos del reporte a Excel", ruta);
    w->triggerEvent("ue_excel");
    const QByteArray hoja = tv::test::zipMember(ruta, "xl/worksheets/sheet1.xml");
    ASSERT_FALSE(hoja.isEmpty());
    // The heading takes row 1, so the documents fill rows 2 to documentos + 1. With 10 documents
    // B11 is the last filled cell, holding the year as a plain number, and B12 must be empty.
    const QByteArray ultima = "B" + QByteArray::number(qlonglong(documentos + 1));
    const QByteArray despues = "B" + QByteArray::number(qlonglong(documentos + 2));
    EXPECT_EQ(tv::test::cellXml(hoja, ultima.constData()).toStdString(), "<v>2024</v>");
    EXPECT_TRUE(tv::test::cellXml(hoja, despues.constData()).isEmpty());
}

// The accounting export has a row per journal line of its months, debe and haber summing to the
// lines' own and equal; each parent code begins the account's code.
TEST_F(LibrosDeIva, TheAccountingExportHasARowPerLineAndBalances) {
    aceptarForma({{"periodo_inicio", Value(periodo(6))}, {"periodo_final", Value(periodo(7))}});
    wr_reporte_definido* w = abrirLibro("wr_exportacion_tablas_dinamicas");
    ASSERT_NE(w, nullptr);
    const QList<Value> rango = {Value(periodo(6)), Value(periodo(7)), Value(empresa())};
    // Joins each journal line to its document to reach the month and company, so the count is of
    // lines, not documents.
    const QString donde = " from detalles_de_diario dd join documentos_contables dc on "
                          "dc.id_documento_contable = dd.idf_documento_contable where "
                          "dc.idf_periodo_mensual in (?, ?) and dc.idf_empresa = ?";
    ASSERT_GT(scalar("select count(*)" + donde, rango).toLongLong(), 1);
    ASSERT_EQ(w->dw_1->rowCount(), scalar("select count(*)" + donde, rango).toLongLong());
    rt::Decimal debe, haber, neto;
    for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
        debe = *debe.add(w->dw_1->getItem(r, "debe").toDecimal());
        haber = *haber.add(w->dw_1->getItem(r, "haber").toDecimal());
        neto = *neto.add(w->dw_1->getItem(r, "neto").toDecimal());
        const QString cuenta = texto(w, r, "cuenta");
        // An account may have fewer than four levels above it, and those columns are null. For the
        // others a prefix test is enough: 1103 fits account 110301001, while 1104 does not.
        for (const char* nivel : {"nivel_1", "nivel_2", "nivel_3", "nivel_4"})
            if (texto(w, r, nivel) != "(nulo)")
                EXPECT_TRUE(cuenta.startsWith(texto(w, r, nivel))) << qPrintable(cuenta);
    }
    EXPECT_EQ(debe.toString(), scalar("select sum(dd.debe)" + donde, rango).toDecimal().toString());
    // Double entry: over whole documents debits equal credits, so the net column must cancel out
    // to "0.00", decimals included.
    EXPECT_EQ(debe.toString(), haber.toString());
    EXPECT_EQ(neto.toString(), "0.00");
    // Makes sure at least the first row has a parent code, so the prefix check above did not skip
    // everything.
    EXPECT_NE(texto(w, 1, "nivel_1"), "(nulo)");
}

} // namespace
