/*
 * Checks a bar of twelve named picture buttons that report a press by firing an event on the
 * object holding the bar. A test builds a Holder that declares the events, puts the bar on it,
 * drives the bar by slot number or through a button's widget, and then reads visibility, the
 * enabled flag or the holder's log. Slots run from 1 to 13, one more than there are buttons,
 * because the filter button fills two of them.
 */
#include <gtest/gtest.h>

#include "controls/vo_barra_de_botones.h"
#include "tests/controls/controls_support.h"

namespace {

using controls_test::Holder;

// The order matters: it is compared with the creation order of the bar's buttons. Each word also
// yields a button name and an event name, so "help" gives pb_help and ue_boton_help.
const QStringList kPalabras = {"ordenar", "help",    "recuperar", "filtrar",  "ultimo", "siguiente",
                               "previo",  "primero", "eliminar",  "insertar", "salvar", "importar"};

QStringList eventos() {
    QStringList e;
    for (const QString& p : kPalabras)
        e << "ue_boton_" + p;
    return e;
}

class Barra : public controls_test::ControlTest {};

TEST_F(Barra, ConstructionHidesFilterAndImportAndFillsThirteenSlots) {
    Holder holder(eventos());
    vo_barra_de_botones bar(&holder, &host);
    EXPECT_EQ(bar.iw_padre(), &holder);
    for (const QString& p : kPalabras) {
        rt::PictureButton* b = bar.boton("pb_" + p);
        // Stops the test on a missing button, since the next checks dereference the pointer.
        ASSERT_NE(b, nullptr) << qPrintable(p);
        // The filter button starts hidden and disabled, but the import button starts hidden and
        // still enabled, which decides whether uf_pulsar_boton can press it.
        EXPECT_EQ(b->visible(), p != "filtrar" && p != "importar") << qPrintable(p);
        EXPECT_EQ(b->enabled(), p != "filtrar") << qPrintable(p);
        EXPECT_FALSE(b->widget()->icon().isNull()) << "our own picture for " << qPrintable(p);
    }
    // Slot s is entry s - 1, so the two "filtrar" entries are slots 9 and 12.
    const QStringList ranuras = {"salvar",    "recuperar", "insertar", "primero", "previo",
                                 "siguiente", "ultimo",    "eliminar", "filtrar", "importar",
                                 "help",      "filtrar",   "ordenar"};
    for (int s = 1; s <= 13; ++s)
        EXPECT_EQ(bar.ipb_botones(s)->name(), "pb_" + ranuras[s - 1]) << s;
    // Creation order is the order of the bar's controls.
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(bar.botones()[i]->name(), "pb_" + kPalabras[int(i)]);
}

class BarraEvento : public Barra, public ::testing::WithParamInterface<const char*> {};

TEST_P(BarraEvento, ClickFiresExactlyItsEventOnTheHolder) {
    const QString palabra = GetParam();
    Holder holder(eventos());
    vo_barra_de_botones bar(&holder, &host);
    bar.uf_mostrar_importar();
    // Showing the slots also enables the filter button; Qt's click() does nothing on a disabled
    // button.
    for (int s = 1; s <= 13; ++s)
        bar.uf_mostrar_boton(s);
    bar.boton("pb_" + palabra)->widget()->click();
    // The whole log is compared, so a second event or a repeated one fails too.
    EXPECT_EQ(holder.log, QStringList{"ue_boton_" + palabra});
}

INSTANTIATE_TEST_SUITE_P(VoBarraDeBotones, BarraEvento,
                         ::testing::Values("ordenar", "help", "recuperar", "filtrar", "ultimo",
                                           "siguiente", "previo", "primero", "eliminar", "insertar",
                                           "salvar", "importar"));

TEST_F(Barra, BadIndexShowsTheErrorAndChangesNothing) {
    Holder holder(eventos());
    vo_barra_de_botones bar(&holder, &host);
    // Each of the three bad calls below opens one box, so three answers are queued beforehand.
    dialogs.answer("Error").answer("Error").answer("Error");
    EXPECT_EQ(bar.uf_mostrar_boton(0), 1);
    EXPECT_EQ(dialogs.last()->text,
              "Objeto: vo_barra_de_botones. Se recibió un indice inadecuado 0 cuando la barra "
              "solo tiene 13");
    EXPECT_EQ(bar.uf_ocultar_boton(14), 1);
    EXPECT_EQ(dialogs.last()->text,
              "Objeto: vo_barra_de_botones. Se recibió un indice inadecuado 14 cuando la barra "
              "solo tiene 13");
    // A null index makes the whole text null: the box comes up empty.
    EXPECT_EQ(bar.uf_mostrar_boton(rt::Value()), 1);
    EXPECT_EQ(dialogs.last()->title, "Error");
    EXPECT_TRUE(dialogs.last()->text.isEmpty());
    // Both buttons still have the visibility they were constructed with.
    EXPECT_FALSE(bar.boton("pb_filtrar")->visible());
    EXPECT_TRUE(bar.boton("pb_salvar")->visible());
    EXPECT_EQ(dialogs.count("Error"), 3);
}

TEST_F(Barra, SlotsNineTwelveAndThirteen) {
    Holder holder(eventos());
    vo_barra_de_botones bar(&holder, &host);
    bar.uf_mostrar_boton(13);
    EXPECT_TRUE(bar.boton("pb_ordenar")->visible());
    bar.uf_mostrar_boton(12);
    EXPECT_TRUE(bar.boton("pb_filtrar")->visible());
    EXPECT_TRUE(bar.boton("pb_filtrar")->enabled());
    // Slot 9 reaches the button just shown through slot 12, and hiding it clears both flags.
    bar.uf_ocultar_boton(9);
    EXPECT_FALSE(bar.boton("pb_filtrar")->visible());
    EXPECT_FALSE(bar.boton("pb_filtrar")->enabled());
}

TEST_F(Barra, PressTestsTheEnabledFlagOnly) {
    Holder holder(eventos());
    vo_barra_de_botones bar(&holder, &host);
    bar.uf_ocultar_boton(1);
    EXPECT_FALSE(bar.boton("pb_salvar")->visible());
    EXPECT_FALSE(bar.boton("pb_salvar")->enabled());
    // The call returns 1 even though the disabled button fires nothing.
    EXPECT_EQ(bar.uf_pulsar_boton(1), 1);
    EXPECT_TRUE(holder.log.isEmpty());
    // The import button as constructed is hidden but enabled: it is pressed.
    bar.uf_pulsar_boton(10);
    EXPECT_EQ(holder.log, QStringList{"ue_boton_importar"});
    holder.log.clear();
    bar.uf_mostrar_importar();
    EXPECT_TRUE(bar.boton("pb_importar")->visible());
    bar.boton("pb_importar")->widget()->click();
    EXPECT_EQ(holder.log, QStringList{"ue_boton_importar"});
}

TEST_F(Barra, ChangePicture) {
    Holder holder(eventos());
    vo_barra_de_botones bar(&holder, &host);
    EXPECT_EQ(bar.uf_cambiar_imagen(2, "controles\\zoom.svg"), 1);
    EXPECT_EQ(bar.boton("pb_recuperar")->pictureName(), "controles\\zoom.svg");
}

} // namespace
