// Seeded random texts of the console's language: the cut never loses text, and with the
// switches off no UPDATE, DELETE or ALTER reaches the database.

#include <gtest/gtest.h>

#include <random>

#include "companion/core/textos_de_consola.h"
#include "tests/console/consola_support.h"

using consola_test::Consola;

namespace {

// Pieces are glued with no separator, so verbs land inside words, after an open apostrophe or
// behind odd blanks. None contains ENABLE, so no text can turn a switch on. The semicolon is
// listed twice to come up twice as often.
const QStringList kPiezas = {"UPDATE t SET a = 'x' WHERE id = 1",
                             "update t set a = 'y'",
                             "\tUpDaTe t SET a = 'z'",
                             "DELETE FROM t",
                             "delete from t where id = 2",
                             "ALTER TABLE t DROP a",
                             "UPDATE OR INSERT INTO t (id, a) VALUES (1, 'w') MATCHING (id)",
                             "alter table t add b int",
                             "SELECT id FROM t",
                             "select 'a;b' from t",
                             "COMMIT",
                             "CLEAR",
                             "DISABLE UPDATE",
                             "//",
                             "'",
                             ";",
                             ";",
                             "\r\n",
                             "\n",
                             "\r",
                             "\t",
                             " ",
                             "  ",
                             "ñandú",
                             "Año",
                             "x",
                             "(SELECT"};

QString textoAlAzar(std::mt19937& g, int piezas) {
    std::uniform_int_distribution<int> pieza(0, int(kPiezas.size()) - 1);
    QString s;
    for (int i = 0; i < piezas; ++i)
        s += kPiezas[pieza(g)];
    return s;
}

// Only the blank is removed. The cut may drop blanks around a statement, but a lost tab, line
// break or letter still shows as a difference.
QString sinEspacios(QString s) {
    return s.remove(QLatin1Char(' '));
}

} // namespace

TEST(CortesAlAzar, LasSentenciasUnidasPorPuntoYComaDevuelvenElTexto) {
    // The seed is fixed, so a failing text comes back in the next run under the same number n.
    std::mt19937 g(20261218);
    std::uniform_int_distribution<int> largo(0, 30);
    for (int n = 0; n < 100000; ++n) {
        // Now and then a text past 32,767 characters.
        const QString texto = textoAlAzar(g, n % 5000 == 0 ? 4000 : largo(g));
        QStringList partes;
        qsizetype desde = 0, hasta = texto.size();
        while (desde < hasta) {
            const qsizetype antes = desde;
            partes << f_cortar_sentencia(texto, desde, hasta);
            ASSERT_GT(desde, antes - 1);
        }
        const QString unido = sinEspacios(partes.join(QLatin1Char(';')));
        const QString original = sinEspacios(texto);
        // A semicolon at the very end leaves no part after it, so the joined text may be one
        // short: "a;" gives the single part "a", and "a" plus ";" is the original.
        ASSERT_TRUE(unido == original || unido + QLatin1Char(';') == original)
            << "texto " << n << ": " << texto.left(200).toStdString();
    }
}

TEST_F(Consola, ConLosSwitchesApagadosNadaGuardadoLlegaALaBase) {
    std::mt19937 g(4404);
    std::uniform_int_distribution<int> largo(1, 12);
    dialogs.allow(QString());
    for (int n = 0; n < 1500; ++n)
        ejecutar(textoAlAzar(g, largo(g)));
    // Commits whatever might have slipped through, since the second connection would not see a
    // pending change.
    ejecutar("COMMIT");
    EXPECT_FALSE(c->ib_update || c->ib_delete || c->ib_alter);
    EXPECT_EQ(otra("select count(*) from t").toInt(), 2);
    EXPECT_EQ(otra("select a from t where id = 1").toString(), "uno");
    // The table starts with two columns, id and a; a DROP that got through would leave one and an
    // ADD three. Firebird stores unquoted names in capitals, hence 'T'.
    EXPECT_EQ(
        otra("select count(*) from rdb$relation_fields where rdb$relation_name = 'T'").toInt(), 2);
}
