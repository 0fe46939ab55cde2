#pragma once

#include "runtime/ui/object.h"

// The companion's service object of the application (gnv_auxiliar); it holds nothing yet.
class n_auxiliar : public rt::Object {
public:
    n_auxiliar() { setClassName(QStringLiteral("n_auxiliar")); }
};
