/*
 * Writes large, repeatable accounting books into a database and hands benchmarks their own copy of
 * them. A generator creates each company's chart, periods and documents, adds up the movements in
 * memory while it writes the lines, and turns those sums into month-end balances before closing
 * the months. The finished books are kept in a cache file named by schema version; when it is
 * missing, an older cached version is migrated, and failing that the books are generated from
 * nothing. Both routes work on a partial file that is renamed at the end. A benchmark normally
 * enters through the function that copies the cache, connects to the copy and installs it as the
 * application's main connection.
 */
#include "bench/gen/libros_grandes.h"

#include <cstdint>
#include <cstdio>
#include <unistd.h>
#include <map>
#include <unordered_map>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include "companion/core/demo_database.h"
#include "companion/core/globals.h"
#include "companion/core/mantenimiento_de_libros.h"
#include "runtime/core/decimal.h"
#include "runtime/core/value.h"
#include "runtime/db/connection.h"
#include "runtime/db/embedded_root.h"
#include "runtime/db/migrations.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"

namespace {

// Fixed-seed generator, so two runs give the same books.
class Azar {
public:
    // A state of zero would stay zero through every shift and xor, so seed 0 is taken as 1 and
    // gives the same books as seed 1.
    explicit Azar(unsigned seed) : s_(seed ? seed : 1) {}
    // A 64-bit xorshift step that returns the upper half of the state. Each draw moves the state
    // on, so adding, removing or reordering a draw in the generator changes all the books from
    // there on.
    uint32_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 7;
        s_ ^= s_ << 17;
        return uint32_t(s_ >> 32);
    }
    // Both ends are included: between(0, 27) takes the draw modulo 28. lo must not be greater than
    // hi.
    int between(int lo, int hi) { return lo + int(next() % uint32_t(hi - lo + 1)); }

private:
    uint64_t s_;
};

// Amounts stay whole cents until they reach the database, so sums are exact: 12345 becomes 123.45.
rt::Value money(long long cents) {
    return rt::Value(rt::Decimal::fromMantissa(cents, 2));
}

// Writes one company at a time. empresa() sets up the chart, types and periods that documentos()
// reads; documentos() leaves the movements that saldos() needs, so the three must run in this
// order. The per-company containers are emptied or reassigned for the next one, while the key
// block and the random sequence carry on. The options are held by reference and must outlive the
// object.
class Generador {
public:
    Generador(rt::Transaction& t, const LibrosGrandes& o, ResultadoLibros* r, QString* e)
        : t_(t), o_(o), r_(r), error_(e), azar_(o.semilla) {}

    bool run() {
        for (int i = 0; i < o_.empresas; ++i) {
            // Each step commits its own work, so a failure undoes just the open transaction and
            // companies or batches already committed remain.
            if (!empresa(i) || !documentos() || !saldos())
                return fail();
        }
        return plegar();
    }

private:
    // Keys as f_nueva_llave makes them, reserved from gen_llaves a block at a time.
    QString llave() {
        // GEN_ID returns the end of the reserved block: a result of 25000 means keys 15001 to
        // 25000. The counters start with next_ above last_, so the first call reserves a block.
        // Keys are padded to 12 digits, 15001 becoming 000000015001, which makes text order the
        // same as numeric order.
        if (next_ > last_) {
            rt::Value v;
            if (t_.selectInto("SELECT GEN_ID(gen_llaves, 10000) FROM RDB$DATABASE", {}, {&v}) != 0)
                return {};
            last_ = v.toLongLong();
            next_ = last_ - 9999;
        }
        return QStringLiteral("%1").arg(next_++, 12, 10, QChar('0'));
    }

    bool sql(const QString& text, const QList<rt::Value>& params = {}) {
        // A negative result means failure; a statement that touches no rows still counts as done.
        return t_.execute(text, params) >= 0;
    }

    // The books are written whole, closed months included, as the import of a company's file
    // writes them: the closed-month guard is told so for the transaction.
    bool librosEnteros() {
        // The setting ends with the transaction, so it has to be repeated after every commit that
        // is followed by more documents.
        rt::Value v;
        return t_.selectInto("SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'TVQ_EMPRESA_ENTERA', "
                             "'*') FROM RDB$DATABASE",
                             {}, {&v}) == 0;
    }

    bool fail() {
        if (error_)
            *error_ = t_.sqlErrText();
        t_.rollback();
        return false;
    }

    bool empresa(int n) {
        e_ = llave();
        if (!sql("INSERT INTO empresas (id_empresa, nombre, razon_social, nit, formato_cuenta, "
                 "idf_moneda) VALUES (?, ?, ?, ?, '#.#.##.##.###', 'GTQ')",
                 {e_, QStringLiteral("Empresa grande %1").arg(n + 1),
                  QStringLiteral("Empresa grande %1, S.A.").arg(n + 1), nitDe(1000000 + n)}))
            return false;
        // Chart: 6 classes x 2 x 3 x 4 x 7 detail accounts under "#.#.##.##.###".
        rt::Statement cta(t_);
        if (!cta.prepare("INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, "
                         "nombre_de_la_cuenta, nivel_de_la_cuenta, uso_de_la_cuenta, "
                         "clasificacion) VALUES (?, ?, ?, ?, ?, ?, ?)"))
            return false;
        // Indexed by class, 1 to 6, so slot 0 stays empty. Each class collects 2 x 3 x 4 x 7 = 168
        // detail accounts.
        detalle_.assign(7, {});
        // Only level 5 accounts go into detalle_, since the document lines post to those; the
        // upper levels are marked "T" and get no lines.
        auto add = [&](const QString& code, int level, int clase) {
            const QString id = llave();
            if (level == 5)
                detalle_[clase].push_back(id);
            return cta.execute({id, e_, code, QStringLiteral("Cuenta %1").arg(code), level,
                                level == 5 ? "D" : "T", clase}) >= 0;
        };
        // Each level appends its digits to the parent's code, padded to the width in the format:
        // 1, 12, 1203, 120304 and 120304005. Parents are inserted before their children. A company
        // ends up with 6 + 12 + 36 + 144 + 1008 = 1206 accounts.
        for (int c = 1; c <= 6; ++c) {
            const QString c1 = QString::number(c);
            if (!add(c1, 1, c))
                return false;
            for (int g = 1; g <= 2; ++g) {
                const QString c2 = c1 + QString::number(g);
                if (!add(c2, 2, c))
                    return false;
                for (int s = 1; s <= 3; ++s) {
                    const QString c3 = c2 + QStringLiteral("%1").arg(s, 2, 10, QChar('0'));
                    if (!add(c3, 3, c))
                        return false;
                    for (int u = 1; u <= 4; ++u) {
                        const QString c4 = c3 + QStringLiteral("%1").arg(u, 2, 10, QChar('0'));
                        if (!add(c4, 4, c))
                            return false;
                        for (int d = 1; d <= 7; ++d) {
                            if (!add(c4 + QStringLiteral("%1").arg(d, 3, 10, QChar('0')), 5, c))
                                return false;
                        }
                    }
                }
            }
        }
        // Types: sales (receivable base), purchases (payable base), receipts, journal entries.
        tipos_.clear();
        // Parallel arrays: the position is the tipo that documentos() draws, 0 for a sale, 1 for a
        // purchase, 2 for a receipt and 3 for a journal entry. Reordering one means reordering all
        // three and the switch there.
        const char* abbr[] = {"FV", "FCO", "RC", "PD"};
        const char* base[] = {"CB", "PB", "CA", "XX"};
        const char* forma[] = {"1", "6", "0", "0"};
        for (int i = 0; i < 4; ++i) {
            tipos_.push_back(llave());
            if (!sql("INSERT INTO documentos (id_documento, idf_empresa, abreviatura, nombre, "
                     "forma_que_afecta_iva, base_cxx) VALUES (?, ?, ?, ?, ?, ?)",
                     {tipos_[i], e_, abbr[i], abbr[i], forma[i], base[i]}))
                return false;
        }
        // Two years of 13 periods, written open: a closed month refuses its documents, so the
        // months that end up closed are closed once their documents and balances are in.
        periodos_.clear();
        cierres_.clear();
        cerrados_.clear();
        for (int ano = 2023; ano <= 2024; ++ano) {
            const QString a = llave();
            if (!sql("INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano, nombre) "
                     "VALUES (?, ?, ?, ?)",
                     {a, e_, QString::number(ano), QStringLiteral("Año fiscal %1").arg(ano)}))
                return false;
            for (int m = 1; m <= 13; ++m) {
                const QString p = llave();
                // The thirteenth period shares the year's last day, while the others are dated on
                // the first of their month, from which documentos() counts its days.
                const QDate mes = m == 13 ? QDate(ano, 12, 31) : QDate(ano, m, 1);
                // All of 2023 and January to June 2024. saldos() repeats this limit when it
                // decides where to stop, so the two have to change together.
                const bool cerrado = ano == 2023 || m <= 6;
                if (!sql("INSERT INTO periodos_mensuales (id_periodo_mensual, idf_periodo_anual, "
                         "correlativo, mes, nombre, periodo_abierto) VALUES (?, ?, ?, ?, ?, ?)",
                         {p, a, m, mes, QStringLiteral("Periodo %1-%2").arg(ano).arg(m), "S"}))
                    return false;
                if (cerrado)
                    cerrados_.push_back(p);
                // Documents go to months 1 to 12 alone, which makes 24 entries in date order,
                // index 12 being January 2024. The closing period is remembered just for a closed
                // year, so that saldos() can give it December's balances.
                if (m <= 12)
                    periodos_.push_back({p, mes});
                else if (cerrado)
                    cierres_[ano] = p;
            }
        }
        return t_.commit();
    }

    // Check digit by modulo 11, with weights that fall to 2 at the last digit. For 1000000 the sum
    // is 1 x 8 = 8 and the check (11 - 8) % 11 = 3, giving 1000000-3. For 1000002 the sum is 12,
    // the check 10, and 10 is written as K. The outer modulo turns 11 into 0.
    static QString nitDe(int body) {
        const QString b = QString::number(body);
        int sum = 0;
        int w = b.size() + 1;
        for (QChar c : b)
            sum += c.digitValue() * w--;
        const int check = (11 - sum % 11) % 11;
        return b + "-" + (check == 10 ? QStringLiteral("K") : QString::number(check));
    }

    bool documentos() {
        // Prepared once and executed for every document and line, across the batch commits as
        // well.
        rt::Statement cab(t_), lin(t_), apl(t_);
        if (!cab.prepare("INSERT INTO documentos_contables (id_documento_contable, idf_documento, "
                         "idf_periodo_mensual, fecha, fecha_de_operacion, usuario, secuencia, "
                         "serie, numero, nit, nit_cxx, descripcion, valor, bienes) "
                         "VALUES (?, ?, ?, ?, ?, 'admin', ?, ?, ?, ?, ?, ?, ?, ?)") ||
            !lin.prepare("INSERT INTO detalles_de_diario (id_detalle_de_diario, "
                         "idf_documento_contable, idf_cuenta_contable, descripcion, debe, "
                         "haber, cantidad) VALUES (?, ?, ?, ?, ?, ?, ?)") ||
            !apl.prepare("INSERT INTO aplicaciones (id_aplicacion, idf_documento_aplicacion, "
                         "idf_documento_aplicado, cxx, cantidad_aplicacion, tasa_de_cambio, "
                         "valor, usuario) VALUES (?, ?, ?, '1', ?, 1, ?, 'admin')"))
            return false;
        // A sale not yet collected. A receipt copies its amount and nit, so it settles the sale in
        // full.
        struct Abierta {
            QString id;
            long long cents;
            QString nit;
        };
        if (!librosEnteros())
            return false;
        std::vector<Abierta> porCobrar;
        std::vector<int> secuencia(periodos_.size(), 0);
        const int n = o_.documentosPorEmpresa;
        movimientos_.assign(periodos_.size(), {});
        // Shared with the line lambda below, which adds to the period p holds at that moment; it
        // must be set before a document's lines are written.
        int p = 0;
        // Writes one line and adds it to the month's totals for the account. The quantity is
        // signed, so a credit of 50.00 is stored as -50.00.
        auto line = [&](const QString& doc, const QString& cta, long long debe, long long haber) {
            ++r_->lineas;
            Movimiento& m = movimientos_[p][cta];
            m.debe += debe;
            m.haber += haber;
            return lin.execute({llave(), doc, cta, QStringLiteral("Línea"), money(debe),
                                money(haber), money(debe - haber)}) >= 0;
        };
        auto any = [&](int clase) {
            const auto& v = detalle_[clase];
            return v[azar_.next() % v.size()];
        };
        for (int i = 0; i < n; ++i) {
            // Spreads the documents evenly over the periods in date order. With 80 000 documents
            // and 24 periods, 0 to 3333 fall in the first and 3334 starts the second. i stays
            // below n, so the index stays in range, and the product is taken in 64 bits so that it
            // cannot overflow.
            p = int(static_cast<long long>(i) * static_cast<long long>(periodos_.size()) / n);
            // Days 1 to 28, which exist in every month.
            const QDate fecha = periodos_[p].second.addDays(azar_.between(0, 27));
            const int kind = azar_.between(0, 99);
            // The share of each kind: 40 % sales, 25 % purchases, 20 % receipts and 15 % journal
            // entries.
            const int tipo = kind < 40 ? 0 : kind < 65 ? 1 : kind < 85 ? 2 : 3;
            const QString doc = llave();
            const QString nit = nitDe(2000000 + azar_.between(0, 499));
            long long valor = azar_.between(10000, 2000000);
            Abierta pagada;
            if (tipo == 2) {
                if (porCobrar.empty()) {
                    // A receipt needs an open sale. Without one the same number is tried again
                    // with new draws, so the company still gets exactly n documents; the key
                    // already taken is skipped.
                    --i;
                    continue;
                }
                // The oldest open sale is paid first.
                pagada = porCobrar.front();
                porCobrar.erase(porCobrar.begin());
                valor = pagada.cents;
            }
            // The time falls between 9:00 and 17:00. The sequence starts at 1 in each period, and
            // the number rises with i, so it is unique within the company. A receipt carries the
            // nit of the sale it pays.
            if (cab.execute({doc, tipos_[tipo], periodos_[p].first, fecha,
                             QDateTime(fecha, QTime(9, 0).addSecs(azar_.between(0, 28800))),
                             ++secuencia[p], tipo < 2 ? "A1B2C3D4" : "",
                             QString::number(100000000LL + i), tipo == 2 ? pagada.nit : nit,
                             tipo == 2 ? pagada.nit : nit, QStringLiteral("Documento %1").arg(i),
                             money(valor), money(tipo < 2 ? valor : 0)}) < 0)
                return false;
            ++r_->documentos;
            // In whole cents, with half the divisor added so that the division rounds to nearest:
            // 10000 gives 1000056 / 112 = 8929, that is 89.29. The lines below take the rest,
            // 10.71, as valor - base, so debits and credits match to the cent.
            const long long base = (valor * 100 + 56) / 112; // ROUND(valor / 1.12, 2)
            bool ok = true;
            switch (tipo) {
            case 0:
                ok = line(doc, detalle_[1][0], valor, 0) && line(doc, any(4), 0, base) &&
                     line(doc, detalle_[2][0], 0, valor - base);
                porCobrar.push_back({doc, valor, nit});
                // Sales come twice as often as receipts, so the queue would keep growing. Beyond
                // 2000 the oldest sale is dropped and stays unpaid, which also bounds the cost of
                // erasing from the front.
                if (porCobrar.size() > 2000)
                    porCobrar.erase(porCobrar.begin());
                break;
            case 1:
                ok = line(doc, any(6), base, 0) && line(doc, detalle_[1][1], valor - base, 0) &&
                     line(doc, detalle_[2][1], 0, valor);
                break;
            case 2:
                ok = line(doc, detalle_[1][2], valor, 0) && line(doc, detalle_[1][0], 0, valor) &&
                     apl.execute({llave(), doc, pagada.id, money(valor), money(valor)}) >= 0;
                ++r_->aplicaciones;
                break;
            default: {
                // Three to five expense debits, balanced by a single credit for their sum. A
                // failed line stops the loop and skips the credit.
                const int k = azar_.between(3, 5);
                long long total = 0;
                for (int j = 0; j < k && ok; ++j) {
                    const long long a = azar_.between(1000, 500000);
                    total += a;
                    ok = line(doc, any(azar_.between(0, 1) ? 5 : 6), a, 0);
                }
                ok = ok && line(doc, detalle_[1][2], 0, total);
            }
            }
            if (!ok)
                return false;
            // Commits by batches to keep transactions bounded, then sets the closed-month guard
            // again because the commit cleared it.
            if ((i + 1) % o_.documentosPorTransaccion == 0 && (!t_.commit() || !librosEnteros()))
                return false;
        }
        // Each period is left with the last sequence number used in it, 0 if it got no documents.
        for (size_t p = 0; p < periodos_.size(); ++p) {
            if (!sql("UPDATE periodos_mensuales SET sq_doctos_en_periodo = ? "
                     "WHERE id_periodo_mensual = ?",
                     {secuencia[p], periodos_[p].first}))
                return false;
        }
        return t_.commit();
    }

    // Month-end running balances of the closed months, as the month close stores them: the
    // month's movements plus the month before's balances, every account that once moved
    // carried on, with the month's debe and haber beside them. Summed while the lines were
    // written, so no pass over the lines is needed.
    bool saldos() {
        rt::Statement ins(t_);
        if (!ins.prepare("INSERT INTO saldos_mensuales (idf_periodo_mensual, idf_cuenta_contable, "
                         "saldo, debe, haber) VALUES (?, ?, ?, ?, ?)"))
            return false;
        // Carried from month to month and not cleared. An account debited 100.00 in January and
        // credited 30.00 in February has balances of 100.00, 70.00 and, with no movement in March,
        // 70.00 again with zero debe and haber.
        std::map<QString, long long> saldo;
        for (size_t p = 0; p < periodos_.size(); ++p) {
            const QDate mes = periodos_[p].second;
            // The periods are in date order, so the first open month ends the pass.
            if (mes.year() == 2024 && mes.month() > 6)
                break;
            for (const auto& [cta, m] : movimientos_[p])
                saldo[cta] += m.debe - m.haber;
            const auto& delMes = movimientos_[p];
            // Writes a row for each account that has moved so far. With conMovimientos false the
            // balances are kept but debe and haber are zero, as a closing period has no entries of
            // its own.
            auto escribir = [&](const QString& id, bool conMovimientos) {
                for (const auto& [cta, cents] : saldo) {
                    const auto it = delMes.find(cta);
                    const bool movio = conMovimientos && it != delMes.end();
                    if (ins.execute({id, cta, money(cents), money(movio ? it->second.debe : 0),
                                     money(movio ? it->second.haber : 0)}) < 0)
                        return false;
                }
                return true;
            };
            if (!escribir(periodos_[p].first, true))
                return false;
            // A closed year's closing period holds December's balances (no entries here).
            if (mes.month() == 12 && cierres_.count(mes.year()) &&
                !escribir(cierres_[mes.year()], false))
                return false;
        }
        // Closed last, when documents and balances are all in: 19 periods for each company, the
        // thirteenth of 2023 among them.
        for (const QString& p : cerrados_)
            if (!sql("UPDATE periodos_mensuales SET periodo_abierto = 'N' "
                     "WHERE id_periodo_mensual = ?",
                     {p}))
                return false;
        return t_.commit();
    }

    // The lines' triggers wrote one movement row per line; the books are left as the month
    // closes leave them, one row per month and account, with the garbage of the fold collected
    // and every index's statistics computed.
    bool plegar() {
        QString error;
        rt::Value n;
        // The steps run in order and stop at the first failure; the comma expressions store the
        // transaction's error text and yield false. The count's result is not used: reading every
        // row is what cleans up the versions the fold left behind. The statistics come last so
        // that they describe the folded table.
        const bool bien =
            f_plegar_movimientos(t_, QString(), QString(), &error) &&
            (t_.selectInto("SELECT COUNT(*) FROM movimientos_de_cuentas", {}, {&n}) == 0 ||
             (error = t_.sqlErrText(), false)) &&
            (t_.commit() || (error = t_.sqlErrText(), false)) &&
            f_recalcular_estadisticas(t_, {}, &error);
        if (!bien && error_)
            *error_ = error;
        return bien;
    }

    rt::Transaction& t_;
    const LibrosGrandes& o_;
    ResultadoLibros* r_;
    QString* error_;
    Azar azar_;
    // An empty block, with next_ above last_, so that the first key request reserves one.
    long long next_ = 1;
    long long last_ = 0;
    QString e_;
    // Keys of the detail accounts by class. Positions 0 to 2 of class 1 and 0 and 1 of class 2
    // serve as fixed accounts in documentos().
    std::vector<std::vector<QString>> detalle_;
    std::vector<QString> tipos_;
    // Key and first day of each month that takes documents. Its index is also the index into
    // movimientos_ and into the sequence counters.
    std::vector<std::pair<QString, QDate>> periodos_;
    struct Movimiento {
        long long debe = 0;
        long long haber = 0;
    };
    // One map per period, from account key to its debits and credits in cents. It holds just the
    // accounts that moved, so memory grows with accounts and months, not with lines.
    std::vector<std::unordered_map<QString, Movimiento>> movimientos_;
    std::map<int, QString> cierres_;
    std::vector<QString> cerrados_;
};

} // namespace

bool generarLibrosGrandes(rt::Transaction& t, const LibrosGrandes& opciones,
                          ResultadoLibros* resultado, QString* error) {
    // Lets a caller pass no result: the generator writes its counters through r without testing
    // it.
    ResultadoLibros local;
    ResultadoLibros* r = resultado ? resultado : &local;
    *r = {};
    // Checked before the database is touched. Both document counts are used as divisors, so zero
    // could not be let through.
    if (opciones.empresas < 1 || opciones.documentosPorEmpresa < 1 ||
        opciones.documentosPorTransaccion < 1) {
        if (error)
            *error = QStringLiteral("Los números de empresas y documentos deben ser positivos");
        return false;
    }
    return Generador(t, opciones, r, error).run();
}

rt::ConnectParams parametrosDeLibros(const QString& path) {
    rt::ConnectParams p;
    p.database = path;
    p.user = QStringLiteral("SYSDBA");
    return p;
}

namespace {

// The same books made for an older schema, brought up to this one by its migrations, as a
// company's own books are: regenerating them takes minutes. The generator's output must not
// have changed since; delete the cache when it does.
// The scripts the older books took are this schema's under the same numbers: a renumbered or
// dropped script would leave them short of one.
bool mismosScripts(rt::Transaction& t) {
    // Only the scripts recorded in the older books are compared. Books that took 1 to 40 pass
    // against a folder with 1 to 42, and the last two are then applied. A number missing from the
    // folder looks up as an empty name and so fails the comparison.
    QList<rt::MigrationScript> scripts;
    rt::listMigrations(schemaFolder(), &scripts, nullptr);
    QMap<int, QString> nombres;
    for (const rt::MigrationScript& m : scripts)
        nombres.insert(m.version, m.name);
    rt::Statement st(
        t, QStringLiteral("SELECT version, name FROM tv_schema_version WHERE track = 'schema'"));
    if (st.open({}) != 0)
        return false;
    std::vector<rt::Value> fila;
    bool iguales = true;
    while (iguales && st.fetch(fila) == 0)
        iguales = nombres.value(fila[0].toInt()) == fila[1].toString().trimmed();
    st.close();
    // Ends the reading transaction before the caller starts the migrations.
    t.commit();
    return iguales;
}

// A migration that rewrote rows leaves their old versions behind, and the first statement
// that meets each row after it cleans it up: every run on a fresh copy of the cache would
// pay for that cleaning in whatever it timed first. Reading every row once here leaves the
// cached books as a company's books are after their first day on the new schema.
bool limpiarVersionesViejas(rt::Transaction& t) {
    // The count is thrown away; what matters is that it visits every row of the table.
    for (const QString& tabla : f_tablas_de_libros()) {
        rt::Value n;
        if (t.selectInto(QStringLiteral("SELECT COUNT(*) FROM ") + tabla, {}, {&n}) != 0)
            return false;
    }
    return t.commit();
}

bool migrarLibrosAnteriores(const QString& path, const QString& parcial) {
    // Splits a name such as libros_v42.fdb into libros and 42. A path without that ending cannot
    // be matched to older versions, and the caller goes on to generate the books.
    static const QRegularExpression nombre(QStringLiteral("^(.*)_v(\\d+)\\.fdb$"));
    const QFileInfo destino(path);
    const QRegularExpressionMatch m = nombre.match(destino.fileName());
    if (!m.hasMatch())
        return false;
    const int version = m.captured(2).toInt();
    QString mejor;
    int mejorVersion = 0;
    for (const QFileInfo& f :
         destino.dir().entryInfoList({m.captured(1) + QStringLiteral("_v*.fdb")})) {
        // The wildcard also lets through names like a_v2_v3.fdb when looking for a, so the base
        // name is compared again. Versions are compared as numbers, which puts 10 above 9, and the
        // highest one below the wanted version wins.
        const QRegularExpressionMatch o = nombre.match(f.fileName());
        if (o.hasMatch() && o.captured(1) == m.captured(1) && o.captured(2).toInt() < version &&
            o.captured(2).toInt() > mejorVersion) {
            mejor = f.filePath();
            mejorVersion = o.captured(2).toInt();
        }
    }
    if (mejor.isEmpty() || !QFile::copy(mejor, parcial))
        return false;
    // QFile::copy also copies the permissions, and a read-only source would leave a copy that the
    // migrations cannot write.
    QFile::setPermissions(parcial, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                       QFile::WriteGroup);
    rt::Transaction t;
    QElapsedTimer reloj;
    reloj.start();
    bool ok = t.connect(parametrosDeLibros(parcial)) && mismosScripts(t);
    if (ok) {
        const rt::MigrationResult r = rt::applyMigrations(t, schemaFolder());
        ok = r.ok;
        if (ok) {
            QString e;
            // Runs after the migrations, since new indexes and rewritten rows are what these two
            // steps deal with.
            ok = f_recalcular_estadisticas(t, {}, &e) && limpiarVersionesViejas(t);
        }
        t.disconnect();
    }
    if (ok)
        std::printf("Libros de la versión %d llevados a la %d en %.1f s\n", mejorVersion, version,
                    reloj.elapsed() / 1000.0);
    else
        QFile::remove(parcial);
    return ok;
}

} // namespace

bool librosGrandesEnCache(const QString& path, QString* error, const LibrosGrandes& opciones) {
    // An existing file is taken as it is. The options count only when books are generated, and
    // error must point to a string.
    if (QFileInfo::exists(path))
        return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The work is done under another name and renamed when complete, so a file at path is a
    // finished one. What an interrupted run left behind is removed here.
    const QString parcial = path + QStringLiteral(".generando");
    QFile::remove(parcial);
    if (migrarLibrosAnteriores(path, parcial) && QFile::rename(parcial, path))
        return true;
    std::printf("Generando los libros grandes en %s ...\n", qPrintable(path));
    // Flushed so that the notice shows before the long wait, even when the output is buffered.
    std::fflush(stdout);
    QElapsedTimer reloj;
    reloj.start();
    {
        // The scope closes the creating connection before the transaction below attaches to the
        // new file.
        rt::Connection c;
        if (!c.create(parametrosDeLibros(parcial), 16384)) {
            *error = c.status().sqlErrText;
            return false;
        }
    }
    bool ok = false;
    {
        rt::Transaction t;
        if (!t.connect(parametrosDeLibros(parcial))) {
            *error = t.sqlErrText();
        } else {
            // The new database is empty: the migrations create the tables and triggers the
            // generator relies on.
            const rt::MigrationResult m = rt::applyMigrations(t, schemaFolder());
            ResultadoLibros r;
            if (!m.ok)
                *error = m.failedScript + QStringLiteral(": ") + m.error;
            else
                ok = generarLibrosGrandes(t, opciones, &r, error);
            t.disconnect();
        }
    }
    // The partial file goes away on either failure. The rename message is written only when
    // generating succeeded, so an earlier error is not overwritten.
    if (!ok || !QFile::rename(parcial, path)) {
        QFile::remove(parcial);
        if (ok)
            *error = QStringLiteral("No se pudo renombrar ") + parcial;
        return false;
    }
    std::printf("Libros generados en %.1f s\n", reloj.elapsed() / 1000.0);
    return true;
}

int versionDelEsquema() {
    QList<rt::MigrationScript> scripts;
    rt::listMigrations(schemaFolder(), &scripts, nullptr);
    // Relies on the list being in ascending order; with no scripts the version is 0.
    return scripts.isEmpty() ? 0 : scripts.last().version;
}

// For a name x and version 42 the result is bench_cache/x_v42.fdb beside the program's folder.
// migrarLibrosAnteriores parses the _v number and the extension, so the pattern there has to
// change with this one.
QString rutaDeLibrosEnCache(const QString& nombre) {
    // Named by the schema's last migration: books made for an older schema are never reused.
    return QDir::cleanPath(
        QCoreApplication::applicationDirPath() +
        QStringLiteral("/../bench_cache/%1_v%2.fdb").arg(nombre).arg(versionDelEsquema()));
}

QString copiaDeLibrosGrandes(const QString& carpeta, const QString& nombre, QString* error) {
    const QString cache = rutaDeLibrosEnCache();
    if (!librosGrandesEnCache(cache, error))
        return QString();
    const QString copia = QDir(carpeta).filePath(nombre);
    // QFile::copy does not overwrite, so the folder must not already hold a file of that name.
    // Failures return an empty string, which the caller tests for.
    if (!QFile::copy(cache, copia)) {
        *error = QStringLiteral("No se pudo copiar ") + cache;
        return QString();
    }
    // The cache may be read-only; the copy is written by the benchmark.
    QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner);
    // The copy's half gigabyte reaches the disk before anything is timed: the engine's
    // synchronous page writes would otherwise queue behind the kernel writing it back.
    QFile f(copia);
    // fdatasync works on the file, not on one descriptor's writes, so opening the copy again is
    // enough to flush what QFile::copy wrote.
    if (!f.open(QIODevice::ReadWrite) || ::fdatasync(f.handle()) != 0) {
        *error = QStringLiteral("No se pudo asegurar la copia ") + copia;
        return QString();
    }
    return copia;
}

std::unique_ptr<rt::Transaction>
librosComoConexionPrincipal(const QString& carpeta, const QString& nombre, QString* error) {
    // Comes before the first database call, because the books are created and opened through the
    // engine this sets up.
    if (!rt::prepareEmbeddedRoot(error))
        return nullptr;
    const QString libros = copiaDeLibrosGrandes(carpeta, nombre, error);
    if (libros.isEmpty())
        return nullptr;
    auto t = std::make_unique<rt::Transaction>();
    if (!t->connect(parametrosDeLibros(libros))) {
        *error = t->sqlErrText();
        return nullptr;
    }
    // The raw pointer stays valid when the unique_ptr is moved to the caller, but the application
    // keeps using it, so the caller must hold the result for as long as the main connection is in
    // use.
    rt::Transaction* principal = t.get();
    ConexionPrincipal c;
    c.transaccion = [principal] { return principal; };
    // Nothing is left to connect, so a request to do so just reports success.
    c.conectar = [](const QString&) { return 1; };
    c.ultimo_mensaje = [] { return QString(); };
    f_asignar_conexion_principal(c);
    gs_usuario = QStringLiteral("admin");
    rt::Value empresa;
    // The company with the lowest key among those that have fiscal years. Keys have a fixed width,
    // so the smallest text is also the smallest number.
    if (t->selectInto(QStringLiteral("select min(idf_empresa) from periodos_anuales"), {},
                      {&empresa}) != 0) {
        *error = t->sqlErrText();
        return nullptr;
    }
    t->commit();
    gs_id_empresa = empresa.toString();
    return t;
}

EntradaSalida entradaSalida(rt::Transaction& t) {
    // The monitoring tables are a snapshot that stays fixed within a transaction, so without this
    // commit a second reading would repeat the first. Work pending on t is committed too. The
    // counters add up over the life of the connection, so the cost of a step is the difference
    // between the readings before and after it.
    t.commit();
    rt::Value r, w, f, m;
    t.selectInto(QStringLiteral("select io.mon$page_reads, io.mon$page_writes, "
                                "io.mon$page_fetches, io.mon$page_marks "
                                "from mon$io_stats io join mon$attachments a "
                                "on a.mon$stat_id = io.mon$stat_id "
                                "where a.mon$attachment_id = current_connection"),
                 {}, {&r, &w, &f, &m});
    t.commit();
    return {r.toLongLong(), w.toLongLong(), f.toLongLong(), m.toLongLong()};
}
