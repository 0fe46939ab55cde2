/*
 * Checks how documents get their fiscal class, first through the static function that decides it
 * and then through the window that rewrites clase_fiscal in the table. Test documents are inserted
 * with the class "ZZ", which the function is not expected to return, so a "ZZ" read back means
 * that the run left the document alone or was rolled back. correr() opens the window, which does
 * its work without a click and closes itself. The last tests repeat a run under users with
 * different rights.
 */
#include <gtest/gtest.h>

#include "documents/w_actualiza_pequenos_contribuyentes.h"
#include "companion/core/globals.h"
#include "runtime/db/transaction.h"
#include "tests/documents/tipos_support.h"

namespace {

struct Clase {
    const char* name;
    QString forma;
    QString es_pc;
    QDate fecha;
    QString serie;
    const char* clase;
};

class ClaseFiscal : public ::testing::TestWithParam<Clase> {};

// The form decides first: 2, 3 and 7 give NC, 8 gives ND, and 0 stays FC even with a long series.
// For 1 and 6 a series of ten characters gives FCE, also for a small taxpayer. Only after that
// does form 6 with es_pc "S" and a date in the range give FPC. Null values end as FC.
TEST_P(ClaseFiscal, FollowsTheFormTheSmallTaxpayerTheDateAndTheSeries) {
    const Clase& c = GetParam();
    EXPECT_EQ(
        w_actualiza_pequenos_contribuyentes::wf_clase_fiscal(c.forma, c.es_pc, c.fecha, c.serie),
        c.clase);
}

// The range includes both its ends: kAbril and kFin still give FPC, while kAntes and kDespues, one
// day outside, give FC.
const QDate kAbril(2012, 4, 1);
const QDate kFin(2013, 12, 31);
const QDate kDespues(2014, 1, 1);
const QDate kAntes(2012, 3, 31);
// Nine and ten characters, the two sides of the limit for a long series.
const QString kNueve = QStringLiteral("A12345678");
const QString kDiez = QStringLiteral("A123456789");

INSTANTIATE_TEST_SUITE_P(
    Casos, ClaseFiscal,
    ::testing::Values(Clase{"Venta", "1", "S", kAbril, "A", "FC"},
                      Clase{"NotaCreditoVenta", "2", "N", kAbril, kDiez, "NC"},
                      Clase{"NotaDebitoVentaEsNC", "3", "N", kAbril, kDiez, "NC"},
                      Clase{"PequenoPrimerDia", "6", "S", kAbril, kNueve, "FPC"},
                      Clase{"PequenoUltimoDia", "6", "S", kFin, "", "FPC"},
                      Clase{"PequenoDespues", "6", "S", kDespues, "", "FC"},
                      Clase{"PequenoAntes", "6", "S", kAntes, "", "FC"},
                      Clase{"NoPequeno", "6", "N", kAbril, "", "FC"},
                      Clase{"PequenoVacio", "6", "", kAbril, "", "FC"},
                      Clase{"PequenoNulo", "6", QString(), kAbril, "", "FC"},
                      Clase{"FechaNula", "6", "S", QDate(), "", "FC"},
                      Clase{"PequenoConSerieLarga", "6", "S", kAbril, kDiez, "FCE"},
                      Clase{"VentaSerieLarga", "1", "N", kAbril, kDiez, "FCE"},
                      Clase{"VentaSerieDeNueve", "1", "N", kAbril, kNueve, "FC"},
                      Clase{"SerieNula", "1", "N", kAbril, QString(), "FC"},
                      Clase{"NotaCreditoCompra", "7", "S", kAbril, kDiez, "NC"},
                      Clase{"NotaDebitoCompra", "8", "S", kAbril, kDiez, "ND"},
                      Clase{"SinIva", "0", "S", kAbril, kDiez, "FC"},
                      Clase{"FormaNula", QString(), "S", kAbril, "", "FC"}),
    [](const auto& info) { return std::string(info.param.name); });

class Reclasificacion : public tipos::TiposTest {
protected:
    void SetUp() override {
        TiposTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // tested here before the database is used.
        if (HasFatalFailure())
            return;
        // An open month: a closed one takes no documents.
        periodo = scalar("select first 1 pm.id_periodo_mensual from periodos_mensuales pm join "
                         "periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
                         "where pa.idf_empresa = ? and pm.periodo_abierto = 'S'",
                         {demo})
                      .toString();
        ASSERT_FALSE(periodo.isEmpty());
        ASSERT_EQ(tr().execute("insert into nits (nit, nombre, pequeno_contribuyente) values "
                               "('PC-1', 'Pequeño', 'S')"),
                  0)
            << qPrintable(tr().sqlErrText());
        tr().commit();
    }
    // A document of the demo type with that abbreviation; its fiscal kind starts as "ZZ".
    void documento(const char* id, const char* tipo, const QDate& fecha, const char* nit,
                   const QString& serie) {
        // The type's key comes from the select, by abbreviation within the demo company. The first
        // six parameters fill the new row and the last two pick the type, so their order matters.
        ASSERT_EQ(tr().execute("insert into documentos_contables (id_documento_contable, "
                               "idf_empresa, idf_documento, idf_periodo_mensual, fecha, nit, "
                               "serie, clase_fiscal) select ?, ?, id_documento, ?, ?, ?, ?, 'ZZ' "
                               "from documentos where idf_empresa = ? and abreviatura = ?",
                               {QString::fromLatin1(id), demo, periodo, fecha,
                                QString::fromLatin1(nit), serie, demo, QString::fromLatin1(tipo)}),
                  0)
            << qPrintable(tr().sqlErrText());
        tr().commit();
    }
    // Trimmed so that blanks padding the column do not upset the comparison with "FC" or "NC".
    QString clase(const char* id) {
        return scalar("select clase_fiscal from documentos_contables where "
                      "id_documento_contable = ?",
                      {QString::fromLatin1(id)})
            .toString()
            .trimmed();
    }
    // True when the window is no longer open once posted events have run. It says nothing of
    // success: a failed or refused run closes the window too.
    bool correr() {
        rt::WindowPtr var;
        rt::open(var, "w_actualiza_pequenos_contribuyentes");
        rt::test::processPosted();
        return !(var && var->isOpen());
    }
    QString periodo;
};

// T1 and T2 lie on the first and last day of the range; T2 is FCE and not FPC because of its
// ten-character series. T3, a debit note on a sale, becomes NC. T4 is one day late: the function
// alone would give FC, but the run must not write it.
TEST_F(Reclasificacion, OneRunWritesEveryDocumentOfTheRangeAndCloses) {
    documento("T1", "FCO", QDate(2012, 4, 1), "PC-1", "A");
    documento("T2", "FCO", QDate(2013, 12, 31), "PC-1", "A123456789");
    documento("T3", "NDV", QDate(2013, 1, 1), "PC-1", "A");
    documento("T4", "FCO", QDate(2014, 1, 1), "PC-1", "A");
    documento("T5", "FV", QDate(2012, 5, 1), "CF", "A12345678");
    EXPECT_TRUE(correr());
    EXPECT_EQ(clase("T1"), "FPC");
    EXPECT_EQ(clase("T2"), "FCE");
    EXPECT_EQ(clase("T3"), "NC");
    EXPECT_EQ(clase("T4"), "ZZ"); // outside the range: not touched
    EXPECT_EQ(clase("T5"), "FC");
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_FALSE(tr().inTransaction()); // committed
}

TEST_F(Reclasificacion, NothingInTheRangeStillEndsAndCloses) {
    EXPECT_TRUE(correr());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A failed update ends the run: the database's text is shown and nothing of it stays.
TEST_F(Reclasificacion, FailedUpdateShowsTheErrorAndKeepsNothing) {
    // The constraint refuses only FCE, so of the three documents just T2 fails, by its
    // ten-character series. T1 and T3 would be accepted, and finding them still "ZZ" shows that
    // the whole run was undone and not just the failing row.
    ASSERT_EQ(tr().executeImmediate("alter table documentos_contables add constraint ck_prueba "
                                    "check (clase_fiscal is distinct from 'FCE')"),
              0)
        << qPrintable(tr().sqlErrText());
    tr().commit();
    documento("T1", "FCO", QDate(2012, 4, 1), "PC-1", "A");
    documento("T2", "FV", QDate(2012, 4, 1), "CF", "A123456789");
    documento("T3", "FV", QDate(2012, 4, 1), "CF", "A");
    dialogs.answer("Error");
    EXPECT_TRUE(correr());
    // Firebird stores unquoted names in upper case, so the comparison ignores case.
    EXPECT_TRUE(dialogs.last()->text.contains("CK_PRUEBA", Qt::CaseInsensitive))
        << qPrintable(dialogs.last()->text);
    EXPECT_EQ(clase("T1"), "ZZ");
    EXPECT_EQ(clase("T3"), "ZZ");
}

// The run rewrites every company's documents: only admin, or level 9 in every company.
struct Derecho {
    const char* name;
    const char* usuario;
    const char* nivel_demo; // nullptr: no access row in the demo company
    const char* nivel_otra; // the same in a second company
    bool reescribe;
};

class ReclasificacionDerechos : public Reclasificacion,
                                public ::testing::WithParamInterface<Derecho> {};

TEST_P(ReclasificacionDerechos, NeedsLevelNineInEveryCompany) {
    const Derecho& c = GetParam();
    // With a second company, level 9 in the demo company alone is no longer level 9 in all of
    // them.
    ASSERT_EQ(tr().execute("insert into empresas (id_empresa, nombre, nit, formato_cuenta) "
                           "values ('E2', 'Otra', '1234567-9', '#.##')"),
              0)
        << qPrintable(tr().sqlErrText());
    // Puts the user's access to one company into a known state whatever was there before: a level
    // is inserted or replaced, and nullptr deletes the row, so that "no access" is tested as an
    // absent row.
    const auto acceso = [&](const QString& empresa, const char* nivel) {
        if (nivel)
            ASSERT_EQ(
                tr().execute("update or insert into derechos_usuarios (idf_empresa, "
                             "idf_usuario, nivel) values (?, ?, ?) matching "
                             "(idf_empresa, idf_usuario)",
                             {empresa, QString::fromLatin1(c.usuario), QString::fromLatin1(nivel)}),
                0)
                << qPrintable(tr().sqlErrText());
        else
            tr().execute("delete from derechos_usuarios where idf_empresa = ? and "
                         "idf_usuario = ?",
                         {empresa, QString::fromLatin1(c.usuario)});
    };
    acceso(demo, c.nivel_demo);
    acceso(QStringLiteral("E2"), c.nivel_otra);
    tr().commit();
    documento("T1", "FCO", QDate(2012, 4, 1), "PC-1", "A");
    // Set before the run, which judges the rights of the current user. An answer is queued only
    // for a refusal, as a permitted run shows no message.
    gs_usuario = QString::fromLatin1(c.usuario);
    if (!c.reescribe)
        dialogs.answer("Actualización de pequeños contribuyentes");
    EXPECT_TRUE(correr());
    EXPECT_EQ(clase("T1"), c.reescribe ? "FPC" : "ZZ");
    EXPECT_EQ(dialogs.wasShown("hace falta el nivel 9 en todas las empresas"), !c.reescribe);
}

// admin passes without an access row. For the others the lowest company decides: 9 and 9 pass,
// while 9 and 3 fail, and so do 9 and no row at all. Having the same level everywhere is not
// enough when it is 5.
INSTANTIATE_TEST_SUITE_P(
    Usuarios, ReclasificacionDerechos,
    ::testing::Values(Derecho{"Admin", "admin", nullptr, nullptr, true},
                      Derecho{"NueveEnTodas", "contador", "9", "9", true},
                      Derecho{"NueveSoloEnUna", "contador", "9", nullptr, false},
                      Derecho{"NueveYTres", "contador", "9", "3", false},
                      Derecho{"SinNingunAcceso", "contador", nullptr, nullptr, false},
                      Derecho{"NivelCinco", "auxiliar", "5", "5", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
