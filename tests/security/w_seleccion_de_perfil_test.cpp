/*
 * Checks how the profile chooser reads its list from the profile file and which row it answers.
 * The listing tests write the file, call wf_listar_perfiles on a window that was never opened and
 * read the rows of dw_1. The Chooser tests open the window with the file's path as parameter,
 * drive it from a handler and read the chosen key from the message; the name of the chosen profile
 * goes to gs_nombre_perfil.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "companion/core/globals.h"
#include "runtime/dw/datawindow.h"
#include "runtime/sys/profile_file.h"
#include "runtime/test/drivers.h"
#include "runtime/ui/keys.h"
#include "security/w_seleccion_de_perfil.h"
#include "tests/security/security_support.h"

namespace {

using security_test::SecurityTest;

struct ListadoCase {
    const char* name;
    const char* listado; // null: no "Perfiles" section at all
    QStringList keys;
};

class Listado : public SecurityTest, public ::testing::WithParamInterface<ListadoCase> {};

TEST_P(Listado, ListsTheKeysInOrder) {
    const ListadoCase& c = GetParam();
    if (c.listado)
        rt::setProfileString(gs_archivo_perfiles, "Perfiles", "Listado", c.listado);
    // Written in each case, so that the file exists even when the Perfiles section does not.
    rt::setProfileString(gs_archivo_perfiles, "otra", "x", "1");
    w_seleccion_de_perfil w;
    w.wf_listar_perfiles(gs_archivo_perfiles);
    QStringList keys;
    for (long r = 1; r <= w.dw_1->rowCount(); ++r)
        keys << w.dw_1->store().getItemString(r, "perfil").toString();
    EXPECT_EQ(keys, c.keys);
}

// An empty key between two separators makes a row, but nothing or blanks after the last separator
// makes none: "a;;b" gives three rows, "a;   " one. Blanks around a key stay part of it, and a key
// listed twice is shown twice.
INSTANTIATE_TEST_SUITE_P(Perfiles, Listado,
                         ::testing::Values(ListadoCase{"one", "local", {"local"}},
                                           ListadoCase{"two", "a;b", {"a", "b"}},
                                           ListadoCase{"trailing_separator", "a;b;", {"a", "b"}},
                                           ListadoCase{"separator_then_blanks", "a;   ", {"a"}},
                                           ListadoCase{"empty_between", "a;;b", {"a", "", "b"}},
                                           ListadoCase{"blanks_kept", "a; b ;c", {"a", " b ", "c"}},
                                           ListadoCase{"only_blanks", "   ", {}},
                                           ListadoCase{"twice", "a;a", {"a", "a"}},
                                           ListadoCase{"missing_section", nullptr, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SecurityTest, LongListingKeepsEveryProfileAndNamesAreLookedUpPerKey) {
    // Pins the fault of a listing read only 255 characters past the first separator.
    QStringList keys;
    // 120 keys of 10 characters and 119 separators make a listing of 1319 characters. Only the
    // last key gets a section with a Nombre, which shows that the name is looked up in the section
    // called like the key.
    for (int i = 0; i < 120; ++i)
        keys << QStringLiteral("perfil_%1").arg(i, 3, 10, QLatin1Char('0'));
    rt::setProfileString(gs_archivo_perfiles, "Perfiles", "Listado", keys.join(';'));
    rt::setProfileString(gs_archivo_perfiles, "perfil_119", "Nombre", "El último");
    w_seleccion_de_perfil w;
    w.wf_listar_perfiles(gs_archivo_perfiles);
    ASSERT_EQ(w.dw_1->rowCount(), 120);
    EXPECT_EQ(w.dw_1->store().getItemString(120, "perfil").toString(), "perfil_119");
    EXPECT_EQ(w.dw_1->store().getItemString(120, "nombre").toString(), "El último");
    // No "Nombre": listed with an empty name.
    EXPECT_EQ(w.dw_1->store().getItemString(1, "nombre").toString(), "");
}

TEST_F(SecurityTest, OddBytesAndDuplicateKeysInTheFileListWithoutFailing) {
    QFile f(gs_archivo_perfiles);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The size is passed because the text holds a zero byte, where a QByteArray made from the
    // pointer alone would end.
    f.write(QByteArray("\xff\xfe\x00garbage\n[Perfiles]\nListado=uno;dos\nListado=tres\n"
                       "[uno]\nNombre=Primero\nNombre=Otro\n\x01\x02\x03=\x80\x81\n",
                       80));
    f.close();
    w_seleccion_de_perfil w;
    w.wf_listar_perfiles(gs_archivo_perfiles);
    ASSERT_GE(w.dw_1->rowCount(), 1);
    // The list comes from the first Listado line, not the second, which starts with tres. Which
    // Nombre wins is left open; the name only has to be there.
    EXPECT_EQ(w.dw_1->store().getItemString(1, "perfil").toString(), "uno");
    EXPECT_FALSE(w.dw_1->store().getItemString(1, "nombre").toString().isEmpty());
}

// Opens the chooser over a file of two profiles and lets `act` drive it.
class Chooser : public SecurityTest {
protected:
    // Writes the two profiles again at each call, so calls within a test start from the same list.
    // An empty answer means that nothing was chosen.
    QString open(std::function<void(w_seleccion_de_perfil*)> act) {
        rt::setProfileString(gs_archivo_perfiles, "Perfiles", "Listado", "local;remoto");
        rt::setProfileString(gs_archivo_perfiles, "local", "Nombre", "Base local");
        rt::setProfileString(gs_archivo_perfiles, "remoto", "Nombre", "Servidor");
        responses.on("w_seleccion_de_perfil",
                     [act](rt::Window* w) { act(static_cast<w_seleccion_de_perfil*>(w)); });
        rt::WindowPtr var;
        rt::openWithParm(var, rt::Value(gs_archivo_perfiles), "w_seleccion_de_perfil");
        return rt::message().stringParm;
    }
};

// Aceptar at once takes the current row: the session's profile, else the first; another row
// chosen by the user wins.
TEST_F(Chooser, AcceptAtOnceTakesTheSessionsProfileOrTheFirstRow) {
    // TearDown does not touch gs_perfil, so the test puts it back itself. With an empty profile
    // the first row is current; with remoto it is row 2.
    const QString antes = gs_perfil;
    gs_perfil = "";
    EXPECT_EQ(open([](w_seleccion_de_perfil* w) { w->pb_aceptar->click(); }), "local");
    EXPECT_EQ(gs_nombre_perfil, "Base local");
    gs_perfil = "remoto";
    EXPECT_EQ(open([](w_seleccion_de_perfil* w) {
                  EXPECT_TRUE(w->dw_1->isSelected(2));
                  w->pb_aceptar->click();
              }),
              "remoto");
    EXPECT_EQ(open([](w_seleccion_de_perfil* w) {
                  w->dw_1->setRow(1);
                  w->pb_aceptar->click();
              }),
              "local");
    gs_perfil = antes;
}

TEST_F(Chooser, CancelAndCloseAnswerNothingAndKeepTheName) {
    gs_nombre_perfil = "antes";
    EXPECT_EQ(open([](w_seleccion_de_perfil* w) { w->pb_cancelar->click(); }), "");
    EXPECT_EQ(open([](w_seleccion_de_perfil* w) { rt::close(w); }), "");
    // Starts as true so that the check below fails if the handler never ran.
    bool abierta = true;
    EXPECT_EQ(open([&](w_seleccion_de_perfil* w) {
                  w->dw_1->setFocus();
                  rt::test::sendShortcut(w->dw_1->widget(), QKeySequence(Qt::Key_Escape));
                  abierta = w->isOpen();
              }),
              "");
    EXPECT_FALSE(abierta); // Escape is the chooser's Cancelar
    EXPECT_EQ(gs_nombre_perfil, "antes");
}

TEST_F(Chooser, EnterAcceptsAfterTheKeyEventAndDoubleClickAcceptsTheCurrentRow) {
    bool abierta_tras_la_tecla = false;
    const QString r = open([&](w_seleccion_de_perfil* w) {
        w->dw_1->setColumn("nombre");
        // The key event posts the accept and does not do it at once: the window is still open on
        // the next line and closes in processPosted.
        w->dw_1->triggerEvent("key", {rt::Value(int(rt::vk::Enter)), rt::Value(0)});
        abierta_tras_la_tecla = w->isOpen();
        rt::test::processPosted();
    });
    EXPECT_TRUE(abierta_tras_la_tecla);
    EXPECT_EQ(r, "local");
    EXPECT_EQ(open([](w_seleccion_de_perfil* w) {
                  w->dw_1->setRow(2);
                  // The event's arguments are all 0, so the answer remoto comes from the current
                  // row, set to 2 just before.
                  w->dw_1->triggerEvent("doubleclicked", {0, 0, 0});
              }),
              "remoto");
}

TEST_F(Chooser, RowFocusHighlightsOnlyTheCurrentRow) {
    open([](w_seleccion_de_perfil* w) {
        // Row 1 is marked first so that the event has a highlight to take away.
        w->dw_1->selectRow(1, true);
        w->dw_1->triggerEvent("rowfocuschanged", {rt::Value(2)});
        EXPECT_FALSE(w->dw_1->isSelected(1));
        EXPECT_TRUE(w->dw_1->isSelected(2));
        w->pb_cancelar->click();
    });
}

} // namespace
