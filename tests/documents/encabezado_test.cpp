// The document header's item validation: series and DTE type, branch, number and duplicates,
// date against the working period, NITs; the refusal protocol and the user events.
#include <gtest/gtest.h>

#include "runtime/ui/class_registry.h"

#include "companion/core/documentos.h"
#include "companion/core/globals.h"
#include "dialogs/w_agregar_nit.h"
#include "runtime/db/transaction.h"
#include "runtime/test/drivers.h"
#include "runtime/ui/keys.h"
#include "shell/structdef_parametros_iva.h"
#include "tests/documents/encabezado_support.h"

#include <QLineEdit>

using encabezado_support::EncabezadoTest;

namespace {

// A report sheet that keeps the id it was opened with (the report library is not linked here).
class wr_relacionados_de_prueba : public rt::Window {
public:
    // The parameter is copied during the open event because the message object is shared and the
    // next window opened may overwrite it.
    wr_relacionados_de_prueba() {
        on("open", [this](const rt::Args&) {
            ultimo() = rt::message().stringParm;
            return rt::Value();
        });
    }
    // The id lives in a function static so that it can be read without the window. It also
    // survives between tests, so a test clears it before relying on it.
    static QString& ultimo() {
        static QString s;
        return s;
    }
};

// The same text that valor returns for a null, so a case can use it both as input and as the
// expected result.
const char* const kNulo = "(null)";

// --- series and the DTE type ---------------------------------------------------------------------

struct SerieCase {
    const char* name;
    const char* forma;
    const char* tipo_fiscal; // kNulo for a null
    const char* serie;
    const char* nit;
    // Doubles as the option number to choose, 1 or 2, and as the sign that a question must appear.
    int respuesta; // 0: no question expected
    const char* esperado;
};

class Serie : public EncabezadoTest, public ::testing::WithParamInterface<SerieCase> {};

// The rule shown by the cases: with form 6 and an empty, non-null type, a series of 8 characters
// asks for normal or cambiaria, and one of 7 doesn't. A type already set is kept or changed
// without asking.
TEST_P(Serie, DerivaElTipoDteSoloCuandoToca) {
    const SerieCase& c = GetParam();
    ASSERT_TRUE(nuevo("FCO"));
    // Overwrites the form the window got from its document type, so form 7 can be tried on the
    // same FCO window.
    w->is_forma_iva = c.forma;
    w->dw_1->setItem(1, "tipo_fiscal", QString(c.tipo_fiscal) == kNulo
                                           ? rt::Value::null(rt::Value::Type::String)
                                           : rt::Value(QString(c.tipo_fiscal)));
    // The NIT goes in before the series is typed, because the validation of the series runs inside
    // escribir and must find it there.
    w->dw_1->setItem(1, "nit", rt::Value(QString(c.nit)));
    // Queued beforehand because the question opens while escribir is still accepting the text.
    if (c.respuesta)
        opcion(c.respuesta);
    EXPECT_EQ(escribir("serie", c.serie), 1);
    EXPECT_EQ(valor("tipo_fiscal"), c.esperado);
    EXPECT_EQ(valor("serie"), c.serie);
    if (c.respuesta) {
        // A list with exactly one entry also proves that the question wasn't repeated.
        EXPECT_EQ(preguntas, QStringList{"Tipo de factura normal o cambiaria"});
        EXPECT_EQ(opciones_por_defecto, QList<int>{1});
    }
}

// "ABCDEFG" has 7 characters and "ABCDEFGH" 8, the two sides of the limit. In otro_pequeno the
// form and a long series are the same as elsewhere, but DTE:FAPE turns into DTE:FPEQ with no
// question.
INSTANTIATE_TEST_SUITE_P(
    Casos, Serie,
    ::testing::Values(
        SerieCase{"vacio_8_normal", "6", "", "ABCDEFGH", "6047319-3", 1, "DTE:FACT"},
        SerieCase{"vacio_8_cambiaria", "6", "", "ABCDEFGH", "6047319-3", 2, "DTE:FCAM"},
        SerieCase{"vacio_7_nada", "6", "", "ABCDEFG", "6047319-3", 0, ""},
        SerieCase{"nulo_8_nada", "6", kNulo, "ABCDEFGH", "6047319-3", 0, kNulo},
        SerieCase{"fact_8_se_queda", "6", "DTE:FACT", "ABCDEFGH", "6047319-3", 0, "DTE:FACT"},
        SerieCase{"otro_pequeno", "6", "DTE:FAPE", "ABCDEFGHI", "5512093-8", 0, "DTE:FPEQ"},
        SerieCase{"forma7_nada", "7", "", "ABCDEFGH", "6047319-3", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A refusal that the header explains itself: the validation shows its message and returns -1, and
// the flag tells that the runtime must add none. "B " fails for its trailing blank.
TEST_F(EncabezadoTest, SerieConBlancoAlBordeUnSoloMensajeYQuedaEnElEspejo) {
    ASSERT_TRUE(nuevo("FCO"));
    w->dw_1->setItem(1, "serie", rt::Value(QString("A")));
    dialogs.answer("No está permitido usar series que tienen espacios en blanco");
    EXPECT_EQ(escribir("serie", "B "), -1);
    EXPECT_EQ(dialogs.count("Error"), 1); // the runtime showed nothing of its own
    EXPECT_TRUE(w->ib_mostrar_error_de_item);
    EXPECT_EQ(valor("serie"), "A");
    // The header row keeps the accepted "A" while the mirror already holds the refused "B ". Code
    // that reads ids_encabezado must not assume its value was accepted.
    EXPECT_EQ(w->ids_encabezado->getItem(1, "serie").toString(), "B ");
}

// --- branch ----------------------------------------------------------------------------------

TEST_F(EncabezadoTest, SucursalDaSuLlaveORechazaLaDesconocida) {
    ASSERT_TRUE(nuevo("FCO"));
    const QString zona10 =
        scalar("select id_sucursal from sucursales where idf_empresa = ? and sucursal = '02'",
               {demo})
            .toString()
            .trimmed();
    EXPECT_EQ(escribir("sucursal", "02"), 1);
    // Typing the code "02" also fills the key column, which is what links the document to the
    // branch.
    EXPECT_EQ(valor("idf_sucursal"), zona10);

    dialogs.answer("No encuentro la sucursal '99'");
    // A refusal must leave code and key as they were, so that the pair still describes one branch.
    EXPECT_EQ(escribir("sucursal", "99"), -1);
    EXPECT_EQ(valor("sucursal"), "02");
    EXPECT_EQ(valor("idf_sucursal"), zona10);

    // Emptying the code is accepted, yet the key keeps the last branch found; the two columns can
    // differ after this step.
    EXPECT_EQ(escribir("sucursal", ""), 1);
    EXPECT_EQ(valor("idf_sucursal"), zona10);
}

// --- number and the duplicate check ------------------------------------------------------------

struct ExisteCase {
    const char* name;
    // Chooses what besides series and number must match: the document type for "0", the IVA form
    // for "1" and the NIT for "5".
    const char* forma;       // the window's IVA form
    const char* tipo_guardado;
    const char* forma_guardada;
    const char* serie_guardada; // kNulo: none
    const char* numero_guardado;
    const char* nit_guardado;
    const char* serie; // the header's; kNulo: none
    const char* nit;
    const char* numero;
    bool existe;
};

class Existe : public EncabezadoTest, public ::testing::WithParamInterface<ExisteCase> {};

// One document is stored, the header is set to a second one, and the check is called directly. No
// question is involved, only its yes or no.
TEST_P(Existe, BuscaPorTipoFormaONitSegunLaForma) {
    const ExisteCase& c = GetParam();
    ASSERT_TRUE(nuevo("FCO"));
    w->is_forma_iva = c.forma;
    // Turns the marker into a null QString, which guardado stores as a null series; an empty text
    // would be a different value.
    const auto nulo = [](const char* s) { return QString(s) == kNulo ? QString() : QString(s); };
    guardado(c.tipo_guardado, c.forma_guardada, nulo(c.serie_guardada), c.numero_guardado,
             c.nit_guardado);
    // The header's series needs a real null too, so that a document without series is compared
    // with another without series.
    w->dw_1->setItem(1, "serie", nulo(c.serie).isNull() ? rt::Value::null(rt::Value::Type::String)
                                                        : rt::Value(QString(c.serie)));
    w->dw_1->setItem(1, "nit", rt::Value(QString(c.nit)));
    EXPECT_EQ(w->wf_verificar_serie_numero(c.numero), c.existe);
}

// The cases of one form differ in the field that decides. For form 5 the stored document has type
// NCC and form 7 both times: with NIT 6047319-3 it exists, with 4402981-0 it doesn't. The last
// case compares numbers as text, so "0012" isn't "12".
INSTANTIATE_TEST_SUITE_P(
    Casos, Existe,
    ::testing::Values(
        ExisteCase{"forma0_mismo_tipo_otro_nit", "0", "FCO", "6", "ZZ", "501", "4402981-0", "ZZ",
                   "6047319-3", "501", true},
        ExisteCase{"forma0_otro_tipo", "0", "NCC", "7", "ZZ", "501", "6047319-3", "ZZ",
                   "6047319-3", "501", false},
        ExisteCase{"forma1_otro_tipo_misma_forma", "1", "NCC", "1", "ZZ", "501", "4402981-0",
                   "ZZ", "6047319-3", "501", true},
        ExisteCase{"forma1_otra_forma", "1", "NCC", "7", "ZZ", "501", "6047319-3", "ZZ",
                   "6047319-3", "501", false},
        ExisteCase{"forma5_mismo_nit", "5", "NCC", "7", "ZZ", "501", "6047319-3", "ZZ",
                   "6047319-3", "501", true},
        ExisteCase{"forma5_otro_nit", "5", "NCC", "7", "ZZ", "501", "4402981-0", "ZZ",
                   "6047319-3", "501", false},
        ExisteCase{"sin_serie_iguala_sin_serie", "0", "FCO", "6", kNulo, "501", "4402981-0",
                   kNulo, "6047319-3", "501", true},
        ExisteCase{"sin_serie_no_iguala_con_serie", "0", "FCO", "6", "ZZ", "501", "4402981-0",
                   kNulo, "6047319-3", "501", false},
        ExisteCase{"como_texto_0012_no_es_12", "0", "FCO", "6", "ZZ", "12", "4402981-0", "ZZ",
                   "6047319-3", "0012", false}),
    [](const auto& info) { return std::string(info.param.name); });

// When the query fails the answer is true: a document that couldn't be checked is treated as a
// duplicate, so the failure can't let a repeated one through.
TEST_F(EncabezadoTest, UnaConsultaFallidaSeMuestraYCuentaComoExistente) {
    ASSERT_TRUE(nuevo("FCO"));
    w->is_forma_iva = "0";
    dialogs.answer("No se pudo verificar si el documento ya existe");
    // Longer than any text the database takes: the statement fails.
    EXPECT_TRUE(w->wf_verificar_serie_numero(QString(40000, QLatin1Char('9'))));
}

struct DuplicadoCase {
    const char* name;
    int respuesta;
    // What accepting the number returns: 1 when the user enters the duplicate anyway, -1 when they
    // cancel.
    int rc;
    const char* numero;
    const char* columna;
};

class Duplicado : public EncabezadoTest, public ::testing::WithParamInterface<DuplicadoCase> {};

// Answering 1 keeps "777" and the cursor on numero. Answering 2 refuses the text, leaves the
// number null and puts the cursor on fecha.
TEST_P(Duplicado, PreguntaYCancelarVaciaElNumero) {
    ASSERT_TRUE(nuevo("FCO"));
    w->dw_1->setItem(1, "nit", rt::Value(QString("6047319-3")));
    w->dw_1->setItem(1, "serie", rt::Value(QString("ZZ")));
    // Same type, series, number and NIT as the header about to be typed, so the duplicate is found
    // whichever of them the window's form compares.
    guardado("FCO", "6", "ZZ", "777", "6047319-3");
    opcion(GetParam().respuesta);
    EXPECT_EQ(escribir("numero", "777"), GetParam().rc);
    EXPECT_EQ(preguntas, QStringList{"El documento ya existe"});
    // Option 2, cancel, is the default, so accepting the question without reading it doesn't enter
    // the duplicate.
    EXPECT_EQ(opciones_por_defecto, QList<int>{2});
    EXPECT_EQ(valor("numero"), GetParam().numero);
    EXPECT_EQ(w->dw_1->getColumnName(), GetParam().columna);
    // True for both answers, since the user has already been asked and the runtime's own message
    // would be one too many.
    EXPECT_TRUE(w->ib_mostrar_error_de_item);
}

INSTANTIATE_TEST_SUITE_P(Respuestas, Duplicado,
                         ::testing::Values(DuplicadoCase{"ingresarlo", 1, 1, "777", "numero"},
                                           DuplicadoCase{"cancelar", 2, -1, kNulo, "fecha"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The save checks the final series, number and NIT once more, whatever order they were typed
// in, and stores the counterpart's registered name.
struct RepetidoAlSalvarCase {
    const char* name;
    bool nit_primero;       // the NIT typed before the number: the number's check sees it
    const char* numero;
    // Must hold exactly as many answers as questions are expected, because the test compares both
    // counts.
    QList<int> respuestas;  // the option questions, in order
    bool salvado;
};

class RepetidoAlSalvar : public EncabezadoTest,
                         public ::testing::WithParamInterface<RepetidoAlSalvarCase> {};

TEST_P(RepetidoAlSalvar, LaVerificacionCorreConLosValoresFinales) {
    const RepetidoAlSalvarCase& c = GetParam();
    // Stored before the window opens, so both the check while typing and the one at saving can
    // find it.
    guardado("FCO", "6", "ZZ", "777", "6047319-3");
    ASSERT_TRUE(nuevo("FCO"));
    w->dw_1->setItem(1, "descripcion", rt::Value(QString("Compra")));
    for (int r : c.respuestas)
        opcion(r);
    // Here and below the asserts stop the test if a field is refused, since the save would then
    // check other values than the case describes.
    ASSERT_EQ(escribir("serie", "ZZ"), 1);
    if (c.nit_primero)
        ASSERT_EQ(escribir("nit", "6047319-3"), 1);
    ASSERT_EQ(escribir("numero", c.numero), 1);
    if (!c.nit_primero)
        ASSERT_EQ(escribir("nit", "6047319-3"), 1);
    // A name emptied by hand: the save takes the registered one.
    w->dw_1->setItem(1, "nombre", rt::Value::null(rt::Value::Type::String));
    // With the number typed first, the duplicate can only come up here. Answer 2 makes the save
    // return false and answer 1 lets it go on.
    EXPECT_EQ(w->wf_salvar(), c.salvado);
    EXPECT_EQ(preguntas.size(), c.respuestas.size());
    for (const QString& p : preguntas)
        EXPECT_EQ(p, "El documento ya existe");
    // The document stored at the start counts only for "777". Saving 777 again gives 1 + 1 = 2,
    // cancelling leaves 1, and saving 778 gives 0 + 1 = 1.
    EXPECT_EQ(contar("select count(*) from documentos_contables where serie = 'ZZ' and "
                     "numero = ? and nit = '6047319-3'",
                     {QString(c.numero)}),
              (QString(c.numero) == "777" ? 1 : 0) + (c.salvado ? 1 : 0));
    // Looked up by the header's own key, because the document stored at the start may share its
    // series, number and NIT.
    if (c.salvado)
        EXPECT_EQ(contar("select count(*) from documentos_contables where id_documento_contable "
                         "= ? and nombre = 'Importadora Centroamericana'",
                         {w->dw_1->getItem(1, "id_documento_contable")}),
                  1);
}

// The first three cases repeat number 777 and differ in typing order and answer; each expects a
// single question. The last uses a free number and expects none.
INSTANTIATE_TEST_SUITE_P(
    Ordenes, RepetidoAlSalvar,
    ::testing::Values(
        RepetidoAlSalvarCase{"numero_antes_cancelar", false, "777", {2}, false},
        RepetidoAlSalvarCase{"numero_antes_ingresarlo", false, "777", {1}, true},
        // Taken while typing: the save does not ask again for the same values.
        RepetidoAlSalvarCase{"nit_antes_ya_aceptado", true, "777", {1}, true},
        RepetidoAlSalvarCase{"otro_numero", false, "778", {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The proposal is the highest number of the same series plus one. Series A has 41, 7 and X99: X99
// isn't a number, and 41 beats 7 by value although "7" sorts after "41" as text, so 42 comes out.
TEST_F(EncabezadoTest, F5EnNumeroProponeElSiguienteDeLaSerie) {
    ASSERT_TRUE(nuevo("FCO"));
    guardado("FCO", "6", "A", "41", "6047319-3");
    guardado("FCO", "6", "A", "7", "6047319-3");
    guardado("FCO", "6", "A", "X99", "6047319-3");
    // The only document without a series; it must not count for series A, where it would give 501
    // instead of 42.
    guardado("FCO", "6", QString(), "500", "6047319-3");
    w->dw_1->setItem(1, "serie", rt::Value(QString("A")));
    w->dw_1->setColumn("numero");
    // Key codes of the function keys are consecutive, so F1 + 4 is F5; the second argument is the
    // state of the modifier keys, 0 for none.
    w->dw_1->triggerEvent("key", {rt::Value(rt::vk::F1 + 4), rt::Value(0)});
    EXPECT_EQ(valor("numero"), "42");
    // The edit field has to show the proposal as well as the row; otherwise accepting the field
    // could put the old text back.
    EXPECT_EQ(w->dw_1->getText(), "42");
    EXPECT_EQ(w->is_numero_documento, "42");

    w->dw_1->setItem(1, "serie", rt::Value(QString("")));
    w->dw_1->triggerEvent("ue_autonumeracion");
    EXPECT_EQ(valor("numero"), "501"); // an empty series asks for the documents without one

    w->dw_1->setItem(1, "serie", rt::Value(QString("SIN")));
    w->dw_1->triggerEvent("ue_autonumeracion");
    EXPECT_EQ(valor("numero"), "501"); // no number for that series: nothing proposed

    // The event acts on the current column. Series A would propose 42 again, so the unchanged 501
    // shows that nothing happens while fecha is current.
    w->dw_1->setColumn("fecha");
    w->dw_1->setItem(1, "serie", rt::Value(QString("A")));
    w->dw_1->triggerEvent("ue_autonumeracion");
    EXPECT_EQ(valor("numero"), "501");
}

// --- the date against the working period ---------------------------------------------------------

struct FechaCase {
    const char* name;
    const char* fecha;
    int respuesta; // 0: no question
    const char* pais;
    // Whether the distance warning is expected after the date has been accepted.
    bool alerta;
    int rc;
};

class Fecha : public EncabezadoTest, public ::testing::WithParamInterface<FechaCase> {};

// Two separate steps: a date outside the month asks whether to go on, and an accepted one three
// months away also brings up a warning when the company's country is GT.
TEST_P(Fecha, FueraDelMesPreguntaYLejosAlertaEnGuatemala) {
    const FechaCase& c = GetParam();
    // Changed and committed before the window opens, so the country is in place whenever the
    // window reads it.
    tr().execute("update empresas set pais = ? where id_empresa = ?", {QString(c.pais), demo});
    ASSERT_TRUE(tr().commit());
    ASSERT_TRUE(nuevo("FCO", 7));
    if (c.respuesta)
        opcion(c.respuesta);
    if (c.alerta)
        dialogs.answer("Alerta");
    EXPECT_EQ(escribir("fecha", c.fecha), c.rc);
    EXPECT_EQ(preguntas.size(), c.respuesta ? 1 : 0);
    if (c.respuesta) {
        EXPECT_EQ(preguntas.first(),
                  "La fecha no pertenece al periodo contable. ¿Desea continuar?");
    }
    // Holds for accepted dates too, not only for refused ones.
    EXPECT_TRUE(w->ib_mostrar_error_de_item);
    // A later document starts on the last date accepted inside the month.
    const QDate inicial = c.respuesta == 0 ? QDate::fromString(c.fecha, "dd/MM/yyyy")
                                           : QDate(2024, 7, 1);
    w->dw_1->setItem(1, "fecha", w->dw_1->getItem(1, "fecha")); // drops a refused edit
    // Clears the update flags, so the header has no pending changes when the new document is
    // started.
    w->dw_1->resetUpdate();
    w->triggerEvent("ue_nuevo");
    rt::test::processPosted();
    EXPECT_EQ(w->dw_1->getItem(1, "fecha").toDate(), inicial);
}

// The limit lies between 30/09, two calendar months from July and without warning, and 01/10,
// three months away. 01/04 shows that it also works backwards, and SV that another country gets no
// warning.
INSTANTIATE_TEST_SUITE_P(
    Julio2024, Fecha,
    ::testing::Values(FechaCase{"dentro_15", "15/07/2024", 0, "GT", false, 1},
                      FechaCase{"dentro_31", "31/07/2024", 0, "GT", false, 1},
                      FechaCase{"fuera_no", "10/08/2024", 2, "GT", false, -1},
                      FechaCase{"dos_meses_si", "30/09/2024", 1, "GT", false, 1},
                      FechaCase{"tres_meses_si_gt", "01/10/2024", 1, "GT", true, 1},
                      FechaCase{"tres_antes_si_gt", "01/04/2024", 1, "GT", true, 1},
                      FechaCase{"tres_meses_otro_pais", "01/10/2024", 1, "SV", false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the NIT ---------------------------------------------------------------------------------------

struct NitCase {
    const char* name;
    const char* tipo;
    // "S" makes the NIT required and "N" leaves it optional; it is written over what the window
    // took from the document type.
    const char* obligatorio;
    const char* escrito;
    QList<int> respuestas; // the option questions, in order
    int registrar;         // 1 the registration registers, -1 closed without, 0 not opened
    int rc;
    const char* nit;
    const char* nit_cxx;
    const char* nombre;
    const char* tipo_fiscal;
};

class Nit : public EncabezadoTest, public ::testing::WithParamInterface<NitCase> {};

// Follows a typed NIT through clean-up, look-up and registration. Accepted, it carries nit_cxx and
// the name along; refused, all four columns must look as they did before typing.
TEST_P(Nit, NormalizaBuscaYRegistra) {
    const NitCase& c = GetParam();
    ASSERT_TRUE(nuevo(c.tipo));
    w->is_nit_obligatorio = c.obligatorio;
    w->dw_1->setItem(1, "nit", rt::Value(QString("4402981-0")));
    // A made-up mark: if "ANTES" is still there at the end, the validation didn't copy the NIT.
    w->dw_1->setItem(1, "nit_cxx", rt::Value(QString("ANTES")));
    w->dw_1->setItem(1, "tipo_fiscal", rt::Value(QString("DTE:FACT")));
    // Option 1 accepts and 2 declines, whether the question is about the company's own NIT or
    // about adding an unknown one.
    for (int r : c.respuestas)
        opcion(r);
    // The case's name decides this: one starting with "digito" expects the check digit message and
    // no new row in nits. Keep that prefix when renaming or adding cases.
    const bool digitoMalo = QString(c.name).startsWith("digito");
    if (digitoMalo)
        dialogs.answer("revise el dígito verificador");
    // Scripted only when the registration is expected to open. The case is captured by reference,
    // which is fine because the parameter outlives the test body.
    if (c.registrar)
        responses.on("w_agregar_nit", [&c](rt::Window* v) {
            auto* a = static_cast<w_agregar_nit*>(v);
            if (c.registrar > 0) {
                a->sle_nombre->setText("Proveedor Nuevo");
                // Refused, the window stays open: the user closes it.
                if (a->wf_registrar() != 1)
                    rt::close(v);
            } else {
                rt::close(v);
            }
        });
    // A type that requires the NIT marks the column required: the runtime refuses the empty
    // text with its own message before the header's validation sees it.
    if (QString(c.escrito) == "" && QString(c.obligatorio) == "S")
        dialogs.answer("Se requiere un valor para nit");
    EXPECT_EQ(escribir("nit", c.escrito), c.rc);
    // Equal counts show that no question was repeated, for instance after the registration is
    // closed without adding.
    EXPECT_EQ(preguntas.size(), c.respuestas.size());
    EXPECT_EQ(valor("nit"), c.nit);
    EXPECT_EQ(valor("nit_cxx"), c.nit_cxx);
    EXPECT_EQ(valor("nombre"), c.nombre);
    EXPECT_EQ(valor("tipo_fiscal"), c.tipo_fiscal);
    if (digitoMalo) {
        // One message only: the refused registration isn't tried a second time when the window
        // closes.
        EXPECT_EQ(dialogs.count("revise el dígito verificador"), 1);
        EXPECT_EQ(contar("select count(*) from nits where nit = ?", {QString(c.escrito)}), 0);
    }
}

// "*" stands for CF and "/" for VARIOS; blanks are trimmed and a final k is made upper case. The
// check digit of 1234567 comes from the weights 8 down to 2: the sum is 112, 112 mod 11 is 2, and
// 11 - 2 = 9. So 1234567-9 can be registered and 1234567-8 can't.
INSTANTIATE_TEST_SUITE_P(
    Casos, Nit,
    ::testing::Values(
        NitCase{"asterisco_venta", "FV", "S", "*", {}, 0, 1, "CF", "CF", "", "DTE:FACT"},
        // On purchases too the name follows the NIT's registered one.
        NitCase{"diagonal_compra", "FCO", "S", "/", {}, 0, 1, "VARIOS", "VARIOS", "Varios",
                "DTE:FACT"},
        NitCase{"minusculas_pequeno_compra", "FCO", "S", "6630217-k", {}, 0, 1, "6630217-K",
                "6630217-K", "Librería y Papelería Sofía", "DTE:FAPE"},
        NitCase{"blancos_venta", "FV", "S", "  7361205-7 ", {}, 0, 1, "7361205-7", "7361205-7",
                "Distribuidora El Quetzal", "DTE:FACT"},
        NitCase{"empresa_no", "FCO", "S", "5829417-1", {2}, 0, -1, "4402981-0", "ANTES", kNulo,
                "DTE:FACT"},
        NitCase{"vacio_obligatorio", "FCO", "S", "", {}, 0, -1, "4402981-0", "ANTES", kNulo,
                "DTE:FACT"},
        NitCase{"vacio_libre", "CH", "N", "", {}, 0, 1, kNulo, "ANTES", kNulo, "DTE:FACT"},
        NitCase{"no_registrado_no", "FCO", "S", "1234567-9", {2}, 0, -1, "4402981-0", "ANTES",
                kNulo, "DTE:FACT"},
        NitCase{"no_registrado_se_registra", "FV", "S", "1234567-9", {1}, 1, 1, "1234567-9",
                "1234567-9", "Proveedor Nuevo", "DTE:FACT"},
        NitCase{"no_registrado_compra_lleva_el_nombre", "FCO", "S", "1234567-9", {1}, 1, 1,
                "1234567-9", "1234567-9", "Proveedor Nuevo", "DTE:FACT"},
        // Closing the registration without adding counts as "No": asked once, not again.
        NitCase{"registro_cerrado_cuenta_como_no", "FCO", "S", "1234567-9", {1}, -1, -1,
                "4402981-0", "ANTES", kNulo, "DTE:FACT"},
        // A wrong check digit never enters the register; the window stays open until closed.
        NitCase{"digito_verificador_malo_no_se_registra", "FV", "S", "1234567-8", {1}, 1, -1,
                "4402981-0", "ANTES", kNulo, "DTE:FACT"}),
    [](const auto& info) { return std::string(info.param.name); });

struct LibradoCase {
    const char* name;
    // False empties the window's bank account, as for a document that isn't drawn on a bank.
    bool banco;
    const char* modo;
    // True marks the row as already stored by clearing its update flags; nothing is written to the
    // database.
    bool guardado;
    const char* librado; // kNulo for null
    const char* nombre;
    const char* esperado;
};

class Librado : public EncabezadoTest, public ::testing::WithParamInterface<LibradoCase> {};

// The event is called directly with a name, so the outcome depends only on the bank account, the
// mode, the row's state and the present librado.
TEST_P(Librado, SoloLlenaUnLibradoVacioSegunElModo) {
    const LibradoCase& c = GetParam();
    ASSERT_TRUE(nuevo("CH"));
    if (!c.banco)
        w->is_cuenta_bancaria = QString();
    w->is_usa_librado = c.modo;
    w->dw_1->setItem(1, "librado", QString(c.librado) == kNulo
                                       ? rt::Value::null(rt::Value::Type::String)
                                       : rt::Value(QString(c.librado)));
    if (c.guardado)
        w->dw_1->resetUpdate();
    w->dw_1->triggerEvent("ue_asignar_librado", {rt::Value(QString(c.nombre))});
    EXPECT_EQ(valor("librado"), c.esperado);
}

// Mode 1 fills a new row only, mode 2 a stored one too, and mode 0 none. In blanco_no_es_vacio the
// " " is kept and reads as "" because valor trims it. In nombre_vacio the null does become empty
// text.
INSTANTIATE_TEST_SUITE_P(
    Casos, Librado,
    ::testing::Values(LibradoCase{"modo1_nuevo", true, "1", false, "", "Ana", "Ana"},
                      LibradoCase{"modo1_guardado", true, "1", true, "", "Ana", ""},
                      LibradoCase{"modo2_guardado", true, "2", true, kNulo, "Ana", "Ana"},
                      LibradoCase{"modo0", true, "0", false, "", "Ana", ""},
                      LibradoCase{"blanco_no_es_vacio", true, "2", false, " ", "Ana", ""},
                      LibradoCase{"sin_banco", false, "2", false, "", "Ana", ""},
                      LibradoCase{"nombre_vacio", true, "2", false, kNulo, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EncabezadoTest, ElNitDelChequeVaAlLibradoYElCxxSoloSeRegistra) {
    ASSERT_TRUE(nuevo("CH"));
    // Mode 2 together with the bank account of the CH type lets the NIT's name reach librado,
    // which starts empty.
    w->is_usa_librado = "2";
    EXPECT_EQ(escribir("nit", "6047319-3"), 1);
    EXPECT_EQ(valor("librado"), "Importadora Centroamericana");
    EXPECT_EQ(valor("nombre"), "Importadora Centroamericana");

    // The application NITs are only checked and registered.
    opcion(1);
    responses.on("w_agregar_nit", [](rt::Window* v) {
        static_cast<w_agregar_nit*>(v)->sle_nombre->setText("Cliente de paso");
        static_cast<w_agregar_nit*>(v)->wf_registrar();
    });
    EXPECT_EQ(escribir("nit_cxx", " 2222222-7 "), 1);
    EXPECT_EQ(valor("nit_cxx"), "2222222-7");
    // The question shows the trimmed NIT, so the clean-up happens before the look-up.
    EXPECT_EQ(preguntas, QStringList{"NIT '2222222-7' no encontrado. ¿Desea agregarlo?"});
    EXPECT_EQ(f_nombre_de_nit("2222222-7"), "Cliente de paso");
    // Registered in a transaction of its own: the window's transaction holds nothing.
    EXPECT_EQ(contar("select count(*) from nits where nit = '2222222-7'"), 1);
}

class NitConCaracteresInvisibles : public EncabezadoTest,
                                   public ::testing::WithParamInterface<const char*> {};

// The characters message, then the runtime's own: this refusal leaves the item-error flag as
// it was, in the document's NIT and in both application NITs alike.
TEST_P(NitConCaracteresInvisibles, SeRechazaConElMensajeDeCaracteresYElDelRuntime) {
    ASSERT_TRUE(nuevo("FCO"));
    const QString columna = QString::fromLatin1(GetParam());
    // Two dialogs are expected, in this order: the header's own about the characters, then the
    // runtime's, which appears because the header doesn't claim to have shown the error.
    dialogs.answer("caracteres 'raros'");
    dialogs.answer("Valor no válido");
    // The zero-width space U+200B is 8203 in decimal and follows seven digits, so it is character
    // 8.
    EXPECT_EQ(escribir(columna, QString("6047319") + QChar(0x200B) + "-3"), -1);
    // An assert, because first() below needs a list that isn't empty.
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_TRUE(dialogs.shown().first().text.contains("char(8203) en la posición 8"))
        << qPrintable(dialogs.shown().first().text);
    // The flag is still true from before: a refusal by this path doesn't touch it, so it can't be
    // read as proof of which message was shown.
    EXPECT_TRUE(w->ib_mostrar_error_de_item);
    EXPECT_EQ(valor(columna), kNulo);
}

INSTANTIATE_TEST_SUITE_P(Columnas, NitConCaracteresInvisibles,
                         ::testing::Values("nit", "nit_cxx", "nit2_cxx"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(EncabezadoTest, CaracteresRarosNombraCadaUnoConSuPosicion) {
    EXPECT_EQ(f_caracteres_raros("6047319-3"), "");
    // The code is padded to four digits and positions count from 1: U+00A0 is 160, written 0160,
    // and follows "12", so it is third. A text with nothing to report gives an empty result.
    EXPECT_EQ(f_caracteres_raros(QString("12") + QChar(0x00A0) + "3"), "char(0160) en la posición 3");
}

// --- related documents, look-ups and the journal's question when adding --------------------------

TEST_F(EncabezadoTest, RelacionadosAbreSoloParaUnDocumentoGuardado) {
    ASSERT_TRUE(nuevo("FCO")); // mode PB: the documents that apply to it
    w->dw_1->triggerEvent("buttonclicked", {rt::Value(1), rt::Value(0), rt::Value(QString("b_relacionados"))});
    EXPECT_TRUE(responses.opened().filter("w_relacionados").isEmpty());

    const QString id = guardado("FCO", "6", "ZZ", "900", "6047319-3");
    // Loading turns the window to a stored document, whose key is what the related sheet is opened
    // with.
    ASSERT_EQ(w->wf_cargar_documento(id), 1);
    // Must come before the click, since the window opens the sheet by its class name and needs the
    // name registered.
    rt::registerClass<wr_relacionados_de_prueba>("wr_documentos_aplicados");
    wr_relacionados_de_prueba::ultimo().clear();
    w->dw_1->triggerEvent("buttonclicked", {rt::Value(1), rt::Value(0), rt::Value(QString("b_relacionados"))});
    // An assert, because the lines below dereference the sheet. Closing it at the end keeps it
    // from staying open after the test.
    ASSERT_TRUE(w->iw_relacionados);
    EXPECT_NE(dynamic_cast<wr_relacionados_de_prueba*>(w->iw_relacionados.data()), nullptr);
    EXPECT_EQ(wr_relacionados_de_prueba::ultimo(), id);
    rt::close(w->iw_relacionados.data());
}

TEST_F(EncabezadoTest, LasBusquedasValidanLaRespuestaComoSiSeHubieraEscrito) {
    ASSERT_TRUE(nuevo("FCO"));
    const QString zona10 =
        scalar("select id_sucursal from sucursales where idf_empresa = ? and sucursal = '02'",
               {demo})
            .toString()
            .trimmed();
    responses.on("w_seleccion_sucursal",
                 [](rt::Window* v) { rt::closeWithReturn(v, rt::Value(QString("02"))); });
    w->dw_1->setColumn("sucursal");
    // F1 + 1 is F2. The chooser returns only the code "02"; the key in idf_sucursal shows that the
    // answer went through the same validation as typed text.
    w->dw_1->triggerEvent("key", {rt::Value(rt::vk::F1 + 1), rt::Value(0)});
    rt::test::processPosted();
    EXPECT_EQ(valor("sucursal"), "02");
    EXPECT_EQ(valor("idf_sucursal"), zona10);

    // Closed without a choice: the header stays.
    responses.on("w_seleccion_sucursal", [](rt::Window* v) { rt::close(v); });
    w->dw_1->triggerEvent("key", {rt::Value(rt::vk::F1 + 1), rt::Value(0)});
    EXPECT_EQ(valor("sucursal"), "02");

    // Shift+F2 on an application NIT opens the second NIT chooser.
    responses.on("w_seleccion_nit_alterna",
                 [](rt::Window* v) { rt::closeWithReturn(v, rt::Value(QString("7361205-7"))); });
    w->dw_1->setColumn("nit_cxx");
    // The second argument 1 means Shift. The chosen NIT is in the register, so no question about
    // adding it is expected.
    w->dw_1->triggerEvent("key", {rt::Value(rt::vk::F1 + 1), rt::Value(1)});
    EXPECT_EQ(valor("nit_cxx"), "7361205-7");

    responses.on("w_seleccion_tipo_fiscal", [](rt::Window* v) { rt::close(v); });
    w->dw_1->setColumn("tipo_fiscal");
    // The value is remembered instead of written out, so the check doesn't depend on the type that
    // FCO starts with.
    const QString antes = valor("tipo_fiscal");
    w->dw_1->triggerEvent("key", {rt::Value(rt::vk::F1 + 1), rt::Value(0)});
    rt::test::processPosted();
    EXPECT_EQ(valor("tipo_fiscal"), antes);

    // F2 on `valor` opens the IVA split on this header; closed without accepting, the header
    // keeps its total and the next total asks the category again.
    bool sobreEsteEncabezado = false;
    // The parameter is read while the window opens, when the message object still holds it. The
    // flag starts false, so the test also fails if the window doesn't open at all.
    responses.on("w_iva_de_documento", [&](rt::Window* v) {
        const auto* p = rt::message().powerObjectParm.as<structdef_parametros_iva>();
        sobreEsteEncabezado = p && p->dw_documento == w->dw_1;
        rt::close(v);
    });
    w->dw_1->setColumn("valor");
    const QString total = valor("valor");
    w->dw_1->triggerEvent("key", {rt::Value(rt::vk::F1 + 1), rt::Value(0)});
    rt::test::processPosted();
    EXPECT_TRUE(sobreEsteEncabezado);
    EXPECT_EQ(valor("valor"), total);
    EXPECT_TRUE(w->ib_preguntar_columna_total);
}

// The header itself isn't edited: one journal line and one row of the second application list are
// enough for the question to appear.
TEST_F(EncabezadoTest, AgregarPreguntaTambienPorLineasCambiadasYVaciaAmbasListas) {
    ASSERT_TRUE(nuevo("FCO"));
    const QString id = guardado("FCO", "6", "ZZ", "901", "6047319-3");
    ASSERT_EQ(w->wf_cargar_documento(id), 1);
    agregarLinea("110102001", "5", nullptr);
    w->dw_cxx_2->triggerEvent("ue_agregar_fila");
    // Puts the window in editing mode by hand, as if the user were changing the stored document.
    w->is_bandera_edicion = "M";
    dialogs.answer("Usted ha solicitado agregar un documento", 2);
    w->dw_1->triggerEvent("ue_agregar_fila");
    // Answer 2 leaves the loaded document where it was, with its key unchanged.
    EXPECT_EQ(valor("id_documento_contable"), id);

    dialogs.answer("Usted ha solicitado agregar un documento", 1);
    w->dw_1->triggerEvent("ue_agregar_fila");
    // Answer 1 starts a document with another key, and both lists must be empty or rows of the old
    // document would be saved under the new one.
    EXPECT_NE(valor("id_documento_contable"), id);
    EXPECT_EQ(w->dw_2->rowCount(), 0);
    EXPECT_EQ(w->dw_cxx_2->rowCount(), 0);
}

} // namespace
