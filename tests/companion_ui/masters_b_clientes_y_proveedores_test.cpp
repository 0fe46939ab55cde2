/*
 * Checks the register of customers and suppliers at two levels: the function that normalises a
 * NIT, called alone with a table of entries, and the window that uses the register, driven through
 * its buttons. In the window, a bad or repeated NIT is refused as it is typed, while a missing
 * name is refused at the save, which writes all the changed rows or none. Deletion depends on
 * whether other tables use the NIT.
 */
#include <gtest/gtest.h>

#include "companion/ui/w_clientes_y_proveedores.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "tests/companion_ui/masters_b_support.h"

namespace {

using masters_b_test::MasterTest;

// The unnamed namespace keeps this type apart from others of the same name in the test program.
struct NitCase {
    const char* name;
    const char* typed;
    const char* stored; // nullptr: refused
};

// The function under test is static, so these cases need neither the demo books nor an open
// window.
class MbNit : public ::testing::TestWithParam<NitCase> {};

TEST_P(MbNit, CheckDigitDecidesAndTheStoredFormIsBodyDashDigit) {
    const NitCase& c = GetParam();
    const QString r = w_clientes_y_proveedores::wf_normalizar_nit(QString::fromUtf8(c.typed));
    // A refusal is a null QString and not merely an empty one, so the test asks for isNull.
    if (c.stored)
        EXPECT_EQ(r, QString::fromUtf8(c.stored));
    else
        EXPECT_TRUE(r.isNull()) << qPrintable(r);
}

// The body is weighed from the right by 2, 3, 4 and so on, and the digit is 11 less the remainder
// by 11. For 1000002 the sum is 12, the remainder 1 and the result 10, written K. For 1000003 the
// sum is 14 and the digit 8, so K is refused. For 1000007 the sum is 22 and the digit 0. CF passes
// without any check digit.
INSTANTIATE_TEST_SUITE_P(MbNit, MbNit,
                         ::testing::Values(NitCase{"with_dash", "1234567-9", "1234567-9"},
                                           NitCase{"without_dash", "12345679", "1234567-9"},
                                           NitCase{"check_k_lower", "1000002-k", "1000002-K"},
                                           NitCase{"check_k_long", "123456789K", "123456789-K"},
                                           NitCase{"check_zero", "1000007-0", "1000007-0"},
                                           NitCase{"spaces", " 1000001 - 1 ", "1000001-1"},
                                           NitCase{"final_consumer", "cf", "CF"},
                                           NitCase{"wrong_digit", "1234567-8", nullptr},
                                           NitCase{"k_where_digit_is_due", "1000003-K", nullptr},
                                           NitCase{"letter_in_body", "12A4567-9", nullptr},
                                           NitCase{"dash_misplaced", "123456-79", nullptr},
                                           NitCase{"only_digit", "-9", nullptr},
                                           NitCase{"empty", "", nullptr},
                                           NitCase{"quote", "1234567'-9", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

class MbClientes : public MasterTest {
protected:
    void SetUp() override {
        MasterTest::SetUp();
        ASSERT_NE(openWindow("w_clientes_y_proveedores"), nullptr);
        dw = w->dw_1;
    }
    // Gives null when no row has that NIT, which the tests use to show that it was not saved or is
    // gone.
    rt::Value nombreGuardado(const QString& nit) {
        return scalar("select nombre from nits where nit = ?", {nit});
    }
    rt::DataWindow* dw = nullptr;
};

TEST_F(MbClientes, DemoRegisterIsListedAndInsertChangeDeleteReachTheDatabase) {
    EXPECT_GT(rowOf(dw, "nit", "CF"), 0);
    EXPECT_GT(rowOf(dw, "nit", "6630217-K"), 0);
    // The count has no company condition: the register is listed whole.
    EXPECT_EQ(dw->rowCount(), scalar("select count(*) from nits").toLongLong());

    press("pb_insertar");
    ASSERT_EQ(type(dw, "nit", "1000002k"), 1);
    // The typed 1000002k is already in its stored form before any save, so the searches below use
    // that form.
    EXPECT_EQ(text(dw, dw->getRow(), "nit"), "1000002-K");
    ASSERT_EQ(type(dw, "nombre", "Papelería Nueva"), 1);
    // Sets the value straight into the row, without going through the edit and its accept as type
    // does.
    ASSERT_EQ(dw->setItem(dw->getRow(), "es_proveedor", rt::Value(QStringLiteral("N"))), 1);
    press("pb_salvar");
    EXPECT_EQ(nombreGuardado("1000002-K").toString(), "Papelería Nueva");
    EXPECT_EQ(scalar("select es_proveedor from nits where nit = '1000002-K'").toString(), "N");

    dw->setRow(rowOf(dw, "nit", "1000002-K"));
    ASSERT_EQ(type(dw, "direccion", "Zona 3, Quetzaltenango"), 1);
    press("pb_salvar");
    EXPECT_EQ(scalar("select direccion from nits where nit = '1000002-K'").toString(),
              "Zona 3, Quetzaltenango");

    dw->setRow(rowOf(dw, "nit", "1000002-K"));
    dialogs.answer("¿Desea eliminar el NIT 1000002-K?", 1);
    press("pb_eliminar");
    press("pb_salvar");
    EXPECT_TRUE(nombreGuardado("1000002-K").isNull());
    // Neither changed nor deleted rows are left waiting after the save.
    EXPECT_EQ(dw->modifiedCount() + dw->deletedCount(), 0);
}

TEST_F(MbClientes, InvalidOrRepeatedNitIsRefusedWhereTyped) {
    press("pb_insertar");
    // The digit due for 1234567 is 9, as the sum 112 leaves 2 by 11.
    dialogs.answer("El NIT «1234567-8» no es válido");
    EXPECT_EQ(type(dw, "nit", "1234567-8"), -1);
    dialogs.answer("El NIT 7361205-7 ya está");
    // Typed without its dash, the NIT still matches the stored 7361205-7, so the comparison is
    // made on the normalised form.
    EXPECT_EQ(type(dw, "nit", "73612057"), -1);
    ASSERT_EQ(type(dw, "nit", "1000001-1"), 1);
    // The same NIT in a second new row of the list.
    press("pb_insertar");
    dialogs.answer("El NIT 1000001-1 ya está en la lista");
    // The first 1000001-1 has not been saved, so the repeat can only be found among the rows of
    // the list.
    EXPECT_EQ(type(dw, "nit", "10000011"), -1);
}

TEST_F(MbClientes, OneBadRowKeepsEveryRowOfTheSaveOutOfTheDatabase) {
    press("pb_insertar");
    ASSERT_EQ(type(dw, "nit", "1000001-1"), 1);
    ASSERT_EQ(type(dw, "nombre", "Uno"), 1);
    press("pb_insertar");
    ASSERT_EQ(type(dw, "nit", "1000003-8"), 1);
    // No name on the second row.
    dialogs.answer("Escriba el nombre del NIT 1000003-8");
    // The first row is complete and would be valid alone; it stays out because the second has no
    // name.
    EXPECT_EQ(w->wf_salvar(), -1);
    EXPECT_TRUE(nombreGuardado("1000001-1").isNull());
    EXPECT_GT(dw->modifiedCount(), 0);
    // The row without a name is still the current one, so this completes it, and the change flags
    // kept by both rows let the next save write them.
    ASSERT_EQ(type(dw, "nombre", "Tres"), 1);
    EXPECT_EQ(w->wf_salvar(), 1);
    EXPECT_EQ(nombreGuardado("1000001-1").toString(), "Uno");
    EXPECT_EQ(nombreGuardado("1000003-8").toString(), "Tres");
}

TEST_F(MbClientes, NitUsedByDocumentsCannotBeDeleted) {
    // Only a NIT that is also in the register will do, since the test must find its row in the
    // list. The order makes the choice repeatable.
    const QString usado = scalar("select first 1 nit from documentos_contables where nit in "
                                 "(select nit from nits) order by nit")
                              .toString();
    ASSERT_FALSE(usado.isEmpty());
    dw->setRow(rowOf(dw, "nit", usado));
    dialogs.answer(QStringLiteral("No puede eliminar el NIT %1 porque lo usan").arg(usado));
    press("pb_eliminar");
    EXPECT_GT(rowOf(dw, "nit", usado), 0);
    EXPECT_EQ(dw->deletedCount(), 0);

    // A NIT is free only if none of the three document columns and no template uses it. CF is left
    // out of the choice.
    const QString libre =
        scalar("select first 1 n.nit from nits n where not exists (select 1 from "
               "documentos_contables d where d.nit = n.nit or d.nit_cxx = n.nit or d.nit2_cxx = "
               "n.nit) and not exists (select 1 from plantillas_nit p where p.nit = n.nit) "
               "and n.nit <> 'CF' order by n.nit")
            .toString();
    ASSERT_FALSE(libre.isEmpty());
    dw->setRow(rowOf(dw, "nit", libre));
    dialogs.answer(QStringLiteral("¿Desea eliminar el NIT %1?").arg(libre), 1);
    press("pb_eliminar");
    press("pb_salvar");
    EXPECT_TRUE(nombreGuardado(libre).isNull());
}

} // namespace
