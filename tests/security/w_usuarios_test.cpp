/*
 * Checks the users window, where dw_1 lists the users and dw_derechos the companies and levels of
 * the current one. Usuarios opens it over the demo books plus a second company; a test then edits
 * through type(), select() and press(), saves, and reads the tables with scalar(). Some rules are
 * checked twice, when a value is typed and again by wf_salvar, and tests use setItem to pass the
 * first check and reach the second. UsuariosNivelNueve works the same window as a user other than
 * admin.
 */
#include <gtest/gtest.h>

#include "companion/core/credenciales.h"
#include "companion/core/globals.h"
#include "controls/vo_barra_de_botones.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "security/w_usuarios.h"
#include "tests/security/security_support.h"

namespace {

using security_test::SecurityTest;

// The users window open over the demo books (admin, auxiliar, contador).
class Usuarios : public SecurityTest {
protected:
    void SetUp() override {
        SecurityTest::SetUp();
        makeDatabase();
        // In the demo books contador has access to the demo company; this second company gives
        // that user a row without access, which several tests look for.
        otra = addCompany("Otra empresa");
        rt::WindowPtr var;
        ASSERT_EQ(rt::open(var, "w_usuarios"), 1);
        w = static_cast<w_usuarios*>(var.data());
        rt::test::processPosted();
    }
    // Compares the id exactly, case included, and answers 0 when it is not listed; rows count from
    // 1.
    long rowOf(const QString& id) {
        for (long r = 1; r <= w->dw_1->rowCount(); ++r)
            if (w->dw_1->store().getItemString(r, "id_usuario").toString() == id)
                return r;
        return 0;
    }
    void select(const QString& id) {
        const long r = rowOf(id);
        ASSERT_GT(r, 0) << qPrintable(id);
        w->dw_1->setRow(r);
        // The event is fired by hand after setRow and its posted work is run here. On return the
        // companies match the user, unless a question about unsaved rights was cancelled and the
        // window went back to the earlier user.
        w->dw_1->triggerEvent("rowfocuschanged", {rt::Value(int(r))});
        rt::test::processPosted();
    }
    // Types into a column of the current row of a list as a user does.
    static int type(rt::DataWindow* dw, const QString& column, const QString& text) {
        dw->setColumn(column);
        dw->setText(text);
        // 1 when the window takes the value, -1 when it refuses it.
        return dw->acceptText();
    }
    void press(const char* button) { w->uo_barra->boton(button)->click(); }
    // Null when the user does not exist, an empty text when the password is blank.
    rt::Value stored(const QString& id) {
        return scalar("select password from usuarios where id_usuario = ?", {id});
    }

    QString otra;
    w_usuarios* w = nullptr;
};

TEST_F(Usuarios, NewUserTypedInCapitalsIsStoredLowerWithAHashThatLogsIn) {
    press("pb_insertar");
    const long r = w->dw_1->getRow();
    ASSERT_EQ(r, w->dw_1->rowCount());
    // Pins the fault of a password typed before the id being encoded with the empty id.
    ASSERT_EQ(type(w->dw_1, "dummy_pwd", "Clave 1"), 1);
    ASSERT_EQ(type(w->dw_1, "id_usuario", "Juan"), 1);
    EXPECT_EQ(w->dw_1->store().getItemString(r, "id_usuario").toString(), "juan");
    press("pb_salvar");
    const QString hash = stored("juan").toString();
    EXPECT_TRUE(hash.startsWith("$argon2id$")) << qPrintable(hash);
    EXPECT_TRUE(f_validar_usuario("juan", "Clave 1"));
    // The typed secret leaves the list once saved.
    EXPECT_TRUE(w->dw_1->store().getItemString(r, "dummy_pwd").toString().isEmpty());
    EXPECT_EQ(w->dw_1->modifiedCount(), 0);
}

TEST_F(Usuarios, ChangedPasswordGetsANewHashAndTheOldOneNoLongerValidates) {
    select("contador");
    const QString antes = stored("contador").toString();
    ASSERT_EQ(type(w->dw_1, "dummy_pwd", "nueva"), 1);
    EXPECT_EQ(w->wf_salvar(), 1);
    EXPECT_NE(stored("contador").toString(), antes);
    EXPECT_TRUE(f_validar_usuario("contador", "nueva"));
    EXPECT_FALSE(f_validar_usuario("contador", "demo"));
    // Typing and then clearing the entry stores the blank password.
    ASSERT_EQ(type(w->dw_1, "dummy_pwd", "otra"), 1);
    ASSERT_EQ(type(w->dw_1, "dummy_pwd", ""), 1);
    // Emptying the entry after typing is still an edit: the save replaces the hash with an empty
    // text, which the blank password matches.
    EXPECT_EQ(w->wf_salvar(), 1);
    EXPECT_EQ(stored("contador").toString(), "");
    EXPECT_TRUE(f_validar_usuario("contador", ""));
}

struct IdCase {
    const char* name;
    const char* typed;
    bool accepted;
    const char* message; // part of the text shown when refused
};

class IdRules : public Usuarios, public ::testing::WithParamInterface<IdCase> {};

TEST_P(IdRules, TypedIdIsLoweredOrRefusedWithItsMessage) {
    const IdCase& c = GetParam();
    // The answer has to be ready before typing, since the refusal is shown while the value is
    // being accepted.
    if (!c.accepted)
        dialogs.answer(c.message);
    press("pb_insertar");
    EXPECT_EQ(type(w->dw_1, "id_usuario", c.typed), c.accepted ? 1 : -1);
    if (c.accepted) {
        EXPECT_EQ(w->dw_1->store().getItemString(w->dw_1->getRow(), "id_usuario").toString(),
                  QString(c.typed).toLower());
    }
}

// Typing admin is let through although that user exists, because a repeated id is caught only at
// the save. The name administrador is refused with capitals too.
INSTANTIATE_TEST_SUITE_P(
    Usuarios, IdRules,
    ::testing::Values(IdCase{"capitals", "Juan", true, ""},
                      IdCase{"admin_as_new_id", "admin", true, ""},
                      IdCase{"administrador", "administrador", false, "considera admin y"},
                      IdCase{"administrador_capitals", "ADMINistrador", false, "considera admin"},
                      IdCase{"space", "juan perez", false, "sin espacios ni comillas"},
                      IdCase{"quote", "o'neil", false, "sin espacios ni comillas"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Usuarios, DeleteGuardsAdminExactlyAndDeletesOthersAfterAsking) {
    dialogs.answer("No puede borrar el usuario administrador");
    select("admin");
    press("pb_eliminar");
    EXPECT_GT(rowOf("admin"), 0);
    select("auxiliar");
    dialogs.answer("¿Desea eliminar el usuario auxiliar?", 1);
    press("pb_eliminar");
    // The row leaves the list at once; the table is checked only after the save.
    EXPECT_EQ(rowOf("auxiliar"), 0);
    press("pb_salvar");
    EXPECT_TRUE(scalar("select id_usuario from usuarios where id_usuario = 'auxiliar'").isNull());
    // "Admin" with a capital (never stored by this window) is not guarded.
    const long r = w->dw_1->insertRow(0);
    // setItem puts the capital past the rule that lowers typed ids.
    w->dw_1->setItem(r, "id_usuario", rt::Value(QStringLiteral("Admin")));
    w->dw_1->setRow(r);
    dialogs.answer("¿Desea eliminar el usuario Admin?", 1);
    press("pb_eliminar");
    EXPECT_EQ(rowOf("Admin"), 0);
}

TEST_F(Usuarios, CompanyRowsFollowTheUserAndAnEditedRowBecomesAnAccessRow) {
    select("admin");
    // No company rows are listed for admin, while contador gets one for each company, with access
    // or without.
    EXPECT_EQ(w->dw_derechos->rowCount(), 0);
    select("contador");
    ASSERT_EQ(w->dw_derechos->rowCount(), 2);
    long sinAcceso = 0;
    // A null idf_empresa marks a company where the user has no access row yet.
    for (long r = 1; r <= 2; ++r)
        if (w->dw_derechos->store().getItem(r, "idf_empresa").isNull())
            sinAcceso = r;
    ASSERT_GT(sinAcceso, 0);
    EXPECT_EQ(w->dw_derechos->store().getItemString(sinAcceso, "id_empresa").toString(), otra);
    w->dw_derechos->setRow(sinAcceso);
    ASSERT_EQ(type(w->dw_derechos, "nivel", "4"), 1);
    EXPECT_EQ(w->dw_derechos->store().getItemString(sinAcceso, "idf_usuario").toString(),
              "contador");
    // Editing a row that has its access row changes only the level.
    const long conAcceso = 3 - sinAcceso;
    // The two rows are 1 and 2, so 3 less one of them is the other.
    w->dw_derechos->setRow(conAcceso);
    ASSERT_EQ(type(w->dw_derechos, "nivel", "5"), 1);
    EXPECT_EQ(w->wf_salvar(), 1);
    EXPECT_EQ(scalar("select nivel from derechos_usuarios where idf_empresa = ? and "
                     "idf_usuario = 'contador'",
                     {otra})
                  .toString(),
              "4");
    EXPECT_EQ(scalar("select nivel from derechos_usuarios where idf_empresa = ? and "
                     "idf_usuario = 'contador'",
                     {demoCompany()})
                  .toString(),
              "5");
    // Three in all: the row for the second company was added, and the demo company's row was
    // changed in place.
    EXPECT_EQ(scalar("select count(*) from derechos_usuarios").toInt(), 3);
}

TEST_F(Usuarios, FailedRightsUpdateRollsBackTheUsersAndKeepsTheChanges) {
    press("pb_insertar");
    ASSERT_EQ(type(w->dw_1, "id_usuario", "pedro"), 1);
    select("contador");
    // A company deleted meanwhile: its new access row cannot be written.
    long sinAcceso = 0;
    for (long r = 1; r <= w->dw_derechos->rowCount(); ++r)
        if (w->dw_derechos->store().getItem(r, "idf_empresa").isNull())
            sinAcceso = r;
    ASSERT_GT(sinAcceso, 0);
    w->dw_derechos->setRow(sinAcceso);
    ASSERT_EQ(type(w->dw_derechos, "nivel", "3"), 1);
    // The list still holds the id of a company that the table no longer has, so the insert of its
    // access row fails.
    tr().execute("delete from empresas where id_empresa = ?", {otra});
    tr().commit();
    dialogs.allow("");
    EXPECT_EQ(w->wf_salvar(), -1);
    // The row of pedro was valid by itself; it is missing because a failure in the rights also
    // undoes the users.
    EXPECT_TRUE(scalar("select id_usuario from usuarios where id_usuario = 'pedro'").isNull());
    EXPECT_GT(w->dw_1->modifiedCount(), 0);
    EXPECT_GT(w->dw_derechos->modifiedCount(), 0);
}

TEST_F(Usuarios, DuplicateIdFailsAtTheSaveAndNothingIsWritten) {
    press("pb_insertar");
    ASSERT_EQ(type(w->dw_1, "id_usuario", "contador"), 1);
    ASSERT_EQ(type(w->dw_1, "dummy_pwd", "x"), 1);
    dialogs.allow("");
    EXPECT_EQ(w->wf_salvar(), -1);
    EXPECT_FALSE(dialogs.shown().isEmpty());
    // The existing contador keeps the password demo; the x of the new row did not reach it.
    EXPECT_TRUE(f_validar_usuario("contador", "demo"));
    EXPECT_GT(w->dw_1->modifiedCount(), 0);
}

TEST_F(Usuarios, EmptyIdIsRefusedBeforeAnythingIsWritten) {
    press("pb_insertar");
    ASSERT_EQ(type(w->dw_1, "dummy_pwd", "x"), 1);
    dialogs.answer("Escriba el usuario de la fila");
    EXPECT_EQ(w->wf_salvar(), -1);
    EXPECT_EQ(scalar("select count(*) from usuarios").toInt(), 3);
}

TEST_F(Usuarios, BarMovesTheCurrentRowAndRetrieveReadsAgain) {
    ASSERT_EQ(w->dw_1->rowCount(), 3);
    press("pb_ultimo");
    EXPECT_EQ(w->dw_1->getRow(), 3);
    // At the last row the next button stays where it is, as the previous button does at row 1.
    press("pb_siguiente");
    EXPECT_EQ(w->dw_1->getRow(), 3);
    press("pb_previo");
    EXPECT_EQ(w->dw_1->getRow(), 2);
    press("pb_primero");
    EXPECT_EQ(w->dw_1->getRow(), 1);
    press("pb_previo");
    EXPECT_EQ(w->dw_1->getRow(), 1);
    // Written straight to the table, so the list shows it only after pb_recuperar reads again.
    tr().execute("insert into usuarios (id_usuario, password) values ('zeta', '')");
    tr().commit();
    press("pb_recuperar");
    EXPECT_EQ(w->dw_1->rowCount(), 4);
}

TEST_F(Usuarios, ResizeGivesTheCompaniesTheUsersWidthExceptWhileSizing) {
    w->wf_dimensionar();
    EXPECT_FALSE(w->ib_dimensionando);
    EXPECT_EQ(w->dw_1->widget()->x(), 5);
    const int antes = w->dw_derechos->widget()->width();
    // The users list is made 40 wider so that a copied width can be told from the old one: the
    // event leaves antes while the flag is set and gives antes + 40 once it is cleared.
    w->dw_1->widget()->resize(antes + 40, w->dw_1->widget()->height());
    w->ib_ajustando = true; // the same flag under its other name
    w->triggerEvent("resize", {0, 100, 100});
    EXPECT_EQ(w->dw_derechos->widget()->width(), antes);
    w->ib_dimensionando = false;
    w->triggerEvent("resize", {0, 100, 100});
    EXPECT_EQ(w->dw_derechos->widget()->width(), antes + 40);
}

TEST_F(Usuarios, ClosingWithUnsavedChangesAsks) {
    press("pb_insertar");
    ASSERT_EQ(type(w->dw_1, "id_usuario", "nuevo"), 1);
    // Answer 3 cancels the close, which then gives -1 and leaves the window usable; answer 1 saves
    // first and lets it close.
    dialogs.answer("¿Desea guardar los cambios antes de cerrar?", 3);
    EXPECT_EQ(rt::close(w), -1);
    dialogs.answer("¿Desea guardar los cambios antes de cerrar?", 1);
    EXPECT_EQ(rt::close(w), 1);
    EXPECT_EQ(scalar("select id_usuario from usuarios where id_usuario = 'nuevo'").toString(),
              "nuevo");
}

// A user with level 9 in the demo company only works the window as themself.
class UsuariosNivelNueve : public Usuarios {
protected:
    // The base SetUp has already opened and filled the window, so the rows of ana need a retrieve
    // to appear. gs_usuario changes last, with the window open: the rules follow its value at the
    // time of the edit or save, not at the opening.
    void SetUp() override {
        Usuarios::SetUp();
        tr().execute("insert into usuarios (id_usuario, password, nombre) values "
                     "('ana', '', 'Ana')");
        tr().execute("insert into derechos_usuarios (idf_empresa, idf_usuario, nivel) values "
                     "(?, 'ana', '9')",
                     {demoCompany()});
        ASSERT_TRUE(tr().commit());
        press("pb_recuperar");
        rt::test::processPosted();
        gs_usuario = QStringLiteral("ana");
    }
    long rightRow(const QString& empresa) {
        for (long r = 1; r <= w->dw_derechos->rowCount(); ++r)
            if (w->dw_derechos->store().getItemString(r, "id_empresa").toString() == empresa)
                return r;
        return 0;
    }
    // Empty when the user has no access row for the company.
    QString level(const QString& usuario, const QString& empresa) {
        return scalar("select nivel from derechos_usuarios where idf_usuario = ? and "
                      "idf_empresa = ?",
                      {usuario, empresa})
            .toString();
    }
};

TEST_F(UsuariosNivelNueve, LevelsChangeOnlyWhereTheUserHoldsNine) {
    select("contador");
    w->dw_derechos->setRow(rightRow(otra));
    // There is no access row for ana in the second company, so a level there is refused and the
    // row stays unmodified. In the demo company ana holds 9 and may set 4.
    dialogs.answer("donde usted tiene nivel 9");
    type(w->dw_derechos, "nivel", "9");
    EXPECT_EQ(w->dw_derechos->modifiedCount(), 0);
    w->dw_derechos->setRow(rightRow(demoCompany()));
    ASSERT_EQ(type(w->dw_derechos, "nivel", "4"), 1);
    EXPECT_EQ(w->wf_salvar(), 1);
    EXPECT_EQ(level("contador", demoCompany()), "4");
    // A level that reaches the list by any other way is refused by the save.
    const long r = rightRow(otra);
    // These calls build by hand the row that typing would have made. Column 0 stands for the row
    // as a whole, and NewModified makes the save treat it as an insert, so only the save's own
    // check can stop it.
    w->dw_derechos->setItem(r, "idf_empresa", rt::Value(otra));
    w->dw_derechos->setItem(r, "idf_usuario", rt::Value(QStringLiteral("contador")));
    w->dw_derechos->setItem(r, "nivel", rt::Value(QStringLiteral("9")));
    w->dw_derechos->store().setItemStatus(r, 0, rt::DwBuffer::Primary,
                                          rt::ItemStatus::NewModified);
    dialogs.answer("donde usted tiene nivel 9");
    EXPECT_EQ(w->wf_salvar(), -1);
    EXPECT_TRUE(level("contador", otra).isEmpty());
}

TEST_F(UsuariosNivelNueve, OnlyAdminTouchesAdminsRowAndOtherUsersPasswords) {
    const QString clave_admin = stored("admin").toString();
    select("admin");
    dialogs.answer("Solo el usuario admin puede cambiar sus propios datos");
    type(w->dw_1, "dummy_pwd", "mia");
    select("contador");
    dialogs.answer("Solo el usuario admin puede cambiar la contraseña de otro usuario");
    type(w->dw_1, "dummy_pwd", "robada");
    EXPECT_EQ(w->dw_1->modifiedCount(), 0);
    // Both typed passwords were refused and left nothing to write, so the stored forms of admin
    // and contador are as before.
    EXPECT_EQ(w->wf_salvar(), 1);
    EXPECT_EQ(stored("admin").toString(), clave_admin);
    EXPECT_TRUE(f_validar_usuario("contador", "demo"));
    // Their own password, and a new user's first one, are theirs to set.
    select("ana");
    ASSERT_EQ(type(w->dw_1, "dummy_pwd", "propia"), 1);
    press("pb_insertar");
    ASSERT_EQ(type(w->dw_1, "id_usuario", "luis"), 1);
    ASSERT_EQ(type(w->dw_1, "dummy_pwd", "inicial"), 1);
    EXPECT_EQ(w->wf_salvar(), 1);
    EXPECT_TRUE(f_validar_usuario("ana", "propia"));
    EXPECT_TRUE(f_validar_usuario("luis", "inicial"));
    // Admin's name set behind the window's back is refused by the save.
    w->dw_1->setItem(rowOf("admin"), "nombre", rt::Value(QStringLiteral("Otro")));
    // setItem does not pass through the check made on typing; the save makes its own and the table
    // keeps the old name.
    dialogs.answer("Solo el usuario admin puede cambiar sus propios datos");
    EXPECT_EQ(w->wf_salvar(), -1);
    EXPECT_EQ(scalar("select nombre from usuarios where id_usuario = 'admin'").toString(),
              "Administrador");
}

TEST_F(Usuarios, AdminStaysActive) {
    select("admin");
    w->dw_1->setItem(rowOf("admin"), "activo", rt::Value(QStringLiteral("N")));
    dialogs.answer("El usuario admin no puede quedar inactivo");
    // The refused N stays in the list, so it has to go back to S below before another save can
    // pass.
    EXPECT_EQ(w->wf_salvar(), -1);
    EXPECT_EQ(scalar("select activo from usuarios where id_usuario = 'admin'").toString(), "S");
    // Another user can be made inactive.
    w->dw_1->setItem(rowOf("admin"), "activo", rt::Value(QStringLiteral("S")));
    select("auxiliar");
    w->dw_1->setItem(rowOf("auxiliar"), "activo", rt::Value(QStringLiteral("N")));
    EXPECT_EQ(w->wf_salvar(), 1);
    EXPECT_EQ(scalar("select activo from usuarios where id_usuario = 'auxiliar'").toString(),
              "N");
}

TEST_F(Usuarios, EditedRightsAreNotDroppedWhenAnotherUserIsSelectedOrTheWindowCloses) {
    const QString pregunta = "¿Desea guardar los cambios en los derechos del usuario contador?";
    const QString demo = demoCompany();
    // Types level 4 for the current user in the demo company, where the table holds 3 for contador
    // until a save.
    auto editar = [&] {
        for (long r = 1; r <= w->dw_derechos->rowCount(); ++r)
            if (w->dw_derechos->store().getItemString(r, "id_empresa").toString() == demo)
                w->dw_derechos->setRow(r);
        ASSERT_EQ(type(w->dw_derechos, "nivel", "4"), 1);
    };
    select("contador");
    editar();
    // Cancel: back on contador with the change kept.
    dialogs.answer(pregunta, 3);
    // The question comes up inside select, which has already moved to auxiliar; cancelling brings
    // the current row back to contador.
    select("auxiliar");
    EXPECT_EQ(w->dw_1->store().getItemString(w->dw_1->getRow(), "id_usuario").toString(),
              "contador");
    EXPECT_GT(w->dw_derechos->modifiedCount(), 0);
    // No: the change goes, the other user's companies come.
    dialogs.answer(pregunta, 2);
    // The change kept by the cancel is still pending, so the same question comes again; this time
    // the edit is dropped and the table keeps 3.
    select("auxiliar");
    EXPECT_EQ(w->dw_derechos->modifiedCount(), 0);
    EXPECT_EQ(scalar("select nivel from derechos_usuarios where idf_usuario = 'contador' and "
                     "idf_empresa = ?",
                     {demo})
                  .toString(),
              "3");
    // Yes: saved before the list changes.
    select("contador");
    editar();
    dialogs.answer(pregunta, 1);
    select("auxiliar");
    EXPECT_EQ(scalar("select nivel from derechos_usuarios where idf_usuario = 'contador' and "
                     "idf_empresa = ?",
                     {demo})
                  .toString(),
              "4");
    // Closing asks for the rights too.
    select("contador");
    w->dw_derechos->setRow(1);
    ASSERT_EQ(type(w->dw_derechos, "nivel", "2"), 1);
    dialogs.answer("¿Desea guardar los cambios antes de cerrar?", 3);
    EXPECT_EQ(rt::close(w), -1);
    EXPECT_GT(w->dw_derechos->modifiedCount(), 0);
}

} // namespace
