/*
 * Drives the access-rights window over the demo books and checks the stored levels after typing,
 * saving and deleting. A test that needs another working user sets gs_usuario before calling
 * abrir, then types through teclear and saves with the button or wf_salvar. Results are read back
 * with guardado, straight from derechos_usuarios, or with f_nivel_de_derecho. A dialog that an
 * action will raise is given its answer before that action runs.
 */
#include <gtest/gtest.h>

#include "companion/core/empresa.h"
#include "companion/core/globals.h"
#include "companion/ui/w_asignacion_de_derechos.h"
#include "controls/vo_barra_de_botones.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "tests/companion_ui/masters_c_support.h"

namespace {

// Part of the refusal expected at two moments: when a level is typed, and when a save finds that
// the right has gone.
const QString kSinDerecho = QStringLiteral("Solo el administrador o un usuario con nivel 9");

// The rights window over the demo books plus a second company where nobody has access yet.
class Asignacion : public masters_c::MastersCTest {
protected:
    void SetUp() override {
        MastersCTest::SetUp();
        otra = QStringLiteral("900000000001");
        tr().execute("insert into empresas (id_empresa, nombre, nit, formato_cuenta) "
                     "values (?, 'Otra empresa', '1234567-8', '#.#.##')",
                     {otra});
        ASSERT_EQ(tr().sqlCode(), 0) << qPrintable(tr().sqlErrText());
        tr().commit();
    }
    // The posted work has to run before rows are looked at. var ends with this function while w
    // keeps pointing at the window, so w relies on the window living on without it.
    void abrir() {
        rt::WindowPtr var;
        ASSERT_EQ(rt::open(var, "w_asignacion_de_derechos"), 1);
        w = static_cast<w_asignacion_de_derechos*>(var.data());
        rt::test::processPosted();
    }
    // Rows count from 1, which leaves 0 free for "not found". The match uses id_usuario and
    // id_empresa, which are filled even for a pair without access, where idf_empresa is null.
    long fila(const QString& usuario, const QString& empresa) {
        for (long r = 1; r <= w->dw_1->rowCount(); ++r)
            if (w->dw_1->store().getItemString(r, "id_usuario").toString() == usuario &&
                w->dw_1->store().getItemString(r, "id_empresa").toString() == empresa)
                return r;
        return 0;
    }
    // Types a level into a row as a user does; the accept's answer.
    int teclear(const QString& usuario, const QString& empresa, const QString& nivel) {
        const long r = fila(usuario, empresa);
        // EXPECT rather than ASSERT, because a fatal assertion can only return from a void
        // function and this one answers an int.
        EXPECT_GT(r, 0) << qPrintable(usuario);
        w->dw_1->setRow(r);
        w->dw_1->setColumn("nivel");
        w->dw_1->setText(nivel);
        return w->dw_1->acceptText();
    }
    // Reads the table and not the window, so edits still waiting in dw_1 do not show here. The
    // value is null when the pair has no access row.
    rt::Value guardado(const QString& usuario, const QString& empresa) {
        return scalar("select nivel from derechos_usuarios where idf_usuario = ? and "
                      "idf_empresa = ?",
                      {usuario, empresa});
    }

    QString otra;
    w_asignacion_de_derechos* w = nullptr;
};

TEST_F(Asignacion, ListsEveryUserInEveryCompanyAndASavedLevelIsWhatTheRightsRead) {
    abrir();
    EXPECT_EQ(w->dw_1->rowCount(), 3 * 2); // admin, auxiliar, contador × two companies
    // The count at the end finds no stored row for admin, so this 9 is not a stored level.
    EXPECT_EQ(w->dw_1->store().getItemString(fila("admin", demo), "nivel").toString(), "9");
    EXPECT_EQ(w->dw_1->store().getItemString(fila("contador", demo), "nivel").toString(), "3");
    // A null idf_empresa marks a pair that is listed without having an access row.
    EXPECT_TRUE(w->dw_1->store().getItem(fila("contador", otra), "idf_empresa").isNull());

    ASSERT_EQ(teclear("contador", demo, "9"), 1);
    ASSERT_EQ(teclear("contador", otra, "4"), 1); // no access row yet: one is made
    w->uo_barra->boton("pb_salvar")->click();
    EXPECT_EQ(w->dw_1->modifiedCount(), 0);
    EXPECT_EQ(f_nivel_de_derecho(demo, "contador"), "9");
    EXPECT_EQ(f_nivel_de_derecho(otra, "contador"), "4");
    EXPECT_EQ(f_nivel_de_derecho(demo, "auxiliar"), "5");
    // Nothing is written for admin, whose level is fixed.
    EXPECT_EQ(scalar("select count(*) from derechos_usuarios where idf_usuario = 'admin'").toInt(),
              0);
}

TEST_F(Asignacion, AdminRowStaysAndAWrongLevelIsRefusedUntilCorrected) {
    abrir();
    // The admin row's level is protected: typing there changes nothing.
    teclear("admin", demo, "1");
    // The answer of teclear is ignored above; what counts is that the 9 is still there and no row
    // is marked as modified.
    EXPECT_EQ(w->dw_1->store().getItemString(fila("admin", demo), "nivel").toString(), "9");
    EXPECT_EQ(w->dw_1->modifiedCount(), 0);
    dialogs.answer("El nivel de derechos es 1, 2, 3, 4, 5 o 9");
    EXPECT_EQ(teclear("auxiliar", demo, "7"), -1);
    // The save meets the same refusal and writes nothing.
    dialogs.answer("El nivel de derechos es 1, 2, 3, 4, 5 o 9");
    EXPECT_EQ(w->wf_salvar(), -1);
    EXPECT_EQ(guardado("auxiliar", demo).toString(), "5");
    // The current row and column are still those of the refused 7, so this text replaces it in the
    // same cell. wf_salvar accepts pending text itself, hence no acceptText here.
    w->dw_1->setText("2");
    EXPECT_EQ(w->wf_salvar(), 1);
    EXPECT_EQ(f_nivel_de_derecho(demo, "auxiliar"), "2");
}

TEST_F(Asignacion, DeletingARowTakesTheAccessAwayAndListsItAgainWithout) {
    abrir();
    w->dw_1->setRow(fila("auxiliar", demo));
    dialogs.answer("¿Desea eliminar el acceso de auxiliar?", 1);
    w->uo_barra->boton("pb_eliminar")->click();
    EXPECT_EQ(w->wf_salvar(), 1);
    EXPECT_TRUE(guardado("auxiliar", demo).isNull());
    EXPECT_TRUE(f_nivel_de_derecho(demo, "auxiliar").isNull());
    // The row is searched again because the list was rebuilt after the save. The pair must still
    // be listed, now with a null idf_empresa, just like a pair that never had access.
    const long r = fila("auxiliar", demo);
    ASSERT_GT(r, 0);
    EXPECT_TRUE(w->dw_1->store().getItem(r, "idf_empresa").isNull());
}

struct QuienCase {
    const char* name;
    const char* usuario;
    const char* nivel_propio; // the user's own level in the working company
    bool puede;
};

class QuienCambia : public Asignacion, public ::testing::WithParamInterface<QuienCase> {};

TEST_P(QuienCambia, OnlyAdminOrLevelNineChangesAndARefusalLeavesTheBooksAlone) {
    const QuienCase& c = GetParam();
    // The level is stored and committed before the window opens, so the user's right is already in
    // place when it is first consulted.
    tr().execute("update derechos_usuarios set nivel = ? where idf_usuario = ? and "
                 "idf_empresa = ?",
                 {QString::fromLatin1(c.nivel_propio), QString::fromLatin1(c.usuario), demo});
    tr().commit();
    gs_usuario = QString::fromLatin1(c.usuario);
    abrir();
    // The level changed belongs to somebody other than the working user: contador changes
    // auxiliar, and auxiliar changes contador.
    const QString objetivo = gs_usuario == "contador" ? "auxiliar" : "contador";
    const QString antes = guardado(objetivo, demo).toString();
    if (!c.puede)
        dialogs.answer(kSinDerecho);
    // The refusal comes from accepting the text, before any save is tried: -1 without the right, 1
    // with it.
    EXPECT_EQ(teclear(objetivo, demo, "1"), c.puede ? 1 : -1);
    if (c.puede) {
        EXPECT_EQ(w->wf_salvar(), 1);
        EXPECT_EQ(f_nivel_de_derecho(demo, objetivo), "1");
    } else {
        EXPECT_EQ(guardado(objetivo, demo).toString(), antes);
    }
}

INSTANTIATE_TEST_SUITE_P(Asignacion, QuienCambia,
                         ::testing::Values(QuienCase{"contador_level_3", "contador", "3", false},
                                           QuienCase{"auxiliar_level_5", "auxiliar", "5", false},
                                           QuienCase{"contador_level_9", "contador", "9", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Asignacion, RightTakenAwayAfterOpeningRefusesTheSave) {
    tr().execute("update derechos_usuarios set nivel = '9' where idf_usuario = 'contador'");
    tr().commit();
    gs_usuario = "contador";
    abrir();
    // Accepted while contador still holds level 9. The right is withdrawn only afterwards, so the
    // refusal below shows that wf_salvar checks it again instead of relying on what held at
    // opening.
    ASSERT_EQ(teclear("auxiliar", demo, "2"), 1);
    tr().execute("update derechos_usuarios set nivel = '3' where idf_usuario = 'contador'");
    tr().commit();
    dialogs.answer(kSinDerecho);
    EXPECT_EQ(w->wf_salvar(), -1);
    EXPECT_EQ(guardado("auxiliar", demo).toString(), "5");
    // The refused save keeps the typed level pending in the window.
    EXPECT_GT(w->dw_1->modifiedCount(), 0);
}

} // namespace
