// Speed of the IVA and small-taxpayer books on the fullest month of the large books. The
// generated books carry no IVA forms, so the bench's own copy is seeded first, by SQL and
// always alike: every sales and purchase document takes its type's form, a branch of two
// ("Central", three in four; "Zona 10"), and every NIT of the books a register entry, one in
// ten of them a small taxpayer. Goals: every IVA book, the book assistant's books, the
// reconciliation of a month, the largest suppliers and the small-taxpayer books first page
// <= 0.3 s, each discontinued book within 1.2x of its current version; the sales book by day
// <= 0.2 s; the v4 purchase book to PDF <= 1 s; the matrix of all customers over 2023-2024
// <= 1 s; a month of 20,000 sales invoices reconciled with a list of 20,000 rows, Accept to
// first page <= 1 s. Each book's IVA is checked against its account's movement, the matrix
// against the invoices less their payments, each old book's totals against its current one's.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <vector>

#include <QString>

#include "bench/reports/comun.h"
#include "companion/core/globals.h"
#include "reports/definidos/wr_reporte_definido.h"
#include "runtime/core/decimal.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/message.h"
#include "runtime/ui/window.h"
#include "tests/support/xls_escritura.h"

namespace {

QString g_mesDeVentas, g_mesDeCompras, g_sucursal, g_mesGrande;

bool ejecutar(const QString& sql, const QList<rt::Value>& args = {}) {
    if (g_t->execute(sql, args) < 0) {
        std::fprintf(stderr, "siembra: %s\n%s\n", qPrintable(g_t->sqlErrText()), qPrintable(sql));
        g_t->rollback();
        return false;
    }
    return true;
}

rt::Value uno(const QString& sql, const QList<rt::Value>& args) {
    rt::Value v;
    g_t->selectInto(sql, args, {&v});
    return v;
}

// The IVA forms, branches and register entries the generated books lack; once per run.
bool sembrar() {
    static int hecho = -1;
    if (hecho >= 0)
        return hecho == 1;
    hecho = 0;
    const rt::Value e(gs_id_empresa);
    // The months' documents are rewritten as they were entered, closed months included.
    if (!ejecutar(QStringLiteral("ALTER TRIGGER documentos_contables_periodo INACTIVE")) ||
        !g_t->commit())
        return false;
    const bool ok =
        ejecutar(QStringLiteral("INSERT INTO sucursales (id_sucursal, idf_empresa, sucursal, "
                                "nombre, establecimiento) VALUES ('BIVA-SUC-1', ?, '1', "
                                "'Central', 1)"),
                 {e}) &&
        ejecutar(QStringLiteral("INSERT INTO sucursales (id_sucursal, idf_empresa, sucursal, "
                                "nombre, establecimiento) VALUES ('BIVA-SUC-2', ?, '2', "
                                "'Zona 10', 2)"),
                 {e}) &&
        ejecutar(QStringLiteral(
                     "UPDATE documentos_contables d SET forma_que_afecta_iva = (SELECT "
                     "t.forma_que_afecta_iva FROM documentos t WHERE t.id_documento = "
                     "d.idf_documento), idf_sucursal = IIF(MOD(d.secuencia, 4) = 0, "
                     "'BIVA-SUC-2', 'BIVA-SUC-1') WHERE d.idf_empresa = ? AND d.idf_documento "
                     "IN (SELECT t.id_documento FROM documentos t WHERE t.idf_empresa = ? AND "
                     "t.forma_que_afecta_iva <> '0')"),
                 {e, e}) &&
        ejecutar(QStringLiteral(
                     "MERGE INTO nits n USING (SELECT DISTINCT nit FROM documentos_contables "
                     "WHERE idf_empresa = ? AND nit > '') d ON n.nit = d.nit WHEN NOT MATCHED "
                     "THEN INSERT (nit, nombre, razon_social, pequeno_contribuyente) VALUES "
                     "(d.nit, 'Contribuyente ' || d.nit, 'Razón Social ' || d.nit, "
                     "IIF(SUBSTRING(d.nit FROM 7 FOR 1) = '7', 'S', 'N'))"),
                 {e}) &&
        g_t->commit();
    if (!ok || !ejecutar(QStringLiteral("ALTER TRIGGER documentos_contables_periodo ACTIVE")) ||
        !g_t->commit())
        return false;
    // The rewritten documents' former versions are cleared now, not by the first book timed.
    uno(QStringLiteral("select count(*) from documentos_contables"), {});
    g_t->commit();
    auto masLleno = [&](const char* formas) {
        return uno(QStringLiteral("select first 1 idf_periodo_mensual from documentos_contables "
                                  "where idf_empresa = ? and forma_que_afecta_iva in (%1) group "
                                  "by 1 order by count(*) desc")
                       .arg(QLatin1String(formas)),
                   {e})
            .toString();
    };
    g_mesDeVentas = masLleno("'1', '2', '3', '4'");
    g_mesDeCompras = masLleno("'5', '6', '7', '8'");
    g_sucursal = QStringLiteral("BIVA-SUC-1");
    const long long ventas =
        uno(QStringLiteral("select count(*) from documentos_contables where idf_periodo_mensual "
                           "= ? and forma_que_afecta_iva = '1'"),
            {rt::Value(g_mesDeVentas)})
            .toLongLong();
    g_t->commit();
    std::printf("IVA books seeded: %lld sales invoices in the fullest month\n", ventas);
    hecho = 1;
    return true;
}

// CPU time of the whole process so far, in seconds.
double cpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

rt::Decimal suma(rt::DataWindow* dw, const char* col) {
    rt::Decimal s;
    for (long r = 1; r <= dw->rowCount(); ++r) {
        const rt::Value v = dw->getItem(r, QString::fromLatin1(col));
        if (!v.isNull())
            s = s.add(v.toDecimal()).value_or(s);
    }
    return s;
}

// Net movement of the account every document of the type posts its IVA to, over the month's
// documents of that type; small taxpayers' purchases are left out, they carry no credit.
rt::Decimal ivaDelDiario(const QString& mes, const char* forma, bool ventas) {
    const QString tipo = uno(QStringLiteral("select first 1 id_documento from documentos where "
                                            "idf_empresa = ? and forma_que_afecta_iva = ?"),
                             {rt::Value(gs_id_empresa), rt::Value(QString::fromLatin1(forma))})
                             .toString();
    const QString lado = ventas ? QStringLiteral("haber") : QStringLiteral("debe");
    // Below the document's amount on the IVA side there are the base's line, on an account
    // of many, and the IVA's, on the one account every such document posts to.
    const QString cuenta =
        uno(QStringLiteral("select first 1 dd.idf_cuenta_contable from detalles_de_diario dd "
                           "join documentos_contables dc on dc.id_documento_contable = "
                           "dd.idf_documento_contable where dc.idf_periodo_mensual = ? and "
                           "dc.idf_documento = ? and dd.%1 > 0 and dd.%1 < dc.valor group by 1 "
                           "order by count(*) desc, 1")
                .arg(lado),
            {rt::Value(mes), rt::Value(tipo)})
            .toString();
    const rt::Value v = uno(
        QStringLiteral("select sum(%1) from detalles_de_diario dd join documentos_contables "
                       "dc on dc.id_documento_contable = dd.idf_documento_contable left join "
                       "nits n on n.nit = dc.nit where dc.idf_periodo_mensual = ? and "
                       "dc.idf_documento = ? and dd.idf_cuenta_contable = ?%2")
            .arg(ventas ? QStringLiteral("dd.haber - dd.debe") : QStringLiteral("dd.debe - dd.haber"),
                 ventas ? QString()
                        : QStringLiteral(" and coalesce(n.pequeno_contribuyente, 'N') = 'N'")),
        {rt::Value(mes), rt::Value(tipo), rt::Value(cuenta)});
    g_t->commit();
    return v.isNull() ? rt::Decimal() : v.toDecimal();
}

void comprobar(const char* que, const rt::Decimal& libro, const rt::Decimal& independiente) {
    g_sumas += QStringLiteral("\n%1: %2 = %3 independently%4")
                   .arg(QLatin1String(que), dinero(libro), dinero(independiente),
                        libro == independiente ? QString() : QStringLiteral("  ** DIFFERENT **"));
}

std::map<QString, rt::Value> delMes(const QString& mes) {
    return {{QStringLiteral("periodo_inicio"), rt::Value(mes)},
            {QStringLiteral("folio"), rt::Value(1)},
            {QStringLiteral("cantidad"), rt::Value(10)}};
}

std::map<QString, rt::Value> deLaSucursal(const QString& mes) {
    auto v = delMes(mes);
    v[QStringLiteral("sucursal")] = rt::Value(g_sucursal);
    return v;
}

// Each old book against its current version, the same month: first pages and totals. A single
// first page of ~0.1 s swings by half from one run to the next on a shared machine, so each book
// runs several times, a pair's two books taking turns which goes first, and each figure is a
// book's best run (its range printed beside it): the ratio compares best with best. The
// process's CPU time of each run is compared too, which other programs on the machine disturb
// far less than the clock.
void BM_LibrosDescontinuados(benchmark::State& state) {
    if (!sembrar()) {
        state.SkipWithError("seed");
        return;
    }
    struct Par {
        const char* actual;
        const char* viejo;
        const char* columna;
        bool sucursal;
    };
    const Par pares[] = {
        {"wr_iva_debito_v2", "wr_iva_debito", "iva", false},
        {"wr_iva_credito_v4", "wr_iva_credito", "iva", false},
        {"wr_iva_pequeno_contribuyente_v4", "wr_iva_pequeno_contribuyente_v1", "valor", false},
        {"wr_iva_pequeno_contribuyente_v4", "wr_iva_pequeno_contribuyente_v2", "valor", false},
        {"wr_iva_pequeno_contribuyente_v4", "wr_iva_pequeno_contribuyente_v3", "valor", false},
        {"wr_iva_pequeno_contribuyente_suc_v4", "wr_iva_pequeno_contribuyente_suc_v1", "valor",
         true},
        {"wr_iva_pequeno_contribuyente_suc_v4", "wr_iva_pequeno_contribuyente_suc_v3", "valor",
         true},
    };
    constexpr int kVueltas = 15;
    constexpr size_t kPares = sizeof(pares) / sizeof(pares[0]);
    std::map<std::string, std::vector<double>> muestras; // per book, every run
    std::vector<double> deLosPares[kPares][2];           // per pair: current, old
    std::vector<double> cpuDeLosPares[kPares][2];
    for (auto _ : state) {
        for (int vuelta = 0; vuelta < kVueltas; ++vuelta)
            for (size_t n = 0; n < kPares; ++n) {
                const Par& p = pares[n];
                const auto v = p.sucursal ? deLaSucursal(g_mesDeVentas) : delMes(g_mesDeVentas);
                const bool viejoPrimero = vuelta % 2 == 1;
                wr_reporte_definido* libros[2] = {};
                for (int i = 0; i < 2; ++i) {
                    const char* clase = (i == 0) == viejoPrimero ? p.viejo : p.actual;
                    const int cual = clase == p.viejo;
                    const double cpu0 = cpu();
                    libros[cual] = medir(clase, QString::fromLatin1(clase), v);
                    cpuDeLosPares[n][cual].push_back(cpu() - cpu0);
                    muestras[clase].push_back(g_figuras[clase]);
                    deLosPares[n][cual].push_back(g_figuras[clase]);
                }
                wr_reporte_definido* a = libros[0];
                wr_reporte_definido* b = libros[1];
                if (a->dw_1->rowCount() != b->dw_1->rowCount() ||
                    !(suma(a->dw_1, p.columna) == suma(b->dw_1, p.columna)))
                    g_sumas += QStringLiteral("\n%1 ** DIFFERS FROM ** %2")
                                   .arg(QLatin1String(p.viejo), QLatin1String(p.actual));
                rt::close(a);
                rt::close(b);
            }
    }
    for (auto& [clase, m] : muestras) {
        std::sort(m.begin(), m.end());
        g_figuras[clase] = m.front();
        g_lecturas[clase] += QStringLiteral("; best of %1, range %2-%3 s, median %4 s")
                                 .arg(m.size())
                                 .arg(m.front(), 0, 'f', 3)
                                 .arg(m.back(), 0, 'f', 3)
                                 .arg(m[m.size() / 2], 0, 'f', 3);
    }
    for (size_t n = 0; n < kPares; ++n) {
        auto& a = deLosPares[n][0];
        auto& v = deLosPares[n][1];
        auto& ca = cpuDeLosPares[n][0];
        auto& cv = cpuDeLosPares[n][1];
        if (v.empty() || a.empty())
            continue;
        for (auto* m : {&a, &v, &ca, &cv})
            std::sort(m->begin(), m->end());
        std::printf("%s / %s: %.2fx best against best of %zu runs each (medians %.2fx; old "
                    "%.3f-%.3f s, current %.3f-%.3f s); CPU %.2fx best, %.2fx medians\n",
                    pares[n].viejo, pares[n].actual, v.front() / a.front(), v.size(),
                    v[v.size() / 2] / a[a.size() / 2], v.front(), v.back(), a.front(), a.back(),
                    cv.front() / ca.front(), cv[cv.size() / 2] / ca[ca.size() / 2]);
    }
}

// The fullest purchase month: the IVA book, the largest suppliers and the book assistant's.
void BM_LibrosDeCompras(benchmark::State& state) {
    if (!sembrar()) {
        state.SkipWithError("seed");
        return;
    }
    const auto v = delMes(g_mesDeCompras);
    for (auto _ : state) {
        auto* w = medir("IVA purchase book first page", QStringLiteral("wr_iva_credito_v4"), v);
        comprobar("purchase book Σ IVA (credit account's movement)", suma(w->dw_1, "iva"),
                  ivaDelDiario(g_mesDeCompras, "6", false));
        const auto t0 = std::chrono::steady_clock::now();
        w->dw_1->saveAs(g_dir->filePath(QStringLiteral("compras.pdf")), rt::SaveAsType::PDF,
                        false);
        g_figuras["IVA purchase book to PDF"] = segundos(t0);
        rt::close(w);
        rt::close(medir("largest suppliers first page",
                        QStringLiteral("wr_iva_credito_proveedores_mayores"), v));
        rt::close(medir("book assistant's purchases first page",
                        QStringLiteral("wr_asistelibros_compras"), v));
    }
}

// Every other book of the month: purchases and sales, whole company and per branch, by day,
// the book assistant's sales and the reconciliation's books.
void BM_LibrosDeIva(benchmark::State& state) {
    if (!sembrar()) {
        state.SkipWithError("seed");
        return;
    }
    struct Caso {
        const char* clase;
        bool ventas;
        bool sucursal;
    };
    const Caso casos[] = {
        {"wr_iva_credito_v2", false, false},         {"wr_iva_credito_v3", false, false},
        {"wr_iva_credito_v3_sucursal", false, true}, {"wr_iva_credito_v4_sucursal", false, true},
        {"wr_iva_debito_v2_sucursal", true, true},   {"wr_iva_debito_v2_por_dia", true, false},
        {"wr_iva_debito_v2_sucursal_por_dia", true, true},
        {"wr_iva_debito_resumen_diario", true, false},
        {"wr_iva_debito_resumen_suc", true, true},   {"wr_asistelibros_ventas", true, false},
        {"wr_conciliacion_tvq_vrs_sat", true, false},
    };
    for (auto _ : state) {
        auto* w = medir("sales book, fullest month", QStringLiteral("wr_iva_debito_v2"),
                        delMes(g_mesDeVentas));
        comprobar("sales book Σ IVA (debit account's movement)", suma(w->dw_1, "iva"),
                  ivaDelDiario(g_mesDeVentas, "1", true));
        rt::close(w);
        for (const Caso& c : casos) {
            const QString mes = c.ventas ? g_mesDeVentas : g_mesDeCompras;
            rt::close(medir(c.clase, QString::fromLatin1(c.clase),
                            c.sucursal ? deLaSucursal(mes) : delMes(mes)));
        }
    }
}

// All customers over 2023-2024, a NIT per row and a column per month and side.
void BM_MatrizDeClientes(benchmark::State& state) {
    if (!sembrar()) {
        state.SkipWithError("seed");
        return;
    }
    for (auto _ : state) {
        rt::message().stringParm = QStringLiteral("C");
        auto* w = medir("customers x months matrix 2023-2024",
                        QStringLiteral("wrc_provclie_vrs_meses_carabon"),
                        {{QStringLiteral("periodo_inicio"), rt::Value(periodo(2023, 1))},
                         {QStringLiteral("periodo_final"), rt::Value(periodo(2024, 12))}});
        const rt::Value independiente = uno(
            QStringLiteral(
                "select (select sum(dc.valor) from documentos_contables dc join documentos t on "
                "t.id_documento = dc.idf_documento where dc.idf_empresa = ? and t.base_cxx = "
                "'CB' and dc.estado_del_documento = '1' and dc.nit_cxx is not null and "
                "dc.fecha < '2025-01-01') - (select sum(a.cantidad_aplicacion) from "
                "aplicaciones a join documentos_contables m on m.id_documento_contable = "
                "a.idf_documento_aplicacion join documentos_contables b on "
                "b.id_documento_contable = a.idf_documento_aplicado join documentos t on "
                "t.id_documento = b.idf_documento where b.idf_empresa = ? and t.base_cxx = "
                "'CB' and a.cxx = '1' and m.estado_del_documento = '1' and m.fecha < "
                "'2025-01-01') from rdb$database"),
            {rt::Value(gs_id_empresa), rt::Value(gs_id_empresa)});
        g_t->commit();
        comprobar("customers matrix Σ charges - Σ credits", suma(w->dw_1, "monto"),
                  independiente.toDecimal());
        rt::close(w);
    }
}

// A month of 20,000 sales invoices of serie A numbered 2..20,001 (a month of 2025 of its own,
// which no other figure reads) and the tax authority's list of 18,000 of them, written with
// leading zeros, and 2,000 of its own.
void BM_VentasContraLaSat(benchmark::State& state) {
    constexpr int kDocumentos = 20000, kEnLibros = 18000;
    if (!sembrar()) {
        state.SkipWithError("seed");
        return;
    }
    const rt::Value e(gs_id_empresa);
    const bool ok =
        ejecutar(QStringLiteral("INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, "
                                "ano, nombre) VALUES ('BIVA-2025', ?, '2025', 'Año fiscal "
                                "2025')"),
                 {e}) &&
        ejecutar(QStringLiteral("INSERT INTO periodos_mensuales (id_periodo_mensual, "
                                "idf_periodo_anual, correlativo, mes, nombre, periodo_abierto) "
                                "VALUES ('BIVA-2025-01', 'BIVA-2025', 1, '2025-01-01', 'Periodo "
                                "2025-1', 'S')")) &&
        ejecutar(QStringLiteral(
                     "EXECUTE BLOCK (tipo VARCHAR(20) = ?, n INTEGER = ?) AS DECLARE i INTEGER = 0; "
                     "BEGIN WHILE (i < n) DO BEGIN INSERT INTO documentos_contables "
                     "(id_documento_contable, idf_documento, idf_periodo_mensual, fecha, "
                     "secuencia, serie, numero, nit, nit_cxx, valor, bienes, "
                     "forma_que_afecta_iva, idf_sucursal) VALUES ('BIVA-V-' || :i, :tipo, "
                     "'BIVA-2025-01', DATEADD(MOD(:i, 28) DAY TO DATE '2025-01-01'), :i + 1, "
                     "'A', :i + 2, '2000017-0', '2000017-0', 112, 112, '1', 'BIVA-SUC-1'); i = "
                     "i + 1; END END"),
                 {uno(QStringLiteral("select first 1 id_documento from documentos where "
                                     "idf_empresa = ? and forma_que_afecta_iva = '1'"),
                      {e}),
                  rt::Value(kDocumentos)}) &&
        g_t->commit();
    if (!ok) {
        state.SkipWithError("seed");
        return;
    }
    std::vector<tv::test::CeldaXls> c = {tv::test::texto(1, 1, "Fecha de emisión")};
    for (int i = 0; i < kDocumentos; ++i) {
        const int f = i + 2;
        const int numero = i < kEnLibros ? i + 2 : kDocumentos + i;
        c.push_back(tv::test::texto(f, 1, "2025-01-15T10:00:00"));
        c.push_back(tv::test::texto(f, 3, "FACT"));
        c.push_back(tv::test::texto(f, 4, "A"));
        c.push_back(tv::test::texto(f, 5, QStringLiteral("000%1").arg(numero)));
        c.push_back(tv::test::texto(f, 6, "5829417-1"));
        c.push_back(tv::test::texto(f, 10, QStringLiteral("%1").arg(1000000 + i)));
        c.push_back(tv::test::texto(f, 11, "Cliente de la lista"));
        c.push_back(tv::test::numero(f, 15, 112));
        c.push_back(tv::test::texto(f, 17, "NO"));
    }
    const QString lista = g_dir->filePath(QStringLiteral("lista_sat.xls"));
    const QString error = tv::test::escribirXls(lista, c);
    if (!error.isEmpty()) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    for (auto _ : state) {
        auto* w = medir("20,000 sales invoices against the list",
                        QStringLiteral("wr_ventas_vrs_sat"),
                        {{QStringLiteral("periodo_inicio"), rt::Value(QStringLiteral("BIVA-2025-01"))},
                         {QStringLiteral("archivo"), rt::Value(lista)}});
        long ambos = 0, sat = 0;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
            const QString o = w->dw_1->getItem(r, QStringLiteral("origen")).toString().trimmed();
            ambos += o == QLatin1String("torvenal y SAT");
            sat += o == QLatin1String("SAT");
        }
        g_sumas += QStringLiteral("\nsales against the list: %1 rows, %2 in both (expected %3), "
                                  "%4 only in the list (expected %5)")
                       .arg(w->dw_1->rowCount())
                       .arg(ambos)
                       .arg(kEnLibros)
                       .arg(sat)
                       .arg(kDocumentos - kEnLibros);
        rt::close(w);
    }
}

const int kMetas = registrarMetas({
    {"wr_iva_debito_v2", 0.3, false},
    {"wr_iva_debito", 0.3, false},
    {"wr_iva_credito_v4", 0.3, false},
    {"wr_iva_credito", 0.3, false},
    {"wr_iva_pequeno_contribuyente_v4", 0.3, false},
    {"wr_iva_pequeno_contribuyente_v1", 0.3, false},
    {"wr_iva_pequeno_contribuyente_v2", 0.3, false},
    {"wr_iva_pequeno_contribuyente_v3", 0.3, false},
    {"wr_iva_pequeno_contribuyente_suc_v4", 0.3, false},
    {"wr_iva_pequeno_contribuyente_suc_v1", 0.3, false},
    {"wr_iva_pequeno_contribuyente_suc_v3", 0.3, false},
    {"IVA purchase book first page", 0.3, false},
    {"IVA purchase book to PDF", 1, false},
    {"largest suppliers first page", 0.3, false},
    {"book assistant's purchases first page", 0.3, false},
    {"sales book, fullest month", 0.3, false},
    {"wr_iva_credito_v2", 0.3, false},
    {"wr_iva_credito_v3", 0.3, false},
    {"wr_iva_credito_v3_sucursal", 0.3, false},
    {"wr_iva_credito_v4_sucursal", 0.3, false},
    {"wr_iva_debito_v2_sucursal", 0.3, false},
    {"wr_iva_debito_v2_por_dia", 0.2, false},
    {"wr_iva_debito_v2_sucursal_por_dia", 0.2, false},
    {"wr_iva_debito_resumen_diario", 0.3, false},
    {"wr_iva_debito_resumen_suc", 0.3, false},
    {"wr_asistelibros_ventas", 0.3, false},
    {"wr_conciliacion_tvq_vrs_sat", 0.3, false},
    {"customers x months matrix 2023-2024", 1, false},
    {"20,000 sales invoices against the list", 1, false},
});

} // namespace

BENCHMARK(BM_LibrosDescontinuados)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibrosDeCompras)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibrosDeIva)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatrizDeClientes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VentasContraLaSat)->Iterations(1)->Unit(benchmark::kMillisecond);
