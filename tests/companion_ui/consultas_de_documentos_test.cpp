#include <gtest/gtest.h>

#include <QLineEdit>
#include <QtTest/QTest>

#include "companion/core/globals.h"
#include "companion/core/reversion_de_documentos.h"
#include "companion/ui/consultas_de_documentos.h"
#include "companion/ui/w_consulta_rapida_documentos.h"
#include "companion/ui/w_consulta_reversion_documentos.h"
#include "companion/ui/w_tipos_de_documentos_empresa.h"
#include "menu/m_consultas.h"
#include "menu/ventanas_del_menu.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/message.h"
#include "tests/companion_ui/masters_support.h"

namespace {

// Stands for the entry window: keeps the document key it was opened for.
QString gAbierto;
class EntradaFalsa : public rt::Window {
public:
    EntradaFalsa() {
        setClassName(QStringLiteral("w_documentos_contables"));
        on(QStringLiteral("open"), [](const rt::Args&) {
            gAbierto = rt::message().stringParm;
            return rt::Value();
        });
    }
};

class Consultas : public masters_support::DemoBooksTest {
protected:
    void SetUp() override {
        DemoBooksTest::SetUp();
        rt::registerClass<EntradaFalsa>(QStringLiteral("w_documentos_contables"));
        gAbierto.clear();
    }
    // The key of a month of the demo year ("07" for July 2024).
    QString mes(int m) {
        return scalar("select pm.id_periodo_mensual from periodos_mensuales pm "
                      "join periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
                      "where pa.idf_empresa = ? and pa.ano = '2024' and pm.correlativo = ?",
                      {rt::Value(demo), rt::Value(m)})
            .toString()
            .trimmed();
    }
    QString documento(const QString& where, const QList<rt::Value>& p = {}) {
        QList<rt::Value> params{rt::Value(demo)};
        params += p;
        return scalar("select first 1 dc.id_documento_contable from documentos_contables dc "
                      "join periodos_mensuales pm on pm.id_periodo_mensual = dc.idf_periodo_mensual "
                      "where dc.idf_empresa = ? and " +
                          where + " order by dc.id_documento_contable",
                      params)
            .toString()
            .trimmed();
    }
    long long cuantos(const QString& sql, const QList<rt::Value>& p = {}) {
        return scalar(sql, p).toLongLong();
    }
};

// --- the reversal -------------------------------------------------------------------------

TEST_F(Consultas, ReversalMirrorsEveryLineBalancedAndLinkedInOneStep) {
    const QString julio = mes(7);
    const QString original =
        documento("pm.id_periodo_mensual = ? and dc.estado_del_documento = '1' and "
                  "(select count(*) from detalles_de_diario d "
                  "where d.idf_documento_contable = dc.id_documento_contable) >= 2",
                  {rt::Value(julio)});
    ASSERT_FALSE(original.isEmpty());
    const long long contador = cuantos(
        "select sq_doctos_en_periodo from periodos_mensuales where id_periodo_mensual = ?",
        {rt::Value(julio)});

    const ReversionDeDocumento r =
        f_revertir_documento(&tr(), demo, original, julio, QStringLiteral("contador"));
    ASSERT_FALSE(r.id_reversion.isEmpty()) << qPrintable(r.error);
    EXPECT_EQ(r.secuencia, contador + 1);
    const rt::Value id(r.id_reversion);
    EXPECT_EQ(scalar("select idf_documento_anulacion from documentos_contables "
                     "where id_documento_contable = ?",
                     {rt::Value(original)})
                  .toString()
                  .trimmed(),
              r.id_reversion);
    EXPECT_EQ(scalar("select secuencia from documentos_contables where id_documento_contable = ?",
                     {id})
                  .toLongLong(),
              contador + 1);
    EXPECT_TRUE(scalar("select descripcion from documentos_contables "
                       "where id_documento_contable = ?",
                       {id})
                    .toString()
                    .startsWith(QStringLiteral("Reversión de ")));
    // The books' rules on the mirror: balanced to the cent, each line's amount debe - haber,
    // each on the original's account with the sides swapped.
    EXPECT_EQ(cuantos("select count(*) from detalles_de_diario where idf_documento_contable = ?",
                      {id}),
              cuantos("select count(*) from detalles_de_diario where idf_documento_contable = ?",
                      {rt::Value(original)}));
    EXPECT_EQ(scalar("select sum(cantidad) from detalles_de_diario where idf_documento_contable = ?",
                     {id})
                  .toDecimal()
                  .isZero(),
              true);
    EXPECT_EQ(cuantos("select count(*) from detalles_de_diario where idf_documento_contable = ? "
                      "and (cantidad <> debe - haber or idf_cuenta_contable is null)",
                      {id}),
              0);
    // Together the two leave every account as it was before the original.
    EXPECT_EQ(cuantos("select count(*) from (select idf_cuenta_contable, sum(cantidad) s, "
                      "sum(debe) - sum(haber) h from detalles_de_diario "
                      "where idf_documento_contable in (?, ?) group by idf_cuenta_contable "
                      "having sum(cantidad) <> 0 or sum(debe) <> sum(haber))",
                      {rt::Value(original), id}),
              0);

    // A second reversal is refused and writes nothing.
    const long long documentos =
        cuantos("select count(*) from documentos_contables where idf_empresa = ?", {rt::Value(demo)});
    const ReversionDeDocumento otra =
        f_revertir_documento(&tr(), demo, original, julio, QStringLiteral("contador"));
    EXPECT_TRUE(otra.id_reversion.isEmpty());
    EXPECT_TRUE(otra.error.contains(QStringLiteral("ya fue revertido"))) << qPrintable(otra.error);
    EXPECT_EQ(cuantos("select count(*) from documentos_contables where idf_empresa = ?",
                      {rt::Value(demo)}),
              documentos);
}

struct Rechazo {
    const char* name;
    const char* documento; // where clause picking the original
    int mesDestino;        // 0: a key of no month of the company
    const char* texto;     // what the refusal says
};

class RechazosDeReversion : public Consultas, public ::testing::WithParamInterface<Rechazo> {};

TEST_P(RechazosDeReversion, NothingIsWrittenAndTheUserIsToldWhy) {
    const Rechazo& c = GetParam();
    const QString original = documento(QString::fromUtf8(c.documento));
    ASSERT_FALSE(original.isEmpty());
    const QString destino = c.mesDestino ? mes(c.mesDestino) : QStringLiteral("000000000000");
    const long long documentos = cuantos("select count(*) from documentos_contables");
    const long long lineas = cuantos("select count(*) from detalles_de_diario");
    const long long contador =
        cuantos("select coalesce(sum(sq_doctos_en_periodo), 0) from periodos_mensuales");
    const ReversionDeDocumento r =
        f_revertir_documento(&tr(), demo, original, destino, QStringLiteral("contador"));
    EXPECT_TRUE(r.id_reversion.isEmpty());
    EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.texto))) << qPrintable(r.error);
    EXPECT_EQ(cuantos("select count(*) from documentos_contables"), documentos);
    EXPECT_EQ(cuantos("select count(*) from detalles_de_diario"), lineas);
    EXPECT_EQ(cuantos("select coalesce(sum(sq_doctos_en_periodo), 0) from periodos_mensuales"),
              contador);
}

INSTANTIATE_TEST_SUITE_P(
    Consultas, RechazosDeReversion,
    ::testing::Values(
        Rechazo{"Anulado", "dc.estado_del_documento = '2'", 7, "anulado"},
        Rechazo{"YaRevertido", "dc.idf_documento_anulacion is not null", 7, "ya fue revertido"},
        Rechazo{"OriginalEnMesCerrado",
                "pm.periodo_abierto = 'N' and dc.estado_del_documento = '1' and "
                "dc.idf_documento_anulacion is null",
                7, "periodo cerrado"},
        Rechazo{"DestinoCerrado",
                "pm.periodo_abierto = 'S' and dc.estado_del_documento = '1' and "
                "dc.idf_documento_anulacion is null",
                6, "está cerrado"},
        Rechazo{"DestinoDeOtraEmpresa",
                "pm.periodo_abierto = 'S' and dc.estado_del_documento = '1' and "
                "dc.idf_documento_anulacion is null",
                0, "no es de la empresa"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Consultas, ReversalWindowFindsMarksAndReversesThroughThePeriodChooser) {
    m_consultas menu(nullptr);
    ASSERT_TRUE(menu.m_consultayreversiondedocumentos->choose());
    rt::test::processPosted();
    ASSERT_TRUE(gw_consulta_reversion_documentos);
    auto* w = static_cast<w_consulta_reversion_documentos*>(gw_consulta_reversion_documentos.data());
    // Chosen again, the same window comes forward.
    ASSERT_TRUE(menu.m_consultayreversiondedocumentos->choose());
    EXPECT_EQ(gw_consulta_reversion_documentos.data(), w);

    // May: the mistaken reclassification shows reversed, its reversal as one.
    w->sle_desde->setText(QStringLiteral("01/05/2024"));
    w->sle_hasta->setText(QStringLiteral("31/05/2024"));
    ASSERT_GT(w->wf_buscar(), 0);
    const long revertido = w->dw_1->find(QStringLiteral("estado = 'REVERTIDO'"), 1,
                                         w->dw_1->rowCount());
    ASSERT_GT(revertido, 0);
    EXPECT_GT(w->dw_1->find(QStringLiteral("estado = 'REVERSIÓN'"), 1, w->dw_1->rowCount()), 0);
    dialogs.answer(QStringLiteral("Reversión"), 1);
    EXPECT_EQ(w->wf_revertir(revertido), -1);
    EXPECT_TRUE(dialogs.last() && dialogs.last()->text.contains(QStringLiteral("ya fue revertido")));

    // A July entry goes into July; its lines show below it.
    const QString julio = mes(7);
    w->sle_desde->setText(QStringLiteral("01/07/2024"));
    w->sle_hasta->setText(QStringLiteral("31/07/2024"));
    ASSERT_GT(w->wf_buscar(), 0);
    const long fila = w->dw_1->find(QStringLiteral("estado = ''"), 1, w->dw_1->rowCount());
    ASSERT_GT(fila, 0);
    w->wf_mostrar_detalles(fila);
    EXPECT_GE(w->dw_2->rowCount(), 2);
    const QString id = w->dw_1->getItem(fila, QStringLiteral("id_documento_contable")).toString();
    responses.on("w_seleccion_periodo_de_trabajo",
                 [julio](rt::Window* v) { rt::closeWithReturn(v, rt::Value(julio)); });
    dialogs.answer(QStringLiteral("Confirmación"), 1).answer(QStringLiteral("Reversión"), 1);
    EXPECT_EQ(w->wf_revertir(fila), 1);
    EXPECT_FALSE(scalar("select idf_documento_anulacion from documentos_contables "
                        "where id_documento_contable = ?",
                        {rt::Value(id)})
                     .isNull());
    // "No" at the question writes nothing.
    const long otra = w->dw_1->find(QStringLiteral("estado = ''"), 1, w->dw_1->rowCount());
    ASSERT_GT(otra, 0);
    const long long documentos = cuantos("select count(*) from documentos_contables");
    responses.on("w_seleccion_periodo_de_trabajo",
                 [julio](rt::Window* v) { rt::closeWithReturn(v, rt::Value(julio)); });
    dialogs.answer(QStringLiteral("Confirmación"), 2);
    EXPECT_EQ(w->wf_revertir(otra), 0);
    EXPECT_EQ(cuantos("select count(*) from documentos_contables"), documentos);
}

TEST_F(Consultas, ReversalFiltersRefuseBadDatesAndKeepTheRows) {
    rt::WindowPtr var;
    ASSERT_EQ(rt::open(var, QStringLiteral("w_consulta_reversion_documentos")), 1);
    auto* w = static_cast<w_consulta_reversion_documentos*>(var.data());
    rt::test::processPosted();
    ASSERT_GT(w->wf_buscar(), 0);
    const long filas = w->dw_1->rowCount();
    for (const auto& [desde, hasta] : {std::pair{"31/02/2024", ""}, std::pair{"31/07/2024", "01/07/2024"}}) {
        w->sle_desde->setText(QString::fromLatin1(desde));
        w->sle_hasta->setText(QString::fromLatin1(hasta));
        dialogs.answer(QStringLiteral("Advertencia"), 1);
        EXPECT_EQ(w->wf_buscar(), -1) << desde;
        EXPECT_EQ(w->dw_1->rowCount(), filas) << desde;
    }
    // Quotes and "%" are looked for as typed, never as SQL.
    w->sle_desde->clear();
    w->sle_hasta->clear();
    w->sle_numero->setText(QStringLiteral("1' or '1'='1"));
    EXPECT_EQ(w->wf_buscar(), 0);
}

// --- the quick query -----------------------------------------------------------------------

struct Rapida {
    const char* name;
    const char* columna; // the column of a demo document whose value is typed
    bool formato;        // the amount typed with thousands separators
};

class ConsultaRapida : public Consultas, public ::testing::WithParamInterface<Rapida> {};

TEST_P(ConsultaRapida, FindsTheDocumentNewestFirst) {
    const Rapida& c = GetParam();
    const QString id = documento(QStringLiteral("dc.valor >= 1000 and dc.numero is not null and "
                                                "dc.nit is not null and dc.serie is not null"));
    ASSERT_FALSE(id.isEmpty());
    const rt::Value v = scalar(QStringLiteral("select %1 from documentos_contables "
                                              "where id_documento_contable = ?")
                                   .arg(QString::fromLatin1(c.columna)),
                               {rt::Value(id)});
    QString texto = v.toString().trimmed();
    if (c.formato)
        texto = v.toDecimal().format(QStringLiteral("###,###,##0.00"));
    rt::WindowPtr var;
    ASSERT_EQ(rt::open(var, QStringLiteral("w_consulta_rapida_documentos")), 1);
    auto* w = static_cast<w_consulta_rapida_documentos*>(var.data());
    const long n = w->wf_buscar(texto);
    ASSERT_GT(n, 0) << qPrintable(texto);
    EXPECT_GT(w->dw_1->find(QStringLiteral("id_documento_contable = '") + id + "'", 1, n), 0);
    for (long fila = 2; fila <= n; ++fila)
        EXPECT_GE(w->dw_1->getItem(fila - 1, QStringLiteral("fecha")).toDate(),
                  w->dw_1->getItem(fila, QStringLiteral("fecha")).toDate());
}

INSTANTIATE_TEST_SUITE_P(Consultas, ConsultaRapida,
                         ::testing::Values(Rapida{"Numero", "numero", false},
                                           Rapida{"Serie", "serie", false},
                                           Rapida{"SerieNumero", "serie || '-' || numero", false},
                                           Rapida{"Nit", "lower(nit)", false},
                                           Rapida{"Monto", "valor", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Consultas, QuickQueryEnterOpensTheDocumentAndOddTextFindsNothing) {
    m_consultas menu(nullptr);
    EXPECT_EQ(menu.m_consultarapidadedocumentos->shortcut(), 256 + 82);
    ASSERT_TRUE(menu.m_consultarapidadedocumentos->choose());
    ASSERT_TRUE(gw_consulta_rapida_documentos);
    auto* w = static_cast<w_consulta_rapida_documentos*>(gw_consulta_rapida_documentos.data());
    const QString id = documento(
        QStringLiteral("pm.periodo_abierto = 'S' and dc.numero is not null and dc.serie is not null"));
    const QString numero =
        scalar("select numero from documentos_contables where id_documento_contable = ?",
               {rt::Value(id)})
            .toString()
            .trimmed();
    w->sle_buscar->setText(numero);
    QTest::keyClick(w->sle_buscar, Qt::Key_Return);
    rt::test::processPosted();
    const long fila = w->dw_1->find(QStringLiteral("id_documento_contable = '") + id + "'", 1,
                                    w->dw_1->rowCount());
    ASSERT_GT(fila, 0);
    w->dw_1->setRow(fila);
    EXPECT_EQ(w->wf_abrir(fila), 1);
    EXPECT_EQ(gAbierto, id);
    for (const char* raro : {"%", "' or 1=1 --", "ñandú", ""})
        EXPECT_EQ(w->wf_buscar(QString::fromUtf8(raro)), 0) << raro;
}

// --- the document types and the company they need ----------------------------------------

TEST_F(Consultas, DocumentTypesListTheCompanysTypesWithMaskedAccounts) {
    gs_mascara_cuenta = QStringLiteral("#-#-##-##-###");
    m_consultas menu(nullptr);
    EXPECT_EQ(menu.m_tiposdedocumentosdelaempresa->shortcut(), 256 + 79);
    ASSERT_TRUE(menu.m_tiposdedocumentosdelaempresa->choose());
    ASSERT_TRUE(gw_tipos_de_documentos_empresa);
    auto* w = static_cast<w_tipos_de_documentos_empresa*>(gw_tipos_de_documentos_empresa.data());
    EXPECT_EQ(w->dw_1->rowCount(),
              cuantos("select count(*) from documentos where idf_empresa = ?", {rt::Value(demo)}));
    const long fila = w->dw_1->find(QStringLiteral("not isnull(cuenta_docto)"), 1,
                                    w->dw_1->rowCount());
    ASSERT_GT(fila, 0);
    const QString id = w->dw_1->getItem(fila, QStringLiteral("id_documento")).toString();
    EXPECT_EQ(w->dw_1->getItem(fila, QStringLiteral("cuenta_docto")).toString().trimmed(),
              scalar("select c.cuenta from documentos d join cuentas_contables c "
                     "on c.id_cuenta_contable = d.idf_cuenta_contable_docto "
                     "where d.id_documento = ?",
                     {rt::Value(id)})
                  .toString()
                  .trimmed());
    EXPECT_EQ(w->dw_1->describe(QStringLiteral("cuenta_docto.editmask.mask")), gs_mascara_cuenta);
}

TEST_F(Consultas, WithoutACompanyEachWindowSaysSoAndCloses) {
    gs_id_empresa.clear();
    for (const char* clase : {"w_consulta_rapida_documentos", "w_tipos_de_documentos_empresa",
                              "w_consulta_reversion_documentos"}) {
        dialogs.answer(QStringLiteral("Advertencia"), 1);
        rt::WindowPtr var;
        rt::open(var, QString::fromLatin1(clase));
        rt::test::processPosted();
        EXPECT_FALSE(var) << clase;
        EXPECT_EQ(dialogs.pendingAnswers(), 0) << clase;
    }
}

} // namespace
