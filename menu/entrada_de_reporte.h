#pragma once

#include <QString>

#include "runtime/ui/menu.h"

namespace menu_tv {

// A report entry: chosen, it hands its class to the frame, which opens it as a sheet. With no
// frame there is no object to call: the runtime's null-object error is shown and nothing opens.
rt::MenuItem* abreReporte(rt::MenuItem* item, const QString& clase);

} // namespace menu_tv
