/*
 * Exercises the windows for ledger accounts and bank accounts against a database. Each fixture
 * opens its window and keeps it in w; the tests type into its data window dw_1, press buttons or
 * call wf_salvar, then query the tables to see what was really stored. Edits stay in the data
 * window until a save, which is why row counts in the database are taken before and after. A
 * dialog that a step will raise has to be announced to dialogs before that step.
 */
#include <gtest/gtest.h>

#include "companion/ui/w_cuentas_bancarias.h"
#include "companion/ui/w_cuentas_contables.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/datawindow.h"
#include "tests/companion_ui/masters_a_support.h"

namespace {

class Cuentas : public masters_a::MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        w = open("w_cuentas_contables");
        ASSERT_NE(w, nullptr);
    }
    // Counts stored rows, not those in the window, so unsaved insertions do not show.
    int count() {
        return scalar("select count(*) from cuentas_contables where idf_empresa = ?", {demo})
            .toInt();
    }
    // The column is put into the SQL text because a placeholder can only stand for a value; this
    // also lets a caller pass an expression such as char_length(id_cuenta_contable). An account
    // that is not stored gives a null value, which the deletion checks rely on.
    rt::Value column(const QString& col, const QString& cuenta) {
        return scalar(QStringLiteral("select %1 from cuentas_contables where idf_empresa = ? and "
                                     "cuenta = ?")
                          .arg(col),
                      {demo, cuenta});
    }
    // Leaves the new row current and unsaved, and returns its number. The checks are EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    long newAccount(const QString& code, const QString& name) {
        press(w, "pb_insertar");
        const long r = w->dw_1->getRow();
        EXPECT_EQ(type(w->dw_1, "cuenta", code), 1);
        EXPECT_EQ(type(w->dw_1, "nombre_de_la_cuenta", name), 1);
        return r;
    }
    w_mantenimiento* w = nullptr;
};

TEST_F(Cuentas, AccountTypedThroughTheMaskIsSavedWithItsLevelThenChangedAndDeleted) {
    EXPECT_EQ(w->dw_1->rowCount(), count());
    const long r = newAccount("1.1.01.01.003", "Caja de ventas");
    // The dots belong to the mask only: "1.1.01.01.003" is held as "110101003".
    EXPECT_EQ(w->dw_1->store().getItemString(r, "cuenta").toString(), "110101003");
    // The format #.#.##.##.### ends its levels at 1, 2, 4, 6 and 9 digits, so a nine-digit code is
    // level 5.
    EXPECT_EQ(w->dw_1->getItem(r, "nivel_de_la_cuenta").toInt(), 5);
    ASSERT_EQ(type(w->dw_1, "idf_tipo_de_cuenta", "0004"), 1);
    press(w, "pb_salvar");
    EXPECT_EQ(column("nivel_de_la_cuenta", "110101003").toInt(), 5);
    // Neither the use nor the classification was typed, and the twelve-character key was not
    // either; all three are filled in by the window or the save.
    EXPECT_EQ(column("uso_de_la_cuenta", "110101003").toString(), "D");
    EXPECT_EQ(column("clasificacion", "110101003").toInt(), 1);
    EXPECT_EQ(column("char_length(id_cuenta_contable)", "110101003").toInt(), 12);

    // A code of a middle level totals by default.
    const long t = newAccount("1105", "Otros activos corrientes");
    EXPECT_EQ(w->dw_1->getItem(t, "nivel_de_la_cuenta").toInt(), 3);
    EXPECT_EQ(w->dw_1->store().getItemString(t, "uso_de_la_cuenta").toString(), "T");
    // Row number r is used again after a save and an insertion, so the test relies on both leaving
    // that row in its place.
    w->dw_1->setRow(r);
    ASSERT_EQ(type(w->dw_1, "nombre_de_la_cuenta", "Caja de mostrador"), 1);
    press(w, "pb_salvar");
    EXPECT_EQ(column("nombre_de_la_cuenta", "110101003").toString(), "Caja de mostrador");
    EXPECT_EQ(column("uso_de_la_cuenta", "1105").toString(), "T");

    w->dw_1->setRow(rowWhere(w->dw_1, "cuenta", "110101003"));
    // The question carries the name as changed above, so it also shows that the row being deleted
    // is the edited one.
    dialogs.answer("¿Desea eliminar la cuenta Caja de mostrador?", 1);
    press(w, "pb_eliminar");
    // The button only takes the row out of the window; the table loses it at this save.
    press(w, "pb_salvar");
    EXPECT_TRUE(column("cuenta", "110101003").isNull());
}

struct CodeCase {
    const char* name;
    const char* typed;
    int level;           // 0 when refused
    const char* message; // part of the refusal's text
};

// Nothing is saved in these cases, so codes under 7 can be accepted although account 7 does not
// exist: typing checks the shape of the code, and the parents are looked for on saving.
class CodeRules : public Cuentas, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(CodeRules, CodeEndingInsideALevelIsRefused) {
    const CodeCase& c = GetParam();
    press(w, "pb_insertar");
    // A refusal is announced only for the cases that expect one.
    if (c.level == 0)
        dialogs.answer(c.message);
    EXPECT_EQ(type(w->dw_1, "cuenta", c.typed), c.level ? 1 : -1);
    if (c.level) {
        EXPECT_EQ(w->dw_1->getItem(w->dw_1->getRow(), "nivel_de_la_cuenta").toInt(), c.level);
    }
}

// With levels ending at 1, 2, 4, 6 and 9 digits, "7.1" has two digits and is level 2, and "710101"
// has six and is level 4. "710" stops between the second and third levels, and "7101010011" has
// ten digits, one more than the mask holds.
INSTANTIATE_TEST_SUITE_P(Cuentas, CodeRules,
                         ::testing::Values(CodeCase{"first_level", "7", 1, ""},
                                           CodeCase{"second_level_masked", "7.1", 2, ""},
                                           CodeCase{"fourth_level_plain", "710101", 4, ""},
                                           CodeCase{"inside_third_level", "710", 0,
                                                    "no corresponde a ningún nivel del formato"},
                                           CodeCase{"past_the_mask", "7101010011", 0,
                                                    "no tiene el formato #.#.##.##.###"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One bad row must hold back the good one beside it, and the same rows must go in once the bad one
// is mended.
TEST_F(Cuentas, DuplicateCodeOrUnknownTypeRefusesTheWholeSave) {
    const int antes = count();
    newAccount("1.1.01.01.004", "Caja de cobros");
    newAccount("110101001", "Caja general repetida");
    dialogs.answer("La cuenta 110101001 ya existe en esta empresa");
    EXPECT_EQ(w->wf_salvar(), -1);
    EXPECT_EQ(count(), antes);
    // The duplicate is still the current row after the refused save, so typing here corrects it
    // rather than adding another.
    ASSERT_EQ(type(w->dw_1, "cuenta", "110101005"), 1);
    // The types come as a list: a code outside it is refused where typed, and one that
    // reaches the row by other means is refused by the save.
    rt::DataStore* tipos = w->dw_1->getChild("idf_tipo_de_cuenta");
    ASSERT_NE(tipos, nullptr);
    EXPECT_EQ(tipos->rowCount(), scalar("select count(*) from tipos_de_cuenta").toInt());
    dialogs.answer("no está en la lista");
    EXPECT_EQ(type(w->dw_1, "idf_tipo_de_cuenta", "9999"), -1);
    ASSERT_EQ(retype(w->dw_1, "0004"), 1);
    // setItem writes the value without the check made on typed input, so only the save can catch
    // it.
    ASSERT_EQ(w->dw_1->setItem(w->dw_1->getRow(), "idf_tipo_de_cuenta", rt::Value("9999")), 1);
    dialogs.answer("El tipo de cuenta «9999» no existe");
    EXPECT_EQ(w->wf_salvar(), -1);
    EXPECT_EQ(count(), antes);
    ASSERT_EQ(type(w->dw_1, "idf_tipo_de_cuenta", "0004"), 1);
    EXPECT_EQ(w->wf_salvar(), 1);
    // Both rows go in together, 110101004 and the corrected 110101005.
    EXPECT_EQ(count(), antes + 2);
}

TEST_F(Cuentas, AnAccountNeedsItsParentAtEveryLevelAbove) {
    const int antes = count();
    // The messages below depend on the demo chart having no account 7.
    ASSERT_TRUE(column("cuenta", "7").isNull());
    newAccount("7.1.01.01.001", "Sin padres");
    // Its parents would be 7, 71, 7101 and 710101; the highest one missing is the one reported.
    dialogs.answer("falta la cuenta 7, de nivel 1");
    EXPECT_EQ(w->wf_salvar(), -1);
    EXPECT_EQ(count(), antes);
    // The parents typed in the same save count; a missing middle level still refuses.
    newAccount("7", "Cuentas de orden");
    newAccount("7.1", "Deudoras");
    newAccount("7.1.01.01", "Sin el nivel 3");
    // 7, 71 and 710101 are now in the window, which leaves 7101 as the only gap.
    dialogs.answer("falta la cuenta 7101, de nivel 3");
    EXPECT_EQ(w->wf_salvar(), -1);
    EXPECT_EQ(count(), antes);
    newAccount("7.1.01", "Valores en custodia");
    EXPECT_EQ(w->wf_salvar(), 1);
    // The five are 7, 71, 7101, 710101 and 710101001, the last of them waiting in the window since
    // the first refusal.
    EXPECT_EQ(count(), antes + 5);
    // A parent deleted in the same save no longer holds its new child up.
    ASSERT_EQ(w->dw_1->deleteRow(rowWhere(w->dw_1, "cuenta", "710101")), 1);
    newAccount("7.1.01.01.002", "Hija de una borrada");
    dialogs.answer("falta la cuenta 710101, de nivel 4");
    EXPECT_EQ(w->wf_salvar(), -1);
    EXPECT_EQ(count(), antes + 5);
}

// The refusal has to come from the delete button itself, before any save: the row stays in the
// window and none is queued for deletion.
TEST_F(Cuentas, AccountWithJournalLinesIsNotDeleted) {
    const QString cuenta =
        scalar("select first 1 c.cuenta from detalles_de_diario d join cuentas_contables c on "
               "c.id_cuenta_contable = d.idf_cuenta_contable where c.idf_empresa = ?",
               {demo})
            .toString();
    ASSERT_FALSE(cuenta.isEmpty());
    w->dw_1->setRow(rowWhere(w->dw_1, "cuenta", cuenta));
    dialogs.answer("movimientos contables");
    press(w, "pb_eliminar");
    EXPECT_EQ(w->dw_1->deletedCount(), 0);
    EXPECT_GT(rowWhere(w->dw_1, "cuenta", cuenta), 0);
}

// Opens the bank account window on the demo company; its rows are already read when a test starts.
class Bancos : public masters_a::MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        w = open("w_cuentas_bancarias");
        ASSERT_NE(w, nullptr);
    }
    w_mantenimiento* w = nullptr;
};

// Two stations change the same bank account: the later save fails with the data window's
// update error instead of silently overwriting the earlier one.
TEST_F(Bancos, TheSecondStationsSaveFailsInsteadOfOverwritingTheFirst) {
    ASSERT_GT(w->dw_1->rowCount(), 0);
    // The other station looks the row up by key, since its own reading need not give the rows in
    // the same order.
    const QString id = w->dw_1->store().getItemString(1, "id_cuentabancaria").toString();
    // A second connection to the same database plays the other station.
    rt::Transaction otra;
    ASSERT_TRUE(otra.connect(db->params())) << qPrintable(otra.sqlErrText());
    {
        // The inner block ends the data store's life before the connection it uses is closed.
        rt::DataStore ds;
        ASSERT_EQ(ds.setDataObject("d_w_cuentas_bancarias"), 1);
        ds.setTransObject(&otra);
        ASSERT_GT(ds.retrieve({rt::Value(demo)}), 0);
        // Rows are numbered from 1, so 0 stands for not found.
        long fila = 0;
        for (long r = 1; r <= ds.rowCount(); ++r)
            if (ds.getItemString(r, "id_cuentabancaria").toString() == id)
                fila = r;
        ASSERT_GT(fila, 0);
        ds.setItem(fila, "nombre", rt::Value(QStringLiteral("De la otra estación")));
        ASSERT_EQ(ds.update(), 1) << qPrintable(otra.sqlErrText());
        // Has to be committed before the window saves: the window still holds the name it read on
        // opening, and the conflict lies in that difference.
        ASSERT_TRUE(otra.commit());
    }
    w->dw_1->setRow(1);
    ASSERT_EQ(type(w->dw_1, "nombre", "De esta estación"), 1);
    // The error dialog is let through here and looked up by its text after the save.
    dialogs.allow("");
    EXPECT_EQ(w->wf_salvar(), -1);
    EXPECT_TRUE(dialogs.wasShown("La fila cambió entre la lectura y la actualización"));
    EXPECT_EQ(scalar("select nombre from cuentas_bancarias where id_cuentabancaria = ?", {id})
                  .toString(),
              "De la otra estación");
    otra.disconnect();
}

TEST_F(Bancos, BankAccountIsSavedWithItsLedgerAccountThenChangedAndDeleted) {
    EXPECT_EQ(
        w->dw_1->rowCount(),
        scalar("select count(*) from cuentas_bancarias where idf_empresa = ?", {demo}).toInt());
    press(w, "pb_insertar");
    const long r = w->dw_1->getRow();
    ASSERT_EQ(type(w->dw_1, "cuentabancaria", "300-999999-1"), 1);
    ASSERT_EQ(type(w->dw_1, "nombre", "Monetaria nueva"), 1);
    ASSERT_EQ(type(w->dw_1, "banco", "Banco de Prueba"), 1);
    // The ledger account is typed as a masked code but stored as a key; the query below joins back
    // to the chart and must find 110102001.
    ASSERT_EQ(type(w->dw_1, "cuenta_contable", "1.1.01.02.001"), 1);
    press(w, "pb_salvar");
    const rt::Value cuenta = scalar(
        "select c.cuenta from cuentas_bancarias b join cuentas_contables c on "
        "c.id_cuenta_contable = b.idf_cuenta_contable where b.cuentabancaria = '300-999999-1' "
        "and b.idf_empresa = ?",
        {demo});
    EXPECT_EQ(cuenta.toString(), "110102001");
    w->dw_1->setRow(r);
    ASSERT_EQ(type(w->dw_1, "banco", "Banco Renombrado"), 1);
    press(w, "pb_salvar");
    EXPECT_EQ(scalar("select banco from cuentas_bancarias where cuentabancaria = '300-999999-1'")
                  .toString(),
              "Banco Renombrado");
    w->dw_1->setRow(r);
    // Bank accounts are named by their number in the question, not by their name as ledger
    // accounts are.
    dialogs.answer("¿Desea eliminar la cuenta bancaria 300-999999-1?", 1);
    press(w, "pb_eliminar");
    press(w, "pb_salvar");
    EXPECT_EQ(scalar("select count(*) from cuentas_bancarias where cuentabancaria = "
                     "'300-999999-1'")
                  .toInt(),
              0);
}

// The first two refusals come while typing, the duplicate number only on saving.
TEST_F(Bancos, TotallingOrUnknownLedgerAccountAndDuplicateNumberAreRefused) {
    press(w, "pb_insertar");
    dialogs.answer("es totalizadora");
    EXPECT_EQ(type(w->dw_1, "cuenta_contable", "110102"), -1);
    // A refused entry stays in its column until it is mended.
    dialogs.answer("no existe en esta empresa");
    // Nine digits fit the mask, so this code is refused for not existing rather than for its
    // shape.
    EXPECT_EQ(retype(w->dw_1, "999999999"), -1);
    // Emptying the column is accepted and frees it, so the test can go on to type in another one.
    EXPECT_EQ(retype(w->dw_1, ""), 1);
    // More than one row means there is a stored bank account besides the inserted row, whose
    // number can be repeated.
    ASSERT_GT(w->dw_1->rowCount(), 1);
    const QString existente = w->dw_1->store().getItemString(1, "cuentabancaria").toString();
    ASSERT_EQ(type(w->dw_1, "cuentabancaria", existente), 1);
    const int antes = scalar("select count(*) from cuentas_bancarias").toInt();
    dialogs.answer("ya existe en esta empresa");
    EXPECT_EQ(w->wf_salvar(), -1);
    EXPECT_EQ(scalar("select count(*) from cuentas_bancarias").toInt(), antes);
}

} // namespace
