// A new document from an electronic-invoice record of the demo books.
#include <gtest/gtest.h>

#include "companion/core/globals.h"
#include "dialogs/w_seleccion_registro_fel.h"
#include "runtime/core/decimal.h"
#include "runtime/test/drivers.h"
#include "runtime/ui/keys.h"
#include "tests/documents/encabezado_support.h"

using encabezado_support::EncabezadoTest;

namespace {

// The chooser is answered by a handler registered beforehand, so a test calls `elegir` before it
// triggers "ue_fel". The base class supplies the window, the header and the scripted dialogs.
class Fel : public EncabezadoTest {
protected:
    // The chooser takes the record whose authorisation ends in `fin` ("" cancels).
    void elegir(const QString& fin) {
        // `fin` is captured by value because the handler runs when the chooser opens, after
        // `elegir` has returned.
        responses.on("w_seleccion_registro_fel", [fin](rt::Window* v) {
            auto* s = static_cast<w_seleccion_registro_fel*>(v);
            for (long f = 1; f <= s->dw_1->rowCount(); ++f)
                if (!fin.isEmpty() && s->dw_1->getItem(f, "autorizacion").toString().endsWith(fin)) {
                    s->dw_1->setRow(f);
                    s->wf_aceptar();
                    return;
                }
            // Reached for "" and also when no row matches, so a wrong ending in a test shows up as
            // a cancelled chooser.
            s->wf_cancelar();
        });
    }
    QString sucursal(const QString& codigo) {
        return scalar("select id_sucursal from sucursales where idf_empresa = ? and sucursal = ?",
                      {demo, codigo})
            .toString()
            .trimmed();
    }
};

struct FelCase {
    const char* name;
    // Ending of the authorisation, as `elegir` takes it.
    const char* registro;
    int periodos; // answer to "Periodos diferentes"; 0: not asked
    bool alerta;  // unknown establishment
    const char* fecha;
    const char* numero;
    const char* nit;
    const char* tipo_fiscal;
    const char* sucursal; // code, or "(null)"
    // Amount held back in `is_valor_f5` until the user presses F5.
    const char* f5;
};

class FelRegistro : public Fel, public ::testing::WithParamInterface<FelCase> {};

// The dialogs a case expects are scripted before the event, and posted work is run before the
// checks. With the total only held for F5, the journal in `dw_2` must still be empty.
TEST_P(FelRegistro, LlenaElEncabezadoSinValidarYDejaElValorParaF5) {
    const FelCase& c = GetParam();
    ASSERT_TRUE(nuevo("FCO"));
    elegir(c.registro);
    if (c.periodos)
        dialogs.answer("Periodos diferentes", c.periodos);
    if (c.alerta)
        dialogs.answer("Alerta");
    dialogs.answer("Asignado");
    w->triggerEvent("ue_fel");
    rt::test::processPosted();
    EXPECT_EQ(w->dw_1->rowCount(), 1);
    EXPECT_EQ(w->dw_1->getItem(1, "fecha").toDate(), QDate::fromString(c.fecha, "dd/MM/yyyy"));
    EXPECT_EQ(valor("numero"), c.numero);
    EXPECT_EQ(valor("nit"), c.nit);
    EXPECT_EQ(valor("tipo_fiscal"), c.tipo_fiscal);
    // With an unknown establishment the alert is answered and the document still ends up with
    // branch "01".
    EXPECT_EQ(valor("sucursal"), c.sucursal);
    EXPECT_EQ(w->is_valor_f5, c.f5);
    EXPECT_EQ(w->dw_1->getColumnName(), "fecha");
    EXPECT_EQ(w->dw_2->rowCount(), 0);
}

// Record 0004 is dated 28/06/2024 while a new document starts on 01/07/2024, so it alone raises
// the period question; answer 1 takes the record and its June date.
INSTANTIATE_TEST_SUITE_P(
    Registros, FelRegistro,
    ::testing::Values(
        FelCase{"factura", "0001", 0, false, "18/07/2024", "3812456790", "6047319-3", "DTE:FACT",
                "01", "2240.00"},
        FelCase{"civa_nit_con_guion", "0002", 0, false, "22/07/2024", "1022334455", "3170582-0",
                "DTE:CIVA", "02", "96.43"},
        FelCase{"establecimiento_desconocido", "0003", 0, true, "25/07/2024", "77001",
                "8923164-3", "DTE:FACT", "01", "560.00"},
        FelCase{"otro_mes_si", "0004", 1, false, "28/06/2024", "51234", "1049275-5", "DTE:FACT",
                "01", "5600.00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fel, OtroMesNoEscribeNadaYLaSugerenciaSaleUnaVezPorCorrida) {
    ASSERT_TRUE(nuevo("FCO"));
    elegir("0004");
    // Answer 2 refuses the other month: the number stays null and the date stays at the first of
    // July.
    dialogs.answer("Periodos diferentes", 2);
    w->triggerEvent("ue_fel");
    EXPECT_EQ(valor("numero"), "(null)");
    EXPECT_EQ(w->dw_1->getItem(1, "fecha").toDate(), QDate(2024, 7, 1));

    elegir("0001");
    dialogs.answer("Asignado");
    w->triggerEvent("ue_fel");
    EXPECT_EQ(valor("nit_cxx"), "6047319-3"); // the type asks for the application NIT
    // The next record, in another window, gives no hint.
    ASSERT_TRUE(nuevo("FCO"));
    elegir("0002");
    w->triggerEvent("ue_fel");
    EXPECT_EQ(w->is_valor_f5, "96.43");
    // F5 on `valor` puts it in and empties it.
    w->dw_1->setColumn("valor");
    // Function key codes are consecutive, so F1 + 4 is F5. The next check reads the edit text, not
    // the stored item.
    w->dw_1->triggerEvent("key", {rt::Value(rt::vk::F1 + 4), rt::Value(0)});
    EXPECT_EQ(w->dw_1->getText(), "96.43");
    EXPECT_TRUE(w->is_valor_f5.isEmpty());
}

TEST_F(Fel, UnEncabezadoCambiadoSeConservaSiElUsuarioNoQuiereAgregar) {
    ASSERT_TRUE(nuevo("FCO"));
    w->dw_1->setItem(1, "descripcion", rt::Value(QString("Escrito a mano")));
    dialogs.answer("No ha salvado la información", 1);
    dialogs.answer("Usted ha solicitado agregar un documento", 2);
    w->triggerEvent("ue_fel");
    EXPECT_EQ(valor("descripcion"), "Escrito a mano");
    EXPECT_EQ(valor("numero"), "(null)");
    // The refusal comes before the chooser is opened, which is why no record is scripted here.
    EXPECT_FALSE(responses.opened().contains("w_seleccion_registro_fel"));

    // Q1 answered No: nothing at all.
    dialogs.answer("No ha salvado la información", 2);
    w->triggerEvent("ue_fel");
    EXPECT_EQ(valor("descripcion"), "Escrito a mano");
}

TEST_F(Fel, UnDocumentoCargadoSinCambiosDaPasoAUnoNuevoSinPreguntar) {
    ASSERT_TRUE(nuevo("FCO"));
    const QString id = guardado("FCO", "6", "ZZ", "5", "6047319-3");
    // Loading leaves the document unmodified, so no answers are scripted for the save and add
    // questions.
    ASSERT_EQ(w->wf_cargar_documento(id), 1);
    elegir(""); // cancelled: the new document stays, empty
    w->triggerEvent("ue_fel");
    EXPECT_NE(valor("id_documento_contable"), id);
    // Column 0 asks for the status of the whole row. New, as opposed to NewModified, means that
    // nothing has been entered in it yet.
    EXPECT_EQ(w->dw_1->getItemStatus(1, 0), rt::ItemStatus::New);
}

} // namespace
