/*
 * Checks report definitions written as YAML at three depths: reading them, building a data object
 * from them, and running them as windows over the demo books. The first group calls the readers
 * directly and compares the error text, with file and line. The rest go through LibrosDemo, whose
 * helpers register the answers for the parameter form, open the report by class name and pump the
 * posted messages; rows are there to read only after that. Expected figures mostly come from SQL
 * run on the same transaction, so a report is measured against the books rather than against fixed
 * numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "companion/core/demo_database.h"
#include "companion/core/globals.h"
#include "companion/core/vistas_de_reporte.h"
#include "reports/definidos/definicion_de_reporte.h"
#include "reports/definidos/wr_reporte_definido.h"
#include "dialogs/wp_basica.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/test/temp_database.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/message.h"
#include "tests/reports/reportes_support.h"

namespace {

using reportes_test::Reportes;
using rt::Value;

// Two passes over the same definitions. The fixed list is checked with contains, so a new
// definition needs no change here, while a renamed or dropped one is reported by its class name.
// The second pass goes over whatever was loaded, listed or not.
TEST_F(Reportes, EveryShippedDefinitionLoadsAndRegistersItsClass) {
    QStringList errores;
    // The error list is what makes a refused file visible: a broken definition is left out of the
    // result, so looking at the result alone would show only a missing class.
    const auto& defs = f_definiciones_de_reportes(&errores);
    EXPECT_TRUE(errores.isEmpty()) << qPrintable(errores.join("\n"));
    QStringList clases;
    for (const auto& d : defs)
        clases << d->clase;
    clases.sort();
    for (const char* c : {"wr_balance_de_saldos", "wr_libro_diario", "wr_libro_mayor_con_acumulado",
                          "wr_documento_contable", "wr_edr_acum_1semes_porcentajes",
                          "wr_edr_acum_2semes_porcentajes",
                          "wr_documentos_operados_usuario_vrs_fecha",
                          "wr_empresas_usua_aplics_vrs_fechas", "wr_estadist_doctos_aplicaciones_usuario",
                          "wr_estadisticas_documentos_por_usuario", "wr_estadisticas_empresa",
                          "wr_estadisticas_todas_las_empresa", "wr_estadisticas_x_tipo",
                          "wr_todaslasempresas_ultimoperiodo", "wr_auxiliar_cxx",
                          "wr_auxiliar_cxx_det_fecha_venc", "wr_documentos_un_proveedor",
                          "wr_documentos_un_proveedor_periodo", "wr_edc_cxx_periodo", "wr_edc_cxx_todos",
                          "wr_edc_cxx_v2_1moneda", "wr_edc_cxx_v2_2columnas", "wr_edc_cxx_v2_2columnasv2",
                          "wr_estado_de_cuenta_bancos_portrait", "wr_estado_de_cuenta_de_cliente"})
        EXPECT_TRUE(clases.contains(QString::fromLatin1(c))) << c;
    // A definition counts as registered when the class registry can build an object from its name
    // and that object answers with the same name. The null check is an ASSERT because the next
    // line reads through the pointer.
    for (const QString& c : clases) {
        std::unique_ptr<rt::Object> w(rt::ClassRegistry::create(c));
        ASSERT_NE(w, nullptr) << qPrintable(c);
        EXPECT_EQ(w->className(), c);
    }
}

// Takes each definition from YAML to a prepared statement without any window. The schema is new
// and holds no books, so the expected row count is 0; a column, table or argument the schema
// doesn't know shows up as a different result, together with the data store's last error.
TEST(DefinicionesDeReportes, SqlOfEveryDefinitionRunsOnAFreshSchema) {
    rt::test::TempDatabase db(schemaFolder());
    ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
    for (const auto& d : f_definiciones_de_reportes()) {
        rt::DataStore ds;
        QString error;
        // The empty braces give a default heading: no company values are needed to build the data
        // object. ASSERT stops here because a data store that wasn't created has nothing to
        // retrieve.
        ASSERT_EQ(ds.create(QString::fromUtf8(d->dataObjectYaml({})), &error), 1)
            << qPrintable(d->clase) << qPrintable(error);
        ds.setTransObject(&db.transaction());
        // One null per declared argument, so the list passed to retrieve has the length the
        // statement expects. The nulls are typed as String whatever type the definition gives the
        // argument.
        QList<Value> args;
        for (size_t i = 0; i < d->argumentos.size(); ++i)
            args << Value::null(rt::Value::Type::String);
        EXPECT_EQ(ds.retrieve(args), 0) << qPrintable(d->clase) << qPrintable(ds.lastError());
    }
}

// One definition with a single mistake. The texts are kept as UTF-8 bytes because the messages
// carry accents and « » quotes.
struct Rota {
    // Becomes the suffix of the test's name, so it must be unique in the list and made of letters,
    // digits and underscores only, which is what GoogleTest accepts there.
    const char* nombre;
    const char* yaml;
    // The beginning of the message, not the whole of it: the test compares with startsWith, so
    // detail added after this text doesn't break the case. File, line and the first words are
    // fixed.
    const char* error;
};

class DefinicionRota : public ::testing::TestWithParam<Rota> {};

// A refused definition gives a null pointer and fills the error; both are checked, since a message
// beside a usable definition would also be wrong. The name r.yaml exists only as the label passed
// in, and no file is opened for it here.
TEST_P(DefinicionRota, IsRefusedNamingFileAndLine) {
    QString error;
    EXPECT_EQ(f_leer_definicion_de_reporte(GetParam().yaml, "r.yaml", &error), nullptr);
    EXPECT_TRUE(error.startsWith(QString::fromUtf8(GetParam().error))) << qPrintable(error);
}

INSTANTIATE_TEST_SUITE_P(
    Rotas, DefinicionRota,
    ::testing::Values(
        Rota{"clave_desconocida",
             "clase: wr_x\ntitulo: X\ntitulos: Y\nsql: select 1 a from rdb$database\n",
             "r.yaml, línea 3: clave desconocida «titulos» en la definición"},
        Rota{"busqueda_de_una_columna_que_no_hay",
             "clase: wr_x\ntitulo: X\nsql: select 1 a, 2 b from rdb$database\n"
             "columnas: [{nombre: a, tipo: long}]\n"
             "busquedas: [{llave: b, sql: \"select 1, 2 from rdb$database\", columnas: [c]}]\n",
             "r.yaml, línea 5: la búsqueda llena «c», que no es columna"},
        Rota{"busqueda_sin_sql",
             "clase: wr_x\ntitulo: X\nsql: select 1 a, 2 b from rdb$database\n"
             "columnas: [{nombre: a, tipo: long}]\nbusquedas: [{llave: b, columnas: [a]}]\n",
             "r.yaml, línea 5: la búsqueda lleva «llave», «sql» y «columnas»"},
        Rota{"apertura_que_no_es_texto",
             "clase: wr_x\ntitulo: X\napertura: documento\nsql: select 1 a from rdb$database\n"
             "columnas: [{nombre: a, tipo: long}]\n",
             "r.yaml, línea 3: «apertura» solo puede ser «texto»"},
        Rota{"is_parametro_sin_apertura",
             "clase: wr_x\ntitulo: X\nsql: select 1 a from rdb$database where 1 = :n\n"
             "columnas: [{nombre: a, tipo: long}]\nargumentos:\n  - {nombre: n, valor: is_parametro}\n",
             "r.yaml, línea 6: el valor «is_parametro» necesita «apertura: texto»"},
        Rota{"funcion_no_registrada",
             "clase: wr_x\ntitulo: X\nsql: select 1 a from rdb$database where 1 = :n\n"
             "columnas: [{nombre: a, tipo: long}]\nparametros:\n  - {columna: folio}\nargumentos:\n"
             "  - {nombre: n, tipo: long, parametro: folio, funcion: f_otra}\n",
             "r.yaml, línea 8: la función «f_otra» no está registrada"},
        Rota{"recordar_desconocido",
             "clase: wr_x\ntitulo: X\nrecordar: siempre\nsql: select 1 a from rdb$database\n"
             "columnas: [{nombre: a, tipo: long}]\n",
             "r.yaml, línea 3: «recordar» «siempre» desconocido"},
        Rota{"reinicio_de_una_fecha_que_no_se_pide",
             "clase: wr_x\ntitulo: X\nsql: select 1 a from rdb$database\ncolumnas: [{nombre: a, "
             "tipo: long}]\nparametros:\n  - {columna: fecha_inicio}\nreinicio: {fecha: fecha_final, "
             "antes_de: \"01/01/2000\", parametros: [fecha_inicio]}\n",
             "r.yaml, línea 7: el reinicio lleva la «fecha» de un parámetro"},
        Rota{"eleccion_con_funcion_desconocida",
             "clase: wr_x\ntitulo: X\nsql: select 1 a from rdb$database\ncolumnas: [{nombre: a, "
             "tipo: long}]\nparametros:\n  - {columna: documento_contable}\nobjeto_segun: {funcion: "
             "f_otra, parametro: documento_contable, casos: {B: wr_y}}\n",
             "r.yaml, línea 7: la elección del objeto lleva una «funcion» registrada"},
        Rota{"parametro_que_no_es_del_formulario",
             "clase: wr_x\ntitulo: X\nsql: select 1 a from rdb$database\ncolumnas: [{nombre: a, "
             "tipo: long}]\nparametros:\n  - {columna: periodo}\n",
             "r.yaml, línea 6: «periodo» no es una columna del formulario de parámetros"},
        Rota{"argumento_de_parametro_desconocido",
             "clase: wr_x\ntitulo: X\nsql: select 1 a from rdb$database where 1 = :n\n"
             "columnas: [{nombre: a, tipo: long}]\nargumentos:\n  - {nombre: n, tipo: long, "
             "parametro: nivel}\n",
             "r.yaml, línea 6: el argumento «n» nombra el parámetro desconocido «nivel»"},
        Rota{"valor_desconocido",
             "clase: wr_x\ntitulo: X\nsql: select 1 a from rdb$database where 1 = :n\n"
             "columnas: [{nombre: a, tipo: long}]\nargumentos:\n  - {nombre: n, valor: gs_otro}\n",
             "r.yaml, línea 6: valor «gs_otro» desconocido"},
        Rota{"total_de_columna_desconocida",
             "clase: wr_x\ntitulo: X\nsql: select 1 a from rdb$database\ncolumnas: [{nombre: a, "
             "tipo: long}]\ntotales:\n  columnas: [debe]\n",
             "r.yaml, línea 6: columna desconocida «debe»"},
        Rota{"expresion_que_no_analiza",
             "clase: wr_x\ntitulo: X\nsql: select 1 a from rdb$database\ncolumnas: [{nombre: a, "
             "tipo: long}]\ntotales:\n  columnas: [a]\n  condicion: \"a >>> 1\"\n",
             "r.yaml, línea 1: el objeto de datos que resulta no es válido"},
        Rota{"revision_desconocida",
             "clase: wr_x\ntitulo: X\nsql: select 1 a from rdb$database\n"
             "columnas: [{nombre: a, tipo: long}]\nparametros:\n  - {columna: nivel, revisar: "
             "niveles}\n",
             "r.yaml, línea 6: revisión «niveles» desconocida"},
        Rota{"desde_de_parametro_posterior",
             "clase: wr_x\ntitulo: X\nsql: select 1 a from "
             "rdb$database\ncolumnas: [{nombre: a, tipo: long}]\nparametros:\n  - {columna: "
             "periodo_inicio, desde: periodo_final}\n  - {columna: periodo_final}\n",
             "r.yaml, línea 6: «desde» nombra el parámetro desconocido «periodo_final»"},
        Rota{"texto_por_tipo_sin_tipo",
             "clase: wr_x\ntitulo: {C: a, P: b}\nsql: select 1 a from "
             "rdb$database\ncolumnas: [{nombre: a, tipo: long}]\n",
             "r.yaml, línea 2: un texto por tipo necesita «tipo»"},
        Rota{"tipo_de_parametro_desconocido",
             "clase: wr_x\ntitulo: X\ntipo: {parametro: cxx}\n"
             "sql: select 1 a from rdb$database\ncolumnas: [{nombre: a, tipo: long}]\n",
             "r.yaml, línea 3: el tipo nombra el parámetro desconocido «cxx»"},
        Rota{"entrega_de_parametro_desconocido", "clase: wr_x\ntitulo: X\nsql: select 1 a from "
             "rdb$database\ncolumnas: [{nombre: a, tipo: long}]\nentrega: {clase: wr_y, valores: "
             "[nit]}\n",
             "r.yaml, línea 5: «nit» no es un parámetro ni el tipo de la definición"},
        Rota{"entrega_de_columna_desconocida", "clase: wr_x\ntitulo: X\nsql: select 1 a from "
             "rdb$database\ncolumnas: [{nombre: a, tipo: long}]\nentrega: {clase: wr_y, valores: "
             "[fila.nit]}\n",
             "r.yaml, línea 5: columna desconocida «nit»"},
        Rota{"recibe_tipo_sin_tipo", "clase: wr_x\ntitulo: X\nsql: select 1 a from "
             "rdb$database\ncolumnas: [{nombre: a, tipo: long}]\nrecibe: [tipo]\n",
             "r.yaml, línea 5: «tipo» no es un parámetro ni el tipo de la definición"},
        Rota{"otro_tipo_desconocido", "clase: wr_x\ntitulo: X\ntipo: {otro: X}\n"
             "sql: select 1 a from rdb$database\ncolumnas: [{nombre: a, tipo: long}]\n",
             "r.yaml, línea 3: «otro» del tipo es «C», «P» o «tal_cual»"},
        Rota{"estilo_de_fila_desconocido",
             "clase: wr_x\ntitulo: X\nsql: select 1 a from "
             "rdb$database\ncolumnas: [{nombre: a, tipo: long}]\nfilas: {cursiva: \"a = 1\"}\n",
             "r.yaml, línea 5: clave desconocida «cursiva» en el estilo de las filas"},
        Rota{"sangria_sin_columna",
             "clase: wr_x\ntitulo: X\nsql: select 1 a from "
             "rdb$database\ncolumnas: [{nombre: a, tipo: long}]\nfilas: {sangria: \"a * 10\"}\n",
             "r.yaml, línea 5: «sangria» sin columnas marcadas"},
        Rota{"negrita_que_no_analiza",
             "clase: wr_x\ntitulo: X\nsql: select 1 a from "
             "rdb$database\ncolumnas: [{nombre: a, tipo: long}]\nfilas: {negrita: \"b = 1\"}\n",
             "r.yaml, línea 1: el objeto de datos que resulta no es válido"},
        Rota{"linea_de_columna_desconocida",
             "clase: wr_x\ntitulo: X\nsql: select 1 a from "
             "rdb$database\ncolumnas: [{nombre: a, tipo: long}]\nlineas:\n  - rotulo: R\n"
             "    valores: {saldo: \"sum(a for all)\"}\n",
             "r.yaml, línea 7: columna desconocida «saldo»"},
        Rota{"linea_de_grupo_que_no_existe",
             "clase: wr_x\ntitulo: X\nsql: select 1 a from "
             "rdb$database\ncolumnas: [{nombre: a, tipo: long}]\nlineas:\n  - {rotulo: R, "
             "grupo: 1, valores: {a: \"1\"}}\n",
             "r.yaml, línea 6: la línea va después del grupo 1, que no existe"},
        Rota{"cruzado_sin_estilo",
             "clase: wr_x\ntitulo: X\nsql: select 1 a from rdb$database\n"
             "columnas: [{nombre: a, tipo: long}]\ncruzado: {filas: [a], columnas: [a], valor: "
             "a}\n",
             "r.yaml, línea 5: «cruzado» va con «estilo: cruzado»"},
        Rota{"grafica_desconocida",
             "clase: wr_x\ntitulo: X\nestilo: grafica\nsql: select 1 a "
             "from rdb$database\ncolumnas: [{nombre: a, tipo: long}]\ngrafica: {tipo: radar, "
             "categoria: a, valor: a}\n",
             "r.yaml, línea 6: gráfica «radar» desconocida"},
        Rota{"gancho_no_registrado",
             "clase: wr_x\ntitulo: X\nsql: select 1 a from rdb$database\n"
             "columnas: [{nombre: a, tipo: long}]\ngancho: {funcion: f_no_existe, columnas: [a]}\n",
             "r.yaml, línea 5: el gancho «f_no_existe» no está registrado"},
        Rota{"gancho_con_columnas_de_menos",
             "clase: wr_x\ntitulo: X\nsql: select 1 a from "
             "rdb$database\ncolumnas: [{nombre: a, tipo: long}]\ngancho: {funcion: "
             "f_marcar_nit_invalido, columnas: [a]}\n",
             "r.yaml, línea 5: el gancho «f_marcar_nit_invalido» toma 2 columnas"},
        Rota{"gancho_sin_parametros_que_los_recibe",
             "clase: wr_x\ntitulo: X\nsql: select 1 a from rdb$database\n"
             "columnas: [{nombre: a, tipo: long}]\ngancho: {funcion: f_solo_nit_invalido, "
             "columnas: [a], parametros: [archivo]}\n",
             "r.yaml, línea 5: el gancho «f_solo_nit_invalido» no toma parámetros"},
        Rota{"gancho_con_parametro_desconocido",
             "clase: wr_x\ntitulo: X\nparametros: [{columna: archivo}]\nsql: select 1 a from "
             "rdb$database\ncolumnas: [{nombre: a, tipo: long}]\ngancho: {funcion: "
             "f_importar_ventas_sat, columnas: [a, a, a, a, a, a, a, a, a, a], "
             "parametros: [periodo_inicio]}\n",
             "r.yaml, línea 6: «periodo_inicio» no es un parámetro del reporte"},
        Rota{"gancho_con_valores_de_menos",
             "clase: wr_x\ntitulo: X\nparametros: [{columna: archivo}]\nsql: select 1 a from "
             "rdb$database\ncolumnas: [{nombre: a, tipo: long}]\ngancho: {funcion: "
             "f_importar_ventas_sat, columnas: [a, a, a, a, a, a, a, a, a, a], parametros: []}\n",
             "r.yaml, línea 6: el gancho «f_importar_ventas_sat» toma 1 parámetro"},
        Rota{"saldos_de_parametro_desconocido",
             "clase: wr_x\ntitulo: X\nsql: select 1 a from "
             "rdb$database\ncolumnas: [{nombre: a, tipo: long}]\nsaldos: {cuenta: a, anterior: "
             "a, debe: a, haber: a, saldo: a, desde: periodo_inicio, hasta: periodo_final}\n",
             "r.yaml, línea 5: los saldos nombran el parámetro desconocido «periodo_inicio»"},
        Rota{"firmas_vacias",
             "clase: wr_x\ntitulo: X\nsql: select 1 a from rdb$database\n"
             "columnas: [{nombre: a, tipo: long}]\nfirmas: []\n",
             "r.yaml, línea 5: «firmas» es una lista de uno a cuatro textos"},
        Rota{"firmas_como_texto",
             "clase: wr_x\ntitulo: X\nsql: select 1 a from rdb$database\n"
             "columnas: [{nombre: a, tipo: long}]\nfirmas: Contador\n",
             "r.yaml, línea 5: «firmas» es una lista de uno a cuatro textos"},
        Rota{"firma_en_blanco",
             "clase: wr_x\ntitulo: X\nsql: select 1 a from rdb$database\n"
             "columnas: [{nombre: a, tipo: long}]\nfirmas:\n  - Contador\n  - \"  \"\n",
             "r.yaml, línea 7: cada firma es un texto no vacío"},
        Rota{"firmas_en_una_grafica",
             "clase: wr_x\ntitulo: X\nestilo: grafica\nsql: select 1 a from rdb$database\n"
             "columnas: [{nombre: a, tipo: long}]\ngrafica: {tipo: barras, categoria: a, "
             "valor: a}\nfirmas: [Contador]\n",
             "r.yaml, línea 7: una gráfica no lleva «firmas»"},
        Rota{"letra_fuera_de_rango",
             "clase: wr_x\ntitulo: X\nletra: 2\nsql: select 1 a from "
             "rdb$database\ncolumnas: [{nombre: a, tipo: long}]\n",
             "r.yaml, línea 3: la letra va de 5 a 20 puntos"},
        Rota{"por_omision_desconocido",
             "clase: wr_x\ntitulo: X\nsql: select 1 a from rdb$database\ncolumnas: [{nombre: a, "
             "tipo: long}]\nparametros:\n  - {columna: fecha_inicio, por_omision: ayer}\n",
             "r.yaml, línea 6: valor por omisión «ayer» desconocido"},
        Rota{"vence_sin_fecha",
             "clase: wr_x\ntitulo: X\nsql: select 1 a from rdb$database\ncolumnas: [{nombre: a, "
             "tipo: long}]\nparametros:\n  - {columna: fecha_inicio, vence_antes_de: pronto}\n",
             "r.yaml, línea 6: «vence_antes_de» no es una fecha dd/mm/aaaa"},
        Rota{"arrastra_desconocido",
             "clase: wr_x\ntitulo: X\nsql: select 1 a from rdb$database\ncolumnas: [{nombre: a, "
             "tipo: long}]\nparametros:\n  - {columna: fecha_inicio, arrastra: [fecha_final]}\n",
             "r.yaml, línea 6: «arrastra» nombra el parámetro desconocido «fecha_final»"},
        Rota{"funcion_de_argumento_no_registrada",
             "clase: wr_x\ntitulo: X\nsql: select 1 a from rdb$database where 1 = :n\n"
             "columnas: [{nombre: a, tipo: long}]\nparametros:\n  - {columna: periodo_inicio}\n"
             "argumentos:\n  - {nombre: n, parametro: periodo_inicio, funcion: f_nada}\n",
             "r.yaml, línea 8: la función «f_nada» no está registrada"},
        Rota{"funcion_de_ventana_no_registrada",
             "clase: wr_x\ntitulo: X\nfunciones: [wf_nada]\nsql: select 1 a from rdb$database\n"
             "columnas: [{nombre: a, tipo: long}]\n",
             "r.yaml, línea 3: función de ventana «wf_nada» no registrada"},
        Rota{"sin_formulario_con_parametros",
             "clase: wr_x\ntitulo: X\nsin_formulario: true\nsql: select 1 a from rdb$database\n"
             "columnas: [{nombre: a, tipo: long}]\nparametros:\n  - {columna: fecha_inicio}\n",
             "r.yaml, línea 3: un reporte «sin_formulario» no lleva «parametros»"}),
    [](const ::testing::TestParamInfo<Rota>& i) { return std::string(i.param.nombre); });

// Only what a handler warned, while it is installed.
QStringList g_avisos;
// Has to be a plain function, since qInstallMessageHandler takes a function pointer and a lambda
// with captures won't convert to one; that is why the warnings go to a global list. Messages of
// other levels are dropped while it is installed, not passed on to the earlier handler.
void anotarAviso(QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
    if (tipo == QtWarningMsg)
        g_avisos << texto;
}

// Builds a folder with good and bad files and checks that one bad file doesn't stop the others
// from being read. The order of the results is checked too: c_rota, the two under libros,
// wr_buena, wr_rota, which is the order of their paths. The .txt file holds broken YAML on
// purpose; if it were read there would be a fourth error.
TEST(DefinicionesDeReportes, ABrokenFileIsLeftOutAndWarnedWithItsLine) {
    QTemporaryDir dir;
    const std::pair<const char*, const char*> archivos[] = {
        {"wr_buena.yaml", "clase: wr_buena\ntitulo: X\nsql: select 1 a from rdb$database\n"
                         "columnas: [{nombre: a, tipo: long}]\n"},
        {"wr_rota.yaml", "clase: wr_rota\ntitulo: X\ntitulos: Y\nsql: select 1 a from "
                        "rdb$database\ncolumnas: [{nombre: a, tipo: long}]\n"},
        {"c_rota.yaml", "clase: wr_otra\ntitulo: X\nsql: [\n"},
        {"libros/wr_en_carpeta.yaml", "clase: wr_en_carpeta\ntitulo: X\nsql: select 1 a from "
                                      "rdb$database\ncolumnas: [{nombre: a, tipo: long}]\n"},
        {"libros/wr_mal_nombrada.yaml", "# otra\nclase: wr_de_otro_nombre\ntitulo: X\nsql: "
                                        "select 1 a from rdb$database\ncolumnas: [{nombre: a, "
                                        "tipo: long}]\n"},
        {"no_es_definicion.txt", "clase: ["}};
    // The subfolder has to exist before the loop, because opening a QFile for writing doesn't
    // create missing folders and the two files under libros would fail to open.
    QDir(dir.path()).mkdir("libros");
    // The QFile lives for one turn of the loop, so its destructor has closed and flushed the file
    // before the definitions are read below.
    for (const auto& [nombre, texto] : archivos) {
        QFile f(dir.filePath(QString::fromLatin1(nombre)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }
    // Cleared just before the handler goes in, so the count of three further down covers this read
    // alone.
    g_avisos.clear();
    const QtMessageHandler previo = qInstallMessageHandler(anotarAviso);
    QStringList errores;
    const auto defs = f_leer_definiciones_de_reportes(dir.path(), &errores);
    // Put back right after the read and ahead of the assertions: a failing ASSERT returns from the
    // test, and the collecting handler would then stay installed for the tests that follow.
    qInstallMessageHandler(previo);
    // Files in a menu's folder are read too, named by their path below the root.
    ASSERT_EQ(defs.size(), 2u);
    EXPECT_EQ(defs[0]->clase, "wr_en_carpeta");
    EXPECT_EQ(defs[1]->clase, "wr_buena");
    ASSERT_EQ(errores.size(), 3) << qPrintable(errores.join("\n"));
    // Only the beginning is compared. The text ends inside an open bracket, so the line and the
    // wording are the YAML parser's own and are left free.
    EXPECT_TRUE(errores[0].startsWith("c_rota.yaml, línea ")) << qPrintable(errores[0]);
    EXPECT_EQ(errores[1], "libros/wr_mal_nombrada.yaml, línea 2: el archivo debe llamarse como su "
                          "clase, «wr_de_otro_nombre.yaml»");
    EXPECT_EQ(errores[2], "wr_rota.yaml, línea 3: clave desconocida «titulos» en la definición");
    // The same three problems must come out as warnings, in the same order as the list. The
    // comparison is by ending, which leaves room for a prefix in front of the message.
    ASSERT_EQ(g_avisos.size(), 3) << qPrintable(g_avisos.join("\n"));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(g_avisos[i].endsWith(errores[i])) << qPrintable(g_avisos[i]);
}

// Account columns take the account's visual format unless they name their own, and so do the
// group-header computes that show them.
struct FormatoDeCuenta {
    // The test name's suffix, so unique and free of spaces and punctuation other than the
    // underscore.
    const char* nombre;
    const char* formatoVisual; // what the company selection built
    const char* formatoPropio; // the column's own "formato" ("" none)
    // Whether the YAML marks the column with mascara_cuenta: true. Without the mark the company's
    // format must not reach the column, even when there is one.
    bool mascara;
    const char* formato;       // the column's and the header compute's
    const char* mostrado;      // what the preview shows of "110101001"
};

class FormatoDeColumnaDeCuenta : public ::testing::TestWithParam<FormatoDeCuenta> {};

// Writes a definition with one column and one group on it, builds the data object with the
// company's format in the heading, and checks the format in two places and the resulting text. The
// definition goes through the real reader, so the YAML key is tested along with the formatting.
TEST_P(FormatoDeColumnaDeCuenta, ColumnAndGroupHeaderShowTheAccountAsFormatted) {
    const FormatoDeCuenta& c = GetParam();
    // The column is put together as a one-line mapping. For the case marcada it ends up as
    // {nombre: cuenta, tipo: "char(30)", mascara_cuenta: true}; formato is added only when the
    // case has one, since an empty formato would not be the same as leaving the key out of the
    // definition.
    QString columna = QStringLiteral("{nombre: cuenta, tipo: \"char(30)\"");
    if (c.mascara)
        columna += QStringLiteral(", mascara_cuenta: true");
    if (*c.formatoPropio)
        columna += QStringLiteral(", formato: \"%1\"").arg(QString::fromUtf8(c.formatoPropio));
    columna += QLatin1Char('}');
    const QString yaml = QStringLiteral("clase: wr_x\ntitulo: X\nsql: select cast('110101001' as "
                                        "varchar(30)) cuenta from rdb$database\ncolumnas: [%1]\n"
                                        "grupos:\n  - {por: [cuenta], encabezado: [cuenta]}\n")
                             .arg(columna);
    QString error;
    const auto d = f_leer_definicion_de_reporte(yaml.toUtf8(), "x.yaml", &error);
    ASSERT_NE(d, nullptr) << qPrintable(error);
    // The company's format arrives when the data object is built, not when the definition is read,
    // so one loaded definition can serve companies with different formats.
    DefinicionDeReporte::Encabezado e;
    e.formato_cuenta = QString::fromUtf8(c.formatoVisual);
    rt::DataStore ds;
    ASSERT_EQ(ds.create(QString::fromUtf8(d->dataObjectYaml(e)), &error), 1) << qPrintable(error);
    const QString formato = QString::fromUtf8(c.formato);
    // A column without a format may describe itself as [general]. That is turned into an empty
    // string so the table of cases can write "" for no format.
    const auto sinFormato = [](QString f) { return f == "[general]" ? QString() : f; };
    EXPECT_EQ(sinFormato(ds.describe("cuenta.format")), formato);
    // The compute that the first group's header makes for cuenta. It is a separate object with its
    // own format, so a correct column doesn't prove that the header is right.
    EXPECT_EQ(sinFormato(ds.describe("g1_cuenta.format")), formato);
    // The row is put in by hand and the statement isn't run; no transaction is set on this data
    // store. Column 1 in displayText is cuenta, the only column of the definition.
    const long r = ds.insertRow(0);
    ASSERT_EQ(ds.setItem(r, "cuenta", Value(QStringLiteral("110101001"))), 1);
    EXPECT_EQ(ds.displayText(r, 1), QString::fromUtf8(c.mostrado));
}

// How the mask works on 110101001: each @ takes one character and the rest is copied, so
// @.@.@@.@@.@@@ gives 1.1.01.01.001 and @@-@@@@-@@@ gives 11-0101-001. In formato_propio both
// formats are present and the column's own wins, giving 110-101-001. sin_marca and sin_empresa
// reach the bare code from opposite sides: a format with no mark, and a mark with no format.
INSTANTIATE_TEST_SUITE_P(
    Formatos, FormatoDeColumnaDeCuenta,
    ::testing::Values(
        FormatoDeCuenta{"marcada", "@.@.@@.@@.@@@", "", true, "@.@.@@.@@.@@@", "1.1.01.01.001"},
        FormatoDeCuenta{"marcada_otra_empresa", "@@-@@@@-@@@", "", true, "@@-@@@@-@@@",
                        "11-0101-001"},
        FormatoDeCuenta{"sin_marca", "@.@.@@.@@.@@@", "", false, "", "110101001"},
        FormatoDeCuenta{"formato_propio", "@.@.@@.@@.@@@", "@@@-@@@-@@@", true, "@@@-@@@-@@@",
                        "110-101-001"},
        FormatoDeCuenta{"sin_empresa", "", "", true, "", "110101001"}),
    [](const ::testing::TestParamInfo<FormatoDeCuenta>& i) { return std::string(i.param.nombre); });

// The demo books through the reports as a user runs them: the form answered, the rows read.
class LibrosDemo : public Reportes {
protected:
    // The order matters: the answers are registered first because the form is asked for while the
    // report opens, and the posted messages are pumped last because the rows aren't there until
    // they have run. The result is null when the class opened isn't a wr_reporte_definido, so
    // callers can use it directly only for classes built from definitions.
    wr_reporte_definido* ejecutar(const QString& clase, const std::map<QString, Value>& valores) {
        aceptarForma(valores);
        auto* w = dynamic_cast<wr_reporte_definido*>(abrir(clase));
        rt::test::processPosted();
        return w;
    }
    // Takes month numbers, which periodo() turns into the keys the tables use. Closings are
    // excluded and the level is 5 unless the caller says otherwise; a test that needs the closings
    // included calls ejecutar itself.
    wr_reporte_definido* balance(int desde, int hasta, int nivel = 5) {
        return ejecutar("wr_balance_de_saldos", {{"periodo_inicio", Value(periodo(desde))},
                                                  {"periodo_final", Value(periodo(hasta))},
                                                  {"nivel", Value(nivel)},
                                                  {"excluir_cierres", Value("S")}});
    }
    // One amount per account out of a report with several rows for each. By default the first row
    // wins, which suits an opening balance; with ultima each later row overwrites the earlier one.
    // For rows with saldo 10 and then 25 it gives 10, or 25 with ultima. It relies on the order of
    // the rows in the report.
    static std::map<QString, rt::Decimal> porCuenta(rt::DataWindow* dw, const char* columna,
                                                    bool ultima = false) {
        std::map<QString, rt::Decimal> m;
        // Data window rows are numbered from 1, so the loop runs up to and including rowCount.
        for (long r = 1; r <= dw->rowCount(); ++r) {
            const QString c = dw->getItem(r, "cuenta").toString();
            if (ultima || !m.count(c))
                m[c] = dw->getItem(r, columna).toDecimal();
        }
        return m;
    }
    // Value of a named compute as it stands at one row. The index is looked up by name, and the
    // name is printed if the definition has no such compute.
    static QString compute(w_torvenalpc_reporte* w, const char* nombre, long fila) {
        rt::DataStore& ds = w->dw_1->store();
        const int i = ds.definition().computeIndex(QString::fromLatin1(nombre));
        EXPECT_GE(i, 0) << nombre;
        const Value v = ds.computeValue(i, fila);
        // Decimals are turned into text by the decimal's own toString, the same way the expected
        // values are, so the number of decimals is compared along with the amount.
        return v.type() == rt::Value::Type::Decimal ? v.toDecimal().toString() : v.toString();
    }
    // Adds the rows of one level only. A summary row already contains the accounts under it: with
    // 100 on a level 1 account and the same 100 on its level 2 account, adding every row would
    // give 200.
    static rt::Decimal suma(rt::DataWindow* dw, const char* columna, int nivel) {
        rt::Decimal s;
        for (long r = 1; r <= dw->rowCount(); ++r)
            if (dw->getItem(r, "nivel_de_la_cuenta").toLongLong() == nivel)
                s = *s.add(dw->getItem(r, columna).toDecimal());
        return s;
    }
    // Stored month-end balance per account code of a period, or the sum of lines up to it.
    static std::map<QString, rt::Decimal> deLaBase(const QString& sql, const QList<Value>& p) {
        // The query must give the account code first and the amount second, with one row per code;
        // a repeated code would replace the earlier amount. An error on opening is reported with
        // the engine's text and leaves the map empty.
        std::map<QString, rt::Decimal> m;
        rt::Cursor c(tr(), sql);
        EXPECT_EQ(c.open(p), 0) << qPrintable(tr().sqlErrText());
        std::vector<Value> fila;
        while (c.fetch(fila) == 0)
            m[fila[0].toString()] = fila[1].toDecimal();
        return m;
    }
};

// Checks the double-entry rule on the report's level 1 rows, where the postings of every account
// below have been rolled up: debits equal credits and the balances cancel out.
TEST_F(LibrosDemo, TrialBalanceFirstHalfBalancesAtTheDeepestLevel) {
    wr_reporte_definido* w = balance(1, 6);
    ASSERT_GT(w->dw_1->rowCount(), 10);
    const rt::Decimal debe = suma(w->dw_1, "debe", 1);
    // Without this, a report full of zeros would pass the equality below.
    EXPECT_GT(debe, rt::Decimal());
    EXPECT_EQ(debe.toString(), suma(w->dw_1, "haber", 1).toString());
    // Compared as text, so the sum must be zero and also keep two decimals.
    EXPECT_EQ(suma(w->dw_1, "saldo", 1).toString(), "0.00");
    // The report's own total has to match the level 1 sum, which proves that it doesn't add the
    // lower levels a second time.
    EXPECT_EQ(compute(w, "total_debe", 1), debe.toString());
    // Summary accounts carry the chart's names.
    EXPECT_FALSE(w->dw_1->getItem(1, "nombre_de_la_cuenta").toString().trimmed().isEmpty());
    EXPECT_EQ(w->dw_1->getItem(1, "nivel_de_la_cuenta").toLongLong(), 1);
    // The level asked prunes the chart.
    wr_reporte_definido* dos = balance(1, 6, 2);
    for (long r = 1; r <= dos->dw_1->rowCount(); ++r)
        EXPECT_LE(dos->dw_1->getItem(r, "nivel_de_la_cuenta").toLongLong(), 2);
    // Asking for fewer levels must hide rows without losing money: the level 1 debits are the same
    // with 2 levels as with 5.
    EXPECT_EQ(suma(dos->dw_1, "debe", 1).toString(), debe.toString());
}

// The trial balance adds its summary accounts up after the reading; row for row it must give
// what the engine's roll-up gives, at every level, whatever the range and the closings.
TEST_F(LibrosDemo, TrialBalanceRowsAreTheEnginesRollUpRowForRow) {
    struct Caso {
        int desde, hasta, nivel;
        const char* excluir;
    };
    // The cases vary one thing against another: the whole range 1 to 13 with and without closings,
    // single months (7 and 13), ranges starting after month 1, where the opening balance comes
    // into play, and each depth from 1 to 5.
    for (const Caso& c :
         {Caso{1, 13, 5, "S"}, Caso{1, 13, 5, "N"}, Caso{7, 7, 3, "S"}, Caso{1, 6, 1, "S"},
          Caso{3, 9, 4, "N"}, Caso{13, 13, 2, "S"}, Caso{2, 12, 5, "S"}}) {
        // Puts the case in front of any failure inside the loop, for instance "1-13 nivel 5 S";
        // otherwise the seven runs couldn't be told apart.
        SCOPED_TRACE(QStringLiteral("%1-%2 nivel %3 %4")
                         .arg(c.desde)
                         .arg(c.hasta)
                         .arg(c.nivel)
                         .arg(QString::fromLatin1(c.excluir))
                         .toStdString());
        QStringList esperado;
        // The expected rows come from the engine's procedure called directly. Neither side is
        // sorted here, so the order in which the accounts come out is part of what is compared.
        rt::Cursor cur(tr(), "select cuenta, nombre_de_la_cuenta, nivel_de_la_cuenta, "
                             "clasificacion, tipo, saldo_anterior, debe, haber, saldo "
                             "from sp_saldos_acumulados(?, ?, ?, ?, ?)");
        // The placeholders go by position: company, first month, last month, the closings flag,
        // level. Swapping the two months or moving the flag would still prepare but ask for
        // something else.
        ASSERT_EQ(cur.open({Value(empresa()), Value(periodo(c.desde)), Value(periodo(c.hasta)),
                            Value(QString::fromLatin1(c.excluir)), Value(c.nivel)}),
                  0)
            << qPrintable(tr().sqlErrText());
        std::vector<Value> f;
        while (cur.fetch(f) == 0) {
            // Each row becomes one line of cells joined by a bar. Text is trimmed because padding
            // from fixed-width columns could differ between the cursor and the data window without
            // the content differing.
            QStringList celdas;
            for (const Value& v : f)
                celdas << (v.type() == Value::Type::Decimal ? v.toDecimal().toString()
                                                            : v.toString().trimmed());
            esperado << celdas.join(QLatin1Char('|'));
        }
        cur.close();
        // Guards against two empty lists comparing as equal. Even the level 1 case has to give
        // more than three rows.
        ASSERT_GT(esperado.size(), 3);
        wr_reporte_definido* w = ejecutar(
            "wr_balance_de_saldos", {{"periodo_inicio", Value(periodo(c.desde))},
                                     {"periodo_final", Value(periodo(c.hasta))},
                                     {"nivel", Value(c.nivel)},
                                     {"excluir_cierres", Value(QString::fromLatin1(c.excluir))}});
        QStringList filas;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
            QStringList celdas;
            // The cells must follow the column order of the select above, since the rows are
            // compared as joined text: the five descriptive columns first, then the four amounts.
            for (const char* col :
                 {"cuenta", "nombre_de_la_cuenta", "nivel_de_la_cuenta", "clasificacion", "tipo"})
                celdas << w->dw_1->getItem(r, col).toString().trimmed();
            for (const char* col : {"saldo_anterior", "debe", "haber", "saldo"})
                celdas << w->dw_1->getItem(r, col).toDecimal().toString();
            filas << celdas.join(QLatin1Char('|'));
        }
        // Joining the rows into one text lets GoogleTest print a line-by-line difference, which
        // points straight at the account that doesn't match.
        EXPECT_EQ(filas.join(QLatin1Char('\n')).toStdString(),
                  esperado.join(QLatin1Char('\n')).toStdString());
    }
}

// Three sources for the same figure: the opening the report shows for July, the balance stored for
// June, and the sum of debe minus haber over the lines of months 1 to 6 of 2024. An account with
// 500 debited and 200 credited in the half year must read 300 in each of them.
TEST_F(LibrosDemo, JulyOpensWithJunesStoredBalancesWhichAreTheSumOfTheLines) {
    wr_reporte_definido* julio = balance(7, 7);
    const auto apertura = porCuenta(julio->dw_1, "saldo_anterior");
    const auto guardados = deLaBase(
        "select c.cuenta, s.saldo from saldos_mensuales s join cuentas_contables c on "
        "c.id_cuenta_contable = s.idf_cuenta_contable where s.idf_periodo_mensual = ?",
        {Value(periodo(6))});
    // Filtered by the year and the month's correlativo rather than by month keys, so the sum
    // doesn't depend on how the keys are ordered.
    const auto lineas = deLaBase(
        "select c.cuenta, sum(dd.debe - dd.haber) from detalles_de_diario dd join "
        "documentos_contables dc on dc.id_documento_contable = dd.idf_documento_contable join "
        "cuentas_contables c on c.id_cuenta_contable = dd.idf_cuenta_contable join "
        "periodos_mensuales pm on pm.id_periodo_mensual = dc.idf_periodo_mensual join "
        "periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual where pa.ano = '2024' "
        "and pm.correlativo <= 6 and dc.idf_empresa = ? group by c.cuenta",
        {Value(empresa())});
    ASSERT_FALSE(guardados.empty());
    int comparadas = 0;
    for (const auto& [cuenta, saldo] : guardados) {
        // at() throws when an account has a stored balance but no lines, so that situation fails
        // the test as well.
        EXPECT_EQ(lineas.at(cuenta).toString(), saldo.toString()) << qPrintable(cuenta);
        // An account may have a stored balance and no row in the report, so missing ones are
        // passed over here. The counter after the loop makes sure that the skipping hasn't left
        // the comparison without a single account.
        if (apertura.count(cuenta)) {
            EXPECT_EQ(apertura.at(cuenta).toString(), saldo.toString()) << qPrintable(cuenta);
            ++comparadas;
        }
    }
    EXPECT_GT(comparadas, 0);
}

// The opening of August must not depend on whether July is closed. The report is run twice, with
// July's balances stored and the month shut in between, and both openings are compared account by
// account.
TEST_F(LibrosDemo, AugustOpensTheSameBeforeAndAfterJulyIsClosed) {
    const auto antes = porCuenta(balance(8, 8)->dw_1, "saldo_anterior");
    // July closed the way the month-end closing does: its balances stored, the month shut.
    ASSERT_EQ(tr().execute(
                  "insert into saldos_mensuales (idf_periodo_mensual, idf_cuenta_contable, saldo) "
                  "select ?, x.cta, sum(x.v) from (select s.idf_cuenta_contable cta, s.saldo v "
                  "from saldos_mensuales s where s.idf_periodo_mensual = ? union all select "
                  "dd.idf_cuenta_contable, dd.debe - dd.haber from detalles_de_diario dd join "
                  "documentos_contables dc on dc.id_documento_contable = "
                  "dd.idf_documento_contable where dc.idf_periodo_mensual = ?) x group by x.cta",
                  {Value(periodo(7)), Value(periodo(6)), Value(periodo(7))}),
              0)
        << qPrintable(tr().sqlErrText());
    // Storing the balances isn't enough to close the month; the flag is a separate column, and
    // both are set before the second run.
    ASSERT_EQ(tr().execute("update periodos_mensuales set periodo_abierto = 'N' where "
                           "id_periodo_mensual = ?",
                           {Value(periodo(7))}),
              0);
    const auto despues = porCuenta(balance(8, 8)->dw_1, "saldo_anterior");
    // The sizes are compared as well, because the loop walks only the accounts of the first run
    // and wouldn't notice one that appears after the closing.
    EXPECT_EQ(antes.size(), despues.size());
    // A missing account is compared as "ninguna", so it shows as an ordinary mismatch with its
    // code instead of an exception that would cut the loop short.
    for (const auto& [cuenta, saldo] : antes)
        EXPECT_EQ(despues.count(cuenta) ? despues.at(cuenta).toString() : "ninguna",
                  saldo.toString())
            << qPrintable(cuenta);
}

// Ties two reports together over the same nine months: the last running balance of an account in
// the ledger has to be its balance in the trial balance. Only the ledger's accounts are looked up,
// since the trial balance also has summary accounts that the ledger doesn't list.
TEST_F(LibrosDemo, LedgerRunningBalancesEndAtTheClosingBalances) {
    wr_reporte_definido* mayor =
        ejecutar("wr_libro_mayor_con_acumulado", {{"periodo_inicio", Value(periodo(1))},
                                                   {"periodo_final", Value(periodo(9))},
                                                   {"folio", Value(7)},
                                                   {"palabra_folio", Value("Folio d'O ~")}});
    ASSERT_GT(mayor->dw_1->rowCount(), 10);
    // Here the last row of each account is wanted, hence the true: its running balance is the
    // closing one.
    const auto cierre = porCuenta(mayor->dw_1, "saldo", true);
    const auto saldos = porCuenta(balance(1, 9)->dw_1, "saldo");
    for (const auto& [cuenta, saldo] : cierre)
        EXPECT_EQ(saldos.count(cuenta) ? saldos.at(cuenta).toString() : "ninguna",
                  saldo.toString())
            << qPrintable(cuenta);
    // The group's closing compute reads the same figure as its last running balance.
    const long ultima = mayor->dw_1->rowCount();
    // Evaluated at the last row of the report, which belongs to the last group, so the compute and
    // the row's saldo speak of the same account.
    EXPECT_EQ(compute(mayor, "g1_cierre_saldo", ultima),
              mayor->dw_1->getItem(ultima, "saldo").toDecimal().toString());
    // The folio word keeps its quote and tilde; pages count from the folio.
    EXPECT_EQ(mayor->dw_1->describe("t_palabra_folio.text"), "Folio d'O ~");
    // The form was given folio 7 and the first page reads 7, not 8: the folio is the number of the
    // first page, not of the one before it.
    EXPECT_EQ(compute(mayor, "c_pagina", 1), "7");
}

// An account carried into the range with a balance and no lines in it is still in the book:
// its opening, one row without a movement, its closing. It used to be left out.
TEST_F(LibrosDemo, LedgerListsAnAccountWithAnOpeningAndNoLines) {
    // The tail shared by the queries below, from the from clause on. It picks the company's
    // accounts marked 'D' with neither a balance stored for the first month given nor lines in the
    // second. It has three placeholders, in the order of p: company, June, July.
    const QString sinLineas =
        "from cuentas_contables c where c.idf_empresa = ? and c.uso_de_la_cuenta = 'D' and not "
        "exists (select 1 from saldos_mensuales s where s.idf_cuenta_contable = "
        "c.id_cuenta_contable and s.idf_periodo_mensual = ?) and not exists (select 1 from "
        "detalles_de_diario dd join documentos_contables dc on dc.id_documento_contable = "
        "dd.idf_documento_contable where dd.idf_cuenta_contable = c.id_cuenta_contable and "
        "dc.idf_periodo_mensual = ?)";
    const QList<Value> p = {Value(empresa()), Value(periodo(6)), Value(periodo(7))};
    // Any account that qualifies will do, so the query has no order. If the demo books change
    // until none is left, the ASSERT says so instead of letting the test go on with a null key.
    const Value id = scalar("select first 1 c.id_cuenta_contable " + sinLineas, p);
    ASSERT_FALSE(id.isNull()) << "the demo chart has no account left without lines in July";
    const QString codigo =
        scalar("select cuenta from cuentas_contables where id_cuenta_contable = ?", {id})
            .toString();
    // June closed with a balance on it.
    ASSERT_EQ(tr().execute("insert into saldos_mensuales (idf_periodo_mensual, "
                           "idf_cuenta_contable, saldo) values (?, ?, 123.45)",
                           {Value(periodo(6)), id}),
              0)
        << qPrintable(tr().sqlErrText());

    // A range of one month, July, so the balance stored for June is the opening and the chosen
    // account has no line inside the range.
    wr_reporte_definido* mayor =
        ejecutar("wr_libro_mayor_con_acumulado", {{"periodo_inicio", Value(periodo(7))},
                                                   {"periodo_final", Value(periodo(7))}});
    rt::DataWindow* dw = mayor->dw_1;
    std::vector<long> filas;
    for (long r = 1; r <= dw->rowCount(); ++r) {
        // The codes must not go down from one row to the next. Equal ones are fine, since an
        // account has a row for each of its movements; this catches the account without lines
        // being added at the end instead of in its place.
        if (r > 1)
            EXPECT_LE(dw->getItem(r - 1, "cuenta").toString(), dw->getItem(r, "cuenta").toString());
        if (dw->getItem(r, "cuenta").toString() == codigo)
            filas.push_back(r);
    }
    // Exactly one row: none would mean that the account was left out, and two that the opening was
    // listed more than once.
    ASSERT_EQ(filas.size(), 1u) << qPrintable(codigo);
    const long r = filas.front();
    EXPECT_EQ(dw->getItem(r, "saldo_anterior").toDecimal().toString(), "123.45");
    // Null, not zero or an empty document: the row stands for an account without movement, and a
    // zero could be taken for a movement of nothing.
    EXPECT_TRUE(dw->getItem(r, "id_documento_contable").isNull());
    EXPECT_TRUE(dw->getItem(r, "debe").isNull());
    EXPECT_TRUE(dw->getItem(r, "haber").isNull());
    // With nothing debited or credited the running balance stays at the opening, 123.45, and the
    // group's closing compute has to read that same figure.
    EXPECT_EQ(dw->getItem(r, "saldo").toDecimal().toString(), "123.45");
    EXPECT_EQ(compute(mayor, "g1_cierre_saldo", r), "123.45");
    // An account with nothing carried and no lines stays out.
    ASSERT_GT(scalar("select count(*) " + sinLineas, p).toLongLong(), 1);
    // The account that received the 123.45 no longer meets the conditions, because it now has a
    // June balance, so whatever is picked here is a different one. skip 1 takes the second account
    // that qualifies, which is why the count before it must be above 1.
    const Value otra = scalar("select first 1 skip 1 c.cuenta " + sinLineas, p);
    for (long k = 1; k <= dw->rowCount(); ++k)
        EXPECT_NE(dw->getItem(k, "cuenta").toString(), otra.toString());
}

// The ledger for one account or a range of codes; a summary account stands for the posting
// accounts under it, at either end of the range.
TEST_F(LibrosDemo, LedgerOfOneAccountOrARangeOfAccounts) {
    // Runs the ledger for a range of codes and gives back the rows of each account as "document
    // balance" texts. Keeping the running balance in the text means that a filtered run which
    // starts from the wrong opening is noticed, not only one with the wrong rows.
    auto mayor = [&](const QString& desde, const QString& hasta) {
        wr_reporte_definido* w =
            ejecutar("wr_libro_mayor_con_acumulado", {{"periodo_inicio", Value(periodo(1))},
                                                      {"periodo_final", Value(periodo(9))},
                                                      {"cuenta_inicial", Value(desde)},
                                                      {"cuenta_final", Value(hasta)}});
        std::map<QString, QStringList> filas;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r)
            filas[w->dw_1->getItem(r, "cuenta").toString()]
                << w->dw_1->getItem(r, "id_documento_contable").toString() + " " +
                       w->dw_1->getItem(r, "saldo").toDecimal().toString();
        return filas;
    };
    // Empty codes at both ends ask for the whole book. This run is the reference: what the
    // filtered runs should give is worked out from it, so no account code is written into the
    // test.
    const auto todas = mayor(QString(), QString());
    ASSERT_GT(todas.size(), 10u);
    // The map keeps its keys sorted, so the lists of codes from two runs can be compared directly.
    auto cuentas = [](const std::map<QString, QStringList>& m) {
        QStringList c;
        for (const auto& [k, v] : m)
            c << k;
        return c;
    };
    // The codes of the whole book that meet a condition, which is to say what a filtered run ought
    // to list.
    auto dondeEsperadas = [&](const std::function<bool(const QString&)>& entra) {
        QStringList c;
        for (const auto& [k, v] : todas)
            if (entra(k))
                c << k;
        return c;
    };
    // One posting account: exactly its rows of the whole book, balances included.
    const QString una = todas.begin()->first;
    const auto sola = mayor(una, una);
    ASSERT_EQ(cuentas(sola), QStringList{una});
    // Filtering must not change the figures: the same documents with the same running balances as
    // in the whole book.
    EXPECT_EQ(sola.at(una), todas.at(una));
    // A summary account at both ends: every posting account under it.
    const QString resumen = una.left(2);
    // The summary code is the first two characters of a posting account: from 110101001 it is 11.
    // The report must then list every account of the book whose code begins with 11, although 11
    // itself has no lines.
    EXPECT_EQ(cuentas(mayor(resumen, resumen)),
              dondeEsperadas([&](const QString& k) { return k.startsWith(resumen); }));
    // A range whose end is a summary account runs to the last account under it.
    const QString fin = todas.rbegin()->first.left(1);
    // The codes are compared as text, where a longer code sorts after its own beginning: with fin
    // "5", the account 510101001 is greater than "5", so k <= fin alone would lose it and
    // startsWith brings it back. The lower end needs no such care, because 110101001 already sorts
    // after "1101".
    EXPECT_EQ(cuentas(mayor(una.left(4), fin)), dondeEsperadas([&](const QString& k) {
                  return k >= una.left(4) && (k <= fin || k.startsWith(fin));
              }));
    // Makes sure that the range just tested holds more than one account; with a single one it
    // would say no more than the one-account case above.
    EXPECT_GT(dondeEsperadas([&](const QString& k) { return k >= una.left(4); }).size(), 1);
}

// The plan of a definition's statement with each index named by its table and columns, so a
// plan reads the same whatever names the engine gave the indexes.
QString planDe(rt::Transaction& t, const QString& sql) {
    // Works on a copy, because the definition is shared and its statement must keep its named
    // arguments.
    QString texto = sql;
    // The statement is prepared with positional placeholders, so ":nivel" becomes "?". The pattern
    // takes lower-case letters and underscores only: an argument named with a digit, such as
    // ":n1", would come out as "?1" and fail to prepare.
    texto.replace(QRegularExpression(QStringLiteral(":[a-z_]+")), QStringLiteral("?"));
    rt::Statement st(t);
    // A statement that doesn't prepare gives the engine's error text in place of a plan. It can't
    // match an expected plan, so the test fails and prints the reason.
    if (!st.prepare(texto))
        return t.sqlErrText();
    // The engine may lay the plan out over several lines; simplified() brings any run of blanks
    // down to one space so it can be compared with a one-line text.
    QString plan = st.plan().simplified();
    // Reads the engine's catalogue for each index: its name, its table and its columns joined by
    // commas. The names are trimmed because the catalogue pads them with spaces, and a padded name
    // wouldn't be found in the plan.
    rt::Cursor c(t, QStringLiteral("select trim(i.rdb$index_name), trim(i.rdb$relation_name), "
                                   "list(trim(s.rdb$field_name), ',') from rdb$indices i join "
                                   "rdb$index_segments s on s.rdb$index_name = i.rdb$index_name "
                                   "group by 1, 2"));
    c.open();
    std::vector<Value> fila;
    std::vector<std::pair<QString, QString>> nombres;
    while (c.fetch(fila) == 0)
        nombres.emplace_back(fila[0].toString(), fila[1].toString().toLower() + "(" +
                                                     fila[2].toString().toLower() + ")");
    c.close();
    // Longer names first, so RDB$FOREIGN10 is not read as RDB$FOREIGN1.
    std::sort(nombres.begin(), nombres.end(),
              [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    // Turns "DC INDEX (RDB$FOREIGN10)" into something like "DC INDEX
    // (documentos_contables(idf_periodo_mensual))". The name is escaped because a $ would
    // otherwise mean the end of the text in the pattern, and the word boundaries keep the
    // replacement to whole names.
    for (const auto& [indice, columnas] : nombres)
        plan.replace(
            QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(indice))),
            columnas);
    return plan;
}

struct PlanEsperado {
    // The class whose statement is planned. It is also the test's name, so a class can appear only
    // once in the list.
    const char* clase;
    // The whole plan on one line, with the engine's words in capitals and the index descriptions
    // in lower case, as planDe leaves them.
    const char* plan;
};

// Joins the fixture with a parameter, so the TEST_P below has the demo database and its helpers
// together with the expected plan.
class PlanesDeLibrosDemo : public LibrosDemo, public ::testing::WithParamInterface<PlanEsperado> {};

// Each big statement reads through the indexes it needs (statistics of the demo books
// computed); a plan that changes with the statistics shows here.
TEST_P(PlanesDeLibrosDemo, TheStatementReadsThroughItsIndexes) {
    // Looks the definition up by class and keeps a shared pointer to it. It stays null when no
    // definition has that class, which the ASSERT reports before the statement is used.
    std::shared_ptr<const DefinicionDeReporte> d;
    for (const auto& x : f_definiciones_de_reportes())
        if (x->clase == QLatin1String(GetParam().clase))
            d = x;
    ASSERT_NE(d, nullptr);
    const QString plan = planDe(tr(), d->sql);
    EXPECT_EQ(plan, QString::fromUtf8(GetParam().plan)) << qPrintable(plan);
    // NATURAL means that the table is read from end to end without an index. This looks redundant
    // after an exact comparison, but it still holds when someone pastes a new plan into the list:
    // one that scans DD in full is refused even if it was written down as expected.
    EXPECT_FALSE(plan.contains(QStringLiteral("DD NATURAL")));
}

// To renew an entry, copy the plan that the failing test prints. The table aliases belong to the
// plan, so renaming an alias in a definition's statement changes the text here even if the indexes
// stay the same. NATURAL is also what appears beside a procedure, as in SP_LIBRO_MAYOR, so that
// word alone doesn't make an entry wrong.
INSTANTIATE_TEST_SUITE_P(Definiciones, PlanesDeLibrosDemo,
                         ::testing::Values(PlanEsperado{
                                                 "wr_estadisticas_documentos_por_usuario",
                                                 "PLAN SORT (JOIN (SORT (X DC INDEX (documentos_contables(fecha_de_operacion))), E "
                                                 "INDEX (empresas(id_empresa))))"},
                                           PlanEsperado{
                                                 "wr_estadisticas_x_tipo",
                                                 "PLAN (X DC INDEX (documentos_contables(secuencia,idf_periodo_mensual,"
                                                 "idf_documento))) PLAN SORT (SORT (JOIN (X D INDEX "
                                                 "(documentos(idf_empresa)), JOIN (X PA INDEX (periodos_anuales(idf_empresa)), "
                                                 "X PM INDEX (periodos_mensuales(idf_periodo_anual))))))"},
                                           PlanEsperado{"wr_balance_de_saldos",
                                                        "PLAN JOIN (R NATURAL, C INDEX "
                                                        "(cuentas_contables(id_cuenta_contable)))"},
                                           PlanEsperado{"wr_edr_acum_1semes_porcentajes",
                                                        "PLAN SORT (JOIN (SORT (JOIN (P PA INDEX (periodos_anuales(id_periodo_anual)), P PM INDEX (periodos_mensuales(correlativo,idf_periodo_anual)))), S NATURAL, C INDEX (cuentas_contables(id_cuenta_contable))))"},
                                           PlanEsperado{"wr_edr_acum_2semes_porcentajes",
                                                        "PLAN SORT (JOIN (SORT (JOIN (P PA INDEX (periodos_anuales(id_periodo_anual)), P PM INDEX (periodos_mensuales(correlativo,idf_periodo_anual)))), S NATURAL, C INDEX (cuentas_contables(id_cuenta_contable))))"},
                                           PlanEsperado{"wr_libro_diario",
                                                        "PLAN (SP_LIBRO_DIARIO NATURAL, JOIN (JOIN (SORT (JOIN (DC INDEX (documentos_contables(id_documento_contable)), DD INDEX (detalles_de_diario(idf_documento_contable)))), C INDEX (cuentas_contables(id_cuenta_contable))), D INDEX (documentos(id_documento))))"},
                                           PlanEsperado{"wr_libro_mayor_con_acumulado",
                                                        "PLAN (SP_LIBRO_MAYOR NATURAL)"},
                                           PlanEsperado{"wr_movimiento_una_sola_cuenta",
                                                        "PLAN JOIN (L NATURAL, T INDEX (documentos(id_documento)))"},
                                           PlanEsperado{"wr_listado_doctos_cuenta_contable",
                                                        "PLAN (L NATURAL)"},
                                           PlanEsperado{"wr_detalle_integracion_saldo",
                                                        "PLAN (M NATURAL)"},
                                           PlanEsperado{"wr_doctos_un_tipo_fallas_correlativo",
                                                        "PLAN SORT (DC INDEX (documentos_contables(fecha,idf_empresa)))"},
                                           PlanEsperado{"wr_asientos_periodo_formato2",
                                                        "PLAN SORT (JOIN (JOIN (JOIN (DC INDEX (documentos_contables(idf_periodo_mensual)), DD INDEX (detalles_de_diario(idf_documento_contable))), D INDEX (documentos(id_documento))), C INDEX (cuentas_contables(id_cuenta_contable))))"},
                                           PlanEsperado{"wr_documento_contable",
                                                        "PLAN SORT (JOIN (JOIN (JOIN (JOIN (V DC INDEX (documentos_contables(id_documento_contable)), V T INDEX (documentos(id_documento)), V PM INDEX (periodos_mensuales(id_periodo_mensual)), V PA INDEX (periodos_anuales(id_periodo_anual))), V N INDEX (nits(nit))), DD INDEX (detalles_de_diario(idf_documento_contable))), C INDEX (cuentas_contables(id_cuenta_contable))))"},
                                           PlanEsperado{"wr_detalle_contable_de_un_tipo_de_documento",
                                                        "PLAN SORT (JOIN (JOIN (DC INDEX (documentos_contables(idf_documento)), DD INDEX (detalles_de_diario(idf_documento_contable))), C INDEX (cuentas_contables(id_cuenta_contable))))"},
                                           PlanEsperado{"wr_doctos_vrs_cuentas_contables",
                                                        "PLAN SORT (JOIN (P PA INDEX (periodos_anuales(idf_empresa)), P PM INDEX (periodos_mensuales(idf_periodo_anual)), DC INDEX (documentos_contables(idf_periodo_mensual)), D INDEX (documentos(id_documento)), DD INDEX (detalles_de_diario(idf_documento_contable)), C INDEX (cuentas_contables(id_cuenta_contable))))"},
                                           PlanEsperado{"wrc_provclie_vrs_meses_carabon",
                                                        "PLAN (N INDEX (nits(nit))) PLAN (SORT (JOIN (JOIN (X G P NATURAL, X G T INDEX (documentos(idf_empresa))), X G DC INDEX (documentos_contables(secuencia,idf_periodo_mensual,idf_documento)))), HASH (SORT (JOIN (X C T INDEX (documentos(idf_empresa)), X C B INDEX (documentos_contables(idf_documento)), X C A INDEX (aplicaciones(idf_documento_aplicado)), X C M INDEX (documentos_contables(id_documento_contable)))), X P NATURAL))"},
                                           PlanEsperado{"wr_documentos_agrupados_tipo",
                                                        "PLAN SORT (JOIN (V INDEX (documentos_contables(fecha,idf_empresa)), T INDEX (documentos(id_documento))))"}),
                         [](const ::testing::TestParamInfo<PlanEsperado>& i) {
                             return std::string(i.param.clase);
                         });

// Follows the path from a ledger row to its document: double-click on the row, then look for the
// window that opened and compare its rows with the document's lines in the database.
TEST_F(LibrosDemo, DrillDownOfAClosedMonthShowsThePrintoutOfThatDocument) {
    // Month 1 is shut first because the case is about a document of a closed month; the ledger
    // below then covers that same month, so its first row belongs to it.
    ASSERT_EQ(tr().execute("update periodos_mensuales set periodo_abierto = 'N' where "
                           "id_periodo_mensual = ?",
                           {Value(periodo(1))}),
              0);
    wr_reporte_definido* mayor =
        ejecutar("wr_libro_mayor_con_acumulado", {{"periodo_inicio", Value(periodo(1))},
                                                   {"periodo_final", Value(periodo(1))}});
    ASSERT_GT(mayor->dw_1->rowCount(), 0);
    const QString doc = mayor->dw_1->getItem(1, "id_documento_contable").toString();
    // The third value is the row clicked. It has to be the row doc was read from, here 1, or the
    // printout would be compared with another document.
    mayor->dw_1->triggerEvent("doubleclicked", {Value(0), Value(0), Value(1)});
    // The printout isn't there yet when the event returns; the posted messages must run before the
    // open windows are searched.
    rt::test::processPosted();
    wr_reporte_definido* impresion = nullptr;
    // The new window isn't handed back by the event, so it is looked for by class among the open
    // ones, where the ledger is also present.
    for (rt::Window* w : rt::openWindows())
        if (w->className() == "wr_documento_contable")
            impresion = dynamic_cast<wr_reporte_definido*>(w);
    ASSERT_NE(impresion, nullptr);
    const Value lineas = scalar("select count(*) from detalles_de_diario where "
                                "idf_documento_contable = ?",
                                {Value(doc)});
    // One row per line of the document. With the loop below, this shows that the printout holds
    // the whole document and nothing from another one.
    EXPECT_EQ(impresion->dw_1->rowCount(), lineas.toLongLong());
    for (long r = 1; r <= impresion->dw_1->rowCount(); ++r)
        EXPECT_EQ(impresion->dw_1->getItem(r, "id_documento_contable").toString(), doc);
    EXPECT_EQ(responses.opened(), QStringList{"wp_basica"}); // no form for the document
}

// The first run leaves its answers behind and the second has to offer them again. Level 4 and
// month 2 were chosen to differ from the form's usual level 5, so a form that had forgotten them
// would show it.
TEST_F(LibrosDemo, CancelledFormRetrievesNothingAndValuesAreRemembered) {
    balance(2, 3, 4);
    // Registered before the report is opened, replacing the accepting answer of the run above. It
    // reads what the form proposes and then presses cancel, as a user would.
    responses.on("wp_basica", [](rt::Window* w) {
        auto* f = dynamic_cast<wp_basica*>(w);
        EXPECT_EQ(f->dw_1->getItem(1, "nivel").toLongLong(), 4);
        EXPECT_EQ(f->dw_1->getItem(1, "periodo_inicio").toString(), periodo(2));
        f->pb_cancelar_clicked();
    });
    w_torvenalpc_reporte* w = abrir("wr_balance_de_saldos");
    rt::test::processPosted();
    // After a cancel the window stays open but empty, and no message is shown: giving up on the
    // form is not an error.
    EXPECT_EQ(w->dw_1->rowCount(), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Company a runs the report and saves a view; then the report is opened as b and again as a. What
// was remembered must not show under b, and must still be there on coming back to a.
TEST_F(LibrosDemo, RememberedValuesAndViewsBelongToTheCompanyThatChoseThem) {
    const QString a = empresa();
    const QString b = QStringLiteral("000000999999");
    balance(2, 3, 4);
    // Saved while a is the current company, under the user contador. The three texts are the
    // view's name, its filter and its order. The result 1 means that it was stored.
    ASSERT_EQ(f_guardar_vista_de_reporte("contador", "wr_balance_de_saldos",
                                         {"Mayores", "debe > 0", "cuenta A"}),
              1);
    struct Caso {
        QString empresa;
        QString periodoInicial; // what the form is offered
        long long nivel;
        qsizetype vistas;
    };
    // b goes first, to show that visiting another company doesn't disturb what a had. For b the
    // form has no first month, level 5 and no views; for a it still has month 2, level 4 and the
    // one view. Ending with a also leaves the company global as it was.
    const Caso casos[] = {{b, QString(), 5, 0}, {a, periodo(2), 4, 1}};
    for (const Caso& c : casos) {
        gs_id_empresa = c.empresa;
        // Registered again in each turn because the expected values change. The case is captured
        // by reference, which is enough: the form opens and is cancelled before the turn ends.
        responses.on("wp_basica", [&c](rt::Window* w) {
            auto* f = dynamic_cast<wp_basica*>(w);
            // Inside the lambda a failing ASSERT leaves only the lambda, not the test, but that
            // already avoids reading through a null pointer.
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->dw_1->getItem(1, "periodo_inicio").toString().trimmed(),
                      c.periodoInicial)
                << qPrintable(c.empresa);
            EXPECT_EQ(f->dw_1->getItem(1, "nivel").toLongLong(), c.nivel) << qPrintable(c.empresa);
            f->pb_cancelar_clicked();
        });
        abrir("wr_balance_de_saldos");
        rt::test::processPosted();
        EXPECT_EQ(f_vistas_de_reporte("contador", "wr_balance_de_saldos").size(), c.vistas)
            << qPrintable(c.empresa);
    }
    // One form for the run that left the values and one for each of the two companies. A form that
    // wasn't asked for would have skipped the checks in the lambda without a word.
    EXPECT_EQ(responses.opened().size(), 3);
}

TEST_F(LibrosDemo, AccountsShowInTheCompanysVisualFormat) {
    // The format is a global, so it must be set before the report builds its data object. It is
    // cleared as soon as the report is open, before any assertion can end the test, so that later
    // tests don't inherit it; the checks below then rest on the format the report took when it
    // opened.
    gs_formato_visual_cuenta = QStringLiteral("@.@.@@.@@.@@@");
    wr_reporte_definido* w = balance(1, 6);
    gs_formato_visual_cuenta.clear();
    ASSERT_GT(w->dw_1->rowCount(), 0);
    EXPECT_EQ(w->dw_1->describe("cuenta.format"), "@.@.@@.@@.@@@");
    rt::DataStore& ds = w->dw_1->store();
    const int col = ds.columnNumber("cuenta");
    int vistas = 0;
    for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
        const QString cuenta = w->dw_1->getItem(r, "cuenta").toString().trimmed();
        // The mask has nine places, so only the nine-character codes fill it and have a complete
        // expected text. Shorter summary codes are passed over.
        if (cuenta.size() != 9)
            continue;
        // The expected text is cut by hand so that it doesn't rely on the code being tested. For
        // 110101001 the pieces are 1, 1, 01, 01 and 001, giving 1.1.01.01.001.
        const QString esperado = cuenta.left(1) + "." + cuenta.mid(1, 1) + "." + cuenta.mid(2, 2) +
                                 "." + cuenta.mid(4, 2) + "." + cuenta.mid(6);
        EXPECT_EQ(ds.displayText(r, col).trimmed(), esperado);
        ++vistas;
    }
    // If the demo chart had no nine-character codes the loop would check nothing, and this is
    // where that would show.
    EXPECT_GT(vistas, 0);
    // The level-1 accounts stay as they are.
    EXPECT_EQ(ds.displayText(1, col).trimmed(), w->dw_1->getItem(1, "cuenta").toString().trimmed());
}

// What the open parameter of the journal may hold: only the viewer's tagged key skips the form.
struct Apertura {
    const char* nombre;
    const char* parametro; // "%1" is replaced by a document's key
    // True when the parameter must be ignored and the form asked for; false when the document is
    // shown straight away.
    bool forma;
};

// Adds the parameter to LibrosDemo, so each case runs the journal over the same demo books.
class AperturaDelDiario : public LibrosDemo, public ::testing::WithParamInterface<Apertura> {};

TEST_P(AperturaDelDiario, OnlyTheViewersKeyShowsOneDocument) {
    // The first document by key, so the cases use the same one from run to run. It is trimmed
    // because the key is joined to the tag and compared with trimmed cells further on.
    const QString doc = scalar("select first 1 id_documento_contable from documentos_contables "
                               "where idf_empresa = ? order by id_documento_contable",
                               {Value(empresa())})
                            .toString()
                            .trimmed();
    ASSERT_FALSE(doc.isEmpty());
    // The answer is registered only for the cases that should ask for the form. In the other case
    // the list of opened forms has to stay empty, which is checked below.
    if (GetParam().forma)
        responses.on("wp_basica", [](rt::Window* w) {
            auto* f = dynamic_cast<wp_basica*>(w);
            ASSERT_NE(f, nullptr);
            f->pb_cancelar_clicked();
        });
    const QString parametro = QString::fromUtf8(GetParam().parametro);
    // The parameter has to be in the message object before the report opens, since that is where
    // the window finds it. arg() is called only when there is a %1 to fill, because Qt warns when
    // the place is missing.
    rt::message().stringParm = parametro.contains("%1") ? parametro.arg(doc) : parametro;
    w_torvenalpc_reporte* w = abrir("wr_libro_diario");
    rt::test::processPosted();
    if (GetParam().forma) {
        EXPECT_EQ(responses.opened(), QStringList{"wp_basica"});
        // The form was cancelled, so any row here would mean that the report had taken the
        // parameter as a document in spite of asking.
        EXPECT_EQ(w->dw_1->rowCount(), 0);
        return;
    }
    EXPECT_TRUE(responses.opened().isEmpty());
    const Value lineas = scalar("select count(*) from detalles_de_diario where "
                                "idf_documento_contable = ?",
                                {Value(doc)});
    // The number of rows matches the document's lines and the loop finds no other document, so the
    // journal has shown that one complete and alone.
    EXPECT_EQ(w->dw_1->rowCount(), lineas.toLongLong());
    for (long r = 1; r <= w->dw_1->rowCount(); ++r)
        EXPECT_EQ(w->dw_1->getItem(r, "id_documento_contable").toString().trimmed(), doc);
}

// Only the exact tag in capitals followed by a key opens a document: with the key 000000000123 the
// accepted text is DOCUMENTO=000000000123. The rest come close in one way each: a bare key,
// whether invented or real, an empty text, the tag with nothing after it, and the tag in lower
// case. A bare key must not be enough, because the message object may still hold one from an
// earlier window.
INSTANTIATE_TEST_SUITE_P(
    Parametros, AperturaDelDiario,
    ::testing::Values(Apertura{"llave_que_quedo", "000000000001", true},
                      Apertura{"llave_del_documento_sin_marca", "%1", true},
                      Apertura{"vacio", "", true}, Apertura{"marca_sin_llave", "DOCUMENTO=", true},
                      Apertura{"marca_en_minusculas", "documento=%1", true},
                      Apertura{"llave_del_visor", "DOCUMENTO=%1", false}),
    [](const ::testing::TestParamInfo<Apertura>& i) { return std::string(i.param.nombre); });

} // namespace
