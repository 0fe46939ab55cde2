/*
 * Adds nothing to vo_botones but its own class name.
 */
#include "controls/vo_botones_para_ws.h"

vo_botones_para_ws::vo_botones_para_ws(rt::Object* holder, QWidget* surface)
    : vo_botones(holder, surface) {
    setClassName(QStringLiteral("vo_botones_para_ws"));
}
