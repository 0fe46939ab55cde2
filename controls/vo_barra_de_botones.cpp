#include "controls/vo_barra_de_botones.h"

#include <QWidget>

#include "runtime/core/script_error.h"
#include "runtime/ui/dialog_service.h"
#include "runtime/ui/menu.h" // window.h uses Menu in an inline function
#include "runtime/ui/window.h"

namespace {

constexpr int kLado = 28;
constexpr int kSeparacion = 2;

struct Definicion {
    const char* palabra; // pb_ + palabra, ue_boton_ + palabra
    const char* tooltip;
};

// Creation order, which is also the order of the bar's controls.
constexpr Definicion kBotones[12] = {
    {"ordenar", "Ordenar"},   {"help", "Ayuda"},      {"recuperar", "Recuperar"},
    {"filtrar", "Filtrar"},   {"ultimo", "Último"},   {"siguiente", "Siguiente"},
    {"previo", "Anterior"},   {"primero", "Primero"}, {"eliminar", "Eliminar"},
    {"insertar", "Insertar"}, {"salvar", "Salvar"},   {"importar", "Importar"},
};

// Where each button sits on screen, left to right: save, retrieve, insert, the four moves,
// delete, filter, sort, import, help.
int lugar(const QString& palabra) {
    static const QStringList orden = {"salvar",  "recuperar", "insertar", "primero",
                                      "previo",  "siguiente", "ultimo",   "eliminar",
                                      "filtrar", "ordenar",   "importar", "help"};
    return int(orden.indexOf(palabra));
}

// The program's message box; the companion's f_mensaje takes its place once it is there.
void mensaje(const QString& title, const QString& text) {
    rt::messageBox(title, text, rt::Icon::Information);
}

} // namespace

vo_barra_de_botones::vo_barra_de_botones(rt::Object* holder, QWidget* surface)
    : rt::Object(holder) {
    setClassName(QStringLiteral("vo_barra_de_botones"));
    if (!surface) {
        if (auto* w = dynamic_cast<rt::Window*>(holder))
            surface = w->widget();
    }
    widget_ = new QWidget(surface);
    widget_->setObjectName(QStringLiteral("vo_barra_de_botones"));
    for (size_t i = 0; i < 12; ++i) {
        const QString palabra = QString::fromLatin1(kBotones[i].palabra);
        auto* pb = new rt::PictureButton(QStringLiteral("pb_") + palabra, widget_, this);
        pb->setPictureName(QStringLiteral("controles\\%1.svg").arg(palabra));
        pb->setTipText(QString::fromUtf8(kBotones[i].tooltip));
        pb->widget()->setGeometry(lugar(palabra) * (kLado + kSeparacion), 0, kLado, kLado);
        const QString evento = QStringLiteral("ue_boton_") + palabra;
        pb->on(QStringLiteral("clicked"), [this, evento](const rt::Args&) {
            rt::triggerEvent(iw_padre_.data(), evento);
            return rt::Value();
        });
        botones_[i] = pb;
    }
    widget_->resize(12 * (kLado + kSeparacion), kLado);
    widget_->show(); // also when placed on a window that is already showing
    // The buttons' own construction: the filter button starts hidden and disabled, the import
    // button hidden only.
    rt::PictureButton* filtrar = boton(QStringLiteral("pb_filtrar"));
    filtrar->setVisible(false);
    filtrar->setEnabled(false);
    boton(QStringLiteral("pb_importar"))->setVisible(false);
    // The bar's construction: its holder and the slot list.
    iw_padre_ = holder;
    static const char* const ranuras[kRanuras] = {
        "salvar",   "recuperar", "insertar", "primero", "previo",  "siguiente", "ultimo",
        "eliminar", "filtrar",   "importar", "help",    "filtrar", "ordenar"};
    for (int s = 0; s < kRanuras; ++s)
        ipb_botones_[size_t(s)] = boton(QStringLiteral("pb_") + QLatin1String(ranuras[s]));
}

vo_barra_de_botones::~vo_barra_de_botones() {
    delete widget_.data();
}

rt::PictureButton* vo_barra_de_botones::boton(const QString& name) const {
    for (rt::PictureButton* pb : botones_)
        if (pb && pb->name().compare(name, Qt::CaseInsensitive) == 0)
            return pb;
    return nullptr;
}

rt::PictureButton* vo_barra_de_botones::ipb_botones(int index) const {
    if (index < 1 || index > kRanuras)
        return nullptr;
    return ipb_botones_[size_t(index - 1)];
}

rt::PictureButton* vo_barra_de_botones::slot(int index) const {
    rt::PictureButton* pb = ipb_botones(index);
    if (!pb)
        throw rt::ScriptError(
            QStringLiteral("Índice de arreglo fuera de rango: %1 en vo_barra_de_botones")
                .arg(index));
    return pb;
}

bool vo_barra_de_botones::indiceAceptado(const rt::Value& index) const {
    if (!index.isNull() && index.toInt() >= 1 && index.toInt() <= kRanuras)
        return true;
    // A null index makes the whole text null: the box comes up empty.
    const QString texto =
        index.isNull()
            ? QString()
            : QStringLiteral("Objeto: vo_barra_de_botones. Se recibió un indice inadecuado %1 "
                             "cuando la barra solo tiene %2")
                  .arg(index.toInt())
                  .arg(kRanuras);
    mensaje(QStringLiteral("Error"), texto);
    return false;
}

int vo_barra_de_botones::uf_ocultar_boton(const rt::Value& index) {
    if (!indiceAceptado(index))
        return 1;
    rt::PictureButton* pb = slot(index.toInt());
    pb->setEnabled(false);
    pb->setVisible(false);
    return 1;
}

int vo_barra_de_botones::uf_mostrar_boton(const rt::Value& index) {
    if (!indiceAceptado(index))
        return 1;
    rt::PictureButton* pb = slot(index.toInt());
    pb->setEnabled(true);
    pb->setVisible(true);
    return 1;
}

int vo_barra_de_botones::uf_mostrar_importar() {
    rt::PictureButton* pb = boton(QStringLiteral("pb_importar"));
    pb->setVisible(true);
    pb->setEnabled(true);
    return 1;
}

int vo_barra_de_botones::uf_pulsar_boton(int index) {
    // Only the enabled flag counts: the import button as constructed is hidden but pressed.
    rt::PictureButton* pb = slot(index);
    if (pb->enabled())
        pb->click();
    return 1;
}

int vo_barra_de_botones::uf_cambiar_imagen(int index, const QString& picture) {
    slot(index)->setPictureName(picture);
    return 1;
}
