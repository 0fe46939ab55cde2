/*
 * Maintains the branches of the selected company. A new row gets its key and company through
 * initial values set just before the insertion. The branch code is checked as it is typed and
 * again at the save, first against the list and then against the table. Establishment numbers are
 * compared only at the save and only within the list, after the codes have passed; the ancestor's
 * save runs last.
 */
#include "masters/w_sucursales.h"

#include "companion/core/f_mensaje.h"
#include "companion/core/f_nueva_llave.h"
#include "companion/core/globals.h"
#include "companion/core/periodos.h"
#include "companion/ui/maestros_contables.h"
#include "masters/codigos_de_maestros.h"
#include "runtime/dw/datawindow.h"

namespace {
const QString kCodigo = QStringLiteral("sucursal");
}

w_sucursales::w_sucursales() {
    setClassName(QStringLiteral("w_sucursales"));
    setTitle(QStringLiteral("Sucursales"));
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));
    dw_1->setDataObject(QStringLiteral("d_w_sucursales"));

    extend(QStringLiteral("open"), [this](const rt::Args&) {
        wf_configurar_dw(dw_1, QStringLiteral("sucursal"));
        wf_configurar_columnas(QStringLiteral("sucursal"), QStringLiteral("nombre"));
        wf_configurar_mensajes(QStringLiteral("la sucursal"), QStringLiteral("nombre"));
        return rt::Value();
    });
    dw_1->extend(QStringLiteral("constructor"), [this](const rt::Args&) {
        // Worked out row by row: a new row shows the code with an opaque background (0), a stored
        // one with a transparent one (1).
        dw_1->modify(QStringLiteral("sucursal.background.mode='0\t if(  isrownew(), 0,1)'"));
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_recuperar"), [this](const rt::Args&) {
        dw_1->retrieve({rt::Value(gs_id_empresa)});
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_insertar"), [this](const rt::Args&) {
        // A key that could not be had here is given by the save.
        const QString llave = f_nueva_llave(transaccion());
        // Both initial values must be set before wf_insertar_fila, because the row takes them when
        // it is created. The key is asked for at each insertion, so two new branches do not share
        // one.
        dw_1->modify(QStringLiteral("id_sucursal.initial='") + f_texto_para_modify(llave) +
                     QStringLiteral("'"));
        dw_1->modify(QStringLiteral("idf_empresa.initial='") +
                     f_texto_para_modify(f_llave_de_empresa(gs_id_empresa)) +
                     QStringLiteral("'"));
        return rt::Value(int(wf_insertar_fila()));
    });
    maestros_codigos::revisar_al_escribir(
        this, kCodigo, [this](long fila, const QString& codigo) {
            return wf_revisar_codigo(fila, codigo);
        });
}

// Answers the first problem as text, or the empty string when the code can stay.
QString w_sucursales::wf_revisar_codigo(long fila, const QString& codigo) {
    if (codigo.isEmpty())
        return QStringLiteral("Escriba el código de la sucursal.");
    if (maestros_codigos::repetido_en_lista(dw_1, fila, kCodigo, codigo))
        return QStringLiteral("La sucursal «%1» ya está en la lista; el código de una sucursal "
                              "no puede repetirse en la empresa.")
            .arg(codigo);
    // These codes are still in the table until the save, so the count below would wrongly report
    // them as taken.
    if (codigo == maestros_codigos::codigo_original(dw_1, fila, kCodigo) ||
        maestros_codigos::borrado_en_lista(dw_1, kCodigo, codigo))
        return QString();
    // The row's own company decides where the code must be unique; the selected company is used
    // only when the row has none. The same code may therefore exist in two companies.
    const QString empresa = maestros_codigos::codigo_de(dw_1, fila, QStringLiteral("idf_empresa"));
    const long long n = maestros::contar(
        transaccion(),
        QStringLiteral("select count(*) from sucursales where idf_empresa = ? and sucursal = ?"),
        {empresa.isEmpty() ? f_llave_de_empresa(gs_id_empresa) : empresa, codigo});
    // A count below zero is a failed query, and the code is refused because nothing is known about
    // it.
    if (n < 0)
        return QStringLiteral("No se pudo revisar el código de la sucursal.");
    if (n > 0)
        return QStringLiteral("La sucursal «%1» ya existe en la empresa; el código de una "
                              "sucursal no puede repetirse.")
            .arg(codigo);
    return QString();
}

// Gives the first row, counted from 1, that repeats an earlier row's number, or 0 when there is
// none. problema is written only in the first case and must point to a string.
long w_sucursales::wf_revisar_establecimientos(QString* problema) {
    // The list holds every branch of the company, so it is checked against itself.
    QHash<QString, long> vistos;
    for (long fila = 1; fila <= dw_1->rowCount(); ++fila) {
        if (dw_1->getItemStatus(fila, 0) == rt::ItemStatus::New)
            continue; // an untouched new row is not saved
        const rt::Value v = dw_1->getItem(fila, QStringLiteral("establecimiento"));
        // Null and empty text are the same key in the hash, so one branch may go without a number
        // but a second one is reported.
        const QString numero = v.isNull() ? QString() : v.toString();
        const auto otra = vistos.constFind(numero);
        // With "001", "002" and "001" in rows 1 to 3, the first two are stored and row 3 finds row
        // 1, so the message names both branches and 3 is returned.
        if (otra == vistos.constEnd()) {
            vistos.insert(numero, fila);
            continue;
        }
        const QString esta = maestros_codigos::codigo_de(dw_1, fila, kCodigo);
        const QString aquella = maestros_codigos::codigo_de(dw_1, *otra, kCodigo);
        *problema =
            numero.isEmpty()
                ? QStringLiteral("Escriba el número de establecimiento de la sucursal «%1»: la "
                                 "sucursal «%2» ya está sin él.")
                      .arg(esta, aquella)
                : QStringLiteral("Las sucursales «%1» y «%2» tienen el mismo número de "
                                 "establecimiento (%3).")
                      .arg(aquella, esta, numero);
        return fila;
    }
    return 0;
}

int w_sucursales::wf_salvar() {
    // Rows may reach the list without the edit control: every changed row is checked again.
    if (!maestros_codigos::revisar_antes_de_salvar(
            this, kCodigo,
            [this](long fila, const QString& codigo) { return wf_revisar_codigo(fila, codigo); }))
        return -1;
    QString problema;
    // Runs after the code check, so the branches named in the message already have valid codes.
    if (const long fila = wf_revisar_establecimientos(&problema); fila > 0) {
        // The row and column are made current before the message, so the user returns to the cell
        // that needs the correction.
        wf_ir_a_fila(fila);
        dw_1->setColumn(QStringLiteral("establecimiento"));
        f_mensaje(QStringLiteral("Error al guardar"), problema, 1, 0, 1);
        return -1;
    }
    return w_mantenimiento::wf_salvar();
}
