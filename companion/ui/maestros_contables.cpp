#include "companion/ui/maestros_contables.h"

#include "companion/core/f_mensaje.h"
#include "companion/core/f_nueva_llave.h"
#include "runtime/db/transaction.h"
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

QString nit_normalizado(const QString& nit) {
    QString s = nit.trimmed().toUpper();
    s.remove(QLatin1Char(' '));
    return s;
}

bool nit_valido(const QString& nit) {
    const QString s = nit_normalizado(nit);
    const qsizetype guion = s.lastIndexOf(QLatin1Char('-'));
    if (guion < 1 || guion != s.size() - 2)
        return false;
    const QString cuerpo = s.left(guion);
    const QChar digito = s.back();
    int suma = 0;
    int peso = 2;
    for (qsizetype i = cuerpo.size() - 1; i >= 0; --i, ++peso) {
        if (!cuerpo[i].isDigit() || cuerpo[i].unicode() > '9')
            return false;
        suma += (cuerpo[i].unicode() - '0') * peso;
    }
    const int verificador = (11 - suma % 11) % 11;
    const QChar esperado =
        verificador == 10 ? QLatin1Char('K') : QChar(char16_t('0' + verificador));
    return digito == esperado;
}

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
            ++largo;
        } else if (largo > 0 && (largos.isEmpty() || largos.back() != largo)) {
            largos.append(largo);
        }
    }
    if (largo > 0 && (largos.isEmpty() || largos.back() != largo))
        largos.append(largo);
    return largos;
}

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
    return n.isNull() ? 0 : n.toLongLong();
}

} // namespace maestros
