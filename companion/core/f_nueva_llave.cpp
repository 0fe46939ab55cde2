#include "companion/core/f_nueva_llave.h"

#include "runtime/db/transaction.h"

QString f_nueva_llave(rt::Transaction* t) {
    if (!t)
        return QString();
    rt::Value llave = rt::Value::null(rt::Value::Type::String);
    t->selectInto(QStringLiteral("select lpad(gen_id(gen_llaves, 1), 12, '0') from rdb$database"),
                  {}, {&llave});
    if (t->sqlCode() != 0 || llave.isNull())
        return QString();
    return llave.toString().trimmed();
}
