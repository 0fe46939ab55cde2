#pragma once

#include "runtime/ui/object.h"

// An empty visual user object.
class uo_mastersearch : public rt::Object {
public:
    uo_mastersearch() { setClassName(QStringLiteral("uo_mastersearch")); }
};
