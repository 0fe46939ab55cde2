// Every way the program writes journal lines or moves documents leaves each line carrying its
// document's company, month, date and state (the readers of an account's lines find them by
// that copy), and the movement totals equal to the lines.

#include <functional>

#include <gtest/gtest.h>

#include <QFile>

#include "companion/core/datos_de_empresa.h"
#include "companion/core/importacion_csv.h"
#include "companion/core/importacion_de_empresa.h"
#include "companion/core/reversion_de_documentos.h"
#include "companion/ui/w_cierre_anual.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "tests/documents/documentos_support.h"

namespace {

// Lines whose copy differs from their document's, in the whole file.
const char* kCopiasDistintas =
    "select count(*) from detalles_de_diario d join documentos_contables dc "
    "on dc.id_documento_contable = d.idf_documento_contable "
    "where d.idf_empresa is distinct from dc.idf_empresa "
    "or d.idf_periodo_mensual is distinct from dc.idf_periodo_mensual "
    "or d.fecha is distinct from dc.fecha "
    "or d.estado_del_documento is distinct from dc.estado_del_documento";

// What the lines hold, copy included, as one figure: a path that wrote lines changes it.
const char* kHuella = "select count(*) || ':' || coalesce(sum(mod(hash(id_detalle_de_diario || "
                      "idf_periodo_mensual || coalesce(cast(fecha as varchar(10)), '-') || "
                      "estado_del_documento || cantidad), 1000003)), 0) from detalles_de_diario";

// The paths are lambdas outside the class hierarchy and receive the fixture by reference, so they
// can reach its public names alone. The using declarations below make the inherited helpers public
// for them; a path that needs another helper of the bases needs it listed here as well.
class LineasYSuDocumento : public documentos_support::DocumentosTest {
public:
    // What each path below uses of the fixture.
    using DemoBooksTest::demo;
    using DemoBooksTest::dir;
    using DemoBooksTest::scalar;
    using DemoBooksTest::tr;
    using DocumentosTest::abrir;
    using DocumentosTest::agregarLinea;
    using DocumentosTest::contar;
    using DocumentosTest::documentoGuardado;
    using DocumentosTest::nuevoDocumento;
    using DocumentosTest::periodo;
    using DocumentosTest::w;
    using UiTest::dialogs;

    // The file name is fixed, so a second call in one test overwrites the first file. The text
    // reaches the disk when `f` is destroyed on return, which closes it before the caller opens
    // the path.
    QString csv(const QByteArray& texto) {
        const QString ruta = dir.filePath(QStringLiteral("documentos.csv"));
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(texto);
        return ruta;
    }
    // A second company with the demo's chart, types and months, for the copy between them.
    void segundaEmpresa() {
        // Parents are inserted before the rows that refer to them. New keys are the demo's with an
        // 'X' in front, so references can be rebuilt without a lookup: annual period K becomes XK,
        // and its months, copied with 'X' || idf_periodo_anual, point to XK. No documents are
        // copied, so E2 starts without journal lines.
        for (const char* s :
             {"insert into empresas (id_empresa, nombre, nit, formato_cuenta) select 'E2', "
              "'Copia', '1-1', formato_cuenta from empresas where id_empresa = ?",
              "insert into cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, "
              "nombre_de_la_cuenta, nivel_de_la_cuenta, uso_de_la_cuenta, clasificacion) select "
              "'X' || id_cuenta_contable, 'E2', cuenta, nombre_de_la_cuenta, nivel_de_la_cuenta, "
              "uso_de_la_cuenta, clasificacion from cuentas_contables where idf_empresa = ?",
              "insert into documentos (id_documento, idf_empresa, abreviatura, nombre) select "
              "'X' || id_documento, 'E2', abreviatura, nombre from documentos "
              "where idf_empresa = ?",
              "insert into sucursales (id_sucursal, idf_empresa, sucursal, nombre, "
              "establecimiento) select 'X' || id_sucursal, 'E2', sucursal, nombre, "
              "establecimiento from sucursales where idf_empresa = ?",
              "insert into periodos_anuales (id_periodo_anual, idf_empresa, ano) select 'X' || "
              "id_periodo_anual, 'E2', ano from periodos_anuales where idf_empresa = ?",
              "insert into periodos_mensuales (id_periodo_mensual, idf_periodo_anual, "
              "correlativo, mes) select 'X' || pm.id_periodo_mensual, 'X' || "
              "pm.idf_periodo_anual, pm.correlativo, pm.mes from periodos_mensuales pm join "
              "periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
              "where pa.idf_empresa = ?"}) {
            // The statements have one parameter apiece, the demo company's key. A failed assertion
            // returns from this helper but not from the path that called it; the test body notices
            // it later through HasFatalFailure.
            ASSERT_EQ(tr().execute(QString::fromLatin1(s), {demo}), 0)
                << qPrintable(tr().sqlErrText());
        }
        ASSERT_TRUE(tr().commit());
    }
};

// One way of writing lines. `nombre` becomes the suffix of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct Camino {
    const char* nombre;
    // It has to commit what it wants checked, because the test rolls back right after it.
    // Returning void is what allows the ASSERT macros inside the lambdas.
    std::function<void(LineasYSuDocumento&)> escribir;
    bool cambiaLasLineas = true; // false: the path writes the lines back as they were
};

class CadaCamino : public LineasYSuDocumento, public ::testing::WithParamInterface<Camino> {};

// The path runs between two readings of the same books: the copies must agree before and after,
// and the fingerprint tells whether the path did write something. Without the fingerprint, a path
// that silently did nothing would pass, since untouched lines still agree with their documents.
TEST_P(CadaCamino, LeavesEveryLineWithItsDocumentsCopyAndTheTotalsEqual) {
    // The books must start consistent, so that a difference found at the end comes from the path.
    ASSERT_EQ(contar(kCopiasDistintas), 0);
    const QString antes = scalar(kHuella).toString();
    // Ends the transaction used by the readings above, so the path starts from a fresh one.
    tr().commit();
    GetParam().escribir(*this);
    // An ASSERT that fails inside the lambda leaves only the lambda. Without this check the test
    // would go on and add misleading failures about books that are half written.
    if (HasFatalFailure())
        return;
    tr().rollback(); // whatever a path leaves pending is not what it saved
    if (GetParam().cambiaLasLineas) {
        EXPECT_NE(scalar(kHuella).toString(), antes) << "the path wrote no line";
    }
    // The query compares with "is distinct from", so a null on one side and a value on the other
    // counts as a difference, where a plain <> would let it through.
    EXPECT_EQ(contar(kCopiasDistintas), 0);
    // The cross join runs the procedure once for each company in the file, the E2 created by one
    // of the paths included. It is expected to return no row for them.
    EXPECT_EQ(contar("select count(*) from empresas e cross join "
                     "sp_verificar_movimientos(e.id_empresa) v"),
              0);
}

INSTANTIATE_TEST_SUITE_P(
    Caminos, CadaCamino,
    ::testing::Values(
        Camino{"GuardadoEnLaVentana",
               [](LineasYSuDocumento& t) {
                   ASSERT_TRUE(t.abrir(7, "PD"));
                   t.nuevoDocumento();
                   t.agregarLinea("610103001", "125.00", "0");
                   t.agregarLinea("110102001", "0", "125.00");
                   t.w->triggerEvent("ue_salvar");
                   // Runs the events posted during the save, so that their work is finished before
                   // the test body reads the database.
                   rt::test::processPosted();
               }},
        // A saved document whose date the window changes takes its lines' copy along.
        Camino{"FechaCambiadaEnLaVentana",
               [](LineasYSuDocumento& t) {
                   ASSERT_TRUE(t.abrir(7, "PD"));
                   const QString doc = t.documentoGuardado("Fecha", 2);
                   t.w->wf_cargar_documento(doc);
                   ASSERT_EQ(t.w->dw_1->rowCount(), 1);
                   // The change goes through the window's header and not by SQL, so that it is the
                   // window's save that must carry the new date to the two lines already stored.
                   t.w->dw_1->setItem(1, "fecha", rt::Value(QDate(2024, 7, 22)));
                   t.w->triggerEvent("ue_salvar");
                   rt::test::processPosted();
                   // The general comparison would also hold if header and lines had both kept the
                   // old date. Counting the two lines under 2024-07-22 proves that the new date
                   // was saved.
                   EXPECT_EQ(t.contar("select count(*) from detalles_de_diario where "
                                      "idf_documento_contable = ? and fecha = '2024-07-22'",
                                      {doc}),
                             2);
               }},
        Camino{"Reversion",
               [](LineasYSuDocumento& t) {
                   // The exists clause requires a document with lines: reversing an empty one
                   // would write no line and leave the path with nothing to show.
                   const QString doc = t.scalar("select first 1 dc.id_documento_contable from "
                                                "documentos_contables dc where "
                                                "dc.idf_periodo_mensual = ? and "
                                                "dc.estado_del_documento = '1' and exists "
                                                "(select 1 from detalles_de_diario d where "
                                                "d.idf_documento_contable = "
                                                "dc.id_documento_contable)",
                                                {t.periodo(7)})
                                           .toString();
                   // The document comes from month 7 and the call is given month 8, so a line that
                   // kept the month of the original would differ from the document of the
                   // reversal.
                   const ReversionDeDocumento r =
                       f_revertir_documento(&t.tr(), t.demo, doc, t.periodo(8), "contador");
                   EXPECT_FALSE(r.id_reversion.isEmpty()) << qPrintable(r.error);
               }},
        // The import writes its lines in bulk and adds their totals itself; its deletion too.
        Camino{
            "ImportacionCsvYSuEliminacion",
            [](LineasYSuDocumento& t) {
                // Two balanced documents of two lines, told apart by their number: C 8 in July for
                // 5.00 and C 9 in August for 7.00. With two dates and two months in one file, a
                // copy taken from the wrong document shows up as a difference.
                const ImportacionCsv im = f_leer_importacion_csv(
                    t.csv("tipo;fecha;serie;numero;nit;nombre;descripcion;cuenta;debe;haber;"
                          "texto\nPD;16/07/2024;C;8;;;x;610102003;5.00;;a\n"
                          "PD;16/07/2024;C;8;;;;110101002;;5.00;b\n"
                          "PD;03/08/2024;C;9;;;y;610102003;7.00;;a\n"
                          "PD;03/08/2024;C;9;;;;110101002;;7.00;b\n"),
                    t.demo, &t.tr());
                ASSERT_TRUE(im.errores.isEmpty()) << qPrintable(im.errores.join('\n'));
                QString error, origen, otro;
                ASSERT_TRUE(
                    f_guardar_importacion_csv(im, t.demo, "admin", &t.tr(), &error, &origen))
                    << qPrintable(error);
                // Checked here as well as at the end, because the deletion below removes the lines
                // of this first import.
                EXPECT_EQ(t.contar(kCopiasDistintas), 0);
                // A second import stays; the first is deleted.
                ASSERT_TRUE(f_guardar_importacion_csv(im, t.demo, "admin", &t.tr(), &error, &otro))
                    << qPrintable(error);
                // `origen` identifies the first import and `otro` the second. If nothing stayed,
                // the books would be back to their initial lines and the fingerprint would not
                // change.
                ASSERT_TRUE(f_eliminar_importacion_csv(origen, t.demo, &t.tr(), &error))
                    << qPrintable(error);
            }},
        Camino{"CopiaDeOtraEmpresa",
               [](LineasYSuDocumento& t) {
                   t.segundaEmpresa();
                   CopiaDeEmpresa r;
                   ASSERT_EQ(f_importar_de_otra_empresa(t.demo, "E2", "admin", QDate(2024, 7, 1),
                                                        QDate(2024, 7, 1), {}, &t.tr(), &r),
                             1)
                       << qPrintable(r.error);
                   // E2 had no lines before the call, so a count above zero proves that the copy
                   // brought some over.
                   EXPECT_GT(t.contar("select count(*) from detalles_de_diario "
                                      "where idf_empresa = 'E2'"),
                             0);
               }},
        Camino{"CierreAnual",
               [](LineasYSuDocumento& t) {
                   // Documents already in period 13 are deleted, and the deletion committed,
                   // before the window opens, so the closing entry is generated into a period
                   // without documents.
                   const QString p13 = t.periodo(13);
                   ASSERT_EQ(t.tr().execute("delete from documentos_contables where "
                                            "idf_periodo_mensual = ?",
                                            {p13}),
                             0);
                   ASSERT_TRUE(t.tr().commit());
                   rt::WindowPtr var;
                   ASSERT_EQ(rt::open(var, "w_cierre_anual"), 1);
                   auto* w = static_cast<w_cierre_anual*>(var.data());
                   rt::test::processPosted();
                   // The answer is registered before the click, since the message comes up while
                   // the click is being handled.
                   t.dialogs.answer("Se generó la partida de cierre del año 2024");
                   w->cb_generar->click();
                   rt::close(w);
                   EXPECT_GT(t.contar("select count(*) from detalles_de_diario where "
                                      "idf_periodo_mensual = ?",
                                      {p13}),
                             0);
               }},
        // The company's file brought back over it, its lines saying another month than their
        // documents: each line takes its document's.
        Camino{"ArchivoDeLaEmpresa",
               [](LineasYSuDocumento& t) {
                   const QString ruta = t.dir.filePath("empresa.tvq");
                   QString error;
                   ASSERT_TRUE(f_escribir_archivo_de_empresa(t.tr(), t.demo, ruta, 'q', &error))
                       << qPrintable(error);
                   t.tr().commit();
                   QMap<QString, QByteArray> entradas;
                   ASSERT_TRUE(f_leer_tvq(ruta, entradas, &error, kLimiteDeEntrada, nullptr))
                       << qPrintable(error);
                   QStringList nombres;
                   QList<QByteArray> datos;
                   bool cambiado = false;
                   for (auto it = entradas.begin(); it != entradas.end(); ++it) {
                       if (it.key().compare("detalles_de_diario.csv", Qt::CaseInsensitive) == 0 &&
                           it.value().contains(t.periodo(7).toLatin1())) {
                           // Swaps the key of month 7 for that of month 8 in the bytes of the
                           // lines' entry. The other entries stay as exported, so the documents
                           // still say month 7 while their lines say month 8.
                           it.value().replace(t.periodo(7).toLatin1(), t.periodo(8).toLatin1());
                           cambiado = true;
                       }
                       nombres << it.key();
                       datos << it.value();
                   }
                   // Without a replacement the file would be consistent and the path would prove
                   // nothing.
                   ASSERT_TRUE(cambiado);
                   // The index of tables first, as the program writes it.
                   const qsizetype i = nombres.indexOf("empresa.txt");
                   // QMap iterates in key order, which puts detalles_de_diario.csv ahead of
                   // empresa.txt. The two lists are parallel, so the same move is made in both;
                   // moving one alone would pair names with the contents of other entries. The
                   // name must be present exactly as written, since indexOf gives -1 otherwise.
                   nombres.move(i, 0);
                   datos.move(i, 0);
                   ASSERT_TRUE(f_escribir_tvq(ruta, nombres, datos, &error)) << qPrintable(error);
                   QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
                   t.dialogs.answer("ya existe en la base de datos", 1);
                   t.dialogs.allow("Importar los datos de una empresa");
                   EXPECT_EQ(f_importar_archivo_de_empresa(ruta, 'q'), 1);
               },
               false}),
    [](const ::testing::TestParamInfo<Camino>& i) { return std::string(i.param.nombre); });

} // namespace
