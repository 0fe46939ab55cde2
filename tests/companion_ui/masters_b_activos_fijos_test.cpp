/*
 * Exercises the windows for fixed asset groups and for the assets themselves against the demo
 * books. The first fixture covers groups, whose accounts are typed as codes but stored as keys;
 * the second covers assets, which take their useful life and accounts from the chosen group. Each
 * fixture opens its window and keeps its data window in dw. A test types values, saves, and then
 * compares the tables, where the three demo rows serve as the base count for telling whether
 * anything was written.
 */
#include <gtest/gtest.h>

#include "companion/core/globals.h"
#include "companion/ui/w_activos_fijos.h"
#include "companion/ui/w_grupos_de_activos_fijos.h"
#include "runtime/core/decimal.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "tests/companion_ui/masters_b_support.h"

namespace {

using masters_b_test::MasterTest;

class MbGrupos : public MasterTest {
protected:
    void SetUp() override {
        MasterTest::SetUp();
        // openWindow also stores the window in w, which the next line and press rely on.
        ASSERT_NE(openWindow("w_grupos_de_activos_fijos"), nullptr);
        dw = w->dw_1;
    }
    // Gives the key of an account code in the working company, because the group table stores keys
    // and not the codes typed.
    rt::Value cuenta(const QString& codigo) {
        return scalar("select id_cuenta_contable from cuentas_contables where idf_empresa = ? "
                      "and cuenta = ?",
                      {gs_id_empresa, codigo});
    }
    rt::DataWindow* dw = nullptr;
};

TEST_F(MbGrupos, NewGroupGetsItsKeyCompanyAndAccountsByCode) {
    EXPECT_EQ(dw->rowCount(), 3);
    EXPECT_EQ(text(dw, rowOf(dw, "nombre", "Vehículos"), "cta_activo"), "120101003");
    press("pb_insertar");
    ASSERT_EQ(type(dw, "nombre", "Edificios"), 1);
    ASSERT_EQ(type(dw, "vida_util_meses", "240"), 1);
    // The code is typed with dots here and without them on the next line; the query below expects
    // the first to be found as 120101001.
    ASSERT_EQ(type(dw, "cta_activo", "1.2.01.01.001"), 1);
    ASSERT_EQ(type(dw, "cta_depacumulada", "120102001"), 1);
    press("pb_salvar");
    // One count checks all the values together. No expense account was typed, so its key must be
    // null: a group can be saved without one.
    EXPECT_EQ(scalar("select count(*) from grupos_de_activos_fijos where idf_empresa = ? and "
                     "nombre = 'Edificios' and vida_util_meses = 240 and idf_cta_activo = ? and "
                     "idf_cta_depacumulada = ? and idf_cta_gasto is null",
                     {gs_id_empresa, cuenta("120101001"), cuenta("120102001")})
                  .toLongLong(),
              1);

    // The row is looked up by name again, so the test does not depend on where the save leaves it.
    dw->setRow(rowOf(dw, "nombre", "Edificios"));
    ASSERT_EQ(type(dw, "cta_gasto", "610103001"), 1);
    ASSERT_EQ(type(dw, "nombre", "Edificios e instalaciones"), 1);
    press("pb_salvar");
    EXPECT_EQ(scalar("select idf_cta_gasto from grupos_de_activos_fijos where nombre = "
                     "'Edificios e instalaciones'")
                  .toString(),
              cuenta("610103001").toString());

    dw->setRow(rowOf(dw, "nombre", "Edificios e instalaciones"));
    dialogs.answer("¿Desea eliminar el grupo Edificios e instalaciones?", 1);
    press("pb_eliminar");
    press("pb_salvar");
    // Back to the three demo groups, so the new one is gone and no other was touched.
    EXPECT_EQ(scalar("select count(*) from grupos_de_activos_fijos").toLongLong(), 3);
}

TEST_F(MbGrupos, BadAccountOrLifeOrAGroupWithAssetsAreRefused) {
    press("pb_insertar");
    ASSERT_EQ(type(dw, "nombre", "Terrenos"), 1);
    // A totalling account takes no entries.
    ASSERT_EQ(type(dw, "cta_activo", "1201"), 1);
    // Typing the code passes and only the save refuses it. The same message serves for an account
    // that does not exist and for one that is not of detail.
    dialogs.answer("La cuenta de activo 1201 del grupo Terrenos no existe en la empresa o no es "
                   "de detalle");
    EXPECT_EQ(w->wf_salvar(), -1);
    // The account is put right first so that the next save gets as far as the useful life.
    ASSERT_EQ(type(dw, "cta_activo", "120101001"), 1);
    ASSERT_EQ(type(dw, "vida_util_meses", "0"), 1);
    dialogs.answer("La vida útil del grupo Terrenos debe ser de uno o más meses");
    EXPECT_EQ(w->wf_salvar(), -1);
    EXPECT_EQ(scalar("select count(*) from grupos_de_activos_fijos").toLongLong(), 3);

    dw->setRow(rowOf(dw, "nombre", "Vehículos"));
    // No reply is given because this is a refusal and not a question.
    dialogs.answer("No puede eliminar el grupo Vehículos porque tiene activos fijos");
    press("pb_eliminar");
    EXPECT_EQ(dw->deletedCount(), 0);
}

class MbActivos : public MasterTest {
protected:
    void SetUp() override {
        MasterTest::SetUp();
        ASSERT_NE(openWindow("w_activos_fijos"), nullptr);
        dw = w->dw_1;
    }
    // The asset's group column takes the group's key, so tests that think in names need this
    // lookup.
    QString grupo(const QString& nombre) {
        return scalar("select id_grupo_de_activo_fijo from grupos_de_activos_fijos where "
                      "nombre = ?",
                      {nombre})
            .toString();
    }
    // A complete new asset in the group "Equipo de cómputo", not yet saved.
    void nuevo() {
        // The group is chosen first because it fills in the useful life and the accounts, none of
        // which is typed here. The code is typed in lower case and is expected in upper case after
        // the save.
        press("pb_insertar");
        ASSERT_EQ(type(dw, "idf_grupo_de_activo_fijo", grupo("Equipo de cómputo")), 1);
        ASSERT_EQ(type(dw, "codigo_de_activo", "com-002"), 1);
        ASSERT_EQ(type(dw, "nombre", "Impresora láser"), 1);
        // The date is day first, as a month 15 would not exist. In the cost below, the comma
        // separates thousands and the point separates decimals.
        ASSERT_EQ(type(dw, "fecha_de_adquisicion", "15/03/2024"), 1);
        ASSERT_EQ(type(dw, "valor_de_adquisicion", "12,345.67"), 1);
    }
    rt::DataWindow* dw = nullptr;
};

TEST_F(MbActivos, NewAssetTakesTheGroupsLifeAndAccountsAndKeepsExactAmounts) {
    EXPECT_EQ(dw->rowCount(), 3);
    // Compared as decimal text, so the two decimals count as well as the amount.
    EXPECT_EQ(dw->getItem(rowOf(dw, "codigo_de_activo", "VEH-001"), "valor_de_adquisicion")
                  .toDecimal()
                  .toString(),
              "150000.00");
    nuevo();
    const long r = dw->getRow();
    // Nobody typed these two values: the 36 months and the expense account come from the group.
    EXPECT_EQ(dw->getItem(r, "vida_util_meses").toLongLong(), 36);
    EXPECT_EQ(text(dw, r, "cta_gasto"), "610103002");
    press("pb_salvar");
    // The cast to text makes the comparison exact: a cost kept as a binary fraction could show
    // more digits than 12345.67.
    EXPECT_EQ(scalar("select cast(valor_de_adquisicion as varchar(30)) || '|' || "
                     "vida_util_meses || '|' || codigo_de_activo || '|' || idf_empresa "
                     "from activos_fijos where nombre = 'Impresora láser'")
                  .toString(),
              QStringLiteral("12345.67|36|COM-002|%1").arg(gs_id_empresa));
    // The asset stores the account's key, so the join turns it back into the code the group is
    // expected to supply.
    EXPECT_EQ(scalar("select c.cuenta from activos_fijos a join cuentas_contables c on "
                     "c.id_cuenta_contable = a.idf_cta_depacumulada where a.codigo_de_activo = "
                     "'COM-002'")
                  .toString(),
              "120102002");

    dw->setRow(rowOf(dw, "codigo_de_activo", "COM-002"));
    ASSERT_EQ(type(dw, "valor_residual", "0.10"), 1);
    ASSERT_EQ(type(dw, "valor_de_adquisicion", "12345.68"), 1);
    press("pb_salvar");
    // 12345.68 - 0.10 must give exactly 12345.58, with the subtraction done by the database on the
    // stored amounts.
    EXPECT_EQ(scalar("select cast(valor_de_adquisicion - valor_residual as varchar(30)) from "
                     "activos_fijos where codigo_de_activo = 'COM-002'")
                  .toString(),
              "12345.58");

    dw->setRow(rowOf(dw, "codigo_de_activo", "COM-002"));
    dialogs.answer("¿Desea eliminar el activo COM-002?", 1);
    press("pb_eliminar");
    press("pb_salvar");
    EXPECT_EQ(scalar("select count(*) from activos_fijos").toLongLong(), 3);
}

// One bad entry made on an otherwise complete asset. The message may be just a part of the text
// shown, so long texts are cut short.
struct Rechazo {
    const char* name;
    const char* column;
    const char* typed;
    const char* message;
};

class MbActivosRechazos : public MbActivos, public ::testing::WithParamInterface<Rechazo> {};

TEST_P(MbActivosRechazos, BadValueIsRefusedWithItsMessageAndNothingIsSaved) {
    const Rechazo& c = GetParam();
    nuevo();
    dialogs.answer(QString::fromUtf8(c.message));
    // Refused where typed, or at the save when only the whole row tells.
    if (type(dw, c.column, QString::fromUtf8(c.typed)) == 1) {
        EXPECT_EQ(w->wf_salvar(), -1);
    }
    // No answer left over means the expected message did come up, and the value was not turned
    // down for some other reason.
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    EXPECT_EQ(scalar("select count(*) from activos_fijos").toLongLong(), 3);
}

// The entries sit just outside the limits of the asset nuevo builds. Its cost is 12,345.67, so
// 12345.68 is one cent too much for the residual value or the opening depreciation, and 01/01/2024
// falls before the purchase on 15/03/2024. The empty expense account clears the one taken from the
// group, and veh-001 repeats VEH-001 once in upper case.
INSTANTIATE_TEST_SUITE_P(
    MbActivos, MbActivosRechazos,
    ::testing::Values(
        Rechazo{"negative_cost", "valor_de_adquisicion", "-1", "El importe no puede ser negativo"},
        Rechazo{"residual_above_cost", "valor_residual", "12345.68",
                "El valor residual del activo COM-002 debe estar entre cero y su costo"},
        Rechazo{"opening_depreciation_above_base", "depreciacion_inicial", "12345.68",
                "La depreciación inicial del activo COM-002 debe estar entre cero"},
        Rechazo{"zero_life", "vida_util_meses", "0", "La vida útil debe ser de uno o más meses"},
        Rechazo{"no_expense_account", "cta_gasto", "",
                "Escriba la cuenta de gasto del activo COM-002"},
        Rechazo{"unknown_account", "cta_depacumulada", "999",
                "La cuenta de depreciación acumulada 999 del activo COM-002 no existe"},
        Rechazo{"disposal_before_purchase", "fecha_de_baja", "01/01/2024",
                "La fecha de baja del activo COM-002 es anterior"},
        Rechazo{"repeated_code", "codigo_de_activo", "veh-001",
                "El código de activo VEH-001 está repetido"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
