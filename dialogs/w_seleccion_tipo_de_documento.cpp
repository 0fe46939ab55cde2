/*
 * Gives the base picker its texts and key; the list object's name lacks the class name's second
 * "de".
 */
#include "dialogs/w_seleccion_tipo_de_documento.h"

w_seleccion_tipo_de_documento::w_seleccion_tipo_de_documento()
    : w_seleccion_base(QStringLiteral("w_seleccion_tipo_de_documento"),
                       QStringLiteral("Selección de tipo de documento"),
                       QStringLiteral("d_w_seleccion_tipo_documento"),
                       QStringLiteral("id_documento")) {}
