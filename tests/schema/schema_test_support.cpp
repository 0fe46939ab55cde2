/*
 * Runs SQL in a caller's transaction and turns the results into values or texts that schema tests
 * can compare. Reads go through rows, which records a test failure when a statement fails, so an
 * error does not pass quietly as an empty result. Other helpers check a NIT, seed a small company,
 * pull a body out of a schema script and rewrite a plan's index names. Nothing is kept here
 * between calls, but seeding and plan reading commit the caller's transaction.
 */
#include "schema_test_support.h"

#include <algorithm>
#include <map>
#include <tuple>

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "companion/core/demo_database.h"
#include "runtime/db/migrations.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "tests/support/rutas.h"

namespace schema_test {

// The recorded failure is not fatal, so the caller goes on with what comes back: nothing when
// prepare or open fails, the rows already fetched when a later fetch fails.
QList<Row> rows(rt::Transaction& t, const QString& sql, const QList<rt::Value>& params) {
    QList<Row> out;
    rt::Statement st(t);
    if (!st.prepare(sql) || st.open(params) < 0) {
        ADD_FAILURE() << qPrintable(sql) << "\n" << qPrintable(t.sqlErrText());
        return out;
    }
    Row row;
    while (st.fetch(row) == 0)
        out.append(row);
    if (t.sqlCode() < 0)
        ADD_FAILURE() << qPrintable(sql) << "\n" << qPrintable(t.sqlErrText());
    st.close();
    return out;
}

// Null can mean no row, a null in the column or a failed statement. Rows after the first are
// ignored.
rt::Value scalar(rt::Transaction& t, const QString& sql, const QList<rt::Value>& params) {
    const QList<Row> r = rows(t, sql, params);
    if (r.isEmpty() || r.first().empty())
        return rt::Value();
    return r.first().front();
}

bool exec(rt::Transaction& t, const QString& sql, const QList<rt::Value>& params) {
    return t.execute(sql, params) >= 0;
}

bool nitCheckDigitValid(const QString& nit) {
    const int dash = nit.indexOf('-');
    if (dash < 1 || dash != nit.size() - 2)
        return false;
    const QString body = nit.left(dash);
    int sum = 0;
    // Starting at size + 1 leaves weight 2 for the last digit. For 5829417-1 the weights run from
    // 8 down to 2: 40 + 56 + 12 + 45 + 16 + 3 + 14 = 186, 186 mod 11 = 10, and 11 - 10 = 1 matches
    // the digit after the dash.
    int weight = body.size() + 1;
    for (const QChar c : body) {
        if (!c.isDigit())
            return false;
        sum += c.digitValue() * weight--;
    }
    // The outer mod turns 11 into 0 when the sum is a multiple of 11. A remainder of 1 gives 10,
    // written K and accepted in either case.
    const int check = (11 - sum % 11) % 11;
    const QChar expected = check == 10 ? QChar('K') : QChar('0' + check);
    return nit.at(dash + 1).toUpper() == expected;
}

QString schemaDir() {
    return test_support::sourceDir() + QStringLiteral("/schema");
}

QString demoDir() {
    return test_support::sourceDir() + QStringLiteral("/schema/demo");
}

// Parents go in before the rows that name them, such as the year '%1-A' before its months. Every
// id starts with the company key, so E1 gives E1-C1, E1-P1 and so on.
void seedSmallBooks(rt::Transaction& t, const QString& e) {
    const QStringList sql = {
        "INSERT INTO empresas (id_empresa, nombre, nit, formato_cuenta, idf_moneda) "
        "VALUES ('%1', 'Empresa %1', '5829417-1', '#.#.##.##.###', 'GTQ')",
        "INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, "
        "nombre_de_la_cuenta, nivel_de_la_cuenta, uso_de_la_cuenta) "
        "VALUES ('%1-C1', '%1', '110201001', 'Clientes', 5, 'D')",
        "INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, "
        "nombre_de_la_cuenta, nivel_de_la_cuenta, uso_de_la_cuenta) "
        "VALUES ('%1-C2', '%1', '410101001', 'Ventas', 5, 'D')",
        "INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano) "
        "VALUES ('%1-A', '%1', '2024')",
        "INSERT INTO periodos_mensuales (id_periodo_mensual, idf_periodo_anual, correlativo, mes) "
        "VALUES ('%1-P1', '%1-A', 1, DATE '2024-01-01')",
        "INSERT INTO periodos_mensuales (id_periodo_mensual, idf_periodo_anual, correlativo, mes) "
        "VALUES ('%1-P2', '%1-A', 2, DATE '2024-02-01')",
        "INSERT INTO documentos (id_documento, idf_empresa, abreviatura, nombre, base_cxx) "
        "VALUES ('%1-FV', '%1', 'FV', 'Factura', 'CB')",
        "INSERT INTO documentos (id_documento, idf_empresa, abreviatura, nombre, base_cxx) "
        "VALUES ('%1-RC', '%1', 'RC', 'Recibo', 'CA')",
    };
    // ASSERT_TRUE leaves only this function: a refused row skips the remaining rows and the
    // commit, but the calling test runs on.
    for (const QString& s : sql)
        ASSERT_TRUE(exec(t, s.arg(e))) << qPrintable(t.sqlErrText());
    ASSERT_TRUE(t.commit());
}

// An unreadable file, a script that does not split and an object not found all give an empty text
// and record no failure, so the caller must check for it.
QString releasedBody(const QString& script, const QString& object, const QStringList& renamed,
                     const QString& suffix) {
    QFile f(schemaDir() + QLatin1Char('/') + script);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<rt::ScriptStatement> statements;
    if (!rt::splitSqlScript(QString::fromUtf8(f.readAll()), &statements, nullptr))
        return {};
    const QRegularExpression creates(
        QStringLiteral("CREATE\\s+(OR\\s+ALTER\\s+)?(PROCEDURE|FUNCTION)\\s+%1\\s*\\(").arg(object),
        QRegularExpression::CaseInsensitiveOption);
    for (const rt::ScriptStatement& s : statements) {
        if (!creates.match(s.text).hasMatch())
            continue;
        // Only whole words change: with suffix _ant, saldo becomes saldo_ant but saldo_mes stays,
        // because an underscore counts as part of the word.
        QString text = s.text;
        for (const QString& n : renamed)
            text.replace(QRegularExpression(QStringLiteral("\\b%1\\b").arg(n),
                                            QRegularExpression::CaseInsensitiveOption),
                         n + suffix);
        return text;
    }
    return {};
}

QStringList rowTexts(rt::Transaction& t, const QString& sql, const QList<rt::Value>& params) {
    QStringList r;
    for (const Row& f : rows(t, sql, params)) {
        QStringList c;
        for (const rt::Value& v : f)
            c << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        r << c.join(QLatin1Char('|'));
    }
    return r;
}

RowsInParts rowsInParts(rt::Transaction& t, const QString& sql, const QList<rt::Value>& params,
                        int parts) {
    struct Read {
        int number, part;
        qsizetype place;
        QString text;
    };
    std::vector<Read> all;
    RowsInParts out;
    for (int part = 1; part <= parts; ++part) {
        const QList<Row> got = rows(t, sql, QList<rt::Value>(params) << part << parts);
        out.perPart << got.size();
        int last = 0;
        for (qsizetype i = 0; i < got.size(); ++i) {
            const rt::Value& n = got[i].back();
            // With 3 parts, part 2 may hold 2, 5, 8: (5 - 1) % 3 = 1 = part - 1. Equal neighbours
            // pass, so several rows may share a number. A bad row ends its part: the rows before
            // it stay in the result, the rest are dropped, and perPart still counts them all.
            if (n.isNull() || n.toInt() < last || (n.toInt() - 1) % parts != part - 1) {
                ADD_FAILURE() << "part " << part << " of " << parts << ", row " << i + 1
                              << ": number "
                              << qPrintable(n.isNull() ? QStringLiteral("<null>") : n.toString())
                              << " after " << last;
                break;
            }
            last = n.toInt();
            QStringList c;
            for (const rt::Value& v : got[i])
                c << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            all.push_back({last, part, i, c.join(QLatin1Char('|'))});
        }
    }
    // The place is in the key because std::sort does not keep equal elements in their order.
    std::sort(all.begin(), all.end(), [](const Read& a, const Read& b) {
        return std::tie(a.number, a.part, a.place) < std::tie(b.number, b.part, b.place);
    });
    for (const Read& r : all)
        out.rows << r.text;
    return out;
}

void expectPartsOutsideGiveNothingAndNullsOne(rt::Transaction& t, const QString& sql,
                                              const QString& lead, const QList<rt::Value>& params) {
    const QStringList whole = rowTexts(t, sql.arg(QString()), params);
    // An empty whole would let the comparisons below hold trivially, empty against empty.
    EXPECT_FALSE(whole.isEmpty());
    // An empty text stands for the call with the arguments left out. Half-null pairs differ:
    // "null, 3" must read as part 1 of 3, while "2, null" is part 2 of 1 and gives nothing.
    const struct {
        const char* parts;
        const char* same; // the parts giving the same rows; null for none at all
    } cases[] = {{"1, 1", ""},        {"null, null", ""},   {"1, null", ""},   {"null, 1", ""},
                 {"null, 3", "1, 3"}, {"2, null", nullptr}, {"0, 3", nullptr}, {"4, 3", nullptr},
                 {"-1, 3", nullptr},  {"1, 0", nullptr},    {"0, 0", nullptr}, {"1, -2", nullptr}};
    const auto with = [&](const char* parts) {
        return *parts ? sql.arg(lead + QStringLiteral(", ") + QLatin1String(parts))
                      : sql.arg(QString());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parts);
        const QStringList got = rowTexts(t, with(c.parts), params);
        if (c.same)
            EXPECT_EQ(got, *c.same ? rowTexts(t, with(c.same), params) : whole);
        else
            EXPECT_TRUE(got.isEmpty()) << qPrintable(got.value(0));
    }
}

QString firstDifference(const QStringList& a, const QStringList& b) {
    // Going to the longer size makes a mere prefix count as different: a, b against a gives "row
    // 2: b" against "(none)".
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i])
            return QStringLiteral("row %1: %2\n  against %3")
                .arg(i + 1)
                .arg(i < a.size() ? a[i] : QStringLiteral("(none)"),
                     i < b.size() ? b[i] : QStringLiteral("(none)"));
    return {};
}

QString readablePlan(rt::Transaction& t, const QString& sql) {
    rt::Statement st(t);
    if (!st.prepare(sql))
        return t.sqlErrText();
    QString plan = st.plan().simplified();
    std::map<QString, QString> names;
    // Each row is one column of an index, in position order: the first starts "table(col" and
    // later ones add ",col". The closing bracket comes with the replacement below.
    for (const Row& f : rows(t, "select trim(i.rdb$index_name), trim(i.rdb$relation_name), "
                                "trim(s.rdb$field_name) from rdb$indices i join "
                                "rdb$index_segments s on s.rdb$index_name = i.rdb$index_name "
                                "where i.rdb$index_name starting with 'RDB$' "
                                "order by 1, s.rdb$field_position")) {
        QString& n = names[f[0].toString()];
        n = n.isEmpty() ? f[1].toString().toLower() + QLatin1Char('(') + f[2].toString().toLower()
                        : n + QLatin1Char(',') + f[2].toString().toLower();
    }
    // This also commits whatever the caller had pending in the transaction.
    t.commit();
    // Longer names first, so RDB$FOREIGN10 is not read as RDB$FOREIGN1.
    std::vector<std::pair<QString, QString>> order(names.begin(), names.end());
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    // The names hold a $, which an unescaped pattern would take as the end of the text.
    for (const auto& [index, columns] : order)
        plan.replace(
            QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(index))),
            columns + QLatin1Char(')'));
    return plan;
}

} // namespace schema_test
