/*
 * Answers the calendar settings and document figures of companies and periods, and turns database
 * errors into text for the user. The numeric look-ups share entero, which supplies a default for
 * null; the settings with a limited range then check what was stored. f_bloquear_periodo goes to
 * the main transaction directly, because the lock it takes must last as long as that transaction.
 */
#include "companion/core/periodos.h"

#include "runtime/db/db_status.h"

#include <QRegularExpression>
#include <QStringList>

#include "companion/core/globals.h"
#include "companion/core/nombres_y_tasas.h"
#include "runtime/core/expression.h"
#include "runtime/db/transaction.h"

namespace {

// omision covers a null column, a missing row and a failed read alike; the caller cannot tell them
// apart.
long long entero(const QString& sql, const QString& argumento, long long omision) {
    const rt::Value v = f_valor_de_consulta(sql, {rt::Value(argumento)});
    return v.isNull() ? omision : v.toLongLong();
}

} // namespace

void f_iniciar_ventana(rt::Window*, const QString&) {}

QString f_texto_para_modify(const QString& texto) {
    return rt::escapeForExpression(texto);
}

QString f_llave_de_empresa(const QString& id_empresa) {
    return id_empresa;
}

int f_numero_de_periodos(const QString& id_empresa) {
    const long long n = entero(
        QStringLiteral("select numero_de_periodos from empresas where id_empresa = ?"), id_empresa,
        13);
    // Only a stored 12 gives 12; any other number, such as 0 or 14, counts as 13.
    return n == 12 ? 12 : 13;
}

int f_mes_inicial_del_ano_fiscal(const QString& id_empresa) {
    const long long m = entero(
        QStringLiteral("select mes_inicial_del_ano_fiscal from empresas where id_empresa = ?"),
        id_empresa, 1);
    // A stored month outside the calendar, such as 0 or 13, falls back to January.
    return m >= 1 && m <= 12 ? int(m) : 1;
}

QString f_nombre_de_mes(int mes) {
    static const char* const nombres[] = {"Enero",      "Febrero", "Marzo",     "Abril",
                                          "Mayo",       "Junio",   "Julio",     "Agosto",
                                          "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    return mes >= 1 && mes <= 12 ? QString::fromUtf8(nombres[mes - 1]) : QString();
}

long long f_secuencia_inicial_del_mes(const QString& id_empresa) {
    return entero(
        QStringLiteral("select secuencia_inicial_del_mes from empresas where id_empresa = ?"),
        id_empresa, 1);
}

long long f_documentos_en_periodo(const QString& id_periodo) {
    return entero(
        QStringLiteral("select count(*) from documentos_contables where idf_periodo_mensual = ?"),
        id_periodo, 0);
}

long long f_ultima_secuencia_en_periodo(const QString& id_periodo) {
    // max over no rows is null, which entero turns into 0.
    return entero(QStringLiteral("select max(secuencia) from documentos_contables "
                                 "where idf_periodo_mensual = ?"),
                  id_periodo, 0);
}

bool f_es_ctrl_q(const rt::Args& a) {
    // The size is tested first because both arguments are read; bit 2 of the second is the Ctrl
    // flag, so other modifiers may be down too.
    return a.size() > 1 && a[0].toInt() == 'Q' && (a[1].toInt() & 2);
}

QString f_texto_del_error(const QString& texto_bd) {
    // A changed text means the program's own message was found in it, and that takes precedence
    // over the conflict phrases below.
    const QString propio = rt::userErrorText(texto_bd);
    if (propio != texto_bd)
        return propio;
    // These are the engine's English phrases and are matched with case; a text in other words
    // reaches the user as it came.
    if (texto_bd.contains(QLatin1String("update conflicts with concurrent update")) ||
        texto_bd.contains(QLatin1String("lock conflict on no wait transaction")) ||
        texto_bd.contains(QLatin1String("lock time-out on wait transaction")) ||
        texto_bd.startsWith(QLatin1String("deadlock")))
        return QStringLiteral("Otra estación está cambiando los mismos datos en este momento. "
                              "Intente de nuevo.");
    return texto_bd;
}

QString f_bloquear_periodo(const QString& id_periodo) {
    rt::Transaction* t = f_transaccion_principal();
    if (!t)
        return QString();
    rt::Value estado;
    if (t->selectInto(QStringLiteral("select periodo_abierto from sp_bloquear_periodo(?)"),
                      {rt::Value(id_periodo)}, {&estado}) != 0)
        return QString();
    // A null state counts as open. The empty string is left for no transaction, no row or a failed
    // read, so callers must not take it for "N".
    return estado.isNull() ? QStringLiteral("S") : estado.toString().trimmed();
}
