/*
 * Reuses the document chooser with another list; key column, width and both retrieval arguments
 * are inherited.
 */
#include "dialogs/w_seleccion_de_plantilla.h"

w_seleccion_de_plantilla::w_seleccion_de_plantilla()
    : w_seleccion_de_documento(QStringLiteral("w_seleccion_de_plantilla"),
                               QStringLiteral("Selección de plantilla"),
                               QStringLiteral("d_w_seleccion_de_plantilla")) {}
