// The document total: base, IVA and ISR retention, the category question and the automatic
// journal lines it keeps; the description text of generated lines.
#include <gtest/gtest.h>

#include "companion/core/globals.h"
#include "runtime/core/decimal.h"
#include "runtime/db/transaction.h"
#include "runtime/test/drivers.h"
#include "tests/documents/encabezado_support.h"

using encabezado_support::EncabezadoTest;

namespace {

rt::Value dec(const char* t) {
    return rt::Value(*rt::Decimal::parse(QString::fromLatin1(t)));
}

// --- the description of generated lines ------------------------------------------------------------

struct DescripcionCase {
    const char* name;
    const char* librado;
    const char* descripcion;
    const char* referencia;
    const char* serie;
    const char* numero;
    const char* nit;
    int modo;
    const char* esperado;
};

class Descripcion : public EncabezadoTest,
                    public ::testing::WithParamInterface<DescripcionCase> {};

TEST_P(Descripcion, ComponeElTextoDelEncabezado) {
    const DescripcionCase& c = GetParam();
    ASSERT_TRUE(nuevo("PD"));
    const auto poner = [this](const char* col, const char* v) {
        w->dw_1->setItem(1, col, *v ? rt::Value(QString::fromUtf8(v))
                                    : rt::Value::null(rt::Value::Type::String));
    };
    poner("librado", c.librado);
    poner("descripcion", c.descripcion);
    poner("referencia", c.referencia);
    poner("serie", c.serie);
    poner("numero", c.numero);
    EXPECT_EQ(w->wf_descripcion_de_linea(QString::fromUtf8(c.nit), c.modo),
              QString::fromUtf8(c.esperado));
}

INSTANTIATE_TEST_SUITE_P(
    Ejemplos, Descripcion,
    ::testing::Values(
        DescripcionCase{"con_referencia", "", "Compra de papel", "FACT", "A", "123", "987-6", 2,
                        "[987-6] (FACT A-123) Compra de papel"},
        DescripcionCase{"sin_referencia", "", "Compra de papel", "", "A", "123", "987-6", 2,
                        "[987-6] (A-123) Compra de papel"},
        DescripcionCase{"sin_docto", "", "Compra de papel", "", "", "", "987-6", 2,
                        "[987-6] (Sin docto) Compra de papel"},
        DescripcionCase{"librado_modo2", "Librería Central", "Compra de papel", "FACT", "A",
                        "123", "987-6", 2, "Librería Central. Compra de papel"},
        DescripcionCase{"librado_modo1", "Librería Central", "Compra de papel", "FACT", "A",
                        "123", "987-6", 1, "Librería Central. (FACT A-123)"},
        DescripcionCase{"descripcion_modo1", "", "Compra de papel", "FACT", "A", "123", "987-6",
                        1, "Compra de papel. (FACT A-123)"},
        DescripcionCase{"solo_numero", "", "X", "", "", "123", "", 2, " (-123) X"},
        DescripcionCase{"solo_referencia", "", "X", "FACT", "", "", "", 2, " (FACT -) X"},
        DescripcionCase{"otro_modo", "Ana", "", "", "", "", "1", 3, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the total ---------------------------------------------------------------------------------------

struct ValorCase {
    const char* name;
    const char* tipo;
    const char* nit;
    const char* tasa_iva;
    const char* otros;
    const char* exportaciones;
    const char* tipo_fiscal;
    const char* total;
    // Cantidad of the automatic lines: the type's own account, IVA, ISR; "(ninguna)" for none.
    const char* docto;
    const char* iva;
    const char* isr;
    const char* retencion;
};

class Valor : public EncabezadoTest, public ::testing::WithParamInterface<ValorCase> {};

TEST_P(Valor, CalculaBaseIvaYRetencionYEscribeLasLineas) {
    const ValorCase& c = GetParam();
    tr().execute("update periodos_anuales set tasa_de_iva = ? where idf_empresa = ?",
                 {dec(c.tasa_iva), demo});
    ASSERT_TRUE(tr().commit());
    ASSERT_TRUE(nuevo(c.tipo));
    w->dw_1->setItem(1, "nit", rt::Value(QString(c.nit)));
    w->dw_1->setItem(1, "otros_impuestos", dec(c.otros));
    w->dw_1->setItem(1, "exportaciones", dec(c.exportaciones));
    w->dw_1->setItem(1, "tipo_fiscal", rt::Value(QString(c.tipo_fiscal)));
    opcion(1);
    EXPECT_EQ(escribir("valor", c.total), 1);
    EXPECT_EQ(preguntas, QStringList{"Reportar el total en la columna"});
    EXPECT_EQ(w->dw_1->getItem(1, "bienes").toDecimal(), *rt::Decimal::parse(c.total));
    const QString docto = c.tipo == QString("FCO") ? "210101001" : "110201001";
    EXPECT_EQ(linea(docto), c.docto);
    EXPECT_EQ(linea(c.tipo == QString("FCO") ? "110301001" : "210201001"), c.iva);
    EXPECT_EQ(linea("210202001"), c.isr);
    EXPECT_EQ(w->dw_1->getItem(1, "retencion_isr").toDecimal(), *rt::Decimal::parse(c.retencion));

    // Typed again, the same lines take the new amounts.
    const long lineas = w->dw_2->rowCount();
    opcion(2);
    EXPECT_EQ(escribir("valor", "0"), 1);
    EXPECT_EQ(w->dw_2->rowCount(), lineas);
    EXPECT_EQ(linea(docto), "0.00");
    EXPECT_TRUE(w->dw_1->getItem(1, "servicios").toDecimal().isZero());
    EXPECT_TRUE(w->dw_1->getItem(1, "bienes").toDecimal().isZero());
}

INSTANTIATE_TEST_SUITE_P(
    Tasas, Valor,
    ::testing::Values(
        ValorCase{"compra_1120", "FCO", "6047319-3", "12", "0", "0", "DTE:FACT", "1120",
                  "-1120.00", "120.00", "-50.00", "50.00"},
        ValorCase{"compra_1220_otros", "FCO", "6047319-3", "12", "100", "0", "DTE:FACT", "1220",
                  "-1220.00", "120.00", "-50.00", "50.00"},
        ValorCase{"compra_1620_exportaciones", "FCO", "6047319-3", "12", "0", "500", "DTE:FACT",
                  "1620", "-1620.00", "120.00", "-50.00", "50.00"},
        ValorCase{"compra_fape_sin_iva", "FCO", "6047319-3", "12", "0", "0", "DTE:FAPE", "1120",
                  "-1120.00", "(ninguna)", "-50.00", "50.00"},
        ValorCase{"compra_pequeno_sin_iva", "FCO", "5512093-8", "12", "0", "0", "DTE:FACT",
                  "1120", "-1120.00", "(ninguna)", "(ninguna)", "0.00"},
        ValorCase{"compra_tasa_impar", "FCO", "6047319-3", "5", "0", "0", "DTE:FACT", "1000",
                  "-1000.00", "47.62", "-47.62", "47.62"},
        // A rate of -100 would divide by zero: no split, as a type without IVA.
        ValorCase{"tasa_menos_100", "FCO", "6047319-3", "-100", "0", "0", "DTE:FACT", "1120",
                  "-1120.00", "(ninguna)", "(ninguna)", "0.00"},
        ValorCase{"venta_1120", "FV", "7361205-7", "12", "0", "0", "DTE:FACT", "1120",
                  "-1120.00", "-120.00", "(ninguna)", "0.00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EncabezadoTest, LaColumnaDelTotalRecuerdaLaUltimaRespuestaEnOtraVentana) {
    ASSERT_TRUE(nuevo("FCO"));
    w->dw_1->setItem(1, "nit", rt::Value(QString("6047319-3")));
    opcion(3);
    ASSERT_EQ(escribir("valor", "500"), 1);
    EXPECT_EQ(w->dw_1->getItem(1, "combustibles").toDecimal(), rt::Decimal(500));
    EXPECT_TRUE(w->dw_1->getItem(1, "bienes").toDecimal().isZero());
    EXPECT_EQ(opciones_por_defecto, QList<int>{1});

    ASSERT_TRUE(nuevo("FCO"));
    w->dw_1->setItem(1, "nit", rt::Value(QString("6047319-3")));
    opcion(1);
    ASSERT_EQ(escribir("valor", "200"), 1);
    EXPECT_EQ(opciones_por_defecto, (QList<int>{1, 3}));
}

TEST_F(EncabezadoTest, SinFormaDeIvaNoPreguntaNiEscribeIva) {
    ASSERT_TRUE(nuevo("FCO"));
    w->is_forma_iva = "0";
    w->dw_1->setItem(1, "nit", rt::Value(QString("6047319-3")));
    ASSERT_EQ(escribir("valor", "300"), 1);
    EXPECT_TRUE(preguntas.isEmpty());
    EXPECT_EQ(linea("210101001"), "-300.00");
    EXPECT_EQ(linea("110301001"), "(ninguna)");
    // The retention is asked of the NIT's regime on a base of 0.
    EXPECT_TRUE(w->dw_1->getItem(1, "retencion_isr").toDecimal().isZero());
}

TEST_F(EncabezadoTest, RetencionEscritaAManoSoloSeGuarda) {
    ASSERT_TRUE(nuevo("FCO"));
    EXPECT_EQ(escribir("retencion_isr", "12.50"), 1);
    EXPECT_EQ(valor("retencion_isr"), "12.50");
    EXPECT_EQ(w->dw_2->rowCount(), 0);
}

// --- the automatic lines ------------------------------------------------------------------------------

TEST_F(EncabezadoTest, LaLineaAutomaticaUsaLaUltimaFilaVaciaYConservaElOtroLado) {
    ASSERT_TRUE(nuevo("FCO"));
    const long vacia = w->dw_2->triggerEvent("ue_agregar_fila").toInt();
    ASSERT_EQ(vacia, 1);
    EXPECT_EQ(w->wf_linea_automatica_documento(rt::Decimal(100), "Uno"), 1);
    EXPECT_EQ(w->dw_2->rowCount(), 1);
    EXPECT_EQ(linea("210101001"), "100.00");
    // Another sign on the same line: the new side is written, the old one kept.
    EXPECT_EQ(w->wf_linea_automatica_documento(rt::Decimal(-30), "Dos"), 1);
    EXPECT_EQ(w->dw_2->rowCount(), 1);
    EXPECT_EQ(w->dw_2->getItem(1, "debe").toDecimal(), rt::Decimal(100));
    EXPECT_EQ(w->dw_2->getItem(1, "haber").toDecimal(), rt::Decimal(30));
    EXPECT_EQ(w->dw_2->getItem(1, "descripcion").toString(), "Uno");

    // Small amounts: IVA up to 0.01 and ISR below 0.01 leave the journal alone.
    EXPECT_EQ(w->wf_linea_automatica_iva(std::nullopt, *rt::Decimal::parse("0.01"), "I"), 1);
    EXPECT_EQ(linea("110301001"), "(ninguna)");
    EXPECT_EQ(w->wf_linea_automatica_isr(cuenta("210202001"), *rt::Decimal::parse("0.009"), "R"),
              0);
    EXPECT_EQ(linea("210202001"), "(ninguna)");
    EXPECT_EQ(w->wf_linea_automatica_isr(cuenta("210202001"), *rt::Decimal::parse("0.01"), "R"),
              1);
    EXPECT_EQ(linea("210202001"), "0.01");
}

TEST_F(EncabezadoTest, ElComplementoVariableCuadraElAsiento) {
    ASSERT_TRUE(nuevo("FCO"));
    w->is_cuenta_complemento = cuenta("610103001");
    w->wf_linea_automatica_documento(rt::Decimal(-1120), "Docto");
    w->wf_linea_automatica_iva(std::nullopt, rt::Decimal(120), "IVA");
    EXPECT_EQ(w->wf_linea_automatica_complemento(rt::Decimal(5), "VARIABLE", "Gasto"), 1);
    EXPECT_EQ(linea("610103001"), "1000.00");
    EXPECT_EQ(w->wf_linea_automatica_complemento(rt::Decimal(5), "FIJO", "Gasto"), 1);
    EXPECT_EQ(linea("610103001"), "5.00");
    w->is_cuenta_complemento = w->is_cuenta_docto;
    EXPECT_EQ(w->wf_linea_automatica_complemento(rt::Decimal(5), "FIJO", "Gasto"), 0);
}

TEST_F(EncabezadoTest, ElDiferencialCambiarioLlevaLaDiferenciaDeLaTasa) {
    ASSERT_TRUE(nuevo("FCO"));
    EXPECT_EQ(w->wf_linea_automatica_diferencial_cambiario(rt::Decimal(100), "X"), 1);
    EXPECT_EQ(w->dw_2->rowCount(), 0); // local currency: nothing
    w->dw_1->setItem(1, "idf_moneda", rt::Value(QString("USD")));
    w->dw_1->setItem(1, "tasa_de_cambio", dec("7.75"));
    w->is_cuenta_cambio = QString();
    EXPECT_EQ(w->wf_linea_automatica_diferencial_cambiario(rt::Decimal(100), "X"), -1);
    w->is_cuenta_cambio = cuenta("610103001");
    EXPECT_EQ(w->wf_linea_automatica_diferencial_cambiario(rt::Decimal(100), "X"), 1);
    EXPECT_EQ(linea("610103001"), "675.00");
}

} // namespace
