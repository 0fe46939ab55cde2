// The journal lines the document window writes itself: the description text of generated lines
// and the automatic lines that follow the header's amounts (one line per account).
#include "documents/w_documentos_contables.h"

#include <QRegularExpression>

#include "companion/core/cuentas_por_codigo.h"
#include "companion/core/globals.h"
#include "runtime/core/expression.h"
#include "runtime/dw/datawindow.h"

namespace {

// Turns a null column into empty text, so the callers can join pieces and test isEmpty without
// handling null themselves.
QString textoDe(const rt::Value& v) {
    return v.isNull() ? QStringLiteral("") : v.toString();
}

// The account's code; null when the id names no usable account.
QString codigoDeCuenta(const QString& id) {
    if (id.isEmpty())
        return QString();
    const QString codigo = f_codigo_de_cuenta(id);
    // An empty code is turned into a null string, so the callers that test isNull and those that
    // test isEmpty both stop on it.
    return codigo.isEmpty() ? QString() : codigo;
}

} // namespace

// Builds the text from the header row: modo 1 gives payee or description plus document, modo 2
// prefers the payee and falls back to the nit label, and other values give the bare description.
QString w_documentos_contables::wf_descripcion_de_linea(const QString& nit, int modo) {
    // With no current row the first one is read; the row count check below then covers an empty
    // window.
    const long fila = dw_1->getRow() > 0 ? dw_1->getRow() : 1;
    if (dw_1->rowCount() < fila)
        return QStringLiteral("");
    const QString librado = textoDe(dw_1->getItem(fila, QStringLiteral("librado")));
    const QString descripcion = textoDe(dw_1->getItem(fila, QStringLiteral("descripcion")));
    QString referencia = textoDe(dw_1->getItem(fila, QStringLiteral("referencia")));
    const QString serie = textoDe(dw_1->getItem(fila, QStringLiteral("serie")));
    const QString numero = textoDe(dw_1->getItem(fila, QStringLiteral("numero")));
    // The space is added only behind a real reference, so "FAC", "A" and "12" give "(FAC A-12)"
    // while no reference gives "(A-12)".
    if (!referencia.isEmpty())
        referencia += QLatin1Char(' ');
    QString documento = QStringLiteral("(") + referencia + serie + QStringLiteral("-") + numero +
                        QStringLiteral(")");
    // Matches when nothing but a dash and spaces stands between the parentheses. "(-)" is
    // replaced, while a series without a number, "(A-)", stays as it is.
    static const QRegularExpression sinDocumento(QStringLiteral("\\( *- *\\)"));
    if (sinDocumento.match(documento).hasMatch())
        documento = QStringLiteral("(Sin docto)");
    const QString etiqueta =
        nit.isEmpty() ? QString() : QStringLiteral("[") + nit + QStringLiteral("]");
    if (modo == 1)
        return (librado.isEmpty() ? descripcion : librado) + QStringLiteral(". ") + documento;
    if (modo == 2) {
        if (!librado.isEmpty())
            return librado + QStringLiteral(". ") + descripcion;
        // For nit 123, series A and number 12 this gives "[123] (A-12) " followed by the
        // description.
        return etiqueta + QLatin1Char(' ') + documento + QLatin1Char(' ') + descripcion;
    }
    return descripcion;
}

// Finds the account's line or obtains one, then writes its amounts. A line that already exists
// keeps its description, code and name. An absent monto is written as null, not as zero. Returns 1
// once written and 0 when no line could be obtained.
int w_documentos_contables::escribirLineaAutomatica(const QString& id_cuenta,
                                                    const QString& codigo, Monto monto,
                                                    const QString& descripcion, bool balancear) {
    // An empty journal is not searched: the runtime's find misreads the range there.
    long fila = dw_2->rowCount() < 1
                    ? 0
                    : dw_2->find(QStringLiteral("cuenta_contable='") +
                                     rt::escapeForExpression(id_cuenta) + QStringLiteral("'"),
                                 0, 999999);
    if (fila <= 0) {
        const long ultima = dw_2->rowCount();
        fila = 0;
        if (ultima >= 1) {
            // The last line is reused if it is still blank, so no empty line is left above the
            // automatic one. A line in any other state than these two is not taken over.
            const int estado = estadoDeFila(dw_2, ultima);
            if (estado == int(rt::ItemStatus::New)) {
                fila = ultima;
            } else if (estado == int(rt::ItemStatus::NewModified)) {
                // An edited new line still counts as free while its cantidad is null or zero.
                const rt::Value c = dw_2->getItem(ultima, QStringLiteral("cantidad"));
                if (c.isNull() || c.toDecimal().isZero())
                    fila = ultima;
            }
        }
        if (fila == 0) {
            agregarLineaDeDiario();
            // Relies on the added line being the last one in the journal.
            fila = dw_2->rowCount();
        }
        if (fila < 1)
            return 0;
        dw_2->setItem(fila, QStringLiteral("cuenta"), rt::Value(codigo));
        dw_2->setItem(fila, QStringLiteral("cuenta_contable"), rt::Value(id_cuenta));
        ponerNombreDeCuenta(fila, id_cuenta);
        dw_2->setItem(fila, QStringLiteral("descripcion"), rt::Value(descripcion));
    }
    // Here the monto passed in is ignored and replaced.
    if (balancear) {
        // The line takes what brings the entry's open difference to zero.
        // Summed in exact decimals: through a double the cents go past 15 digits.
        const rt::Value presente = dw_2->getItem(fila, QStringLiteral("cantidad"));
        const rt::Decimal actual = presente.isNull() ? rt::Decimal() : presente.toDecimal();
        // The sum includes this line's own amount. If a step yields no value the loop ends and the
        // amount is written as null.
        std::optional<rt::Decimal> abierta = rt::Decimal();
        for (long i = 1; abierta && i <= dw_2->rowCount(); ++i) {
            const rt::Value d = dw_2->getItem(i, QStringLiteral("debe"));
            const rt::Value h = dw_2->getItem(i, QStringLiteral("haber"));
            if (!d.isNull())
                abierta = abierta->add(d.toDecimal());
            if (abierta && !h.isNull())
                abierta = abierta->sub(h.toDecimal());
        }
        // Taking the open difference from the present amount makes repeated runs settle. With
        // debits 100 and credits 95, of which this line holds 15, the difference is 5 and the line
        // goes from -15 to -20.
        monto = abierta ? actual.sub(*abierta) : std::nullopt;
    }
    // One side carries the amount and the other 0, so a line whose sign changed moves over
    // whole and cantidad stays debe - haber.
    const rt::Value v = monto ? rt::Value(*monto) : rt::Value::null(rt::Value::Type::Decimal);
    const rt::Value cero = rt::Value(rt::Decimal::fromMantissa(0, 2));
    dw_2->setItem(fila, QStringLiteral("cantidad"), v);
    // An amount of 50 goes to debe; -50 goes to haber as a positive 50. Zero and null amounts also
    // take the haber branch.
    if (monto && monto->sign() > 0) {
        dw_2->setItem(fila, QStringLiteral("debe"), v);
        dw_2->setItem(fila, QStringLiteral("haber"), cero);
    } else {
        dw_2->setItem(fila, QStringLiteral("haber"),
                      monto ? rt::Value(-*monto) : rt::Value::null(rt::Value::Type::Decimal));
        dw_2->setItem(fila, QStringLiteral("debe"), cero);
    }
    return 1;
}

// Returns true when a line was found and cleared. The line itself stays, with its account and
// description.
bool w_documentos_contables::ponerEnCero(const QString& id_cuenta) {
    // A line the amount no longer reaches keeps no stale amount.
    if (id_cuenta.isEmpty() || dw_2->rowCount() < 1)
        return false;
    const long fila = dw_2->find(QStringLiteral("cuenta_contable='") +
                                     rt::escapeForExpression(id_cuenta) + QStringLiteral("'"),
                                 1, dw_2->rowCount());
    if (fila < 1)
        return false;
    const rt::Value cero = rt::Value(rt::Decimal::fromMantissa(0, 2));
    dw_2->setItem(fila, QStringLiteral("cantidad"), cero);
    dw_2->setItem(fila, QStringLiteral("debe"), cero);
    dw_2->setItem(fila, QStringLiteral("haber"), cero);
    return true;
}

// Writes the tax line in company currency. Returns 1 when there is no header or nothing to post,
// and -1 when the account has no code.
int w_documentos_contables::wf_linea_automatica_iva(Monto base, Monto monto,
                                                    const QString& descripcion) {
    (void)base;
    if (dw_1->rowCount() < 1)
        return 1;
    QString moneda = textoDe(dw_1->getItem(1, QStringLiteral("idf_moneda")));
    // textoDe has turned null into empty text, which would pass for a foreign currency below, so
    // null is tested again on the column.
    if (dw_1->getItem(1, QStringLiteral("idf_moneda")).isNull())
        moneda = gs_moneda_empresa;
    // The rate stays 1 for the company's own currency and when the header has no rate.
    rt::Decimal tasa = rt::Decimal::fromMantissa(1, 0);
    if (!moneda.isNull() && !gs_moneda_empresa.isNull() && moneda != gs_moneda_empresa) {
        const rt::Value t = dw_1->getItem(1, QStringLiteral("tasa_de_cambio"));
        if (!t.isNull())
            tasa = rt::Decimal::fromDouble(t.toDouble());
    }
    if (monto)
        monto = monto->mul(tasa);
    // Rounding is tested after conversion: 0.001 at a rate of 7.8 is 0.0078, which rounds to 0.01
    // and is posted.
    if (monto && monto->round(2).isZero())
        {
        ponerEnCero(is_cuenta_iva);
        return 1;
    }
    const QString codigo = codigoDeCuenta(is_cuenta_iva);
    if (codigo.isNull())
        return -1;
    return escribirLineaAutomatica(is_cuenta_iva, codigoDeCuenta(is_cuenta_iva), monto,
                                   descripcion, false);
}

// The amount is posted as given, without conversion, and a zero amount is written too. A missing
// account gives 0 here, not -1 as for the tax line.
int w_documentos_contables::wf_linea_automatica_documento(Monto monto,
                                                          const QString& descripcion) {
    const QString codigo = codigoDeCuenta(is_cuenta_docto);
    if (codigo.isEmpty())
        return 0;
    return escribirLineaAutomatica(is_cuenta_docto, codigo, monto, descripcion, false);
}

int w_documentos_contables::wf_linea_automatica_isr(const QString& id_cuenta, Monto monto,
                                                    const QString& descripcion) {
    const QString codigo = codigoDeCuenta(id_cuenta);
    if (codigo.isEmpty())
        return 0;
    // Only what rounds to nothing in cents is left out, as the header stores the retention.
    if (monto && monto->round(2).isZero()) {
        // A line from an earlier amount is cleared, though the result is still 0 because nothing
        // was posted.
        ponerEnCero(id_cuenta);
        return 0;
    }
    return escribirLineaAutomatica(id_cuenta, codigo, monto, descripcion, false);
}

int w_documentos_contables::wf_linea_automatica_complemento(Monto monto, const QString& modo,
                                                            const QString& descripcion) {
    // Lines are found by account, so with a shared account this call would overwrite the document
    // line's amount.
    if (!is_cuenta_docto.isNull() && is_cuenta_docto == is_cuenta_complemento)
        return 0;
    if (is_cuenta_complemento.isNull())
        return 0;
    const QString codigo = codigoDeCuenta(is_cuenta_complemento);
    if (codigo.isEmpty())
        return 0;
    // Any modo other than null or FIJO balances the entry, so the other lines must already hold
    // their final amounts when this runs.
    const bool fijo = modo.isNull() || modo == QLatin1String("FIJO");
    return escribirLineaAutomatica(is_cuenta_complemento, codigo, monto, descripcion, !fijo);
}

// Posts the part of a foreign amount that conversion adds to its face value. A missing account or
// rate gives -1, an account without a code 0, and a local or null currency 1 with nothing written.
int w_documentos_contables::wf_linea_automatica_diferencial_cambiario(
    Monto monto, const QString& descripcion) {
    if (dw_1->rowCount() < 1)
        return 1;
    const rt::Value moneda = dw_1->getItem(1, QStringLiteral("idf_moneda"));
    if (moneda.isNull() || moneda.toString() == is_moneda_local)
        return 1;
    if (is_cuenta_cambio.isEmpty())
        return -1;
    const rt::Value t = dw_1->getItem(1, QStringLiteral("tasa_de_cambio"));
    if (t.isNull())
        return -1;
    // The factor is the rate less one: 100 at 7.5 gives 100 × 6.5 = 650, which with the face value
    // of 100 makes the converted 750.
    const auto factor = rt::Decimal::fromDouble(t.toDouble()).sub(rt::Decimal::fromMantissa(1, 0));
    if (monto)
        monto = factor ? monto->mul(*factor) : std::nullopt;
    const QString codigo = codigoDeCuenta(is_cuenta_cambio);
    if (codigo.isEmpty())
        return 0;
    return escribirLineaAutomatica(is_cuenta_cambio, codigo, monto, descripcion, false);
}
