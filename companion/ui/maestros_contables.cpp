/*
 * Holds the checks and look-ups that the accounting master windows run around a save. An account
 * format is reduced to the code length at which each level ends, and a code's level is found by
 * matching its length. Database helpers work on the caller's transaction and the selected company,
 * and most of them show their own error, so the caller only has to stop.
 */
#include "companion/ui/maestros_contables.h"

#include "companion/core/f_mensaje.h"
#include "companion/core/f_nueva_llave.h"
#include "companion/core/globals.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/datawindow.h"

namespace maestros {

QString nueva_llave(rt::Transaction* t) {
    const QString llave = f_nueva_llave(t);
    if (llave.isEmpty() && t)
        f_mensaje(QStringLiteral("Error al guardar"),
                  QStringLiteral("No se pudo obtener una llave nueva:\r\n") + t->sqlErrText(), 1, 0,
                  1);
    return llave;
}

// Both ends must be "#" and a separator must follow a "#": "##.#-#" passes, while "#..#" fails at
// its second dot.
bool formato_valido(const QString& formato) {
    if (formato.isEmpty() || formato.front() != QLatin1Char('#') ||
        formato.back() != QLatin1Char('#'))
        return false;
    QChar previo;
    for (const QChar c : formato) {
        const bool separador = c == QLatin1Char('.') || c == QLatin1Char('-');
        if (!separador && c != QLatin1Char('#'))
            return false;
        if (separador && previo != QLatin1Char('#'))
            return false;
        previo = c;
    }
    return true;
}

QList<int> largos_de_niveles(const QString& formato) {
    QList<int> largos;
    int largo = 0;
    for (const QChar c : formato) {
        if (c == QLatin1Char('#')) {
            // The count is not reset at a separator, so each level's length includes the levels
            // above it.
            ++largo;
        } else if (largo > 0 && (largos.isEmpty() || largos.back() != largo)) {
            largos.append(largo);
        }
    }
    if (largo > 0 && (largos.isEmpty() || largos.back() != largo))
        largos.append(largo);
    return largos;
}

// With "#.#.##" the lengths are 1, 2 and 4: "1101" is level 3, while "110" ends inside the last
// group and gives 0. An empty code also gives 0, as no length is zero.
int nivel_en_formato(const QString& codigo, const QString& formato) {
    const QList<int> largos = largos_de_niveles(formato);
    for (int k = 0; k < largos.size(); ++k)
        if (largos[k] == codigo.size())
            return k + 1;
    return 0;
}

bool fila_cambiada(rt::DataWindow* dw, long fila) {
    const rt::ItemStatus s = dw->getItemStatus(fila, 0);
    return s == rt::ItemStatus::NewModified || s == rt::ItemStatus::DataModified;
}

// Keeps letters and digits only, so "1.1-01" is looked up as "1101". Test the result with isNull
// before isEmpty, since isEmpty is true for a failed look-up too. The transaction must not be
// null.
QString cuenta_de_detalle(rt::Transaction* t, const QString& codigo) {
    QString limpio;
    for (const QChar c : codigo)
        if (c.isLetterOrNumber())
            limpio += c;
    rt::Value id;
    const int rc = t->selectInto(
        QStringLiteral("select id_cuenta_contable from cuentas_contables "
                       "where idf_empresa = ? and cuenta = ? and uso_de_la_cuenta = 'D'"),
        {rt::Value(gs_id_empresa), rt::Value(limpio)}, {&id});
    if (rc == 100)
        return QStringLiteral("");
    if (rc != 0)
        return QString();
    return id.toString();
}

bool preparar_filas_de_empresa(rt::Transaction* t, rt::DataWindow* dw, const QString& columna_id,
                               const std::function<QString()>& revisar_filas) {
    if (!t)
        return false;
    if (gs_id_empresa.isEmpty()) {
        f_mensaje(QStringLiteral("Error al guardar"),
                  QStringLiteral("No se ha seleccionado empresa"), 1, 0, 1);
        return false;
    }
    // The check runs before any key is drawn, so a refused list uses none.
    const QString refusal = revisar_filas();
    if (!refusal.isEmpty()) {
        t->rollback();
        f_mensaje(QStringLiteral("Error al guardar"), refusal, 1, 0, 1);
        return false;
    }
    for (long fila = 1; fila <= dw->rowCount(); ++fila) {
        // An inserted row that nobody has typed in has another status and gets neither key nor
        // company.
        if (dw->getItemStatus(fila, 0) != rt::ItemStatus::NewModified)
            continue;
        // A key already in the row is kept, so a second attempt after a failed save does not draw
        // another.
        if (dw->store().getItemString(fila, columna_id).toString().trimmed().isEmpty()) {
            const QString id = nueva_llave(t);
            if (id.isEmpty())
                return false;
            dw->setItem(fila, columna_id, rt::Value(id));
        }
        dw->setItem(fila, QStringLiteral("idf_empresa"), rt::Value(gs_id_empresa));
    }
    return true;
}

long long contar(rt::Transaction* t, const QString& sql, const QList<QString>& params) {
    if (!t)
        return -1;
    QList<rt::Value> valores;
    for (const QString& p : params)
        valores.append(rt::Value(p));
    rt::Value n = rt::Value::null(rt::Value::Type::Int64);
    t->selectInto(sql, valores, {&n});
    if (t->sqlCode() < 0) {
        f_mensaje(QStringLiteral("SQL Error"), t->sqlErrText(), 1, 0, 1);
        return -1;
    }
    // A null result, such as a sum over no rows, is reported as 0.
    return n.isNull() ? 0 : n.toLongLong();
}

} // namespace maestros
