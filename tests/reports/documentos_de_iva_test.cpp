/*
 * Reads the same documents twice, from v_documentos_contables and from sp_documentos_de_iva, and
 * compares the two lists. The comparison runs for 13 periods, without and with a branch, over
 * three ranges of forma_que_afecta_iva: 13 x 2 x 3 = 78 comparisons. filas flattens each row to
 * one string, so a single list comparison covers values, nulls and row order. The rows are also
 * tallied, so a run in which both sides came back empty cannot pass.
 */
#include <gtest/gtest.h>

#include <vector>

#include <QStringList>

#include "companion/core/globals.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "tests/reports/reportes_support.h"

// The IVA books read a month's documents through the period index with the view's own terms;
// every month of the demo books, whole company and per branch, must read exactly as the view.
namespace {

using reportes_test::Reportes;
using rt::Value;

class DocumentosDeIva : public Reportes {
protected:
    // Trimming makes padded and unpadded text compare equal, while a null stays distinct from an
    // empty string. The check on open is an EXPECT because a fatal assertion needs a function that
    // returns void.
    static QStringList filas(const QString& sql, const QList<Value>& p) {
        rt::Statement st(tr(), sql);
        st.open(p);
        EXPECT_EQ(tr().sqlCode(), 0) << qPrintable(tr().sqlErrText());
        QStringList r;
        std::vector<Value> f;
        while (st.fetch(f) == 0) {
            QStringList c;
            for (const Value& v : f)
                c << (v.isNull() ? QStringLiteral("<null>") : v.toString().trimmed());
            r << c.join(QLatin1Char('|'));
        }
        st.close();
        return r;
    }
};

TEST_F(DocumentosDeIva, EveryMonthAndBranchReadsAsTheView) {
    const QString columnas = QStringLiteral(
        "id_documento_contable, idf_empresa, idf_periodo_mensual, idf_sucursal, idf_documento, "
        "fecha, secuencia, estado_del_documento, serie, numero, nit, nombre, tipo_fiscal, "
        "forma_que_afecta_iva, documentos_abreviatura, razon_social, lado, "
        "es_pequeno_contribuyente, valor, valor_tv, bienes, servicios, combustibles, "
        "importaciones, exportaciones, otros_impuestos, base_iva, iva");
    const QString sucursal =
        scalar("select first 1 id_sucursal from sucursales where idf_empresa = ? order by 1",
               {Value(gs_id_empresa)})
            .toString()
            .trimmed();
    // An empty branch would be bound as null below, and the second pass would silently repeat the
    // whole-company one.
    ASSERT_FALSE(sucursal.isEmpty());
    int leidas = 0, pequenos = 0, anuladas = 0;
    for (int mes = 1; mes <= 13; ++mes) {
        for (const QString& s : {QString(), sucursal}) {
            for (const auto& [desde, hasta] :
                 {std::pair{"1", "8"}, std::pair{"1", "4"}, std::pair{"5", "8"}}) {
                SCOPED_TRACE(QStringLiteral("%1 %2 %3-%4").arg(mes).arg(s, desde, hasta).toStdString());
                const QList<Value> p = {Value(gs_id_empresa), Value(periodo(mes)),
                                        s.isEmpty() ? Value() : Value(s),
                                        Value(QString::fromLatin1(desde)),
                                        Value(QString::fromLatin1(hasta))};
                // The view's query has six placeholders for five values: p[2] is bound twice, once
                // for the null test and once for the equality. The cast gives the first of them a
                // type, which a bare parameter in an is-null test lacks.
                const QStringList vista = filas(
                    QStringLiteral("select %1 from v_documentos_contables where idf_empresa = ? "
                                   "and idf_periodo_mensual = ? and (cast(? as varchar(20)) is "
                                   "null or idf_sucursal = ?) and forma_que_afecta_iva between "
                                   "? and ? order by id_documento_contable")
                        .arg(columnas),
                    {p[0], p[1], p[2], p[2], p[3], p[4]});
                const QStringList libro = filas(
                    QStringLiteral("select %1 from sp_documentos_de_iva(?, ?, ?, ?, ?) order by "
                                   "id_documento_contable")
                        .arg(columnas),
                    p);
                EXPECT_EQ(libro, vista);
                // A document can be counted more than once, in the range 1-8 and again in 1-4 or
                // 5-8, so the tallies serve only as a test against zero.
                leidas += libro.size();
                for (const QString& f : libro) {
                    // The section numbers are zero-based positions in columnas: 17 is
                    // es_pequeno_contribuyente and 7 is estado_del_documento. Inserting or moving
                    // a column there means changing them here.
                    pequenos += f.section(QLatin1Char('|'), 17, 17) == QLatin1String("S");
                    anuladas += f.section(QLatin1Char('|'), 7, 7) == QLatin1String("2");
                }
            }
        }
    }
    // The demo year has what the terms tell apart: small taxpayers and voided documents.
    EXPECT_GT(leidas, 0);
    EXPECT_GT(pequenos, 0);
    EXPECT_GT(anuladas, 0);
}

} // namespace
