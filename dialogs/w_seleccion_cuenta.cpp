/*
 * Adds a filter to the base picker's open event, chosen by the trimmed, upper-cased parameter, so
 * " d " counts as "D". It depends on the base handler having run first, since that one stores the
 * parameter.
 */
#include "dialogs/w_seleccion_cuenta.h"

#include "companion/core/globals.h"
#include "runtime/dw/datawindow.h"

w_seleccion_cuenta::w_seleccion_cuenta()
    : w_seleccion_base(QStringLiteral("w_seleccion_cuenta"), QStringLiteral("Selección de cuenta"),
                       QStringLiteral("d_w_seleccion_cuenta"), QStringLiteral("cuenta")) {
    extend(QStringLiteral("open"), [this](const rt::Args&) {
        const QString uso = parametro().trimmed().toUpper();
        if (uso == QLatin1String("D") || uso == QLatin1String("T")) {
            dw_1->setFilter(uso == QLatin1String("D") ? QStringLiteral("uso_de_la_cuenta = 'D'")
                                                      : QStringLiteral("uso_de_la_cuenta = 'T'"));
            dw_1->filter();
            // Filtering can remove the row the cursor was on, so it returns to the first one left.
            if (dw_1->rowCount() > 0)
                dw_1->setRow(1);
        }
        return rt::Value();
    });
}
