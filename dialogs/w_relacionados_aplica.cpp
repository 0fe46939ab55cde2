/*
 * Only a constructor, which hands the base its class name, title and data object.
 */
#include "dialogs/w_relacionados_aplica.h"

w_relacionados_aplica::w_relacionados_aplica()
    : w_relacionados_base(QStringLiteral("w_relacionados_aplica"),
                          QStringLiteral("Documentos a los que aplica"),
                          QStringLiteral("d_w_relacionados_aplica")) {}
