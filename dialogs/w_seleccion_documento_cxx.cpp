/*
 * Cuts the picker's one text parameter by position into the five retrieval arguments of its list,
 * which the base picker runs.
 */
#include "dialogs/w_seleccion_documento_cxx.h"

#include <QDate>

#include "companion/core/globals.h"

w_seleccion_documento_cxx::w_seleccion_documento_cxx()
    : w_seleccion_base(QStringLiteral("w_seleccion_documento_cxx"),
                       QStringLiteral("Documentos por aplicar"),
                       QStringLiteral("d_w_seleccion_documento_cxx"),
                       QStringLiteral("id_documento_contable")) {
    widget()->resize(1000, 480);
}

QList<rt::Value> w_seleccion_documento_cxx::argumentos(const QString& parametro) const {
    // "1P15/03/2024123" gives list "1", mode "PB", 15 March 2024 and NIT "123".
    const QString lista = parametro.left(1);
    // A kind other than C or P (no receivable/payable side) lists nothing.
    const QString modo = parametro.mid(1, 1) + QLatin1Char('B');
    QDate fecha = QDate::fromString(parametro.mid(2, 10), QStringLiteral("dd/MM/yyyy"));
    // No readable date means no practical upper limit.
    if (!fecha.isValid())
        fecha = QDate(2099, 12, 31);
    const QString nit = parametro.mid(12).trimmed();
    return {rt::Value(gs_id_empresa), rt::Value(lista), rt::Value(modo), rt::Value(fecha),
            rt::Value(nit)};
}
