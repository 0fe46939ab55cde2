/*
 * Assigns each button a fixed picture by place when the strip is built, and overrides both
 * definitions so that the picture arguments are ignored. The definitions still go through the
 * helpers of vo_botones.
 */
#include "controls/vo_botones_reportes.h"

#include <QStringList>

vo_botones_reportes::vo_botones_reportes(rt::Object* holder, QWidget* surface)
    : vo_botones(holder, surface) {
    setClassName(QStringLiteral("vo_botones_reportes"));
    for (int k = 1; k <= kBotones; ++k)
        boton(k)->setPictureName(imagenDeDiseno(k));
}

// Static and free of strip state, so vo_botones_consultas can call it in its own constructor.
QString vo_botones_reportes::imagenDeDiseno(int index) {
    // The places of the report windows' commands: retrieve, save, filter, sort, zoom, marker,
    // lines, Excel, copy, help, print, PDF, the four page moves and close.
    static const QStringList imagenes = {"recuperar", "salvar", "filtrar", "ordenar", "zoom",
                                         "marcador",  "lineas", "excel",   "copiar",  "ayuda",
                                         "imprimir",  "pdf",    "primero", "previo",  "siguiente",
                                         "ultimo",    "cerrar", "",        "",        ""};
    if (index < 1 || index > imagenes.size() || imagenes[index - 1].isEmpty())
        return {};
    // Place 1 gives "controles\recuperar.svg"; places 18 to 20 have no name and returned above.
    return QStringLiteral("controles\\%1.svg").arg(imagenes[index - 1]);
}

int vo_botones_reportes::uf_definir_boton(int index, const QString&, const QString&,
                                          const QString& evento, const QString& tooltip) {
    structdef_picturebutton& r = record(index);
    prepararDefinicion(r, tooltip);
    r.boton->setVisible(true);
    r.evento = evento;
    return 1;
}

int vo_botones_reportes::uf_definir_boton_con_teclas(
    int index, const QString&, const QString&, const QString& evento, const QString& eventoCtrl,
    const QString& eventoShift, const QString& eventoShiftCtrl, const QString& tooltip) {
    // Fetched first, because an index outside 1 to 20 throws here before the button changes.
    structdef_picturebutton& r = record(index);
    prepararDefinicion(r, tooltip);
    r.boton->setVisible(true);
    r.evento = evento;
    guardarTeclas(r, eventoCtrl, eventoShift, eventoShiftCtrl);
    return 1;
}
