/*
 * Gives all twenty buttons a starting picture, then lets the plain definition replace one only
 * when it names a file. The definition with keys is inherited unchanged, so it applies both
 * pictures whatever they are.
 */
#include "controls/vo_botones_consultas.h"

#include "controls/vo_botones_reportes.h"

namespace {
// One "!" anywhere rules a name out, not just a final one.
bool esArchivo(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('!'));
}
} // namespace

vo_botones_consultas::vo_botones_consultas(rt::Object* holder, QWidget* surface)
    : vo_botones(holder, surface) {
    setClassName(QStringLiteral("vo_botones_consultas"));
    for (int k = 1; k <= kBotones; ++k)
        boton(k)->setPictureName(vo_botones_reportes::imagenDeDiseno(k));
}

int vo_botones_consultas::uf_definir_boton(int index, const QString& picture,
                                           const QString& disabledPicture, const QString& evento,
                                           const QString& tooltip) {
    structdef_picturebutton& r = record(index);
    prepararDefinicion(r, tooltip);
    if (esArchivo(picture))
        r.boton->setPictureName(picture);
    if (esArchivo(disabledPicture))
        r.boton->setDisabledName(disabledPicture);
    r.boton->setVisible(true);
    r.evento = evento;
    return 1;
}
