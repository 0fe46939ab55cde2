/*
 * Boils a company's rows down to one text per table, such as "5:" and a SHA-1 in hex, and gets the
 * total row count by reading the numbers back out of those texts.
 */
#include "tests/companion_ui/masters_d_support.h"

#include <QCryptographicHash>

#include "companion/core/datos_de_empresa.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"

namespace masters_d {

QMap<QString, QString> DatosDeEmpresaTest::huella(const QString& id_empresa) {
    QMap<QString, QString> r;
    QString error;
    for (const TablaDeEmpresa& t : f_tablas_de_empresa(tr(), &error)) {
        // The fixed order keeps the checksum repeatable: the same rows in another order would hash
        // differently.
        rt::Cursor c(tr(), QStringLiteral("select * from ") + t.nombre + QStringLiteral(" where ") +
                               t.condicion + QStringLiteral(" order by 1, 2"));
        EXPECT_EQ(c.open({id_empresa}), 0) << qPrintable(tr().sqlErrText());
        QCryptographicHash h(QCryptographicHash::Sha1);
        int n = 0;
        std::vector<rt::Value> fila;
        while (c.fetch(fila) == 0) {
            // The '|' after each value keeps "ab", "c" apart from "a", "bc", and a null apart from
            // an empty text.
            for (const rt::Value& v : fila)
                h.addData((v.isNull() ? QStringLiteral("<null>") : v.toString()).toUtf8() + '|');
            ++n;
        }
        c.close();
        r[t.nombre] = QString::number(n) + QLatin1Char(':') + QString::fromLatin1(h.result().toHex());
    }
    tr().commit();
    return r;
}

int DatosDeEmpresaTest::filas(const QString& id_empresa) {
    int total = 0;
    for (const QString& v : huella(id_empresa))
        total += v.section(QLatin1Char(':'), 0, 0).toInt();
    return total;
}

} // namespace masters_d
