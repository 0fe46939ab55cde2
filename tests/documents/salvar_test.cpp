// The save of a document: what is refused, what is completed and that a failure anywhere
// leaves nothing stored.
#include <gtest/gtest.h>

#include "companion/core/documentos.h"
#include "companion/core/globals.h"
#include "runtime/core/decimal.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "tests/documents/documentos_support.h"

using documentos_support::DocumentosTest;

namespace {

class Salvar : public DocumentosTest {
protected:
    long documentosEnJulio() {
        return contar("select count(*) from documentos_contables where idf_periodo_mensual = ?",
                      {periodo(7)});
    }
    QString id() { return w->dw_1->getItem(1, "id_documento_contable").toString().trimmed(); }
};

struct CuadreCase {
    const char* name;
    const char* debe;
    const char* haber;
    bool guarda;
};

class Cuadre : public Salvar, public ::testing::WithParamInterface<CuadreCase> {};

// The balance rule: the open difference rounded to cents must be below 0.01.
TEST_P(Cuadre, SoloUnAsientoCuadradoSeGuarda) {
    ASSERT_TRUE(abrir());
    nuevoDocumento();
    agregarLinea("610103001", GetParam().debe, nullptr);
    agregarLinea("110102001", nullptr, GetParam().haber);
    if (!GetParam().guarda)
        dialogs.answer("El asiento contable no cuadra. No se han salvado los cambios");
    EXPECT_EQ(w->wf_salvar(), GetParam().guarda);
    EXPECT_EQ(contar("select count(*) from detalles_de_diario where idf_documento_contable = ?",
                     {id()}),
              GetParam().guarda ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Saldos, Cuadre,
    ::testing::Values(CuadreCase{"cuadrado", "100.00", "100.00", true},
                      CuadreCase{"centavo_de_menos", "100.00", "100.01", false},
                      CuadreCase{"dos_centavos", "100.00", "100.02", false},
                      CuadreCase{"centavo_de_mas", "100.01", "100.00", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Salvar, EncabezadoIntactoSeRechazaAunConLineas) {
    ASSERT_TRUE(abrir());
    const long antes = documentosEnJulio();
    w->triggerEvent("ue_nuevo");
    agregarLinea("610103001", "10.00", "0.00");
    dialogs.answer("No puedo continuar.  El registro del documento está vacío");
    EXPECT_FALSE(w->wf_salvar());
    EXPECT_EQ(documentosEnJulio(), antes);
    EXPECT_EQ(contar("select count(*) from documentos_contables where id_documento_contable = ?",
                     {id()}),
              0);
}

TEST_F(Salvar, LineasIntactasSeDescartanYElDocumentoSeGuardaSinEllas) {
    ASSERT_TRUE(abrir());
    nuevoDocumento();
    w->dw_2->triggerEvent("ue_agregar_fila");
    w->dw_2->triggerEvent("ue_agregar_fila");
    ASSERT_EQ(w->dw_2->rowCount(), 2);
    EXPECT_TRUE(w->wf_salvar());
    EXPECT_EQ(w->dw_2->rowCount(), 0);
    EXPECT_EQ(contar("select count(*) from documentos_contables where id_documento_contable = ?",
                     {id()}),
              1);
}

TEST_F(Salvar, ElNumeroDeAsientoSaleDelPeriodoDeTrabajoYSeConserva) {
    ASSERT_TRUE(abrir());
    const long antes = contar("select sq_doctos_en_periodo from periodos_mensuales "
                              "where id_periodo_mensual = ?",
                              {periodo(7)});
    nuevoDocumento();
    // The header names another period; the number still comes from the working one.
    w->dw_1->setItem(1, "idf_periodo_mensual", rt::Value(periodo(8)));
    w->dw_1->setItem(1, "fecha", rt::Value(QDate(2024, 8, 1)));
    agregarLinea("610103001", "5.00", "0.00");
    agregarLinea("110102001", "0.00", "5.00");
    ASSERT_TRUE(w->wf_salvar());
    EXPECT_EQ(w->dw_1->getItem(1, "secuencia").toLongLong(), antes + 1);
    // A number already set is kept by the next save.
    w->dw_1->setItem(1, "descripcion", rt::Value("Cambiado"));
    ASSERT_TRUE(w->wf_salvar());
    EXPECT_EQ(contar("select secuencia from documentos_contables where id_documento_contable = ?",
                     {id()}),
              antes + 1);
}

TEST_F(Salvar, UnaCantidadNulaSeReparaYSeAvisa) {
    ASSERT_TRUE(abrir());
    nuevoDocumento();
    const long f = agregarLinea("610103001", "100.00", "0.00");
    w->dw_2->setItem(f, "cantidad", rt::Value::null(rt::Value::Type::Decimal));
    const long g = agregarLinea("110102001", nullptr, nullptr);
    w->dw_2->setItem(g, "haber", rt::Value(rt::Decimal(100)));
    w->dw_2->setItem(g, "cantidad", rt::Value::null(rt::Value::Type::Decimal));
    dialogs.answer("He tenido que hacer una corrección");
    ASSERT_TRUE(w->wf_salvar());
    EXPECT_EQ(dialogs.count("He tenido que hacer una corrección"), 1);
    EXPECT_EQ(w->dw_2->getItem(f, "cantidad").toDecimal(), rt::Decimal(100));
    // Debe null: left alone (the database's own rule fills it).
    EXPECT_TRUE(w->dw_2->getItem(g, "cantidad").isNull());
    EXPECT_NE(dialogs.last()->text.indexOf(gs_correo_soporte), -1);
}

struct ListaCase {
    const char* name;
    const char* tipo;
    int respuesta;   // 0: no question expected
    bool guarda;
};

class ListasAplicadas : public Salvar, public ::testing::WithParamInterface<ListaCase> {};

// Lists in applying mode must add up to the document's total; a mismatch asks, default No.
TEST_P(ListasAplicadas, LaPreguntaDecide) {
    ASSERT_TRUE(abrir(7, GetParam().tipo));
    nuevoDocumento();
    w->dw_1->setItem(1, "valor", rt::Value(rt::Decimal(250)));
    if (GetParam().respuesta)
        dialogs.answer("Alerta CxP/C 1", GetParam().respuesta);
    EXPECT_EQ(w->wf_salvar(), GetParam().guarda);
    if (GetParam().respuesta) {
        ASSERT_TRUE(dialogs.wasShown("Alerta CxP/C 1"));
        EXPECT_NE(dialogs.shown().last().text.indexOf("(250.00) no coincide con el total "
                                                      "abonado CxP/C 1 (0.00)"),
                  -1);
        EXPECT_EQ(dialogs.shown().last().defaultButton, 2);
    }
    EXPECT_EQ(contar("select count(*) from documentos_contables where id_documento_contable = ?",
                     {id()}),
              GetParam().guarda ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Modos, ListasAplicadas,
                         ::testing::Values(ListaCase{"pago_si", "CH", 1, true},
                                           ListaCase{"pago_no", "CH", 2, false},
                                           ListaCase{"base_sin_pregunta", "FV", 0, true},
                                           ListaCase{"sin_listas", "PD", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Salvar, AmbasListasPreguntanEnOrdenYUnNoDetieneLaSegunda) {
    ASSERT_TRUE(abrir(7, "CH"));
    w->is_modo_cxx_2 = "CA";
    nuevoDocumento();
    w->dw_1->setItem(1, "valor", rt::Value(rt::Decimal(10)));
    dialogs.answer("Alerta CxP/C 1", 1).answer("Alerta CxP/C 2", 2);
    EXPECT_FALSE(w->wf_salvar());
    dialogs.answer("Alerta CxP/C 1", 2);
    EXPECT_FALSE(w->wf_salvar());
    EXPECT_EQ(dialogs.count("Alerta CxP/C 2"), 1);
}

// A write that fails midway leaves nothing stored; the statuses stay so the same save runs again.
TEST_F(Salvar, UnFalloEnElDiarioNoDejaNadaYElReintentoGuardaTodo) {
    ASSERT_TRUE(abrir(7, "CH"));
    nuevoDocumento();
    w->dw_1->setItem(1, "valor", rt::Value(rt::Decimal(50)));
    const long f = agregarLinea("610103001", "50.00", "0.00");
    agregarLinea("110102001", "0.00", "50.00");
    w->dw_2->setItem(f, "cuenta_contable", rt::Value("NO-EXISTE"));
    const long a = w->dw_cxx_1->triggerEvent("ue_agregar_fila").toInt();
    ASSERT_EQ(a, 1);
    w->dw_cxx_1->setItem(a, "cantidad_aplicacion", rt::Value(rt::Decimal(50)));
    w->dw_cxx_1->setItem(a, "valor", rt::Value(rt::Decimal(50)));
    dialogs.answer("Error de base de datos");
    EXPECT_FALSE(w->wf_salvar());
    EXPECT_EQ(contar("select count(*) from documentos_contables where id_documento_contable = ?",
                     {id()}),
              0);
    EXPECT_EQ(contar("select count(*) from aplicaciones where idf_documento_aplicacion = ?",
                     {id()}),
              0);
    EXPECT_EQ(w->dw_1->getItemStatus(1, 0), rt::ItemStatus::NewModified);
    const long numero = w->dw_1->getItem(1, "secuencia").toLongLong();
    EXPECT_GT(numero, 0);

    w->dw_2->setItem(f, "cuenta_contable", rt::Value(cuenta("610103001")));
    ASSERT_TRUE(w->wf_salvar());
    EXPECT_EQ(contar("select count(*) from detalles_de_diario where idf_documento_contable = ?",
                     {id()}),
              2);
    EXPECT_EQ(contar("select count(*) from aplicaciones where idf_documento_aplicacion = ?",
                     {id()}),
              1);
    EXPECT_EQ(contar("select secuencia from documentos_contables where id_documento_contable = ?",
                     {id()}),
              numero);
    EXPECT_EQ(w->dw_1->getItemStatus(1, 0), rt::ItemStatus::NotModified);
}

// The entry numbers of a period are never given twice: not to two stations, not after a
// rolled-back save.
TEST_F(Salvar, DosConexionesYUnRetrocesoNoRepitenNumeros) {
    ASSERT_TRUE(abrir());
    rt::Transaction otra;
    ASSERT_TRUE(otra.connect(db->params())) << qPrintable(otra.sqlErrText());
    const long a = f_numero_de_asiento(periodo(7), &tr());
    const long b = f_numero_de_asiento(periodo(7), &otra);
    tr().rollback();
    const long c = f_numero_de_asiento(periodo(7), &otra);
    otra.commit();
    const long d = f_numero_de_asiento(periodo(7), &tr());
    tr().commit();
    EXPECT_GT(a, 0);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(c, a + 2);
    EXPECT_EQ(d, a + 3);
    otra.disconnect();
}

TEST_F(Salvar, UnDocumentoBorradoSeVaConSusLineasYAplicaciones) {
    ASSERT_TRUE(abrir(7, "CH"));
    const QString doc = documentoGuardado("Para borrar", 2, 1);
    w->wf_cargar_documento(doc);
    ASSERT_EQ(w->dw_1->rowCount(), 1);
    ASSERT_EQ(w->dw_cxx_1->rowCount(), 1);
    dialogs.answer("Eliminar documento", 1);
    w->triggerEvent("ue_eliminar");
    rt::test::processPosted();
    EXPECT_EQ(contar("select count(*) from documentos_contables where id_documento_contable = ?",
                     {doc}),
              0);
    EXPECT_EQ(contar("select count(*) from detalles_de_diario where idf_documento_contable = ?",
                     {doc}),
              0);
    EXPECT_EQ(contar("select count(*) from aplicaciones where idf_documento_aplicacion = ?",
                     {doc}),
              0);
    EXPECT_EQ(w->dw_1->rowCount(), 0);
}

// Bad input the database refuses: its text is shown, nothing is half-saved.
TEST_F(Salvar, UnaMonedaInexistenteSeRechazaConElTextoDeLaBase) {
    ASSERT_TRUE(abrir());
    nuevoDocumento();
    w->dw_1->setItem(1, "idf_moneda", rt::Value("ZZZ"));
    agregarLinea("610103001", "1.00", "0.00");
    agregarLinea("110102001", "0.00", "1.00");
    dialogs.answer("Error de base de datos");
    EXPECT_FALSE(w->wf_salvar());
    EXPECT_NE(dialogs.last()->text.indexOf("FOREIGN KEY", 0, Qt::CaseInsensitive), -1)
        << qPrintable(dialogs.last()->text);
    EXPECT_EQ(contar("select count(*) from detalles_de_diario where idf_documento_contable = ?",
                     {id()}),
              0);
}

TEST_F(Salvar, UnDocumentoBorradoEnOtraEstacionNoSeGuardaAMedias) {
    ASSERT_TRUE(abrir());
    const QString doc = documentoGuardado("Compartido");
    w->wf_cargar_documento(doc);
    ASSERT_EQ(w->dw_1->rowCount(), 1);
    tr().execute("delete from documentos_contables where id_documento_contable = ?", {doc});
    ASSERT_TRUE(tr().commit());
    w->dw_1->setItem(1, "descripcion", rt::Value("Cambio tardío"));
    w->dw_2->setItem(1, "descripcion", rt::Value("Cambio tardío"));
    dialogs.answer("Error de base de datos");
    EXPECT_FALSE(w->wf_salvar());
    EXPECT_EQ(contar("select count(*) from detalles_de_diario where idf_documento_contable = ?",
                     {doc}),
              0);
    EXPECT_EQ(w->dw_1->getItemStatus(1, 0), rt::ItemStatus::DataModified);
}

} // namespace
