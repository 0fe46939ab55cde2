// The journal's and the pivot export's readers, which sort each month's documents by their keys
// alone and read them afterwards by record key, give row for row what their bodies before gave
// (taken from the released scripts), on the demo books with documents the plain cases miss: a
// voided document without lines, a line without description, entry numbers out of date order,
// an undated document, two lines on one account; over a year, one month, two months and an
// inverted range. The plans their speed rests on are pinned.

#include <algorithm>
#include <map>
#include <memory>

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "runtime/db/migrations.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/test/temp_database.h"
#include "schema_test_support.h"
#include "tests/support/bases_preparadas.h"

using namespace schema_test;

namespace {

class DiarioYExportacion : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db_ = std::make_unique<rt::test::TempDatabase>(test_support::librosDeDemostracion());
        if (!db_->isValid()) {
            error_ = db_->error();
            return;
        }
        rt::Transaction& t = db_->transaction();
        empresa_ = scalar(t, "select id_empresa from empresas").toString();
        const struct {
            const char* script;
            const char* objeto;
        } anteriores[] = {
            {"0065_libro_diario_por_periodos.sql", "sp_libro_diario"},
            {"0057_movimiento_y_exportacion_contable.sql", "sp_exportacion_contable"}};
        for (const auto& a : anteriores) {
            const QString sql =
                releasedBody(QString::fromLatin1(a.script), QString::fromLatin1(a.objeto),
                             {QString::fromLatin1(a.objeto)});
            if (sql.isEmpty() || t.execute(sql) != 0 || !t.commit()) {
                error_ = QStringLiteral("%1: %2").arg(QLatin1String(a.objeto), t.sqlErrText());
                return;
            }
        }
        // In July: a voided document without lines; entry numbers out of date order; an
        // undated one; a line without description and two lines on one account. In August
        // one document of a NIT nobody registered.
        const char* extras =
            "execute block as "
            "declare e varchar(20); declare a varchar(20); declare b varchar(20); "
            "declare pd varchar(20); declare d varchar(20); declare m7 varchar(20); "
            "declare m8 varchar(20); "
            "declare procedure mes (e varchar(20), c smallint) returns (id varchar(20)) as "
            "begin select pm.id_periodo_mensual from periodos_mensuales pm join "
            "periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
            "where pa.idf_empresa = :e and pa.ano = 2024 and pm.correlativo = :c into id; "
            "suspend; end "
            "declare procedure doc (tipo varchar(20), pm varchar(20), f date, est char(1), "
            "s integer, n integer, nit varchar(20)) returns (id varchar(20)) as begin "
            "id = lpad(gen_id(gen_llaves, 1), 12, '0'); "
            "insert into documentos_contables (id_documento_contable, idf_documento, "
            "idf_periodo_mensual, fecha, estado_del_documento, secuencia, serie, numero, nit, "
            "nombre, descripcion) values (:id, :tipo, :pm, :f, :est, :s, 'X', :n, :nit, "
            "'Nombre ' || :n, 'Extra ' || :n); end "
            "declare procedure lin (d varchar(20), c varchar(20), debe numeric(18,2), "
            "haber numeric(18,2), txt varchar(50)) as begin "
            "insert into detalles_de_diario (id_detalle_de_diario, idf_documento_contable, "
            "idf_cuenta_contable, debe, haber, descripcion) values "
            "(lpad(gen_id(gen_llaves, 1), 12, '0'), :d, :c, :debe, :haber, :txt); end "
            "begin "
            "e = (select id_empresa from empresas); "
            "m7 = (select id from mes(:e, 7)); m8 = (select id from mes(:e, 8)); "
            "a = (select first 1 id_cuenta_contable from cuentas_contables where "
            "idf_empresa = :e and uso_de_la_cuenta = 'D' order by cuenta); "
            "b = (select first 1 id_cuenta_contable from cuentas_contables where "
            "idf_empresa = :e and uso_de_la_cuenta = 'D' order by cuenta desc); "
            "pd = (select id_documento from documentos where idf_empresa = :e and "
            "abreviatura = 'PD'); "
            "execute procedure doc(:pd, :m7, date '2024-07-20', '2', 950, 1, null) "
            "returning_values d; "
            "execute procedure doc(:pd, :m7, date '2024-07-22', '1', 951, 2, '1234567-8') "
            "returning_values d; "
            "execute procedure lin(:d, :b, 0, 30, 'Segunda'); "
            "execute procedure lin(:d, :a, 10, 0, null); "
            "execute procedure lin(:d, :a, 20, 0, 'Misma cuenta'); "
            "execute procedure doc(:pd, :m7, date '2024-07-03', '1', 953, 3, null) "
            "returning_values d; "
            "execute procedure lin(:d, :a, 7.5, 0, 'Antes'); "
            "execute procedure lin(:d, :b, 0, 7.5, 'Antes'); "
            "execute procedure doc(:pd, :m7, null, '1', 952, 4, null) returning_values d; "
            "execute procedure lin(:d, :a, 1, 0, 'Sin fecha'); "
            "execute procedure lin(:d, :b, 0, 1, 'Sin fecha'); "
            "execute procedure doc(:pd, :m8, date '2024-08-09', '1', 954, 5, '999999-9') "
            "returning_values d; "
            "execute procedure lin(:d, :a, 4.25, 0, 'Agosto'); "
            "execute procedure lin(:d, :b, 0, 4.25, 'Agosto'); "
            "end";
        if (t.execute(QString::fromLatin1(extras)) != 0 || !t.commit()) {
            error_ = QStringLiteral("extras: ") + t.sqlErrText();
            return;
        }
        listo_ = true;
    }
    static void TearDownTestSuite() { db_.reset(); }
    void SetUp() override { ASSERT_TRUE(listo_) << qPrintable(error_); }
    static rt::Transaction& t() { return db_->transaction(); }
    static QString periodo(int correlativo) {
        return scalar(t(),
                      "select id_periodo_mensual from sp_periodos_de_empresa(?) "
                      "where numero_de_periodo = ?",
                      {empresa_, 202400 + correlativo})
            .toString();
    }
    // The rows of the current and of the earlier body, compared; their number.
    qsizetype iguales(const QString& sql, const QList<rt::Value>& p) {
        const QStringList a = rowTexts(t(), sql.arg(QString()), p);
        const QStringList b = rowTexts(t(), sql.arg(QStringLiteral("_ant")), p);
        EXPECT_EQ(a.size(), b.size());
        EXPECT_EQ(a, b) << qPrintable(firstDifference(a, b));
        t().commit();
        return a.size();
    }

    static std::unique_ptr<rt::test::TempDatabase> db_;
    static QString empresa_, error_;
    static bool listo_;
};

std::unique_ptr<rt::test::TempDatabase> DiarioYExportacion::db_;
QString DiarioYExportacion::empresa_;
QString DiarioYExportacion::error_;
bool DiarioYExportacion::listo_ = false;

struct Rango {
    const char* nombre;
    int desde, hasta; // months of 2024
    qsizetype minimo; // rows at least
};

const Rango kRangos[] = {
    {"year", 1, 13, 10}, {"july", 7, 7, 8}, {"july_august", 7, 8, 10}, {"inverted", 8, 7, 0}};

// Every column the journal gave before it could be read in parts.
const char* kColumnasDelDiario =
    "numero_de_periodo, periodo, id_documento_contable, secuencia, fecha, tipo, documento, nit, "
    "nombre, descripcion, estado_del_documento, cuenta, nombre_de_la_cuenta, detalle, debe, "
    "haber, id_detalle_de_diario";

TEST_F(DiarioYExportacion, TheJournalGivesTheRowsItGaveBefore) {
    for (const Rango& r : kRangos)
        for (const char* porFecha : {"N", "S"}) {
            SCOPED_TRACE(std::string(r.nombre) + " by date " + porFecha);
            const int desde = r.desde, hasta = r.hasta;
            const qsizetype n =
                iguales(QStringLiteral("select %1 from sp_libro_diario%2(?, ?, ?, ?)")
                            .arg(QLatin1String(kColumnasDelDiario), QStringLiteral("%1")),
                        {empresa_, periodo(desde), periodo(hasta), QString::fromLatin1(porFecha)});
            EXPECT_GE(n, r.minimo);
            if (!r.minimo) {
                EXPECT_EQ(n, 0);
            }
        }
}

// Every column the export gave before it could be read in parts.
const char* kColumnasDeLaExportacion =
    "id_documento_contable, ano, mes, periodo, tipo, serie, numero, fecha, nit, razon_social, "
    "descripcion_del_documento, cuenta, nombre_de_la_cuenta, nivel_1, nivel_2, nivel_3, "
    "nivel_4, clasificacion, debe, haber, neto";

TEST_F(DiarioYExportacion, TheExportGivesTheRowsItGaveBefore) {
    for (const Rango& r : kRangos) {
        SCOPED_TRACE(r.nombre);
        const int desde = r.desde, hasta = std::min(r.hasta, 12);
        const qsizetype n =
            iguales(QStringLiteral("select %1 from sp_exportacion_contable%2(?, ?, ?)")
                        .arg(QLatin1String(kColumnasDeLaExportacion), QStringLiteral("%1")),
                    {empresa_, periodo(desde), periodo(hasta)});
        EXPECT_GE(n, r.minimo);
        if (!r.minimo) {
            EXPECT_EQ(n, 0);
        }
    }
}

// Read in two and in three parts the export gives each part every n-th month of the range
// from the part's own on, in the months' order, and the parts merged by the months' numbers
// are the whole export, row for row and column for column.
TEST_F(DiarioYExportacion, TheExportReadInPartsMergesBackIntoTheWhole) {
    const QString sql = QStringLiteral("select * from sp_exportacion_contable(?, ?, ?, ?, ?)");
    for (const Rango& r : {Rango{"year", 1, 12, 0}, Rango{"june_august", 6, 8, 0}}) {
        const QList<rt::Value> p = {empresa_, periodo(r.desde), periodo(r.hasta)};
        const QStringList entero = rowTexts(t(), sql, QList<rt::Value>(p) << 1 << 1);
        EXPECT_FALSE(entero.isEmpty());
        for (int n : {2, 3}) {
            SCOPED_TRACE(std::string(r.nombre) + " in " + std::to_string(n));
            const RowsInParts partes = rowsInParts(t(), sql, p, n);
            EXPECT_EQ(partes.rows, entero) << qPrintable(firstDifference(partes.rows, entero));
            EXPECT_FALSE(partes.perPart.contains(0));
        }
    }
    t().commit();
}

// The journal alike, ordered by entry number and by date.
TEST_F(DiarioYExportacion, TheJournalReadInPartsMergesBackIntoTheWhole) {
    for (const char* porFecha : {"N", "S"})
        for (const Rango& r : {Rango{"year", 1, 13, 0}, Rango{"june_august", 6, 8, 0}}) {
            const QString sql =
                QStringLiteral("select * from sp_libro_diario(?, ?, ?, '%1', ?, ?)").arg(porFecha);
            const QList<rt::Value> p = {empresa_, periodo(r.desde), periodo(r.hasta)};
            const QStringList entero = rowTexts(t(), sql, QList<rt::Value>(p) << 1 << 1);
            EXPECT_FALSE(entero.isEmpty());
            for (int n : {2, 3}) {
                SCOPED_TRACE(std::string(r.nombre) + " by date " + porFecha + " in " +
                             std::to_string(n));
                const RowsInParts partes = rowsInParts(t(), sql, p, n);
                EXPECT_EQ(partes.rows, entero) << qPrintable(firstDifference(partes.rows, entero));
                EXPECT_FALSE(partes.perPart.contains(0));
            }
        }
    expectPartsOutsideGiveNothingAndNullsOne(
        t(), QStringLiteral("select * from sp_libro_diario(?, ?, ?, 'N'%1)"), QString(),
        {empresa_, periodo(7), periodo(9)});
    t().commit();
}

TEST_F(DiarioYExportacion, TheExportPartsOutsideGiveNothingAndNullsCountAsOne) {
    expectPartsOutsideGiveNothingAndNullsOne(
        t(), QStringLiteral("select * from sp_exportacion_contable(?, ?, ?%1)"), QString(),
        {empresa_, periodo(7), periodo(9)});
    t().commit();
}

// What both bodies could get wrong alike: the voided document without lines stands once at
// zero in the journal and not at all in the export; the line without description keeps its
// place; the documents come by entry number, their lines by key.
TEST_F(DiarioYExportacion, TheAddedDocumentsStandWhereTheBookPutsThem) {
    const QList<Row> d =
        rows(t(),
             "select dc.numero, j.estado_del_documento, j.cuenta, j.debe, j.haber, j.detalle "
             "from "
             "sp_libro_diario(?, ?, ?, 'N') j join documentos_contables dc on "
             "dc.id_documento_contable = j.id_documento_contable where dc.serie = 'X'",
             {empresa_, periodo(7), periodo(7)});
    QStringList vistas;
    for (const Row& f : d)
        vistas << f[0].toString() + QLatin1Char(':') +
                      (f[5].isNull() ? QStringLiteral("-") : f[5].toString());
    EXPECT_EQ(vistas, (QStringList{"1:-", "2:Segunda", "2:-", "2:Misma cuenta", "4:Sin fecha",
                                   "4:Sin fecha", "3:Antes", "3:Antes"}));
    ASSERT_FALSE(d.isEmpty());
    EXPECT_EQ(d[0][1].toString(), QStringLiteral("2"));
    EXPECT_TRUE(d[0][2].isNull());
    EXPECT_EQ(d[0][3].toDouble(), 0.0);
    EXPECT_EQ(d[0][4].toDouble(), 0.0);
    EXPECT_EQ(scalar(t(),
                     "select count(*) from sp_exportacion_contable(?, ?, ?) x join "
                     "documentos_contables dc on dc.id_documento_contable = "
                     "x.id_documento_contable where dc.serie = 'X' and dc.numero = '1'",
                     {empresa_, periodo(7), periodo(7)})
                  .toInt(),
              0);
    const QList<Row> sinRegistro =
        rows(t(),
             "select razon_social, debe, haber, neto from sp_exportacion_contable(?, ?, ?) "
             "where serie = 'X' and numero = '5' order by debe desc",
             {empresa_, periodo(8), periodo(8)});
    ASSERT_EQ(sinRegistro.size(), 2);
    EXPECT_EQ(sinRegistro[0][0].toString(), QStringLiteral("Nombre 5"));
    EXPECT_EQ(sinRegistro[0][3].toDouble(), 4.25);
    EXPECT_EQ(sinRegistro[1][3].toDouble(), -4.25);
    t().commit();
}

class PlanesDelDiario : public DiarioYExportacion,
                        public ::testing::WithParamInterface<PlanInterno> {};

// The documents' statements inside the readers, prepared alone: the month's documents sorted
// by key through the month's index, then each read by its record key and its type by its key.
TEST_P(PlanesDelDiario, EachSortsTheMonthsDocumentsByKeyAndReadsThemOnce) {
    const QString plan = readablePlan(t(), QString::fromLatin1(GetParam().sql));
    EXPECT_EQ(plan, QString::fromLatin1(GetParam().plan)) << qPrintable(plan);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Lectores, PlanesDelDiario,
    ::testing::Values(
        PlanInterno{
            "diario",
            "select dc.id_documento_contable, d.nombre from (select dc.rdb$db_key llave "
            "from documentos_contables dc where dc.idf_periodo_mensual = ? order by "
            "iif(? = 'S', dc.fecha, null), dc.secuencia, dc.fecha, "
            "dc.id_documento_contable) o left join documentos_contables dc on "
            "dc.rdb$db_key = o.llave left join documentos d on d.id_documento = "
            "dc.idf_documento",
            "PLAN JOIN (JOIN (SORT (O DC INDEX (documentos_contables(idf_periodo_mensual))), "
            "DC INDEX ()), D INDEX (documentos(id_documento)))"},
        PlanInterno{"exportacion",
                    "select dc.id_documento_contable, t.abreviatura, n.razon_social from "
                    "(select dc.rdb$db_key llave from documentos_contables dc where "
                    "dc.idf_periodo_mensual = ? and dc.idf_empresa = ? order by dc.fecha, "
                    "dc.id_documento_contable) o left join documentos_contables dc on "
                    "dc.rdb$db_key = o.llave left join documentos t on t.id_documento = "
                    "dc.idf_documento left join nits n on n.nit = dc.nit",
                    "PLAN JOIN (JOIN (JOIN (SORT (O DC INDEX "
                    "(documentos_contables(idf_periodo_mensual))), DC INDEX ()), T INDEX "
                    "(documentos(id_documento))), N INDEX (nits(nit)))"}),
    [](const ::testing::TestParamInfo<PlanInterno>& i) { return std::string(i.param.lector); });
