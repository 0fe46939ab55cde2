/*
 * Passes holder and surface to vo_botones and sets its class name; all behaviour is inherited.
 */
#include "controls/vo_botones_documentos_contables.h"

vo_botones_documentos_contables::vo_botones_documentos_contables(rt::Object* holder,
                                                                 QWidget* surface)
    : vo_botones(holder, surface) {
    setClassName(QStringLiteral("vo_botones_documentos_contables"));
}
