#pragma once

#include "runtime/ui/object.h"

// An empty visual user object.
class u_temporal : public rt::Object {
public:
    u_temporal() { setClassName(QStringLiteral("u_temporal")); }
};
