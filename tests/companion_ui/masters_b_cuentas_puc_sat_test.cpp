/*
 * Tests a window with two lists: the PUC chart in dw_1 and, in dw_cuentas, the company's accounts
 * with the PUC code each one maps to. One save covers both lists, so a fault in either keeps both
 * out of the database. The lists also check each other: a mapping needs a code that exists in the
 * chart, and a code in use by an account cannot be deleted. The tests follow a code from its
 * creation through mapping and unmapping to its deletion.
 */
#include <gtest/gtest.h>

#include "companion/core/globals.h"
#include "companion/ui/w_cuentas_puc_sat.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "tests/companion_ui/masters_b_support.h"

namespace {

using masters_b_test::MasterTest;

class MbPuc : public MasterTest {
protected:
    void SetUp() override {
        MasterTest::SetUp();
        // The row goes in before the window opens, so the first retrieve already lists it. The
        // tests count on it being the only one in the chart.
        tr().execute("insert into cuentas_puc (codigo_puc, nombre, nivel) "
                     "values ('1.1', 'Activo corriente', 2)");
        ASSERT_EQ(tr().sqlCode(), 0) << qPrintable(tr().sqlErrText());
        tr().commit();
        ASSERT_NE(openWindow("w_cuentas_puc_sat"), nullptr);
        // The window has just been opened under this class name. The derived type is needed to
        // reach dw_cuentas, which the tests use besides dw_1.
        p = static_cast<w_cuentas_puc_sat*>(w);
    }
    // Gives null for an account without a mapping.
    rt::Value pucDe(const QString& cuenta) {
        return scalar("select codigo_puc from cuentas_contables where idf_empresa = ? and "
                      "cuenta = ?",
                      {gs_id_empresa, cuenta});
    }
    w_cuentas_puc_sat* p = nullptr;
};

TEST_F(MbPuc, ChartAndMappingAreSavedTogetherAndAMappedCodeCannotBeDeleted) {
    EXPECT_EQ(p->dw_1->rowCount(), 1);
    EXPECT_EQ(
        p->dw_cuentas->rowCount(),
        scalar("select count(*) from cuentas_contables where idf_empresa = ?", {gs_id_empresa})
            .toLongLong());

    press("pb_insertar");
    ASSERT_EQ(type(p->dw_1, "codigo_puc", "1.1.01"), 1);
    ASSERT_EQ(type(p->dw_1, "nombre", "Caja y bancos"), 1);
    ASSERT_EQ(type(p->dw_1, "nivel", "3"), 1);
    const long caja = rowOf(p->dw_cuentas, "cuenta", "110101001");
    ASSERT_GT(caja, 0);
    p->dw_cuentas->setRow(caja);
    // A code that is not in the chart is refused where typed.
    dialogs.answer("El código PUC 9.9 no existe");
    EXPECT_EQ(type(p->dw_cuentas, "codigo_puc", "9.9"), -1);
    // The code 1.1.01 is still an unsaved row of dw_1, so the check has to look at the list on
    // screen and not just at the table.
    ASSERT_EQ(type(p->dw_cuentas, "codigo_puc", "1.1.01"), 1);
    press("pb_salvar");
    EXPECT_EQ(scalar("select nombre from cuentas_puc where codigo_puc = '1.1.01'").toString(),
              "Caja y bancos");
    EXPECT_EQ(pucDe("110101001").toString(), "1.1.01");

    p->dw_1->setRow(rowOf(p->dw_1, "codigo_puc", "1.1.01"));
    dialogs.answer("No puede eliminar la cuenta PUC 1.1.01 porque hay cuentas");
    press("pb_eliminar");
    EXPECT_EQ(p->dw_1->deletedCount(), 0);

    // Unmapped, it goes.
    p->dw_cuentas->setRow(rowOf(p->dw_cuentas, "cuenta", "110101001"));
    // Clearing the text is the way to unmap; the column must end up null, as checked after the
    // save.
    ASSERT_EQ(type(p->dw_cuentas, "codigo_puc", ""), 1);
    p->dw_1->setRow(rowOf(p->dw_1, "codigo_puc", "1.1"));
    // The chart is changed as well, so the same save has work in both lists.
    ASSERT_EQ(type(p->dw_1, "nombre", "Activo circulante"), 1);
    press("pb_salvar");
    EXPECT_TRUE(pucDe("110101001").isNull());
    EXPECT_EQ(scalar("select nombre from cuentas_puc where codigo_puc = '1.1'").toString(),
              "Activo circulante");
    p->dw_1->setRow(rowOf(p->dw_1, "codigo_puc", "1.1.01"));
    dialogs.answer("¿Desea eliminar la cuenta PUC 1.1.01?", 1);
    press("pb_eliminar");
    press("pb_salvar");
    EXPECT_TRUE(scalar("select nombre from cuentas_puc where codigo_puc = '1.1.01'").isNull());
}

TEST_F(MbPuc, RepeatedOrBadCodeAndMissingNameAreRefusedWithNothingSaved) {
    press("pb_insertar");
    dialogs.answer("El código PUC 1.1 ya existe");
    EXPECT_EQ(type(p->dw_1, "codigo_puc", "1.1"), -1);
    dialogs.answer("El código PUC solo puede tener letras");
    // The entry contains a space and a quote, neither of which a code may have.
    EXPECT_EQ(type(p->dw_1, "codigo_puc", "1 1'"), -1);
    ASSERT_EQ(type(p->dw_1, "codigo_puc", "2"), 1);
    // The mapping is fine but the new code has no name: neither is written.
    p->dw_cuentas->setRow(rowOf(p->dw_cuentas, "cuenta", "110101001"));
    ASSERT_EQ(type(p->dw_cuentas, "codigo_puc", "1.1"), 1);
    dialogs.answer("Escriba el nombre de la cuenta PUC 2");
    // Both lists hold changes here, and the nameless code stops the mapping too, although 1.1 is
    // in the chart.
    EXPECT_EQ(p->wf_salvar(), -1);
    EXPECT_TRUE(pucDe("110101001").isNull());
    EXPECT_EQ(scalar("select count(*) from cuentas_puc").toLongLong(), 1);
}

TEST_F(MbPuc, ClosingWithOnlyTheMappingChangedAsksAndSaves) {
    // Nothing in dw_1 is touched, so the question at the close can come only from the changes in
    // dw_cuentas.
    p->dw_cuentas->setRow(rowOf(p->dw_cuentas, "cuenta", "110101001"));
    ASSERT_EQ(type(p->dw_cuentas, "codigo_puc", "1.1"), 1);
    dialogs.answer("¿Desea guardar los cambios antes de cerrar?", 1);
    rt::close(p);
    // Posted work is run before the checks, so that what the close leaves queued is done. From
    // here on p must not be used.
    rt::test::processPosted();
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    EXPECT_EQ(pucDe("110101001").toString(), "1.1");
}

} // namespace
