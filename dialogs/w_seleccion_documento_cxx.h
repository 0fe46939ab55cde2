#pragma once

#include "dialogs/w_seleccion_base.h"

// The chooser of the document an application row applies to. Parameter: list number ("1"/"2"),
// kind ("C" customers, "P" suppliers), date dd/mm/yyyy and the party's NIT; it lists that
// party's base documents up to the date with what is still open on them. Answer: the
// document's id, "" for none.
class w_seleccion_documento_cxx : public w_seleccion_base {
public:
    w_seleccion_documento_cxx();

protected:
    QList<rt::Value> argumentos(const QString& parametro) const override;
};
