/*
 * Drives the window that holds the form data of one monthly period, from choosing the period to
 * saving, closing, keys and layout. The Formularios fixture seeds 2024, opens a frame and
 * publishes it in gw_frame; abrir then scripts the period chooser and opens the window as a sheet
 * of that frame. enRegistro reads what the window shows and enBd what the table holds, which lets
 * a test tell a pending edit from a stored one. The encryption functions also have a test of their
 * own that needs neither window nor database.
 */
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>

#include "companion/core/claves_de_formularios.h"
#include "companion/core/globals.h"
#include "companion/core/preferencias.h"
#include "periods/w_periodos_mensuales_formularios.h"
#include "periods/w_seleccion_de_periodo.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/dw/render.h"
#include "runtime/sys/registry.h"
#include "runtime/test/drivers.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/units.h"
#include "shell/n_torvenalpc_sheetmanager.h"
#include "shell/w_torvenalpc_frame_base.h"
#include "tests/periods/periodos_support.h"

namespace {

// Text of the question asked before unsaved edits are dropped. Tests queue its answers under this
// text and count how often it was shown.
const char* kAbandonar = "¿Está seguro que desea abandonar y perder los cambios?";

// The program's frame as the sheets see it: its sheet manager numbers them.
class w_marco_formularios : public w_torvenalpc_frame_base {
public:
    w_marco_formularios() {
        setClassName("w_marco_formularios");
        inv_sheetmanager = new n_torvenalpc_sheetmanager(this);
    }
};

// A printout sheet that keeps the document it was opened with.
class wr_impresion_de_prueba : public rt::Window {
public:
    wr_impresion_de_prueba() {
        setClassName("wr_impresion_de_prueba");
        on("open", [this](const rt::Args&) {
            // The message object is shared by the windows, so its text is copied while the open
            // event runs, before another message can replace it.
            parametro = rt::message().stringParm;
            return rt::Value();
        });
    }
    QString parametro;
};

// Builds the names of the form columns, seven fields for each prefix, such as form_iva_pass for
// the prefix iva.
QStringList columnasDeFormulario() {
    QStringList c;
    for (const QString& p : w_periodos_mensuales_formularios::prefijos())
        for (const char* campo : {"fecha", "numero", "valor", "descr", "acc", "pass", "codigo"})
            c << "form_" + p + "_" + campo;
    return c;
}

// 2024 with its thirteen periods: February closed, March without a state.
class Formularios : public periodos_test::Libros {
protected:
    void SetUp() override {
        Libros::SetUp();
        // Windows are opened by class name, so both test classes have to be registered before the
        // frame or a printout is asked for.
        rt::registerClass<w_marco_formularios>("w_marco_formularios");
        rt::registerClass<wr_impresion_de_prueba>("wr_impresion_de_prueba");
        agregarAno(2024);
        // January keeps the open state it was seeded with, so months 1, 2 and 3 stand for open,
        // closed and null.
        sql("update periodos_mensuales set periodo_abierto = 'N' where id_periodo_mensual = ?",
            {mes(2024, 2)});
        sql("update periodos_mensuales set periodo_abierto = null where id_periodo_mensual = ?",
            {mes(2024, 3)});
        ASSERT_EQ(rt::open(marcoVar, "w_marco_formularios"), 1);
        marco = static_cast<w_marco_formularios*>(marcoVar.data());
        marco->mainWindow()->resize(1500, 900);
        marco->mainWindow()->show();
        // The program reaches its frame through this global, so it must be set before a sheet is
        // opened.
        gw_frame = marco;
        // The configured printout class is kept for TearDown, and F12 will open the test sheet in
        // its place.
        claseImpresion = gs_clase_impresion_documento;
        gs_clase_impresion_documento = "wr_impresion_de_prueba";
    }
    void TearDown() override {
        gs_clase_impresion_documento = claseImpresion;
        Libros::TearDown();
        // Cleared after Libros::TearDown, so the frame can still be found while the base cleans
        // up, and no later test meets a pointer to it.
        gw_frame = nullptr;
    }
    // Opens the window from the frame, choosing the period ("" chooses none).
    w_periodos_mensuales_formularios* abrir(const QString& periodo) {
        // The chooser opens while the window is opening, so its answer has to be scripted
        // beforehand.
        elegir(periodo);
        EXPECT_EQ(marco->wf_abrir_ventana("w_periodos_mensuales_formularios"), 1);
        rt::test::processPosted();
        // With no active sheet, or one of another class, the cast gives null. The caller then gets
        // nullptr, just as it does for a window that closed itself.
        w = dynamic_cast<w_periodos_mensuales_formularios*>(marco->activeSheet());
        return w && w->isOpen() ? w.data() : nullptr;
    }
    void elegir(const QString& periodo) {
        responses.on("w_seleccion_de_periodo",
                     [periodo](rt::Window* v) { rt::closeWithReturn(v, rt::Value(periodo)); });
    }
    // Key codes are given as an offset from a known key: F1 + 10 is F11. The posted events are run
    // as well, so that an action the key merely posted has finished on return.
    void tecla(QWidget* destino, int vk, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        rt::test::keyClick(destino, vk, mods);
        rt::test::processPosted();
    }
    QString enBd(const QString& columna, const QString& periodo) {
        // Only plain column names of the table reach this text.
        const rt::Value v =
            scalar("select " + columna + " from periodos_mensuales where id_periodo_mensual = ?",
                   {periodo});
        // A null column comes back as an empty text, so a comparison with "" accepts null and
        // empty alike.
        return v.isNull() ? QString() : v.toString();
    }
    QString enRegistro(const QString& columna) {
        const rt::Value v = w->dw_1->getItem(1, columna);
        return v.isNull() ? QString() : v.toString();
    }
    // Can be asked after the window is gone: w is a QPointer, which turns null when its object is
    // destroyed.
    bool abierta() { return w && w->isOpen(); }

    rt::WindowPtr marcoVar;
    w_marco_formularios* marco = nullptr;
    QPointer<w_periodos_mensuales_formularios> w;
    QString claseImpresion;
};

TEST_F(Formularios, AsksForAPeriodNewestFirstAndTitlesItWithoutASheetNumber) {
    QString parametro;
    QString primero;
    long filas = 0;
    // A handler of its own replaces elegir here, to look at the chooser's parameter and rows
    // before closing it. Capturing by reference is sound because the chooser opens and closes
    // while these locals are alive.
    responses.on("w_seleccion_de_periodo", [&](rt::Window* v) {
        auto* s = static_cast<w_seleccion_de_periodo*>(v);
        parametro = s->parametro();
        filas = s->dw_1->rowCount();
        // Blanks around the key are dropped, so padding in the column cannot spoil the comparison.
        primero = s->dw_1->getItem(1, "id_periodo_mensual").toString().trimmed();
        rt::closeWithReturn(v, rt::Value(mes(2024, 1)));
    });
    ASSERT_EQ(marco->wf_abrir_ventana("w_periodos_mensuales_formularios"), 1);
    rt::test::processPosted();
    w = dynamic_cast<w_periodos_mensuales_formularios*>(marco->activeSheet());
    ASSERT_TRUE(abierta());
    EXPECT_EQ(parametro, "OPERADO");
    EXPECT_EQ(filas, 13); // every period, the closed ones too
    EXPECT_EQ(primero, mes(2024, 13));
    EXPECT_EQ(w->title(), "Formularios de Mes 1 de 2024");
    EXPECT_EQ(w->is_id_periodo_mensual, mes(2024, 1));
    ASSERT_EQ(w->dw_1->rowCount(), 1);
    EXPECT_EQ(enRegistro("id_periodo_mensual").trimmed(), mes(2024, 1));
    EXPECT_TRUE(w->isSheet());
}

TEST_F(Formularios, WithoutACompanyOrAChoiceTheWindowClosesWithoutAQuestion) {
    gs_id_empresa.clear();
    marco->wf_abrir_ventana("w_periodos_mensuales_formularios");
    rt::test::processPosted();
    // Without a company the window must give up before it even shows the chooser.
    EXPECT_TRUE(responses.opened().isEmpty());
    EXPECT_EQ(marco->activeSheet(), nullptr);

    gs_id_empresa = empresa;
    EXPECT_EQ(abrir(""), nullptr);
    // The list of opened dialogs covers the whole test, so this single entry belongs to the second
    // attempt.
    EXPECT_EQ(responses.opened(), QStringList{"w_seleccion_de_periodo"});
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// protegido is the expected result for the period with this correlativo. A null state counts as
// closed, so March is protected just like February.
struct CasoProteccion {
    const char* name;
    int correlativo;
    bool protegido;
};

class Proteccion : public Formularios, public ::testing::WithParamInterface<CasoProteccion> {};

TEST_P(Proteccion, FormFieldsAreEditableOnWhiteOnlyWhileThePeriodIsOpen) {
    const long anterior = gl_color_encabezado;
    gl_color_encabezado = 12632256;
    w = abrir(mes(2024, GetParam().correlativo));
    // Put back before the checks, which therefore also show that the window keeps the colour it
    // took on opening.
    gl_color_encabezado = anterior;
    ASSERT_TRUE(abierta());
    rt::Renderer& r = w->dw_1->renderer();
    const QStringList columnas = columnasDeFormulario();
    // Eight prefixes with seven fields each make 56. Without this check a shorter list would let
    // the loop below pass while testing fewer columns.
    ASSERT_EQ(columnas.size(), 56);
    for (const QString& c : columnas) {
        // The renderer finds its objects by column number, so the name is translated first. A
        // column missing from the layout gives null and stops the test.
        const rt::RenderObject* o = r.columnObject(w->dw_1->store().columnNumber(c));
        ASSERT_NE(o, nullptr) << qPrintable(c);
        // Protection and background are asked for row 1, since both depend on the state of the
        // record shown there.
        EXPECT_EQ(r.isProtected(o->index, 1), GetParam().protegido) << qPrintable(c);
        EXPECT_EQ(r.property(o->index, "background.color", 1).trimmed(),
                  GetParam().protegido ? "12632256" : "16777215")
            << qPrintable(c);
    }
    EXPECT_EQ(w->dw_1->describe("datawindow.color"), "12632256");
}

INSTANTIATE_TEST_SUITE_P(Estados, Proteccion,
                         ::testing::Values(CasoProteccion{"Abierto", 1, false},
                                           CasoProteccion{"Cerrado", 2, true},
                                           CasoProteccion{"SinEstado", 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// F11 saves and commits; the password is stored encrypted, shown in clear to the user, and
// read back by the next retrieval.
TEST_F(Formularios, F11SavesTheFormsWithThePasswordEncrypted) {
    ASSERT_NE(abrir(mes(2024, 1)), nullptr);
    // Sixty characters of two bytes each: the widened column holds their encrypted form.
    const QString clave = QString(60, QChar(0x00F1));
    w->dw_1->setItem(1, "form_iva_numero", rt::Value(QStringLiteral("123456")));
    w->dw_1->setItem(1, "form_iva_valor", rt::Value(*rt::Decimal::parse("1500.25")));
    w->dw_1->setItem(1, "form_iva_pass", rt::Value(clave));
    w->dw_1->setItem(1, "form_igss_fecha", rt::Value(QDate(2024, 2, 15)));
    w->dw_1->setFocus();
    tecla(w->dw_1->widget(), rt::vk::F1 + 10);
    tr().rollback(); // committed, not merely pending
    EXPECT_EQ(enBd("form_iva_numero", mes(2024, 1)), "123456");
    EXPECT_EQ(scalar("select form_iva_valor from periodos_mensuales where id_periodo_mensual = ?",
                     {mes(2024, 1)})
                  .toDecimal(),
              *rt::Decimal::parse("1500.25"));
    EXPECT_EQ(scalar("select form_igss_fecha from periodos_mensuales where id_periodo_mensual = ?",
                     {mes(2024, 1)})
                  .toDate(),
              QDate(2024, 2, 15));
    // The prefix "v1:" marks an encrypted value. The clear text must not appear anywhere in what
    // the table holds.
    const QString guardada = enBd("form_iva_pass", mes(2024, 1));
    EXPECT_TRUE(guardada.startsWith("v1:")) << qPrintable(guardada);
    EXPECT_FALSE(guardada.contains(clave));
    // Saving must not put the encrypted form into the record on screen: the user still sees the
    // clear password, and no modified flag is left.
    EXPECT_EQ(enRegistro("form_iva_pass"), clave);
    EXPECT_EQ(w->dw_1->modifiedCount(), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // Masked until the user asks to see it.
    EXPECT_EQ(w->dw_1->describe("form_iva_pass.edit.password"), "yes");
    // The check box acts on the password columns together, so one is read after switching it on
    // and another after switching it off.
    w->cbx_mostrar_claves->setChecked(true);
    EXPECT_EQ(w->dw_1->describe("form_iva_pass.edit.password"), "no");
    w->cbx_mostrar_claves->setChecked(false);
    EXPECT_EQ(w->dw_1->describe("form_igss_pass.edit.password"), "yes");

    // Chooses the same period again, which forces a fresh retrieval and so takes the password
    // through decryption. No edit is pending, so no question comes first.
    elegir(mes(2024, 1));
    w->triggerEvent("ue_abrir");
    rt::test::processPosted();
    EXPECT_EQ(enRegistro("form_iva_pass"), clave);
    EXPECT_EQ(w->dw_1->modifiedCount(), 0);
}

// An unchanged record saves without a message; a password kept in clear by an older version
// is encrypted by that save, and one this station cannot open stays as it is.
TEST_F(Formularios, SaveEncryptsOldClearPasswordsAndKeepsForeignOnes) {
    bool ok = false;
    // The order matters: this text is encrypted with the present key, stored, and only then is the
    // key replaced, which leaves a value that is well formed but cannot be opened.
    const QString ajena = f_cifrar_clave_de_formulario("de otra estación", &ok);
    ASSERT_TRUE(ok);
    sql("update periodos_mensuales set form_isr1_pass = 'antigua', form_idp_pass = ? "
        "where id_periodo_mensual = ?",
        {ajena, mes(2024, 1)});
    // Another station's key: the stored form no longer opens here.
    f_guardar_preferencia(kPreferenciaLlaveFormularios, kNombreLlaveFormularios,
                          QString(QByteArray(32, 'k').toBase64()));
    dialogs.answer("Alerta");
    ASSERT_NE(abrir(mes(2024, 1)), nullptr);
    EXPECT_TRUE(dialogs.wasShown("otra estación"));
    EXPECT_EQ(enRegistro("form_isr1_pass"), "antigua");
    // The unreadable password is shown as empty and not flagged as an edit. The save must not take
    // that empty text for a new value.
    EXPECT_EQ(enRegistro("form_idp_pass"), "");
    EXPECT_EQ(w->dw_1->modifiedCount(), 0);

    // Nothing is flagged as modified, yet the save has work to do: it replaces the clear "antigua"
    // with its encrypted form.
    EXPECT_EQ(w->wf_salvar(), 1);
    tr().rollback();
    const QString isr1 = enBd("form_isr1_pass", mes(2024, 1));
    EXPECT_TRUE(isr1.startsWith("v1:")) << qPrintable(isr1);
    EXPECT_EQ(f_descifrar_clave_de_formulario(isr1), "antigua");
    // Compared character for character: the foreign text must survive the save exactly as it was.
    EXPECT_EQ(enBd("form_idp_pass", mes(2024, 1)), ajena);
}

TEST(ClavesDeFormularios, EncryptionRoundTripsAndRefusesAlteredText) {
    QTemporaryDir dir;
    // The registry is pointed at a temporary file before the first encryption, so the station's
    // own store is not touched. The path is global and is reset at the end.
    rt::Registry::setStorePath(dir.filePath("registro.ini"));
    bool ok = false;
    const QString a = f_cifrar_clave_de_formulario("Clave-ñ 1", &ok);
    ASSERT_TRUE(ok);
    const QString b = f_cifrar_clave_de_formulario("Clave-ñ 1");
    EXPECT_NE(a, b); // a nonce of its own each time
    bool cifrada = false;
    EXPECT_EQ(f_descifrar_clave_de_formulario(a, &ok, &cifrada), "Clave-ñ 1");
    EXPECT_TRUE(ok);
    EXPECT_TRUE(cifrada);
    QString alterada = a;
    // The substitute depends on the character already there, so the text changes in each case;
    // always writing 'A' would leave it intact whenever an 'A' stood in that place.
    alterada[alterada.size() - 3] = alterada[alterada.size() - 3] == 'A' ? 'B' : 'A';
    EXPECT_EQ(f_descifrar_clave_de_formulario(alterada, &ok), "");
    EXPECT_FALSE(ok);
    // An empty password is not a failure: the result is null while ok stays true.
    EXPECT_TRUE(f_cifrar_clave_de_formulario("", &ok).isNull());
    EXPECT_TRUE(ok);
    rt::Registry::setStorePath(QString());
}

// A failed COMMIT is no save: the database's text is shown, nothing stays, the edits keep
// their flags so the close still asks.
TEST_F(Formularios, AFailedCommitIsReportedAndKeepsTheEdits) {
    sql("create exception e_prueba_confirmar 'Confirmación rechazada por la prueba'");
    // A trigger on commit lets the update itself succeed and makes only the COMMIT fail. It fires
    // for each commit in the database, so it is tied to the value FALLA; without that condition it
    // would refuse unrelated commits too.
    sql("create trigger t_prueba_confirmar on transaction commit as begin "
        "if (exists(select 1 from periodos_mensuales where form_iso_numero = 'FALLA')) then "
        "exception e_prueba_confirmar; end");
    ASSERT_NE(abrir(mes(2024, 1)), nullptr);
    w->dw_1->setItem(1, "form_iso_numero", rt::Value(QStringLiteral("FALLA")));
    w->dw_1->setItem(1, "form_iso_pass", rt::Value(QStringLiteral("secreta")));
    dialogs.answer("Error al guardar");
    EXPECT_EQ(w->wf_salvar(), -1);
    ASSERT_TRUE(dialogs.wasShown("Confirmación rechazada por la prueba"));
    tr().rollback();
    EXPECT_EQ(enBd("form_iso_numero", mes(2024, 1)), "");
    // The record must still hold the clear password, not the encrypted text prepared for the
    // failed save, so that a second attempt starts from the right value.
    EXPECT_EQ(enRegistro("form_iso_pass"), "secreta");
    EXPECT_EQ(w->dw_1->modifiedCount(), 1);
    // The edit is still pending, so closing asks. Answer 2 is No, and a refused close returns -1.
    dialogs.answer(kAbandonar, 2);
    EXPECT_EQ(rt::close(w), -1);
    EXPECT_TRUE(abierta());
}

// A date the column refuses stops the save: nothing of the record is written.
TEST_F(Formularios, ABadDateSavesNothingAndOnlyTheFirstRefusalIsSilent) {
    ASSERT_NE(abrir(mes(2024, 1)), nullptr);
    w->dw_1->setItem(1, "form_idl_numero", rt::Value(QStringLiteral("77")));
    // setText writes into the edit field of the current cell, so row and column are set first. The
    // text stays there unaccepted until wf_salvar tries to take it, and February has no day 31.
    w->dw_1->setRow(1);
    w->dw_1->setColumn("form_idl_fecha");
    w->dw_1->setText("31/02/2024");
    EXPECT_EQ(w->wf_salvar(), -1);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // Queued only now, because the first attempt must bring no box at all. The same text, refused
    // a second time, does bring it.
    dialogs.answer("Valor no válido");
    EXPECT_EQ(w->wf_salvar(), -1);
    EXPECT_EQ(dialogs.count("Valor no válido"), 1);
    tr().rollback();
    EXPECT_EQ(enBd("form_idl_numero", mes(2024, 1)), "");
    EXPECT_TRUE(abierta());
}

// "Recuperar" asks before a new period replaces unsaved edits.
TEST_F(Formularios, RecuperarAsksBeforeDroppingEdits) {
    ASSERT_NE(abrir(mes(2024, 1)), nullptr);
    w->dw_1->setItem(1, "form_iva_descr", rt::Value(QStringLiteral("pendiente")));
    dialogs.answer(kAbandonar, 2);
    w->triggerEvent("ue_abrir");
    rt::test::processPosted();
    // The one dialog counted is the chooser that abrir answered.
    EXPECT_EQ(responses.opened().size(), 1); // no chooser after No
    EXPECT_EQ(enRegistro("form_iva_descr"), "pendiente");
    EXPECT_EQ(w->is_id_periodo_mensual, mes(2024, 1));

    // Yes gives up the edit and lets the chooser appear, which is scripted to return April.
    dialogs.answer(kAbandonar, 1);
    elegir(mes(2024, 4));
    w->triggerEvent("ue_abrir");
    rt::test::processPosted();
    EXPECT_EQ(w->title(), "Formularios de Mes 4 de 2024");
    EXPECT_EQ(enRegistro("form_iva_descr"), "");
    // The new record starts without flags, so the discarded edit cannot be saved into April.
    EXPECT_EQ(w->dw_1->modifiedCount(), 0);

    // Yes, then no period: the window goes without asking a second time.
    w->dw_1->setItem(1, "form_iva_descr", rt::Value(QStringLiteral("otra")));
    dialogs.answer(kAbandonar, 1);
    elegir("");
    w->triggerEvent("ue_abrir");
    rt::test::processPosted();
    EXPECT_FALSE(abierta());
    EXPECT_EQ(dialogs.count(kAbandonar), 3); // No, Yes, Yes: the close asked nothing more
}

TEST_F(Formularios, CloseAsksOnlyWithChanges) {
    ASSERT_NE(abrir(mes(2024, 1)), nullptr);
    w->dw_1->setItem(1, "form_iva_codigo", rt::Value(QStringLiteral("X1")));
    dialogs.answer(kAbandonar, 2);
    EXPECT_EQ(rt::close(w), -1);
    ASSERT_TRUE(abierta());
    EXPECT_EQ(enRegistro("form_iva_codigo"), "X1");
    const rt::test::ShownBox* b = dialogs.last();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->title, "Confirmación");
    EXPECT_EQ(b->buttons, rt::Buttons::YesNo);
    // The second button is No, so pressing Enter by habit keeps the window and its edits.
    EXPECT_EQ(b->defaultButton, 2);

    EXPECT_EQ(w->wf_salvar(), 1);
    // After the save there is nothing to lose: the close succeeds, and the question's count stays
    // at 1.
    EXPECT_EQ(rt::close(w), 1);
    EXPECT_EQ(dialogs.count(kAbandonar), 1);
}

// F12 opens the printout of the document the record names; a null id opens nothing.
TEST_F(Formularios, F12OpensThePrintoutOfTheNamedDocument) {
    ASSERT_NE(abrir(mes(2024, 1)), nullptr);
    tecla(w->dw_1->widget(), rt::vk::F1 + 11);
    // January names no document, so the forms window remains the only sheet.
    EXPECT_EQ(marco->sheets().size(), 1);

    agregarDocumento(mes(2024, 5), {});
    sql("update periodos_mensuales set idf_documento_contable = 'D00001' "
        "where id_periodo_mensual = ?",
        {mes(2024, 5)});
    // The document's id is read with the record, so May is retrieved only after the table has been
    // given that id.
    elegir(mes(2024, 5));
    w->triggerEvent("ue_abrir");
    rt::test::processPosted();
    tecla(w->dw_1->widget(), rt::vk::F1 + 11);
    // The printout is reached through the global that holds it. The cast gives null if nothing was
    // opened or if it is a window of another class.
    auto* impresion = dynamic_cast<wr_impresion_de_prueba*>(gw_impresion_documento.data());
    ASSERT_NE(impresion, nullptr);
    EXPECT_EQ(impresion->parametro, "D00001");
    EXPECT_TRUE(impresion->isSheet());
    // Closed here so that the sheet count at the end is 1 again unless the last key press opens
    // something.
    rt::close(impresion);

    // Without a printout class the user reads that the printout is not available yet: no
    // error box, and not silence.
    gs_clase_impresion_documento = "wr_no_registrada";
    dialogs.answer("todavía no está disponible");
    tecla(w->dw_1->widget(), rt::vk::F1 + 11);
    EXPECT_EQ(dialogs.count("todavía no está disponible"), 1);
    EXPECT_FALSE(dialogs.wasShown("Error de ejecución"));
    EXPECT_EQ(marco->sheets().size(), 1);
    EXPECT_TRUE(abierta());
}

struct CasoTecla {
    const char* name;
    int tecla;
    Qt::KeyboardModifiers mods;
    bool editado;        // the record has unsaved changes before the key
    const char* mensaje; // the box the key brings, "" none
    bool guardado;       // the edit was saved
};

class TeclasDeLineas : public Formularios, public ::testing::WithParamInterface<CasoTecla> {};

TEST_P(TeclasDeLineas, TheLineListForwardsItsKeysToTheWindow) {
    const CasoTecla& c = GetParam();
    ASSERT_NE(abrir(mes(2024, 1)), nullptr);
    // The edit is made in the record, while the key goes to the line list: a save that works must
    // therefore reach the whole window.
    if (c.editado)
        w->dw_1->setItem(1, "form_isr2_numero", rt::Value(QStringLiteral("55")));
    if (*c.mensaje)
        dialogs.answer(c.mensaje);
    w->dw_2->setFocus();
    tecla(w->dw_2->widget(), c.tecla, c.mods);
    // An unused answer would mean that the expected box never appeared.
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    if (!*c.mensaje) {
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
    tr().rollback();
    // The rollback has removed whatever was only pending, so "55" is found here only if the key
    // saved and committed it.
    EXPECT_EQ(enBd("form_isr2_numero", mes(2024, 1)), c.guardado ? "55" : "");
    EXPECT_TRUE(abierta());
    EXPECT_EQ(marco->sheets().size(), 1);
}

// F4 and the grey plus are refused while the record has edits, and F4 without edits says nothing.
// The keys that do nothing are tried with an edit pending, so a save or a question they caused by
// mistake would show.
INSTANTIATE_TEST_SUITE_P(
    Teclas, TeclasDeLineas,
    ::testing::Values(
        CasoTecla{"F11Guarda", rt::vk::F1 + 10, Qt::NoModifier, true, "", true},
        CasoTecla{"F4ConCambiosSeRehusa", rt::vk::F1 + 3, Qt::NoModifier, true, "Error", false},
        CasoTecla{"MasGrisConCambiosSeRehusa", rt::vk::Add, Qt::NoModifier, true, "Error", false},
        CasoTecla{"F4SinCambiosNoDiceNada", rt::vk::F1 + 3, Qt::NoModifier, false, "", false},
        CasoTecla{"F7NoHaceNada", rt::vk::F1 + 6, Qt::NoModifier, true, "", false},
        CasoTecla{"ShiftF7NoHaceNada", rt::vk::F1 + 6, Qt::ShiftModifier, true, "", false},
        CasoTecla{"CtrlAvPagNoHaceNada", rt::vk::PageDown, Qt::ControlModifier, true, "", false},
        CasoTecla{"F12SinDocumentoNoAbreNada", rt::vk::F1 + 11, Qt::NoModifier, false, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Formularios, CtrlQInTheLineListClosesThroughTheCloseQuestion) {
    ASSERT_NE(abrir(mes(2024, 1)), nullptr);
    w->dw_1->setItem(1, "form_isr3_acc", rt::Value(QStringLiteral("usuario")));
    dialogs.answer(kAbandonar, 2);
    // 'Q' - 'A' is 16, which added to the code of A gives the code of Q. Both the Shift variant
    // and plain Ctrl+Q must go through the question: No keeps the window open, Yes closes it.
    tecla(w->dw_2->widget(), rt::vk::KeyA + ('Q' - 'A'), Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(abierta());
    dialogs.answer(kAbandonar, 1);
    tecla(w->dw_2->widget(), rt::vk::KeyA + ('Q' - 'A'), Qt::ControlModifier);
    EXPECT_FALSE(abierta());
}

TEST_F(Formularios, NarrowingTheWindowKeepsTheRecordInsideIt) {
    ASSERT_NE(abrir(mes(2024, 1)), nullptr);
    const int inicial = int(w->il_ancho_dw_1);
    ASSERT_GT(inicial, 0);
    const auto anchoRegistro = [&] { return rt::pixelsToUnitsX(w->dw_1->widget()->width()); };
    // The window is made exactly as wide as the record was at first, so the record no longer fits
    // with its margin and has to shrink.
    w->resize(inicial, w->height());
    rt::test::processPosted();
    const int ventana = rt::pixelsToUnitsX(w->widget()->width());
    // The margin is 70 units. The tolerance of 4 absorbs the rounding between pixels and units.
    EXPECT_NEAR(anchoRegistro(), ventana - 70, 4);
    const int estrecho = anchoRegistro();
    w->resize(inicial + 600, w->height());
    rt::test::processPosted();
    // Widening the window by 600 units does not stretch the record again.
    EXPECT_EQ(anchoRegistro(), estrecho);
}

TEST_F(Formularios, RightButtonOnVersionCxxOffersTheVersions) {
    ASSERT_NE(abrir(mes(2024, 1)), nullptr);
    // A scroll area receives mouse events on its viewport, so the click is sent there and not to
    // the outer widget.
    QWidget* superficie = qobject_cast<QAbstractScrollArea*>(w->dw_1->widget())->viewport();
    const auto clicDerecho = [&](const QString& columna) {
        const QRect celda = w->dw_1->cellRect(1, w->dw_1->store().columnNumber(columna));
        // Inside a lambda a failed ASSERT leaves only the lambda. An empty rectangle would mean
        // that the column has no visible cell to click.
        ASSERT_FALSE(celda.isEmpty()) << qPrintable(columna);
        const QPointF p(celda.center());
        QMouseEvent e(QEvent::MouseButtonPress, p, superficie->mapToGlobal(p), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(superficie, &e);
    };
    rt::test::PopupChooser elegirVersion;
    // The choice is set before the click, because the menu pops up while the mouse event is being
    // handled.
    elegirVersion.choose("m_version_2");
    clicDerecho("form_iva_numero");
    EXPECT_TRUE(elegirVersion.popped().isEmpty());
    clicDerecho("version_cxx");
    EXPECT_EQ(elegirVersion.popped(), QStringList{"m_version_cxx"});
    // Choosing m_version_2 writes 2 into the record, and the change counts as an edit waiting to
    // be saved.
    EXPECT_EQ(w->dw_1->getItem(1, "version_cxx").toLongLong(), 2);
    EXPECT_EQ(w->dw_1->modifiedCount(), 1);
}

} // namespace
