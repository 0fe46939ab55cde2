/*
 * Drives the company maintenance window as a user would, then reads the tables back with SQL to
 * see what really reached the database. The fixture opens the window on the demo books, and each
 * test types into dw_1, where column rules answer at once through acceptText, while rules about a
 * whole row or the user's rights answer at the save. Expected messages are queued in dialogs
 * before the action that raises them. After a refused save the tests check that the tables are
 * unchanged, and several then correct the row and save again.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "companion/core/globals.h"
#include "companion/core/nit.h"
#include "companion/ui/w_empresas.h"
#include "runtime/dw/datawindow.h"
#include "tests/companion_ui/masters_a_support.h"

namespace {

class Empresas : public masters_a::MastersTest {
protected:
    void SetUp() override {
        // The base goes first because it sets gs_usuario to contador, and the list read while the
        // window opens depends on the user. A null window fails fatally here, so gtest skips the
        // test body and w is not used.
        MastersTest::SetUp();
        w = open("w_empresas");
        ASSERT_NE(w, nullptr);
    }
    // A new row with the given name and NIT, left current.
    long newCompany(const QString& nombre, const QString& nit) {
        press(w, "pb_insertar");
        const long r = w->dw_1->getRow();
        // EXPECT and not ASSERT: gtest's ASSERT macros need a void function, and this one returns
        // the row number.
        EXPECT_EQ(type(w->dw_1, "nombre", nombre), 1);
        EXPECT_EQ(type(w->dw_1, "nit", nit), 1);
        return r;
    }
    w_mantenimiento* w = nullptr;
};

TEST_F(Empresas, NewCompanyIsCreatedWithItsKeyAndTheCreatorsAccessThenChangedAndDeleted) {
    // The list holds one row for each access row of contador, so the two counts must agree.
    EXPECT_EQ(
        w->dw_1->rowCount(),
        scalar("select count(*) from derechos_usuarios where idf_usuario = 'contador'").toInt());
    EXPECT_GT(rowWhere(w->dw_1, "id_empresa", demo), 0);
    const long r = newCompany("Servicios Nuevos", "6630217-k");
    ASSERT_EQ(type(w->dw_1, "razon_social", "Servicios Nuevos, S.A."), 1);
    press(w, "pb_salvar");
    // The key is read from the row after the save and its length checked first, since the queries
    // below find the company by it.
    const QString id = w->dw_1->store().getItemString(r, "id_empresa").toString();
    ASSERT_EQ(id.size(), 12) << qPrintable(id);
    EXPECT_EQ(scalar("select nit from empresas where id_empresa = ?", {id}).toString(),
              "6630217-K");
    // Neither the account format nor the country was typed, so both values were filled in for the
    // new company.
    EXPECT_EQ(scalar("select formato_cuenta from empresas where id_empresa = ?", {id}).toString(),
              "#.#.##.##.###");
    EXPECT_EQ(scalar("select pais from empresas where id_empresa = ?", {id}).toString(), "GT");
    // The creator keeps the level held in the working company ("3" for contador).
    EXPECT_EQ(scalar("select nivel from derechos_usuarios where idf_empresa = ? and "
                     "idf_usuario = 'contador'",
                     {id})
                  .toString(),
              "3");
    // A successful save clears the change flags, so a second save would have nothing left to
    // write.
    EXPECT_EQ(w->dw_1->modifiedCount(), 0);

    // The row number from before the save is used again, so the save must leave the row in its
    // place.
    w->dw_1->setRow(r);
    ASSERT_EQ(type(w->dw_1, "nombre", "Servicios Renovados"), 1);
    press(w, "pb_salvar");
    EXPECT_EQ(scalar("select nombre from empresas where id_empresa = ?", {id}).toString(),
              "Servicios Renovados");

    w->dw_1->setRow(r);
    // The 1 is the reply that lets the deletion go on. The database is read only after the save
    // that follows.
    dialogs.answer("¿Desea eliminar la empresa Servicios Renovados?", 1);
    press(w, "pb_eliminar");
    press(w, "pb_salvar");
    EXPECT_EQ(scalar("select count(*) from empresas where id_empresa = ?", {id}).toInt(), 0);
}

struct NitCase {
    const char* name;
    const char* typed;
    const char* stored; // empty when refused
};

// Empresas already brings in the gtest base class, so only WithParamInterface is added;
// TestWithParam would bring in a second one.
class NitRules : public Empresas, public ::testing::WithParamInterface<NitCase> {};

TEST_P(NitRules, TypedNitIsNormalisedOrRefusedForItsCheckDigit) {
    const NitCase& c = GetParam();
    press(w, "pb_insertar");
    // An empty string marks a refusal. The first character is read directly, so stored must not be
    // a null pointer.
    const bool accepted = *c.stored != 0;
    if (!accepted)
        dialogs.answer("no es válido");
    // The error comes up inside the accept, which is why its answer is queued first; a refused
    // entry makes the accept return -1.
    EXPECT_EQ(type(w->dw_1, "nit", c.typed), accepted ? 1 : -1);
    if (accepted) {
        EXPECT_EQ(w->dw_1->store().getItemString(w->dw_1->getRow(), "nit").toString(), c.stored);
    }
}

// The check digit weighs the body from the right by 2, 3, 4 and so on. For 5829417 the sum is 186,
// the remainder by 11 is 10, and 11 - 10 = 1, so -1 passes and -2 fails. The entry 58294171 has
// the right digit but is still refused, because this window wants the dash.
INSTANTIATE_TEST_SUITE_P(
    Empresas, NitRules,
    ::testing::Values(NitCase{"valid", "5829417-1", "5829417-1"},
                      NitCase{"k_lower_and_spaces", " 6630217-k ", "6630217-K"},
                      NitCase{"long_body", "27814536-1", "27814536-1"},
                      NitCase{"wrong_digit", "5829417-2", ""}, NitCase{"no_dash", "58294171", ""},
                      NitCase{"letters", "ABC-1", ""}, NitCase{"dash_only", "-1", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Empresas, RowWithoutNitOrNameIsRefusedAtTheSaveAndNothingIsWritten) {
    const int antes = scalar("select count(*) from empresas").toInt();
    // This row is complete, so the unchanged count after the refusal shows that one bad row holds
    // back the good one too.
    newCompany("Buena", "1234567-9");
    press(w, "pb_insertar");
    ASSERT_EQ(type(w->dw_1, "nombre", "Sin NIT"), 1);
    dialogs.answer("Escriba el NIT de la empresa");
    EXPECT_EQ(w->wf_salvar(), -1);
    EXPECT_EQ(scalar("select count(*) from empresas").toInt(), antes);
    // The rows keep their changes for another try.
    EXPECT_EQ(w->dw_1->modifiedCount(), 2);
    // The row without a NIT is still current, so this completes it and the next save writes both
    // rows. The sum for 4402981 is 132, which leaves no remainder by 11, hence the digit 0.
    ASSERT_EQ(type(w->dw_1, "nit", "4402981-0"), 1);
    EXPECT_EQ(w->wf_salvar(), 1);
    EXPECT_EQ(scalar("select count(*) from empresas").toInt(), antes + 2);
}

TEST_F(Empresas, TheNitErrorGivesAnExampleTheWindowTakes) {
    press(w, "pb_insertar");
    dialogs.answer("no es válido");
    ASSERT_EQ(type(w->dw_1, "nit", "5829417-2"), -1);
    // The example must be the last thing in the message: the pattern is anchored at the end and
    // takes every character up to the next space, so a closing full stop would be captured as part
    // of the NIT.
    const QRegularExpressionMatch m =
        QRegularExpression("por ejemplo (\\S+)$").match(dialogs.last()->text);
    ASSERT_TRUE(m.hasMatch()) << qPrintable(dialogs.last()->text);
    EXPECT_TRUE(f_nit_valido(m.captured(1))) << qPrintable(m.captured(1));
}

TEST_F(Empresas, ASecondCompanyWithATakenNitIsRefused) {
    const int antes = scalar("select count(*) from empresas").toInt();
    // The demo company's NIT.
    newCompany("Copia", "5829417-1");
    dialogs.answer("El NIT 5829417-1 ya es de la empresa de la fila");
    // This clash is with a company already stored; the one below is between two rows that are both
    // still unsaved.
    EXPECT_EQ(w->wf_salvar(), -1);
    ASSERT_EQ(type(w->dw_1, "nit", "1234567-9"), 1);
    // The same NIT twice in the list.
    newCompany("Gemela", "1234567-9");
    dialogs.answer("El NIT 1234567-9 ya es de la empresa de la fila");
    EXPECT_EQ(w->wf_salvar(), -1);
    EXPECT_EQ(scalar("select count(*) from empresas").toInt(), antes);
    ASSERT_EQ(type(w->dw_1, "nit", "4402981-0"), 1);
    EXPECT_EQ(w->wf_salvar(), 1);
    // Both new rows were held back by the refusals, and this one save writes them together.
    EXPECT_EQ(scalar("select count(*) from empresas").toInt(), antes + 2);
    // Changing a company's own row keeps its NIT.
    w->dw_1->setRow(rowWhere(w->dw_1, "id_empresa", demo));
    ASSERT_EQ(type(w->dw_1, "nombre", "Demo renombrada"), 1);
    EXPECT_EQ(w->wf_salvar(), 1);
}

TEST_F(Empresas, ALevelFiveUserCreatesNoCompany) {
    ASSERT_EQ(gs_usuario, "contador");
    // The level changes after the window is open, so the refusal below depends on the level being
    // looked up again and not kept from the opening.
    tr().execute("update derechos_usuarios set nivel = '5' where idf_usuario = 'contador'");
    ASSERT_TRUE(tr().commit());
    const int antes = scalar("select count(*) from empresas").toInt();
    newCompany("Prohibida", "1234567-9");
    dialogs.answer("Su nivel de derechos no le permite crear empresas");
    EXPECT_EQ(w->wf_salvar(), -1);
    EXPECT_EQ(scalar("select count(*) from empresas").toInt(), antes);
    // Changing the working company stays open to that level.
    w->dw_1->store().rowsDiscard(w->dw_1->getRow(), w->dw_1->getRow(), rt::DwBuffer::Primary);
    // With the new row discarded, only the change to the working company is left to save;
    // otherwise the creation would be refused again.
    w->dw_1->setRow(rowWhere(w->dw_1, "id_empresa", demo));
    ASSERT_EQ(type(w->dw_1, "razon_social", "Demo, S.A."), 1);
    EXPECT_EQ(w->wf_salvar(), 1);
}

TEST_F(Empresas, FormatThatNoLongerFitsTheChartAndBadFormatsAreRefused) {
    const long r = rowWhere(w->dw_1, "id_empresa", demo);
    w->dw_1->setRow(r);
    dialogs.answer("no es válido");
    // Two dots in a row leave a level with no digits.
    EXPECT_EQ(type(w->dw_1, "formato_cuenta", "#..##"), -1);
    // Two levels only: the demo's 4-, 6- and 9-digit accounts would have none.
    ASSERT_EQ(retype(w->dw_1, "#.#"), 1);
    // Adding up the groups of #.#.##.##.### gives accounts of 1, 2, 4, 6 and 9 digits, while #.#
    // gives only 1 and 2. The format is well formed, so typing it passes and only the save refuses
    // it.
    dialogs.answer("no corresponde a las cuentas que la empresa ya tiene");
    EXPECT_EQ(w->wf_salvar(), -1);
    EXPECT_EQ(scalar("select formato_cuenta from empresas where id_empresa = ?", {demo}).toString(),
              "#.#.##.##.###");
    // A deeper format keeps every existing level.
    ASSERT_EQ(type(w->dw_1, "formato_cuenta", "#.#.##.##.###.##"), 1);
    // The extra group adds an 11-digit level and leaves the lengths 1, 2, 4, 6 and 9 as they were.
    EXPECT_EQ(w->wf_salvar(), 1);
}

TEST_F(Empresas, WorkingCompanyAndCompanyWithBooksAreNotDeleted) {
    w->dw_1->setRow(rowWhere(w->dw_1, "id_empresa", demo));
    dialogs.answer("No puede eliminar la empresa con la que está trabajando");
    press(w, "pb_eliminar");
    EXPECT_EQ(w->dw_1->deletedCount(), 0);
    // With another working company the first refusal no longer applies, so the check for accounts
    // and documents is reached.
    gs_id_empresa = QStringLiteral("otra");
    dialogs.answer("tiene cuentas contables o documentos");
    press(w, "pb_eliminar");
    EXPECT_EQ(w->dw_1->deletedCount(), 0);
    EXPECT_EQ(scalar("select count(*) from empresas where id_empresa = ?", {demo}).toInt(), 1);
}

// Only the companies the user holds an access row for are listed and saved; admin sees all.
TEST_F(Empresas, OnlyCompaniesWithAnAccessRowAreListedAndSaved) {
    // The company goes in by SQL with no row in derechos_usuarios, which a company created in the
    // window would have. An execute that succeeds returns 0.
    ASSERT_EQ(tr().execute("insert into empresas (id_empresa, nombre, nit, formato_cuenta) "
                           "values ('E2', 'Ajena', '1234567-9', '#.##')"),
              0)
        << qPrintable(tr().sqlErrText());
    ASSERT_TRUE(tr().commit());
    press(w, "pb_recuperar");
    EXPECT_EQ(rowWhere(w->dw_1, "id_empresa", "E2"), 0);
    EXPECT_GT(rowWhere(w->dw_1, "id_empresa", demo), 0);

    // A change of user shows in the list only after the next retrieve.
    gs_usuario = QStringLiteral("admin");
    press(w, "pb_recuperar");
    EXPECT_GT(rowWhere(w->dw_1, "id_empresa", "E2"), 0);

    // A user with no company lists none.
    gs_usuario = QStringLiteral("sin_empresa");
    press(w, "pb_recuperar");
    EXPECT_EQ(w->dw_1->rowCount(), 0);

    // The access row removed after the list was read: the change is refused.
    gs_usuario = QStringLiteral("contador");
    press(w, "pb_recuperar");
    w->dw_1->setRow(rowWhere(w->dw_1, "id_empresa", demo));
    ASSERT_EQ(type(w->dw_1, "razon_social", "Renombrada, S.A."), 1);
    // The access goes away between the edit and the save, so only a check made at the save can
    // refuse the change.
    ASSERT_EQ(tr().execute("delete from derechos_usuarios where idf_usuario = 'contador'"), 0);
    ASSERT_TRUE(tr().commit());
    dialogs.answer("No tiene acceso a la empresa");
    EXPECT_EQ(w->wf_salvar(), -1);
    EXPECT_NE(scalar("select razon_social from empresas where id_empresa = ?", {demo}).toString(),
              "Renombrada, S.A.");
    w->dw_1->resetUpdate(); // nothing left to ask about at the close
}

} // namespace
