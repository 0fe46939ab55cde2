/*
 * Totals a journal by account when the window opens. The handler walks the journal received in the
 * message object, finds or creates the account's row in dw_1 through a hash from code to row
 * number, and adds both amounts to it.
 */
#include "dialogs/w_consulta_detalle_contable.h"

#include <QHash>

#include "runtime/core/decimal.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/message.h"

namespace {

// Null amounts count as zero, so a line filled on one side only still adds up.
rt::Decimal monto(const rt::Value& v) {
    return v.isNull() ? rt::Decimal() : v.toDecimal();
}

} // namespace

w_consulta_detalle_contable::w_consulta_detalle_contable()
    : w_relacionados_base(QStringLiteral("w_consulta_detalle_contable"),
                          QStringLiteral("Consulta del detalle contable"),
                          QStringLiteral("d_w_consulta_detalle_contable")) {
    on(QStringLiteral("open"), [this](const rt::Args&) {
        auto* diario = rt::message().powerObjectParm.as<rt::DataWindow>();
        if (!diario)
            return rt::Value();
        // One row per account, in the order the journal first names it.
        QHash<QString, long> filas;
        for (long i = 1; i <= diario->rowCount(); ++i) {
            const rt::Value c = diario->getItem(i, QStringLiteral("cuenta"));
            const QString codigo = c.isNull() ? QString() : c.toString().trimmed();
            // Rows are numbered from 1, so 0 can mean an account not seen yet; lines with a null
            // or blank code share one row.
            long f = filas.value(codigo, 0);
            if (f == 0) {
                f = dw_1->insertRow(0);
                filas.insert(codigo, f);
                dw_1->setItem(f, QStringLiteral("cuenta"), rt::Value(codigo));
                dw_1->setItem(f, QStringLiteral("nombre_de_la_cuenta"),
                              diario->getItem(i, QStringLiteral("nombre_de_la_cuenta")));
                dw_1->setItem(f, QStringLiteral("debe"), rt::Value(rt::Decimal()));
                dw_1->setItem(f, QStringLiteral("haber"), rt::Value(rt::Decimal()));
            }
            for (const char* lado : {"debe", "haber"}) {
                const QString col = QString::fromLatin1(lado);
                // Two lines of one account with debe 100 and 50 take its row from 0 to 100 and
                // then to 150.
                const auto suma = monto(dw_1->getItem(f, col))
                                      .add(monto(diario->getItem(i, col)));
                if (suma)
                    dw_1->setItem(f, col, rt::Value(*suma));
            }
        }
        // Clears the change marks left by the inserts and sets, as these rows are for display.
        dw_1->resetUpdate();
        return rt::Value();
    });
}
