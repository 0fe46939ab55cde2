#pragma once

#include <array>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "controls/picture_button.h"
#include "runtime/core/value.h"
#include "runtime/ui/object.h"

// The twelve-button bar of the maintenance windows. Each button fires "ue_boton_" + its word on
// the holder; windows switch buttons by slot number (1 to 13: slots 9 and 12 are both the filter
// button, 13 the sort button).
class vo_barra_de_botones : public rt::Object {
public:
    static constexpr int kRanuras = 13;

    explicit vo_barra_de_botones(rt::Object* holder = nullptr, QWidget* surface = nullptr);
    ~vo_barra_de_botones() override;

    QWidget* widget() const { return widget_.data(); }
    rt::Object* iw_padre() const { return iw_padre_.data(); }
    // A button by its name ("pb_salvar") or by slot (1 to 13); null when there is none.
    rt::PictureButton* boton(const QString& name) const;
    rt::PictureButton* ipb_botones(int slot) const;
    // The buttons in creation order.
    const std::array<rt::PictureButton*, 12>& botones() const { return botones_; }

    // The index is checked: null or outside 1 to the slot count shows the "Error" message and
    // changes nothing. Both answer 1.
    int uf_ocultar_boton(const rt::Value& index);
    int uf_mostrar_boton(const rt::Value& index);
    int uf_mostrar_importar();
    int uf_pulsar_boton(int index);
    int uf_cambiar_imagen(int index, const QString& picture);

private:
    rt::PictureButton* slot(int index) const;
    bool indiceAceptado(const rt::Value& index) const;

    QPointer<QWidget> widget_;
    QPointer<rt::Object> iw_padre_;
    std::array<rt::PictureButton*, 12> botones_{};
    std::array<rt::PictureButton*, kRanuras> ipb_botones_{};
};
