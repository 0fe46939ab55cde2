/*
 * Checks a strip of twenty buttons whose pictures, tooltips and events are given by definition
 * calls, and four derived strips that treat the given pictures differently. A test defines buttons
 * by number from 1 to 20, presses them through the widget or through uf_pulsar_boton, and reads
 * the holder's log to see which event fired. Button 3 can choose among four events by Shift and
 * Ctrl; that key state is shared between tests, so whatever a test presses it must also release.
 */
#include <functional>

#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>

#include "controls/vo_botones.h"
#include "controls/vo_botones_consultas.h"
#include "controls/vo_botones_documentos_contables.h"
#include "controls/vo_botones_para_ws.h"
#include "controls/vo_botones_reportes.h"
#include "libs/torvenpcv2/register_classes.h"
#include "runtime/core/script_error.h"
#include "runtime/sys/key_state.h"
#include "runtime/test/drivers.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/pictures.h"
#include "tests/controls/controls_support.h"

namespace {

using controls_test::Holder;

// The two pictures must look different, because the test of the disabled picture tells them apart
// by their pixels.
const QString kSalvar = QStringLiteral("controles\\salvar.svg");
const QString kEliminar = QStringLiteral("controles\\eliminar.svg");

// Renders an icon at one fixed size and pixel format, so that two results can be compared with ==
// whatever their sources were. The mode selects which of the icon's variants is drawn.
QImage imagen(const QIcon& icon, QIcon::Mode mode = QIcon::Normal) {
    return icon.pixmap(QSize(20, 20), mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

class Botones : public controls_test::ControlTest {
protected:
    // Declares ue_b1 to ue_b20, one for each button, and four names for the choice by keys. A name
    // outside this list serves as an event the holder does not know.
    QStringList eventos() const {
        QStringList e;
        for (int k = 1; k <= 20; ++k)
            e << QStringLiteral("ue_b%1").arg(k);
        return e << "ue_shift"
                 << "ue_ctrl"
                 << "ue_ambas"
                 << "ue_salvar";
    }
};

TEST_F(Botones, ConstructionHidesAllAndDefinitionsShowOnlyTheirButtonsInTheirPlaces) {
    Holder holder(eventos());
    vo_botones strip(&holder, &host);
    for (int k = 1; k <= 20; ++k) {
        EXPECT_FALSE(strip.boton(k)->visible()) << k;
        EXPECT_TRUE(strip.registro(k).evento.isEmpty()) << k;
    }
    // Taken before any definition, while all the buttons are hidden, so the later comparison shows
    // that button 6 does not move when 2, 4 and 5 stay hidden.
    const int x6 = strip.boton(6)->widget()->x();
    for (int k : {1, 3, 6})
        strip.uf_definir_boton(k, kSalvar, "", QStringLiteral("ue_b%1").arg(k), "Salvar (F11)");
    for (int k = 1; k <= 20; ++k)
        EXPECT_EQ(strip.boton(k)->visible(), k == 1 || k == 3 || k == 6) << k;
    // Nothing closes the gaps.
    EXPECT_EQ(strip.boton(6)->widget()->x(), x6);
    EXPECT_GT(x6, strip.boton(3)->widget()->x());
    EXPECT_EQ(strip.boton(1)->tipText(), "Salvar (F11)");
    EXPECT_EQ(strip.iw_padre(), &holder);
}

TEST_F(Botones, EachButtonFiresItsOwnEventOnTheHolderByName) {
    Holder holder(eventos());
    vo_botones strip(&holder, &host);
    for (int k = 1; k <= 20; ++k)
        strip.uf_definir_boton(k, "", "", QStringLiteral("UE_B%1").arg(k), ""); // case differs
    for (int k = 1; k <= 20; ++k) {
        // Emptied on each pass, so a button that also fired a neighbour's event would show up as a
        // longer log.
        holder.log.clear();
        strip.boton(k)->widget()->click(); // the mouse's path: the widget's clicked signal
        EXPECT_EQ(holder.log, QStringList{QStringLiteral("ue_b%1").arg(k)}) << k;
    }
}

TEST_F(Botones, UnknownOrEmptyEventNamesFireNothing) {
    Holder holder(eventos());
    vo_botones strip(&holder, &host);
    // The definition accepts a name the holder does not declare; the click then leaves no trace in
    // the log.
    strip.uf_definir_boton(2, "", "", "ue_no_declarado", "");
    strip.boton(2)->widget()->click();
    EXPECT_EQ(strip.uf_pulsar_boton(5), 1); // never defined: empty event
    EXPECT_TRUE(holder.log.isEmpty());
}

struct TeclasCase {
    // Becomes part of the generated test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    // Keys held down while the button is pressed.
    Qt::KeyboardModifiers held;
    int index;
    bool conTeclas;    // defined with uf_definir_boton_con_teclas
    const char* fired; // "" = nothing
};

class BotonConTeclas : public Botones, public ::testing::WithParamInterface<TeclasCase> {};

TEST_P(BotonConTeclas, ThirdButtonChoosesByShiftAndCtrl) {
    const TeclasCase& c = GetParam();
    rt::KeyState::instance().clear(); // keys other tests left held
    Holder holder(eventos());
    vo_botones strip(&holder, &host);
    // The four-event form takes the plain event first, then Ctrl, Shift and both together. The
    // two-key form of the names is easy to swap, and the "shift" and "ctrl" cases would catch
    // that.
    if (c.conTeclas)
        strip.uf_definir_boton_con_teclas(c.index, "", "", "ue_salvar", "ue_ctrl", "ue_shift",
                                          "ue_ambas", "");
    else
        strip.uf_definir_boton(c.index, "", "", "ue_salvar", "");
    QWidget* w = strip.boton(c.index)->widget();
    if (c.held & Qt::ShiftModifier)
        rt::test::keyPress(w, rt::vk::Shift, Qt::ShiftModifier);
    // Shift went down first, so with both keys held this event carries both modifiers, as it would
    // from a real keyboard.
    if (c.held & Qt::ControlModifier)
        rt::test::keyPress(w, rt::vk::Control, c.held);
    strip.uf_pulsar_boton(c.index); // reads the keys as a click does
    // Keys go up in reverse order. With both held, the Ctrl release still reports Shift, and the
    // Shift release then reports no modifier.
    if (c.held & Qt::ControlModifier)
        rt::test::keyRelease(w, rt::vk::Control,
                             c.held & ~Qt::KeyboardModifiers(Qt::ControlModifier));
    if (c.held & Qt::ShiftModifier)
        rt::test::keyRelease(w, rt::vk::Shift, Qt::NoModifier);
    // An empty name must become an empty list; a list holding one empty string would not equal an
    // empty log.
    const QStringList expected =
        QString(c.fired).isEmpty() ? QStringList{} : QStringList{QString(c.fired)};
    EXPECT_EQ(holder.log, expected);
}

// Button 3 defined without alternatives fires nothing under Shift: the choice lands on the empty
// Shift event and does not fall back to the plain one. Buttons 2 and 4 fire the plain event
// whatever is held, even when alternatives were given.
INSTANTIATE_TEST_SUITE_P(
    VoBotones, BotonConTeclas,
    ::testing::Values(
        TeclasCase{"sin_teclas", Qt::NoModifier, 3, true, "ue_salvar"},
        TeclasCase{"shift", Qt::ShiftModifier, 3, true, "ue_shift"},
        TeclasCase{"ctrl", Qt::ControlModifier, 3, true, "ue_ctrl"},
        TeclasCase{"shift_y_ctrl", Qt::ShiftModifier | Qt::ControlModifier, 3, true, "ue_ambas"},
        TeclasCase{"shift_sin_alternativa_no_dispara", Qt::ShiftModifier, 3, false, ""},
        TeclasCase{"otro_boton_ignora_las_teclas", Qt::ShiftModifier, 4, true, "ue_salvar"},
        TeclasCase{"otro_boton_con_ctrl", Qt::ControlModifier, 2, false, "ue_salvar"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Botones, DisabledButtonsAreNotPressedHiddenOnesAre) {
    Holder holder(eventos());
    vo_botones strip(&holder, &host);
    strip.uf_definir_boton(1, "", "", "ue_b1", "");
    strip.uf_definir_boton(2, "", "", "ue_b2", "");
    EXPECT_EQ(strip.uf_deshabilitar_boton(1), 1);
    EXPECT_EQ(strip.uf_pulsar_boton(1), 1);
    strip.uf_definir_boton(1, "", "", "ue_b1", ""); // a definition does not enable it again
    EXPECT_FALSE(strip.boton(1)->enabled());
    strip.uf_pulsar_boton(1);
    // Hiding clears only visibility here and leaves the button enabled, so the press that follows
    // still fires.
    EXPECT_EQ(strip.uf_esconder_boton(2), 1);
    EXPECT_FALSE(strip.boton(2)->visible());
    strip.uf_pulsar_boton(2);
    // Only button 2 appears, so both presses of button 1 were dropped, the one before its new
    // definition and the one after.
    EXPECT_EQ(holder.log, QStringList{"ue_b2"});
}

TEST_F(Botones, DefaultButtonAndDisplayOptions) {
    Holder holder(eventos());
    vo_botones strip(&holder, &host);
    strip.uf_boton_por_defecto(4);
    // The flag is checked on the runtime button and on the Qt widget beneath it, since the two
    // must agree.
    EXPECT_TRUE(strip.boton(4)->isDefault());
    EXPECT_TRUE(strip.boton(4)->widget()->isDefault());
    EXPECT_FALSE(strip.boton(5)->isDefault());
    // Turns the original-size option on, and the loop then defines the odd buttons up to 17. So
    // button 2 keeps the option, button 3 loses it, and button 18 stays off although it is even.
    strip.uf_preparar_botones(true);
    for (int k = 1; k <= 17; ++k)
        if (k % 2)
            strip.uf_definir_boton(k, "", "", "", "");
    for (int k = 1; k <= 20; ++k) {
        // Every definition switches the option off; 17 to 20 were never prepared.
        const bool expected = k <= 16 && k % 2 == 0;
        EXPECT_EQ(strip.boton(k)->originalSize(), expected) << k;
        EXPECT_FALSE(strip.boton(k)->flatStyle()) << k;
    }
}

TEST_F(Botones, DisabledPictureIsShownWhileTheButtonIsDisabled) {
    Holder holder(eventos());
    vo_botones strip(&holder, &host);
    ASSERT_FALSE(rt::pictureFile(kSalvar).isEmpty()) << "the icons are in graficas/controles";
    strip.uf_definir_boton(1, kSalvar, kEliminar, "ue_b1", "");
    rt::PictureButton* b = strip.boton(1);
    EXPECT_EQ(b->pictureName(), kSalvar);
    EXPECT_EQ(b->disabledName(), kEliminar);
    const QImage salvar = imagen(rt::picture(kSalvar));
    const QImage eliminar = imagen(rt::picture(kEliminar));
    // If both files gave the same image, the check for the disabled picture would pass even with
    // the wrong one shown.
    ASSERT_NE(salvar, eliminar);
    EXPECT_EQ(imagen(b->widget()->icon()), salvar);
    strip.uf_deshabilitar_boton(1);
    // The disabled variant has to be asked for by mode; the default mode would return the normal
    // picture even though the button is disabled.
    EXPECT_EQ(imagen(b->widget()->icon(), QIcon::Disabled), eliminar);
    // An empty picture leaves the button without one.
    strip.uf_definir_boton(2, kSalvar, "", "ue_b2", "");
    strip.uf_definir_boton(2, "", "", "ue_b2", "");
    EXPECT_TRUE(strip.boton(2)->widget()->icon().isNull());
}

TEST_F(Botones, IndexOutsideTheStripIsAScriptErrorThatChangesNothing) {
    Holder holder(eventos());
    vo_botones strip(&holder, &host);
    // 0 and 21 lie just outside the valid range at either end, and -1 covers negative numbers.
    for (int bad : {0, 21, -1}) {
        EXPECT_THROW(strip.uf_definir_boton(bad, kSalvar, "", "ue_b1", "x"), rt::ScriptError);
        EXPECT_THROW(strip.uf_pulsar_boton(bad), rt::ScriptError);
    }
    // A definition makes its button visible, so twenty hidden buttons show that no rejected call
    // reached one of them.
    for (int k = 1; k <= 20; ++k)
        EXPECT_FALSE(strip.boton(k)->visible());
    // Inside a script the error is reported and the loop goes on.
    dialogs.answer("Error de ejecución");
    // Here runScript catches the error that the calls above let through, and shows it in a box,
    // which is why an answer is queued first.
    rt::runScript([&] { strip.uf_esconder_boton(21); });
    EXPECT_TRUE(dialogs.wasShown("Índice de arreglo fuera de rango: 21"));
}

// --- preset strips ---------------------------------------------------------------------------

struct PresetCase {
    const char* name;
    // Selects the C++ type to build and is also the name looked up in the class registry.
    const char* clase;
    const char* picture;
    const char* disabled;
    const char* expectedPicture; // "layout" = the strip's own picture of that place
    const char* expectedDisabled;
};

class Presets : public Botones, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(Presets, DefinitionAppliesPicturesByClass) {
    const PresetCase& c = GetParam();
    // The creation by name at the end of the test depends on this registration.
    torvenpcv2::register_classes();
    Holder holder(eventos());
    std::unique_ptr<vo_botones> strip;
    const QString clase = c.clase;
    if (clase == "vo_botones_consultas")
        strip = std::make_unique<vo_botones_consultas>(&holder, &host);
    else if (clase == "vo_botones_reportes")
        strip = std::make_unique<vo_botones_reportes>(&holder, &host);
    else if (clase == "vo_botones_para_ws")
        strip = std::make_unique<vo_botones_para_ws>(&holder, &host);
    else
        strip = std::make_unique<vo_botones_documentos_contables>(&holder, &host);
    // Read through a base pointer, so it must give the derived class's name. It also catches a
    // misspelt class in the table, which would otherwise end up in the last branch.
    EXPECT_EQ(strip->className(), clase);
    // The report strip's design picture serves as the expected value for the query strip too, so
    // both must have the same picture in place 1.
    const QString layout = vo_botones_reportes::imagenDeDiseno(1);
    ASSERT_FALSE(rt::pictureFile(layout).isEmpty());
    strip->uf_definir_boton(1, c.picture, c.disabled, "ue_b1", "Recuperar");
    // Replaces the word "layout" with the real picture name, which the static table cannot hold
    // because it is obtained at run time.
    auto expected = [&](const char* e) { return QString(e) == "layout" ? layout : QString(e); };
    EXPECT_EQ(strip->boton(1)->pictureName(), expected(c.expectedPicture));
    EXPECT_EQ(strip->boton(1)->disabledName(), expected(c.expectedDisabled));
    // Tooltip, visibility and event apply in every preset.
    EXPECT_EQ(strip->boton(1)->tipText(), "Recuperar");
    EXPECT_TRUE(strip->boton(1)->visible());
    strip->boton(1)->widget()->click();
    EXPECT_EQ(holder.log, QStringList{"ue_b1"});
    strip.reset();
    // By name too, as windows create them.
    std::unique_ptr<rt::Object> byName(rt::createObject(clase));
    // The object is dereferenced next, so a class missing from the registry must stop the test
    // here.
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->className(), clase);
}

// The query strip keeps its design picture when given "Retrieve!" but takes a picture file. The
// report strip keeps its own in every case and drops the disabled picture as well. The other two
// store what they are given, either an empty name or "Retrieve!" unchanged.
INSTANTIATE_TEST_SUITE_P(
    VoBotones, Presets,
    ::testing::Values(
        PresetCase{"consultas_nombre_de_stock", "vo_botones_consultas", "Retrieve!", "", "layout",
                   ""},
        PresetCase{"consultas_archivo", "vo_botones_consultas", "controles\\salvar.svg", "",
                   "controles\\salvar.svg", ""},
        PresetCase{"consultas_dos_archivos", "vo_botones_consultas", "controles\\salvar.svg",
                   "controles\\eliminar.svg", "controles\\salvar.svg", "controles\\eliminar.svg"},
        PresetCase{"reportes_archivo", "vo_botones_reportes", "controles\\salvar.svg",
                   "controles\\eliminar.svg", "layout", ""},
        PresetCase{"reportes_stock", "vo_botones_reportes", "Retrieve!", "", "layout", ""},
        PresetCase{"reportes_vacio", "vo_botones_reportes", "", "", "layout", ""},
        PresetCase{"para_ws_vacio", "vo_botones_para_ws", "", "", "", ""},
        PresetCase{"documentos_stock", "vo_botones_documentos_contables", "Retrieve!", "",
                   "Retrieve!", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Botones, ReportStripKeepsItsPicturesInTheFourEventDefinitionAndOnlyButtonThreeUsesKeys) {
    Holder holder(eventos());
    vo_botones_reportes strip(&holder, &host);
    const QString layout2 = vo_botones_reportes::imagenDeDiseno(2);
    strip.uf_definir_boton_con_teclas(2, kSalvar, kEliminar, "ue_b2", "ue_ctrl", "ue_shift",
                                      "ue_ambas", "Salvar");
    // The four-event form must leave the picture alone just as the plain definition does, although
    // kSalvar was passed.
    EXPECT_EQ(strip.boton(2)->pictureName(), layout2);
    QPushButton* w = strip.boton(2)->widget();
    // Shift is down during the click, yet button 2 fires its plain event, because the choice by
    // keys belongs to button 3.
    rt::test::keyPress(w, rt::vk::Shift, Qt::ShiftModifier);
    w->click();
    rt::test::keyRelease(w, rt::vk::Shift, Qt::NoModifier);
    EXPECT_EQ(holder.log, QStringList{"ue_b2"});
    // The alternative is still stored in the button's record, even though a press of button 2 does
    // not use it.
    EXPECT_EQ(strip.registro(2).evento_shift, "ue_shift");
}

} // namespace
