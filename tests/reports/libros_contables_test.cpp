/*
 * Runs the journals, ledgers, inventory book and small-taxpayer book over the demo company and
 * compares what they show with sums queried directly from the accounting tables. correr fills in
 * the parameter form, opens the report and returns its window; filas, sumasPorMesYCuenta,
 * documentos and saldoHasta supply the expected side without going through a report. Journals and
 * ledgers are run as parameterised suites over several month ranges, in which 13 stands for the
 * closing period. Amounts go through dinero before they are compared, so that text equality means
 * equality to the cent.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include <QTemporaryDir>
#include <QUrl>

#include "dialogs/wp_basica.h"
#include "reports/definidos/wr_reporte_definido.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/sys/shell.h"
#include "tests/reports/reportes_support.h"

// The journal and ledger layouts against independent sums over the demo books' journal lines
// (2024, January to June closed, a voided invoice, a closing entry in the closing period).
namespace {

using reportes_test::Reportes;
using rt::Decimal;
using rt::Value;

// Fixes the text at two decimals, so 5 and 5.00 both become "5.00" and a difference in scale alone
// does not fail a comparison.
std::string dinero(const Decimal& x) {
    return x.format("0.00").toStdString();
}

// Reads an empty amount as zero, so a line that fills only one of debe and haber can be added to
// both sums.
Decimal celda(wr_reporte_definido* w, long r, const char* col) {
    const Value v = w->dw_1->getItem(r, col);
    return v.isNull() ? Decimal() : v.toDecimal();
}

class LibrosContables : public Reportes {
protected:
    // The handler for the form is registered before abrir, because the form is answered while the
    // report opens. The values are captured by copy, so the handler does not depend on the
    // caller's map. A window of another class comes back as null, without a failure of its own.
    wr_reporte_definido* correr(const QString& clase, const std::map<QString, Value>& valores) {
        responses.on("wp_basica", [=](rt::Window* v) {
            auto* f = dynamic_cast<wp_basica*>(v);
            ASSERT_NE(f, nullptr);
            // setItem gives 1 when the value is taken; the name of the column is printed
            // otherwise, which points to a parameter that this report's form does not accept.
            for (const auto& [col, x] : valores)
                ASSERT_EQ(f->dw_1->setItem(1, col, x), 1) << qPrintable(col);
            f->pb_aceptar_clicked();
            // A form that is still open has refused the values. Cancelling it lets the test go on
            // to its own checks instead of waiting on the form.
            if (v->isOpen())
                f->pb_cancelar_clicked();
        });
        auto* w = dynamic_cast<wr_reporte_definido*>(abrir(clase));
        rt::test::processPosted();
        return w;
    }
    // Months are given as numbers within 2024 and turned into period keys here; the folio starts
    // at 1 unless the caller overwrites it.
    static std::map<QString, Value> rango(int desde, int hasta) {
        return {{"periodo_inicio", Value(periodo(desde))}, {"periodo_final", Value(periodo(hasta))},
                {"folio", Value(1)}};
    }
    // Rows of a select as text, the columns joined by '|'.
    static std::multiset<std::string> filas(const QString& sql, const QList<Value>& params) {
        // A multiset keeps repeated rows, so a row that comes back twice is not taken for one. It
        // also sorts them, which makes the order of the query irrelevant.
        std::multiset<std::string> out;
        rt::Statement s(tr(), sql);
        EXPECT_EQ(s.open(params), 0) << qPrintable(tr().sqlErrText());
        std::vector<Value> row;
        // fetch gives 0 for as long as there is a row; any other result ends the loop. A null
        // column becomes an empty text, so the number of '|' stays the same.
        while (s.fetch(row) == 0) {
            QStringList partes;
            for (const Value& v : row)
                partes << (v.isNull() ? QString() : v.toString());
            out.insert(partes.join(QLatin1Char('|')).toStdString());
        }
        return out;
    }
    // Per (month correlativo, account) the sums of debe and haber of 2024's lines in desde..hasta.
    static std::multiset<std::string> sumasPorMesYCuenta(int desde, int hasta) {
        // The cast to two decimals gives the amounts the same text as dinero, so rows such as
        // "2|110101|150.00|0.00" can be compared directly with those built from a report.
        return filas("select pm.correlativo, cc.cuenta, cast(sum(coalesce(dd.debe, 0)) as "
                     "numeric(18,2)), cast(sum(coalesce(dd.haber, 0)) as numeric(18,2)) "
                     "from detalles_de_diario dd "
                     "join documentos_contables dc on dc.id_documento_contable = "
                     "dd.idf_documento_contable "
                     "join periodos_mensuales pm on pm.id_periodo_mensual = dc.idf_periodo_mensual "
                     "join periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
                     "join cuentas_contables cc on cc.id_cuenta_contable = dd.idf_cuenta_contable "
                     "where pa.idf_empresa = ? and pa.ano = '2024' and pm.correlativo between ? "
                     "and ? group by 1, 2",
                     {Value(empresa()), Value(desde), Value(hasta)});
    }
    // Starts from the documents and does not join their lines, so a document without journal
    // lines, as a voided one may be, is still expected in the journal.
    static std::set<std::string> documentos(int desde, int hasta) {
        std::set<std::string> out;
        for (const std::string& f :
             filas("select dc.id_documento_contable from documentos_contables dc "
                   "join periodos_mensuales pm on pm.id_periodo_mensual = dc.idf_periodo_mensual "
                   "join periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
                   "where pa.idf_empresa = ? and pa.ano = '2024' and pm.correlativo between ? "
                   "and ?",
                   {Value(empresa()), Value(desde), Value(hasta)}))
            out.insert(f);
        return out;
    }
    // Σ(debe − haber) of the account's lines (exact code) up to 2024's month `hasta` (13 the
    // closing period), every earlier year included.
    static Decimal saldoHasta(const QString& cuenta, int hasta) {
        // Periods are compared by numero_de_periodo and not by month, which is what carries the
        // sum back across years. The outer coalesce gives 0 for an account without lines.
        return scalar("select coalesce(sum(coalesce(dd.debe, 0) - coalesce(dd.haber, 0)), 0) "
                      "from detalles_de_diario dd "
                      "join documentos_contables dc on dc.id_documento_contable = "
                      "dd.idf_documento_contable "
                      "join v_periodos_mensuales v on v.id_periodo_mensual = "
                      "dc.idf_periodo_mensual "
                      "join cuentas_contables cc on cc.id_cuenta_contable = dd.idf_cuenta_contable "
                      "where dc.idf_empresa = ? and cc.cuenta = ? and v.numero_de_periodo <= "
                      "(select numero_de_periodo from v_periodos_mensuales "
                      "where id_periodo_mensual = ?)",
                      {Value(empresa()), Value(cuenta), Value(periodo(hasta))})
            .toDecimal();
    }
};

// nombre becomes part of the test's name, so it has to be unique within its suite and made of
// letters, digits and underscores.
struct Meses {
    const char* nombre;
    int desde, hasta;
};

class Diarios : public LibrosContables, public ::testing::WithParamInterface<Meses> {};

// Every journal layout shows each document of the range once (the voided one as "ANULADO" at
// zero) and its lines' debe and haber per month and account; the summarised journal shows the
// same sums; the totals balance.
TEST_P(Diarios, EveryLayoutShowsTheRangesLinesAndDocumentsOnce) {
    const Meses m = GetParam();
    // Worked out once, ahead of the loop, so every layout is held to the same figures.
    const std::multiset<std::string> esperadas = sumasPorMesYCuenta(m.desde, m.hasta);
    // Without this guard a range without lines would compare nothing with nothing.
    ASSERT_FALSE(esperadas.empty());
    const std::set<std::string> docs = documentos(m.desde, m.hasta);
    const std::string anulado =
        scalar("select id_documento_contable from documentos_contables where idf_empresa = ? "
               "and estado_del_documento = '2'",
               {Value(empresa())})
            .toString()
            .toStdString();
    // The voided document falls inside some of the ranges only; this records whether the journal
    // has to show it in the present one.
    const bool conAnulado = docs.count(anulado) > 0;
    for (const char* clase :
         {"wr_libro_diario_V190124", "wr_libro_diario_v230311", "wr_libro_diario",
          "wr_libro_diario_1_encabezado", "wr_libro_diario_landscape",
          "wr_libro_diario_landscape_orden_doctos", "wr_libro_diario_resumido"}) {
        SCOPED_TRACE(clase);
        wr_reporte_definido* w = correr(QString::fromLatin1(clase), rango(m.desde, m.hasta));
        ASSERT_NE(w, nullptr);
        ASSERT_GT(w->dw_1->rowCount(), 0);
        // The summarised journal has no documents in its rows, so the checks on documents are
        // skipped for it.
        const bool resumido = QByteArray(clase).endsWith("resumido");
        // Month and account of each row: the month from the row's document or period.
        std::map<QString, std::pair<Decimal, Decimal>> sumas;
        // A document takes one row per journal line; the set reduces them to the document, to be
        // compared with the list from the table.
        std::set<std::string> vistos;
        Decimal debe, haber;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
            QString mes;
            if (resumido) {
                // The last two digits of the period number are the month: a number ending in 03
                // gives 3, the same text as the correlativo in the expected rows.
                mes = QString::number(w->dw_1->getItem(r, "numero_de_periodo").toLongLong() % 100);
            } else {
                const QString doc = w->dw_1->getItem(r, "id_documento_contable").toString();
                vistos.insert(doc.toStdString());
                mes = scalar("select pm.correlativo from documentos_contables dc join "
                             "periodos_mensuales pm on pm.id_periodo_mensual = "
                             "dc.idf_periodo_mensual where dc.id_documento_contable = ?",
                             {Value(doc)})
                          .toString();
                // The voided document was already noted in vistos, so it counts as shown. Its row
                // then leaves the loop early: it belongs to no account with movement, and adding
                // it would create a sum that the expected rows do not have.
                if (doc.toStdString() == anulado) {
                    EXPECT_EQ(dinero(celda(w, r, "debe")), "0.00");
                    EXPECT_EQ(dinero(celda(w, r, "haber")), "0.00");
                    bool marcado = false;
                    // Layouts differ in the column that carries the mark. describe answers "!" for
                    // a column that does not exist, so that one is skipped, and one marked column
                    // is enough.
                    for (const char* col : {"descripcion", "detalle", "cuenta"})
                        if (w->dw_1->describe(QStringLiteral("%1.type").arg(col)) != "!")
                            marcado = marcado || w->dw_1->getItem(r, col).toString() == "ANULADO";
                    EXPECT_TRUE(marcado);
                    continue;
                }
            }
            const QString cuenta = w->dw_1->getItem(r, "cuenta").toString();
            // The key joins month and account in the order of the expected rows; the reference
            // lets the two sums grow in place over all the lines of that pair.
            auto& s = sumas[mes + QLatin1Char('|') + cuenta];
            s.first = *s.first.add(celda(w, r, "debe"));
            s.second = *s.second.add(celda(w, r, "haber"));
            debe = *debe.add(celda(w, r, "debe"));
            haber = *haber.add(celda(w, r, "haber"));
        }
        std::multiset<std::string> vistas;
        // Puts the sums into the text form of sumasPorMesYCuenta, so one comparison finds missing,
        // extra and wrong accounts alike.
        for (const auto& [k, s] : sumas)
            vistas.insert(k.toStdString() + '|' + dinero(s.first) + '|' + dinero(s.second));
        EXPECT_EQ(vistas, esperadas);
        EXPECT_EQ(dinero(debe), dinero(haber));
        if (!resumido) {
            EXPECT_EQ(vistos, docs);
            EXPECT_EQ(vistos.count(anulado) > 0, conAnulado);
        }
    }
}

// The ranges cover a single closed month, several closed ones, the open half of the year, the last
// months with the closing period, and the whole year with it.
INSTANTIATE_TEST_SUITE_P(Demo, Diarios,
                         ::testing::Values(Meses{"un_mes_cerrado", 2, 2},
                                           Meses{"enero_a_marzo", 1, 3},
                                           Meses{"meses_abiertos", 7, 12},
                                           Meses{"con_el_cierre", 11, 13},
                                           Meses{"todo_el_ano", 1, 13}),
                         [](const auto& i) { return std::string(i.param.nombre); });

// A reversed range shows nothing; the journal by document date keeps its dates in order.
TEST_F(LibrosContables, AReversedRangeIsEmptyAndTheDateOrderHolds) {
    wr_reporte_definido* w = correr("wr_libro_diario_landscape_orden_doctos", rango(1, 6));
    ASSERT_GT(w->dw_1->rowCount(), 1);
    // Neighbouring rows may share a date, since a document has several lines; only a step
    // backwards fails.
    for (long r = 2; r <= w->dw_1->rowCount(); ++r)
        EXPECT_LE(w->dw_1->getItem(r - 1, "fecha").toDate(), w->dw_1->getItem(r, "fecha").toDate())
            << r;
    // The report's own data object is created in a separate DataStore, so the query receives June
    // as start and January as end without the form stepping in. The connection has to be set
    // before retrieve, whose result is the number of rows.
    rt::DataStore ds;
    QString error;
    ASSERT_EQ(ds.create(QString::fromUtf8(w->definicion().dataObjectYaml({})), &error), 1)
        << qPrintable(error);
    ds.setTransObject(&tr());
    EXPECT_EQ(ds.retrieve({Value(empresa()), Value(periodo(6)), Value(periodo(1))}), 0);
}

class Mayores : public LibrosContables, public ::testing::WithParamInterface<Meses> {};

// Each ledger layout closes every account at its balance over the lines up to the range's end,
// opens it at the balance before the range, and shows the range's debe and haber; the running
// balance, where shown, ends at the closing.
TEST_P(Mayores, EveryLedgerOpensAndClosesAtTheBooksBalances) {
    const Meses m = GetParam();
    std::map<QString, Value> v = rango(m.desde, m.hasta);
    v["cuenta_inicial"] = Value("1101");
    v["cuenta_final"] = Value("1102");
    // Brings the expected rows down to one pair of sums per account over the whole range. In
    // "5|110101|100.00|40.00" the month is dropped, the account is the key, and 100.00 and 40.00
    // go to debe and haber.
    std::map<QString, std::pair<Decimal, Decimal>> movimiento;
    for (const std::string& f : sumasPorMesYCuenta(m.desde, m.hasta)) {
        const QStringList p = QString::fromStdString(f).split(QLatin1Char('|'));
        // Keeps the accounts under 1101 and 1102, the same stretch the form asks for with its
        // first and last account.
        if (!p[1].startsWith("1101") && !p[1].startsWith("1102"))
            continue;
        auto& s = movimiento[p[1]];
        s.first = *s.first.add(Decimal::parse(p[2]).value_or(Decimal()));
        s.second = *s.second.add(Decimal::parse(p[3]).value_or(Decimal()));
    }
    ASSERT_FALSE(movimiento.empty());
    for (const char* clase :
         {"wr_libro_mayor_con_acumulado", "wr_mayor_acumulado_v230321",
          "wr_mayor_rango_periodos_v230321", "wr_libro_mayor", "wr_libro_mayor_orden_fechas",
          "wr_mayor_acumulado_small_font", "wr_libro_mayor_resumido_portrait",
          "wr_libro_mayor_resumido"}) {
        SCOPED_TRACE(clase);
        std::map<QString, Value> valores = v;
        const bool resumido = QByteArray(clase).contains("resumido");
        // The summarised ledgers are run without an account range, so they list other accounts as
        // well; the loop over the rows filters them down to the same two groups.
        if (resumido)
            valores = rango(m.desde, m.hasta);
        wr_reporte_definido* w = correr(QString::fromLatin1(clase), valores);
        ASSERT_NE(w, nullptr);
        ASSERT_GT(w->dw_1->rowCount(), 0);
        // Tells whether the last row's saldo can be read as the closing balance. wr_libro_mayor is
        // left out by name even if it has that column.
        const bool corrido = w->dw_1->describe("saldo.type") != "!" &&
                             QByteArray(clase) != "wr_libro_mayor";
        // Per account: first row's opening, last row's balance and the sums.
        struct Cuenta {
            Decimal apertura, ultimo, debe, haber;
            bool vista = false;
        };
        std::map<QString, Cuenta> cuentas;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
            const QString cuenta = w->dw_1->getItem(r, "cuenta").toString();
            // In the summarised ledgers only rows of type "D" are compared, since the expected
            // sums are by the accounts that hold the journal lines.
            if (resumido && w->dw_1->getItem(r, "tipo").toString() != "D")
                continue;
            if (resumido && !cuenta.startsWith("1101") && !cuenta.startsWith("1102"))
                continue;
            Cuenta& c = cuentas[cuenta];
            if (!c.vista)
                c.apertura = celda(w, r, "saldo_anterior");
            c.vista = true;
            if (corrido)
                c.ultimo = celda(w, r, "saldo");
            c.debe = *c.debe.add(celda(w, r, "debe"));
            c.haber = *c.haber.add(celda(w, r, "haber"));
        }
        // Goes by the accounts with movement in the range. An account that a layout lists with a
        // balance but no movement is not checked.
        for (const auto& [cuenta, s] : movimiento) {
            SCOPED_TRACE(qPrintable(cuenta));
            // Checked before the lookup below, because operator[] would quietly create an account
            // with zeros.
            ASSERT_TRUE(cuentas.count(cuenta));
            const Cuenta& c = cuentas[cuenta];
            // From February on, the opening is the balance up to the month before. January has no
            // earlier month in the year, so it is worked back from the close: a closing balance of
            // 900.00 with 500.00 in debe and 200.00 in haber opened at 600.00.
            const Decimal antes =
                m.desde > 1 ? saldoHasta(cuenta, m.desde - 1)
                            : *saldoHasta(cuenta, m.hasta).sub(*s.first.sub(s.second));
            EXPECT_EQ(dinero(c.apertura), dinero(antes));
            EXPECT_EQ(dinero(c.debe), dinero(s.first));
            EXPECT_EQ(dinero(c.haber), dinero(s.second));
            if (corrido)
                EXPECT_EQ(dinero(c.ultimo), dinero(saldoHasta(cuenta, m.hasta)));
        }
    }
}

// One range lies within the closed months, one crosses from June into July, and the one from
// January takes the other way of working out the opening balance.
INSTANTIATE_TEST_SUITE_P(Demo, Mayores,
                         ::testing::Values(Meses{"meses_cerrados", 2, 5},
                                           Meses{"a_caballo", 5, 8},
                                           Meses{"desde_enero", 1, 12}),
                         [](const auto& i) { return std::string(i.param.nombre); });

// The inventory book at each month's end: assets (contra accounts under them included) as the
// lines up to that month give them, and assets = liabilities + equity + the year's result
// still in the income and expense accounts.
TEST_F(LibrosContables, TheInventoryBalancesAtEveryMonthEnd) {
    // Sums debe minus haber as saldoHasta does, but over all the accounts that meet a condition.
    // The condition is pasted into the SQL as text and must refer to the account as cc; the
    // company and the period remain bound parameters.
    auto porClase = [](int mes, const char* condicion) {
        return scalar(QStringLiteral(
                          "select coalesce(sum(coalesce(dd.debe, 0) - coalesce(dd.haber, 0)), 0) "
                          "from detalles_de_diario dd "
                          "join documentos_contables dc on dc.id_documento_contable = "
                          "dd.idf_documento_contable "
                          "join v_periodos_mensuales v on v.id_periodo_mensual = "
                          "dc.idf_periodo_mensual "
                          "join cuentas_contables cc on cc.id_cuenta_contable = "
                          "dd.idf_cuenta_contable "
                          "where dc.idf_empresa = ? and %1 and v.numero_de_periodo <= "
                          "(select numero_de_periodo from v_periodos_mensuales "
                          "where id_periodo_mensual = ?)")
                          .arg(QString::fromLatin1(condicion)),
                      {Value(empresa()), Value(periodo(mes))})
            .toDecimal();
    };
    // June and July lie on either side of the last closed month, and 12 and 13 on either side of
    // the closing entry, so the book has to balance before and after both.
    for (int mes : {1, 6, 7, 12, 13}) {
        SCOPED_TRACE(mes);
        // At level 1 the top accounts have to be right by themselves; at level 5 the posting
        // accounts are also there to be added up.
        for (int nivel : {1, 5}) {
            wr_reporte_definido* w = correr("wr_libro_inventarios",
                                            {{"periodo_final", Value(periodo(mes))},
                                             {"nivel", Value(nivel)},
                                             {"folio", Value(1)}});
            ASSERT_GT(w->dw_1->rowCount(), 0);
            Decimal activo, pasivoYCapital, hojas;
            for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
                const Decimal m = celda(w, r, "monto");
                const long clase = w->dw_1->getItem(r, "clasificacion").toLongLong();
                // Only the top-level accounts are added: the rows below them break down the same
                // amounts, and adding those too would count them again. Class 1 goes to the assets
                // and every other class to the opposite side.
                if (w->dw_1->getItem(r, "nivel_de_la_cuenta").toLongLong() == 1)
                    (clase == 1 ? activo : pasivoYCapital) =
                        *(clase == 1 ? activo : pasivoYCapital).add(m);
                if (clase == 1 && w->dw_1->getItem(r, "tipo").toString() == "D")
                    hojas = *hojas.add(m);
            }
            // Assets are picked by code: every account whose code starts with that of a top-level
            // account of class 1. An account under them is thus included whatever its own class
            // is.
            EXPECT_EQ(dinero(activo),
                      dinero(porClase(mes, "exists (select 1 from cuentas_contables p where "
                                           "p.idf_empresa = cc.idf_empresa and "
                                           "p.nivel_de_la_cuenta = 1 and p.clasificacion = 1 "
                                           "and cc.cuenta starting with p.cuenta)")));
            EXPECT_EQ(dinero(activo), dinero(pasivoYCapital));
            if (nivel == 5)
                EXPECT_EQ(dinero(hojas), dinero(activo)) << "posting accounts add up";
        }
    }
}

// The small-taxpayer book of each month: sales and purchases are the months' documents of the
// IVA forms 1 to 4 and 5 to 8, each once, and the tax is 5 % of the sales rounded to the cent.
TEST_F(LibrosContables, TheSmallTaxpayerBookAddsTheMonthsForms) {
    int conVentas = 0;
    for (int mes = 1; mes <= 12; ++mes) {
        SCOPED_TRACE(mes);
        // Leaves voided documents out of the amounts, while the count below includes them: such a
        // document must have its row in the book but add nothing to the sums.
        auto suma = [&](const char* formas) {
            return scalar(QStringLiteral("select coalesce(sum(valor_tv), 0) from "
                                         "v_documentos_contables where idf_empresa = ? and "
                                         "idf_periodo_mensual = ? and forma_que_afecta_iva %1 "
                                         "and estado_del_documento <> '2'")
                              .arg(QString::fromLatin1(formas)),
                          {Value(empresa()), Value(periodo(mes))})
                .toDecimal();
        };
        const Value cuantos = scalar("select count(*) from documentos_contables where "
                                     "idf_empresa = ? and idf_periodo_mensual = ? and "
                                     "forma_que_afecta_iva between '1' and '8'",
                                     {Value(empresa()), Value(periodo(mes))});
        wr_reporte_definido* w = correr(
            "wr_iva_pequeno_contribuyente_v4", {{"periodo_inicio", Value(periodo(mes))}});
        ASSERT_EQ(w->dw_1->rowCount(), cuantos.toLongLong());
        Decimal ventas, compras;
        // A row with orden 1 is a sale and any other a purchase; both conditionals must test the
        // same thing, or a sum would be read from one total and stored in the other.
        for (long r = 1; r <= w->dw_1->rowCount(); ++r)
            (w->dw_1->getItem(r, "orden").toLongLong() == 1 ? ventas : compras) =
                *(w->dw_1->getItem(r, "orden").toLongLong() == 1 ? ventas : compras)
                     .add(celda(w, r, "valor"));
        EXPECT_EQ(dinero(ventas), dinero(suma("between '1' and '4'")));
        EXPECT_EQ(dinero(compras), dinero(suma("between '5' and '8'")));
        // A month without documents has no rows here, and the tax expression below needs one to be
        // evaluated on.
        if (w->dw_1->rowCount() == 0)
            continue;
        conVentas += ventas.isZero() ? 0 : 1;
        // Takes the expression of the report's own computed field and evaluates it on the last
        // row, so the check covers the tax as the book works it out. An empty text or "!" means
        // there is no such expression.
        const QString e = w->dw_1->describe("lc0_1_valor.expression");
        ASSERT_FALSE(e.isEmpty() || e == "!");
        QString error;
        const auto impuesto = w->dw_1->store().evaluate(e, w->dw_1->rowCount(), &error);
        ASSERT_TRUE(impuesto) << qPrintable(error);
        // The tax is taken on the month's total and rounded once: sales of 1234.56 give 61.728 and
        // so 61.73.
        EXPECT_EQ(dinero(impuesto->toDecimal()),
                  dinero(ventas.mul(*Decimal::parse(QStringLiteral("0.05")))->round(2)));
    }
    // Makes sure at least one month had sales, since the tax check proves little on zeros alone.
    EXPECT_GT(conVentas, 0);
}

// A legal book saved as PDF numbers its pages from the folio asked; its next form offers the
// folio after the last page. Printing nothing moves nothing.
TEST_F(LibrosContables, ThePdfMovesTheBooksFolioOn) {
    std::map<QString, Value> v = rango(1, 3);
    // Starting at 5 and not at 1 shows that the numbering goes on from the folio asked.
    v["folio"] = Value(5);
    wr_reporte_definido* w = correr("wr_libro_diario_V190124", v);
    ASSERT_GT(w->dw_1->rowCount(), 0);
    const int paginas = w->dw_1->pageCount();
    // With a single page, moving on by the number of pages would look the same as moving on by
    // one.
    ASSERT_GT(paginas, 1);
    EXPECT_EQ(w->wf_valores_recordados()["folio"].toLongLong(), 5);
    QTemporaryDir dir;
    // Stands in for the system's opener, so the saved PDF is not shown in a viewer during the
    // test. The earlier opener is put back once both attempts are done.
    rt::ShellOpener anterior = rt::setShellOpener([](const QUrl&) { return true; });
    // The 0 answers the file dialog as cancelled: no file is written, so the remembered folio must
    // still be 5.
    dialogs.answerFile("Salvar como PDF", QString(), 0);
    w->triggerEvent("ue_pdf");
    rt::test::processPosted();
    EXPECT_EQ(w->wf_valores_recordados()["folio"].toLongLong(), 5);
    dialogs.answerFile("Salvar como PDF", dir.filePath("diario.pdf"));
    w->triggerEvent("ue_pdf");
    rt::test::processPosted();
    rt::setShellOpener(anterior);
    // The pages use up the folios from 5 on: three pages would take 5, 6 and 7, and the next form
    // would offer 8.
    EXPECT_EQ(w->wf_valores_recordados()["folio"].toLongLong(), 5 + paginas);
    EXPECT_EQ(correr("wr_libro_mayor", rango(1, 1))->wf_valores_recordados()["folio"].toLongLong(),
              1)
        << "each book keeps its own folio";
}

} // namespace
