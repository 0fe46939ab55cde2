/*
 * Opens the chart-of-accounts report windows and compares their rows with the chart as read by
 * SQL. The fixture turns both a window's rows and a query's rows into maps from account code to a
 * list of texts, so the two sides can be compared whole or looked up by account. Most tests first
 * change accounts or insert them, and this has to happen before the window is opened, because it
 * retrieves at once. The expected remarks and group headings are exact texts, so a change of
 * wording in a report makes these tests fail.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "reports/definidos/wr_reporte_definido.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "tests/reports/reportes_support.h"

// The chart-of-accounts reports on the demo chart and on charts with faults seeded: each row
// checked against the chart itself.
namespace {

using reportes_test::Reportes;
using rt::Value;

// Null becomes empty text and padding is cut off, so a null column equals one the query coalesced
// to an empty string, and padded codes match plain literals.
QString texto(const Value& v) {
    return v.isNull() ? QString() : v.toString().trimmed();
}

class Catalogos : public Reportes {
protected:
    // Opens the report (none asks parameters: it retrieves at once).
    wr_reporte_definido* correr(const char* clase) {
        // Posted events are run before returning, so the caller finds the rows in place. A wrong
        // class is recorded but null is still returned.
        auto* w = dynamic_cast<wr_reporte_definido*>(abrir(QString::fromLatin1(clase)));
        EXPECT_NE(w, nullptr);
        rt::test::processPosted();
        return w;
    }
    // The report's rows by account code: the named columns' text.
    static std::map<QString, QStringList> filas(wr_reporte_definido* w, const QStringList& cols) {
        // The texts keep the order of the requested columns and callers pick them by position. A
        // code that comes up twice keeps only its last row, so a repeated account has to be caught
        // by the row count and not by the map's size.
        std::map<QString, QStringList> r;
        for (long i = 1; i <= w->dw_1->rowCount(); ++i) {
            QStringList v;
            for (const QString& c : cols)
                v << texto(w->dw_1->getItem(i, c));
            r[texto(w->dw_1->getItem(i, "cuenta"))] = v;
        }
        return r;
    }
    // The first selected column becomes the key and the others follow in order, so a query meant
    // to be compared with a window must list its columns in the same order. The SQL takes exactly
    // one parameter, the company.
    std::map<QString, QStringList> consulta(const QString& sql) {
        std::map<QString, QStringList> r;
        rt::Cursor c(tr(), sql);
        EXPECT_EQ(c.open({Value(empresa())}), 0) << qPrintable(tr().sqlErrText());
        std::vector<Value> f;
        while (c.fetch(f) == 0) {
            QStringList v;
            for (size_t i = 1; i < f.size(); ++i)
                v << texto(f[i]);
            r[texto(f[0])] = v;
        }
        return r;
    }
    // The statement must have the company as its single parameter. The assertion leaves only this
    // helper, so a failed statement fails the test without stopping it.
    void ejecutar(const QString& sql) {
        ASSERT_EQ(tr().execute(sql, {Value(empresa())}), 0)
            << qPrintable(sql) << qPrintable(tr().sqlErrText());
    }
};

TEST_F(Catalogos, ElCatalogoCompletoYElJerarquizadoSonElCatalogo) {
    // One account gets a known code and an inactive flag, giving these two columns values that can
    // be checked by name further on. It must run before the chart is read, or the expected map
    // would hold the old values.
    ejecutar("update cuentas_contables set codigo_puc = '1.1.1', activa = 'N' where idf_empresa "
             "= ? and cuenta = '110101002'");
    // After the key, the positions run from 0: name, level, use, class, type, PUC code and active
    // flag. Index 2 below is therefore the use.
    const auto plan = consulta(
        "select c.cuenta, c.nombre_de_la_cuenta, c.nivel_de_la_cuenta, c.uso_de_la_cuenta, "
        "c.clasificacion, coalesce(c.idf_tipo_de_cuenta, ''), coalesce(c.codigo_puc, ''), "
        "c.activa from cuentas_contables c where c.idf_empresa = ?");
    ASSERT_GT(plan.size(), 30u);
    wr_reporte_definido* w = correr("wr_nomenclatura");
    ASSERT_NE(w, nullptr);
    auto vistas = filas(w, {"nombre_de_la_cuenta", "nivel_de_la_cuenta", "uso_de_la_cuenta",
                            "clasificacion", "tipo_de_cuenta", "codigo_puc", "activa"});
    // The query gives the bare code, so the window's text is cut at the first space. An account
    // without a type stays empty.
    for (auto& [cuenta, v] : vistas)
        v[4] = v[4].section(QLatin1Char(' '), 0, 0); // the type's code before its name
    EXPECT_EQ(vistas, plan);
    // Skipping the first five texts leaves the PUC code and the active flag set above.
    EXPECT_EQ(vistas["110101002"].mid(5), QStringList({"1.1.1", "N"}));

    // Indented: every account once, in code order; only the posting ones carry the right code.
    w = correr("wr_nomenclatura_operacion");
    // The count and the strictly rising codes together show that each account appears once: a
    // repeated one would break the order, a missing one the count.
    ASSERT_EQ(w->dw_1->rowCount(), long(plan.size()));
    // Starts as a null string, which sorts before any code, so the first row passes the order
    // check.
    QString anterior;
    for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
        const QString cuenta = texto(w->dw_1->getItem(r, "cuenta"));
        EXPECT_LT(anterior, cuenta);
        anterior = cuenta;
        const bool detalle = plan.at(cuenta)[2] == "D";
        EXPECT_EQ(texto(w->dw_1->getItem(r, "cuenta_de_operacion")), detalle ? cuenta : QString())
            << qPrintable(cuenta);
    }
}

TEST_F(Catalogos, LaJerarquiaDelCatalogoDeDemostracionNoTieneFallas) {
    wr_reporte_definido* w = correr("wr_nomenclatura_jerarquia_validacion");
    ASSERT_NE(w, nullptr);
    // The validation report lists sound accounts too, with an empty remark. Without a minimum of
    // rows, the loop would also pass on an empty report.
    ASSERT_GT(w->dw_1->rowCount(), 30);
    for (long r = 1; r <= w->dw_1->rowCount(); ++r)
        EXPECT_EQ(texto(w->dw_1->getItem(r, "observacion")), QString())
            << qPrintable(texto(w->dw_1->getItem(r, "cuenta")));
    // The parent is the account one level up, not a fixed number of digits shorter: 11 hangs from
    // 1, one digit less, while 110102001 hangs from 110102, three digits less. A first-level
    // account has none.
    const auto vistas = filas(w, {"cuenta_superior"});
    EXPECT_EQ(vistas.at("1").at(0), QString());
    EXPECT_EQ(vistas.at("11").at(0), "1");
    EXPECT_EQ(vistas.at("110102001").at(0), "110102");
}

// One fault of each kind, each flagged on its account and nowhere else.
TEST_F(Catalogos, LaJerarquiaMarcaCadaFallaSembrada) {
    // Writes straight to the table, so no other code gets the chance to refuse the faulty account.
    // The key comes from the generator, padded with zeros to twelve digits.
    auto insertar = [&](const char* cuenta, int nivel, const char* uso, int clase) {
        ASSERT_EQ(tr().execute("insert into cuentas_contables (id_cuenta_contable, idf_empresa, "
                               "cuenta, nombre_de_la_cuenta, nivel_de_la_cuenta, "
                               "uso_de_la_cuenta, clasificacion) values (lpad(gen_id(gen_llaves, "
                               "1), 12, '0'), ?, ?, 'Prueba', ?, ?, ?)",
                               {Value(empresa()), Value(QString::fromLatin1(cuenta)),
                                Value(qint64(nivel)), Value(QString::fromLatin1(uso)),
                                Value(qint64(clase))}),
                  0)
            << qPrintable(tr().sqlErrText());
    };
    // Each insert breaks a single rule. 7101 has the four digits that level 3 asks for, so its
    // missing parent is the one fault left to report.
    insertar("7101", 3, "T", 7);       // its parent "71" does not exist
    insertar("11019", 3, "T", 1);      // level 3 is four digits
    insertar("110101001001", 5, "D", 1); // twelve digits at level 5
    // The class is changed on the account itself and not on its parent, so the mismatch is flagged
    // on 110401.
    ejecutar("update cuentas_contables set clasificacion = 2 where idf_empresa = ? and cuenta = "
             "'110401'");
    // A posting account with accounts under it, and a totalling one with lines: the use of
    // two accounts changed behind the chart's back.
    ejecutar("update cuentas_contables set uso_de_la_cuenta = 'D' where idf_empresa = ? and "
             "cuenta = '1102'");
    // Takes the lowest posting account that has lines. The 1102 branch is left out because 1102
    // has just become a posting account itself, and the two faults have to fall on different
    // accounts.
    const QString conLineas =
        texto(scalar("select first 1 c.cuenta from cuentas_contables c where c.idf_empresa = ? "
                     "and c.uso_de_la_cuenta = 'D' and c.cuenta not starting with '1102' and "
                     "exists(select 1 from detalles_de_diario d where d.idf_cuenta_contable = "
                     "c.id_cuenta_contable) order by c.cuenta",
                     {Value(empresa())}));
    ASSERT_FALSE(conLineas.isEmpty());
    ASSERT_EQ(tr().execute("update cuentas_contables set uso_de_la_cuenta = 'T' where "
                           "idf_empresa = ? and cuenta = ?",
                           {Value(empresa()), Value(conLineas)}),
              0)
        << qPrintable(tr().sqlErrText());

    wr_reporte_definido* w = correr("wr_nomenclatura_jerarquia_validacion");
    ASSERT_NE(w, nullptr);
    // Only rows with a remark are kept, so a sound account flagged by mistake adds an entry and
    // breaks the comparison.
    std::map<QString, QString> marcadas;
    for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
        const QString o = texto(w->dw_1->getItem(r, "observacion"));
        if (!o.isEmpty())
            marcadas[texto(w->dw_1->getItem(r, "cuenta"))] = o;
    }
    const std::map<QString, QString> esperadas = {
        {"7101", "Falta la cuenta superior"},
        {"11019", "El largo del código no corresponde al nivel 3"},
        {"110101001001", "El largo del código no corresponde al nivel 5"},
        {"110401", "Clase distinta de la cuenta superior"},
        {"1102", "Cuenta de detalle con cuentas debajo"},
        {conLineas, "Cuenta de totales con líneas contables"},
    };
    // One line of text per account makes a failure readable. Maps run in code order, so both texts
    // line up wherever the account found by the query happens to fall.
    auto lista = [](const std::map<QString, QString>& m) {
        QStringList l;
        for (const auto& [cuenta, falla] : m)
            l << cuenta + QStringLiteral(": ") + falla;
        return l.join(QLatin1Char('\n')).toStdString();
    };
    EXPECT_EQ(lista(marcadas), lista(esperadas));
}

TEST_F(Catalogos, LasCuentasSeAgrupanPorSuCuentaPucYLasSinCodigoAlFinal) {
    // Clearing every code first means that the groups can come only from the codes set below, with
    // the other posting accounts left in the last group.
    ejecutar("update cuentas_contables set codigo_puc = null where idf_empresa = ?");
    ASSERT_EQ(tr().execute("insert into cuentas_puc (codigo_puc, nombre, nivel) values "
                           "('9.01', 'Efectivo PUC', 2)"),
              0)
        << qPrintable(tr().sqlErrText());
    ejecutar("update cuentas_contables set codigo_puc = '9.01' where idf_empresa = ? and "
             "cuenta in ('110101001', '110101002', '110102001')");
    // This code is given to an account but not added to the PUC catalogue, so the account must
    // still be listed, under a heading that says so.
    ejecutar("update cuentas_contables set codigo_puc = '9.99' where idf_empresa = ? and cuenta "
             "= '110102002'");
    wr_reporte_definido* w = correr("wr_nomenclatura_puc");
    ASSERT_NE(w, nullptr);
    const long posteo = scalar("select count(*) from cuentas_contables where idf_empresa = ? and "
                               "uso_de_la_cuenta = 'D'",
                               {Value(empresa())})
                            .toLongLong();
    // One row per posting account: those with an unknown code or none must not be lost.
    ASSERT_EQ(w->dw_1->rowCount(), posteo);
    // Notes the heading each time it changes from one row to the next, so a group split in two
    // would appear twice and fail.
    QStringList orden;
    for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
        const QString g = texto(w->dw_1->getItem(r, "puc"));
        if (orden.isEmpty() || orden.last() != g)
            orden << g;
    }
    EXPECT_EQ(orden, QStringList({"9.01 Efectivo PUC", "9.99 (no está en el catálogo PUC)",
                                  "Sin cuenta PUC"}));
    // Within a group the accounts go by code: the three under 9.01 fill rows 1 to 3, and the
    // single one under 9.99 is row 4.
    EXPECT_EQ(texto(w->dw_1->getItem(1, "cuenta")), "110101001");
    EXPECT_EQ(texto(w->dw_1->getItem(3, "cuenta")), "110102001");
    EXPECT_EQ(texto(w->dw_1->getItem(4, "cuenta")), "110102002");
}

TEST_F(Catalogos, CadaCuentaDeBalanceTieneSuActividadDeFlujo) {
    // The bank account's ledger account is cash whatever its type; an untyped account goes by
    // its class and is marked.
    const QString banco =
        texto(scalar("select first 1 c.cuenta from cuentas_bancarias b join cuentas_contables c "
                     "on c.id_cuenta_contable = b.idf_cuenta_contable where b.idf_empresa = ? "
                     "order by c.cuenta",
                     {Value(empresa())}));
    ASSERT_FALSE(banco.isEmpty());
    // Type 0015 is not in the table of types below, so going by type this account would be an
    // operating one. The cash label can then come only from its link to the bank account.
    ASSERT_EQ(tr().execute("update cuentas_contables set idf_tipo_de_cuenta = '0015' where "
                           "idf_empresa = ? and cuenta = ?",
                           {Value(empresa()), Value(banco)}),
              0);
    ejecutar("update cuentas_contables set idf_tipo_de_cuenta = null where idf_empresa = ? and "
             "cuenta = '110201001'");
    // Here position 0 is the type and position 1 the class.
    const auto plan = consulta(
        "select c.cuenta, coalesce(c.idf_tipo_de_cuenta, ''), c.clasificacion from "
        "cuentas_contables c where c.idf_empresa = ? and c.uso_de_la_cuenta = 'D' and "
        "c.clasificacion between 1 and 3");
    wr_reporte_definido* w = correr("wr_nomenclatura_fde");
    ASSERT_NE(w, nullptr);
    const auto vistas = filas(w, {"actividad", "observacion"});
    ASSERT_EQ(vistas.size(), plan.size());
    // Types missing from this table count as operating.
    const std::map<QString, QString> porTipo = {
        {"0004", "Efectivo"},       {"0003", "Ajuste por depreciación (Operación)"},
        {"0010", "Inversión"},      {"0014", "Inversión"},
        {"0013", "Financiamiento"}, {"0018", "Financiamiento"},
        {"0007", "Financiamiento"}, {"0008", "Financiamiento"},
    };
    // The order of these conditions is the rule of precedence: the bank link, then the type, then
    // the class. Type 0010 gives Inversión whatever the class; without a type, class 3 gives
    // Financiamiento, and classes 1 and 2 give Operación.
    for (const auto& [cuenta, v] : plan) {
        SCOPED_TRACE(cuenta.toStdString());
        QString esperada;
        if (cuenta == banco)
            esperada = "Efectivo";
        else if (porTipo.count(v[0]))
            esperada = porTipo.at(v[0]);
        else if (v[0].isEmpty() && v[1] == "3")
            esperada = "Financiamiento";
        else
            esperada = "Operación";
        ASSERT_TRUE(vistas.count(cuenta));
        EXPECT_EQ(vistas.at(cuenta).at(0), esperada);
        // A remark is expected exactly where the class had to decide: the account has no type and
        // is not the bank's.
        EXPECT_EQ(vistas.at(cuenta).at(1).isEmpty(), !v[0].isEmpty() || cuenta == banco);
    }
    EXPECT_EQ(vistas.at("110201001").at(1), "Sin tipo: por su clase");
}

} // namespace
