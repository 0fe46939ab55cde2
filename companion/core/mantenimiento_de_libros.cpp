/*
 * Keeps index statistics and movement totals fit for the statements that read the books. The
 * catalog tells which indexes belong to which tables; their statistics are recomputed by name, and
 * a stored procedure folds the movements. f_mantener_libros_al_conectar looks for what needs
 * either repair and calls the other two functions, which commit on their own. For that reason it
 * gathers each list in full before it starts mending.
 */
#include "companion/core/mantenimiento_de_libros.h"

#include <QSet>

#include "runtime/core/value.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"

namespace {

// Takes the error text before the rollback, so that it is the failed statement's own. The answer
// is always false, which lets callers return it directly.
bool fallar(rt::Transaction& t, QString* error) {
    if (error)
        *error = t.sqlErrText();
    t.rollback();
    return false;
}

// Index names come from the catalog, never from the user; quoted as identifiers all the same.
QString identificador(const QString& nombre) {
    QString n = nombre;
    // A quoted identifier keeps its case in Firebird, so the name must be spelled as the catalog
    // stores it. An inner quote is doubled: A"B becomes "A""B".
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// Reads all active user indexes and picks out here those of the wanted tables. A missing statistic
// counts as 0, so `soloSinEstadistica` keeps both the indexes never computed and those computed
// while the table was empty. `bien` tells an empty list from a failed read.
QStringList indicesDe(rt::Transaction& t, const QStringList& tablas, bool soloSinEstadistica,
                      bool* bien) {
    QStringList indices;
    rt::Statement st(t, QStringLiteral("select trim(rdb$index_name), trim(rdb$relation_name), "
                                       "coalesce(rdb$statistics, 0) from rdb$indices "
                                       "where coalesce(rdb$system_flag, 0) = 0 "
                                       "and coalesce(rdb$index_inactive, 0) = 0 "
                                       "order by rdb$relation_name, rdb$index_name"));
    *bien = st.open() >= 0;
    if (!*bien)
        return indices;
    QSet<QString> buscadas;
    for (const QString& tabla : tablas)
        buscadas.insert(tabla.toUpper());
    std::vector<rt::Value> fila;
    // Any answer but 0 ends the loop, a failure as well as the end of the rows; the sqlCode test
    // after it tells them apart.
    while (st.fetch(fila) == 0) {
        if (!buscadas.contains(fila[1].toString()))
            continue;
        if (soloSinEstadistica && fila[2].toDouble() != 0.0)
            continue;
        indices << fila[0].toString();
    }
    st.close();
    *bien = t.sqlCode() >= 0;
    return indices;
}

} // namespace

QStringList f_tablas_de_libros() {
    return {QStringLiteral("DETALLES_DE_DIARIO"),
            QStringLiteral("DOCUMENTOS_CONTABLES"),
            QStringLiteral("MOVIMIENTOS_DE_CUENTAS"),
            QStringLiteral("SALDOS_MENSUALES"),
            QStringLiteral("CUENTAS_CONTABLES"),
            QStringLiteral("APLICACIONES"),
            QStringLiteral("PERIODOS_MENSUALES"),
            QStringLiteral("PERIODOS_ANUALES"),
            QStringLiteral("DOCUMENTOS"),
            QStringLiteral("NITS")};
}

bool f_recalcular_estadisticas(rt::Transaction& t, const QStringList& tablas, QString* error) {
    bool bien = false;
    const QStringList indices =
        indicesDe(t, tablas.isEmpty() ? f_tablas_de_libros() : tablas, false, &bien);
    if (!bien)
        return fallar(t, error);
    for (const QString& indice : indices) {
        // The statement takes no parameter for the index name, so the quoted name goes into its
        // text. The commit comes after the last index: a failure midway rolls back the whole run.
        if (t.execute(QStringLiteral("set statistics index ") + identificador(indice)) < 0)
            return fallar(t, error);
    }
    if (!t.commit())
        return fallar(t, error);
    return true;
}

bool f_plegar_movimientos(rt::Transaction& t, const QString& empresa, const QString& periodo,
                          QString* error) {
    const rt::Value nulo = rt::Value::null(rt::Value::Type::String);
    rt::Value leidas, escritas;
    // An empty company or month is passed as SQL null. The procedure's two results have to be
    // received but are not used; the commit is tried only when the call went well.
    if (t.selectInto(QStringLiteral("execute procedure sp_plegar_movimientos(?, ?)"),
                     {empresa.isEmpty() ? nulo : rt::Value(empresa),
                      periodo.isEmpty() ? nulo : rt::Value(periodo)},
                     {&leidas, &escritas}) < 0 ||
        !t.commit())
        return fallar(t, error);
    return true;
}

// Answers tables plus months mended, so 2 tables and 3 months give 5. On -1 the repairs made
// before the failure stay, each having been committed by itself.
int f_mantener_libros_al_conectar(rt::Transaction& t, int filasDeMas, QString* error) {
    int arreglos = 0;
    bool bien = false;
    QStringList conCero = indicesDe(t, f_tablas_de_libros(), true, &bien);
    if (!bien) {
        fallar(t, error);
        return -1;
    }
    // The tables behind those indexes, each recomputed once and only when it holds rows.
    QStringList tablas;
    {
        rt::Statement st(t, QStringLiteral("select trim(rdb$relation_name) from rdb$indices "
                                           "where trim(rdb$index_name) = ?"));
        for (const QString& indice : conCero) {
            rt::Value tabla;
            if (st.selectInto({rt::Value(indice)}, {&tabla}) == 0 &&
                !tablas.contains(tabla.toString()))
                tablas << tabla.toString();
        }
    }
    for (const QString& tabla : tablas) {
        // An empty table is passed over: recomputing would leave its indexes at 0 and it would be
        // mended again at every connect.
        rt::Value hay;
        // The name is one of f_tablas_de_libros(), never a user's text.
        if (t.selectInto(QStringLiteral("select first 1 1 from ") + identificador(tabla), {},
                         {&hay}) != 0)
            continue;
        if (!f_recalcular_estadisticas(t, {tabla}, error))
            return -1;
        ++arreglos;
    }
    QStringList meses;
    {
        // With the default of 1000, a month of 1500 rows over 400 accounts has 1100 to spare and
        // is folded; one of 1300 rows has 900 and is left alone. The months are collected first
        // because folding commits, and a commit would close this cursor.
        rt::Statement st(
            t, QStringLiteral("select idf_periodo_mensual from movimientos_de_cuentas "
                              "group by idf_periodo_mensual "
                              "having count(*) - count(distinct idf_cuenta_contable) > ?"));
        if (st.open({rt::Value(filasDeMas)}) < 0) {
            fallar(t, error);
            return -1;
        }
        std::vector<rt::Value> fila;
        while (st.fetch(fila) == 0)
            meses << fila[0].toString();
        st.close();
    }
    for (const QString& mes : meses) {
        if (!f_plegar_movimientos(t, QString(), mes, error))
            return -1;
        ++arreglos;
    }
    // When nothing was mended, or the last step only read, the reading transaction may still be
    // open; this ends it.
    if (t.inTransaction() && !t.commit()) {
        fallar(t, error);
        return -1;
    }
    return arreglos;
}
