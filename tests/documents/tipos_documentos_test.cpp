/*
 * Works the window of document types through its own buttons and checks both the screen and the
 * documentos table. Its two pages, dw_1 and dw_2, show the same types, so an edit or a move on one
 * is often checked on the other. A test finds its row with fila(), edits it, presses a button and
 * compares the result with a scalar() query. Choosers and messages get their answers through
 * responses and dialogs, which have to be set before the button that brings them up is pressed.
 */
#include <gtest/gtest.h>

#include <QTabWidget>

#include "companion/core/globals.h"
#include "controls/vo_barra_de_botones.h"
#include "documents/w_documentos.h"
#include "runtime/dw/datawindow.h"
#include "runtime/sys/clipboard.h"
#include "controls/picture_button.h"
#include "tests/documents/tipos_support.h"

namespace {

// The dw_1 columns whose child lists are checked. The lists for branch and currency belong to
// dw_2, so the test adds them itself.
const char* const kListas[] = {"idf_grupo1",
                               "idf_cuenta_contable_docto",
                               "idf_cuenta_contable_iva",
                               "idf_cuenta_contable_isr_credito",
                               "idf_cuenta_contable_isr",
                               "idf_cuenta_contable_complemento",
                               "idf_cuenta_contable_cambio",
                               "idf_cuentabancaria"};

class Tipos : public tipos::TiposAbiertosTest {
protected:
    QString cuenta(const QString& codigo) {
        return scalar("select id_cuenta_contable from cuentas_contables where idf_empresa = ? "
                      "and cuenta = ?",
                      {demo, codigo})
            .toString();
    }
    void press(const char* boton) { w->uo_barra->boton(QString::fromLatin1(boton))->click(); }
    // The import's chooser answers this text.
    void elegir(const QString& respuesta) {
        // respuesta is captured by value because the handler runs later, when the chooser opens
        // and elegir() has already returned.
        responses.on("w_elegir_tipo_de_documento",
                     [respuesta](rt::Window* v) { rt::closeWithReturn(v, rt::Value(respuesta)); });
    }
};

TEST_F(Tipos, RetrievalShowsEachTypeWithItsCodesAndNothingToSave) {
    EXPECT_EQ(w->dw_1->rowCount(),
              scalar("select count(*) from documentos where idf_empresa = ?", {demo}).toInt());
    const long fco = fila(w->dw_1, "FCO");
    ASSERT_GT(fco, 0);
    EXPECT_EQ(texto(w->dw_1, fco, "cuenta_contable_docto"), "210101001");
    EXPECT_EQ(texto(w->dw_1, fco, "cuenta_contable_iva"), "110301001");
    EXPECT_EQ(texto(w->dw_1, fco, "cuenta_contable_isr"), "210202001");
    const long pd = fila(w->dw_1, "PD");
    for (const char* rol : {"iva", "docto", "isr_credito", "isr", "complemento", "cambio"})
        EXPECT_EQ(texto(w->dw_1, pd, QStringLiteral("cuenta_contable_") + rol), "") << rol;
    // Showing the account codes must not mark rows as changed, or there would be something to save
    // right after opening.
    EXPECT_EQ(w->dw_1->modifiedCount(), 0);
    EXPECT_EQ(w->dw_1->describe("cuenta_contable_iva.editmask.mask"), gs_formato_cuenta);
    EXPECT_EQ(w->dw_2->rowCount(), w->dw_1->rowCount());
}

// Each list starts with one empty entry. Retrieving again must not add another, so the row counts
// before and after have to match; then row 1 must be null and row 2 must not.
TEST_F(Tipos, EveryListKeepsOneEmptyEntryAfterASecondRetrieval) {
    auto cuentas = [this] {
        QList<long> n;
        for (const char* columna : kListas)
            n.append(w->dw_1->getChild(columna)->rowCount());
        n.append(w->dw_2->getChild("idf_sucursal")->rowCount());
        n.append(w->dw_2->getChild("idf_moneda")->rowCount());
        return n;
    };
    const QList<long> antes = cuentas();
    press("pb_recuperar");
    rt::test::processPosted();
    EXPECT_EQ(cuentas(), antes);
    QList<rt::DataStore*> listas;
    for (const char* columna : kListas)
        listas.append(w->dw_1->getChild(columna));
    listas.append(w->dw_2->getChild("idf_sucursal"));
    listas.append(w->dw_2->getChild("idf_moneda"));
    for (rt::DataStore* lista : listas) {
        // Stops here if a list holds only its empty entry, since row 2 is read below.
        ASSERT_GT(lista->rowCount(), 1);
        EXPECT_TRUE(lista->getItem(1, 1).isNull());
        EXPECT_FALSE(lista->getItem(2, 1).isNull());
    }
    EXPECT_EQ(w->dw_1->modifiedCount(), 0);
}

// The account is typed with its dots, "1.1.01.01.002", but the table gets the account's key, not
// the code. After a retrieval the column shows the code without dots, "110101002", and no change
// is pending.
TEST_F(Tipos, ChangedIvaAccountIsSavedAndShownAgainAfterARetrieval) {
    const long fco = fila(w->dw_1, "FCO");
    w->dw_1->setRow(fco);
    ASSERT_EQ(escribir(w->dw_1, "cuenta_contable_iva", "1.1.01.01.002"), 1);
    press("pb_salvar");
    EXPECT_EQ(scalar("select idf_cuenta_contable_iva from documentos where idf_empresa = ? and "
                     "abreviatura = 'FCO'",
                     {demo})
                  .toString(),
              cuenta("110101002"));
    press("pb_recuperar");
    rt::test::processPosted();
    EXPECT_EQ(texto(w->dw_1, fila(w->dw_1, "FCO"), "cuenta_contable_iva"), "110101002");
    EXPECT_EQ(w->dw_1->modifiedCount(), 0);
}

// The edit is made on dw_2 and read on dw_1, where it counts as one modified row, so a save from
// the list page would include it.
TEST_F(Tipos, UsagePageEditsTheSameRowAsTheList) {
    const long fco = fila(w->dw_2, "FCO");
    w->dw_2->setRow(fco);
    ASSERT_EQ(escribir(w->dw_2, "usa_serie", "0"), 1);
    EXPECT_EQ(texto(w->dw_1, fila(w->dw_1, "FCO"), "usa_serie"), "0");
    EXPECT_EQ(w->dw_1->modifiedCount(), 1);
}

// Inserts twice without saving, so the two new rows are both pending: they must be neighbours and
// have different keys of 12 characters already. The colour is only held to the range of 24 bits, 0
// to 0xFFFFFF.
TEST_F(Tipos, NewTypesGetAKeyTheCompanyAColourAndTheCursorInTheAbbreviation) {
    press("pb_insertar");
    const long a = w->dw_1->getRow();
    press("pb_insertar");
    const long b = w->dw_1->getRow();
    ASSERT_EQ(b, a + 1);
    EXPECT_EQ(w->dw_1->getColumnName(), "abreviatura");
    for (long r : {a, b}) {
        EXPECT_EQ(texto(w->dw_1, r, "idf_empresa"), demo);
        EXPECT_EQ(texto(w->dw_1, r, "id_documento").size(), 12);
        const long long color = w->dw_1->getItem(r, "color_rgb").toLongLong();
        EXPECT_GE(color, 0);
        EXPECT_LE(color, 0xFFFFFF);
    }
    EXPECT_NE(texto(w->dw_1, a, "id_documento"), texto(w->dw_1, b, "id_documento"));
}

TEST_F(Tipos, ImportedTypeIsSavedWithoutTheOtherCompanysReferences) {
    QString otra;
    const QString tipo = otra_empresa(&otra);
    // The chooser answers with the company's id, ten dollar signs and the type's id, in that
    // order. otra_empresa() returns the type's id and fills in the company's.
    elegir(otra + "$$$$$$$$$$" + tipo);
    const long antes = w->dw_1->rowCount();
    press("pb_importar");
    ASSERT_EQ(w->dw_1->rowCount(), antes + 1);
    const long n = w->dw_1->rowCount();
    EXPECT_EQ(w->dw_1->getRow(), n);
    EXPECT_EQ(w->dw_1->getColumnName(), "abreviatura");
    EXPECT_EQ(texto(w->dw_1, n, "abreviatura"), "OTR");
    EXPECT_EQ(texto(w->dw_1, n, "idf_empresa"), demo);
    EXPECT_NE(texto(w->dw_1, n, "id_documento"), tipo);
    // These columns point at rows of the other company, so they have to be null in the copy; plain
    // values such as the fiscal type are kept.
    for (const char* columna : {"idf_cuenta_contable_docto", "idf_cuenta_contable_iva",
                                "idf_sucursal", "idf_grupo1", "idf_cuentabancaria"})
        EXPECT_TRUE(w->dw_1->getItem(n, columna).isNull()) << columna;
    EXPECT_EQ(texto(w->dw_1, n, "inicial_tipo_fiscal"), "DTE:FACT");
    EXPECT_EQ(texto(w->dw_2, n, "usa_serie"), "2");

    press("pb_salvar");
    EXPECT_EQ(scalar("select count(*) from documentos where idf_empresa = ? and abreviatura = "
                     "'OTR' and idf_cuenta_contable_iva is null and idf_grupo1 is null and "
                     "requiere_serie = 'S'",
                     {demo})
                  .toInt(),
              1);
    EXPECT_EQ(w->dw_1->modifiedCount(), 0);
}

TEST_F(Tipos, ImportOfATakenAbbreviationLeavesItEmptyAndTheSaveAsksForOne) {
    const QString fco = texto(w->dw_1, fila(w->dw_1, "FCO"), "id_documento");
    // Importing FCO from the demo company itself guarantees that its abbreviation is taken there.
    // The copy keeps its name but has a null abbreviation, and a message names the original.
    elegir(demo + "$$$$$$$$$$" + fco);
    dialogs.answer("Alerta del sistema");
    press("pb_importar");
    EXPECT_TRUE(dialogs.last()->text.contains("la original (FCO') ya está siendo utilizada"));
    const long n = w->dw_1->rowCount();
    EXPECT_TRUE(w->dw_1->getItem(n, "abreviatura").isNull());
    EXPECT_EQ(texto(w->dw_1, n, "nombre"), "Factura de compra");

    // The save has to stop at the missing abbreviation: the screen has n rows and the table still
    // n - 1. Once "FCO2" is typed, the same button brings the table to n.
    dialogs.answer("Escriba la abreviatura del tipo de documento");
    press("pb_salvar");
    EXPECT_EQ(scalar("select count(*) from documentos where idf_empresa = ?", {demo}).toInt(),
              n - 1);
    ASSERT_EQ(escribir(w->dw_1, "abreviatura", "FCO2"), 1);
    press("pb_salvar");
    EXPECT_EQ(scalar("select count(*) from documentos where idf_empresa = ?", {demo}).toInt(), n);
}

struct NoEncontrado {
    const char* name;
    bool separador; // the answer is the demo company, the ten dollar signs and `tipo`
    QString tipo;
    QString buscado; // the id the message and the clipboard carry
};

class ImportNoEncontrado : public Tipos, public ::testing::WithParamInterface<NoEncontrado> {};

TEST_P(ImportNoEncontrado, ReportsTheIdPutsItOnTheClipboardAndCopiesNothing) {
    const NoEncontrado& c = GetParam();
    // The marker proves that the import itself wrote the id to the clipboard.
    rt::setClipboardText("antes");
    elegir(c.separador ? demo + "$$$$$$$$$$" + c.tipo : c.tipo);
    dialogs.answer("Error");
    const long antes = w->dw_1->rowCount();
    press("pb_importar");
    EXPECT_EQ(dialogs.last()->text, "No encuentro el documento '" + c.buscado + "'");
    EXPECT_EQ(rt::clipboardText(), c.buscado);
    EXPECT_EQ(w->dw_1->rowCount(), antes);
}

const QString kLargo = QString(300, QLatin1Char('x'));

// An id with quotes and a tilde must reach the message unaltered. Without the separator the whole
// answer is taken as the id. An id of 300 characters is cut to its first 255, in the message and
// on the clipboard alike.
INSTANTIATE_TEST_SUITE_P(
    Casos, ImportNoEncontrado,
    ::testing::Values(NoEncontrado{"ConComillas", true, "o'brien\"~", "o'brien\"~"},
                      NoEncontrado{"SinSeparador", false, "000000000001", "000000000001"},
                      NoEncontrado{"IdLargoCortado", true, kLargo, kLargo.left(255)}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty answer stands for a cancelled chooser: row 3 stays current, no row is added and no
// message appears.
TEST_F(Tipos, CancelledImportOrSearchChangesNothing) {
    elegir("");
    responses.on("w_buscar_tipo_de_documento",
                 [](rt::Window* v) { rt::closeWithReturn(v, rt::Value(QStringLiteral(""))); });
    const long antes = w->dw_1->rowCount();
    w->dw_1->setRow(3);
    press("pb_importar");
    press("pb_filtrar");
    EXPECT_EQ(w->dw_1->rowCount(), antes);
    EXPECT_EQ(w->dw_1->getRow(), 3);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(Tipos, SearchMovesBothPagesToTheTypeOrLeavesThemWhereTheyWere) {
    const long ch = fila(w->dw_1, "CH");
    const QString id = texto(w->dw_1, ch, "id_documento");
    // Queues two answers, used in order: the first search gets the id of CH, the second an id that
    // is not there. The quote in it must not break the search, and both pages stay on CH.
    for (const QString respuesta : {id, QStringLiteral("no'existe")})
        responses.on("w_buscar_tipo_de_documento",
                     [respuesta](rt::Window* v) { rt::closeWithReturn(v, rt::Value(respuesta)); });
    w->dw_1->setRow(1);
    w->dw_2->setRow(1);
    w->wf_buscar();
    EXPECT_EQ(w->dw_1->getRow(), ch);
    EXPECT_EQ(w->dw_2->getRow(), ch);
    w->wf_buscar();
    EXPECT_EQ(w->dw_1->getRow(), ch);
    EXPECT_EQ(w->dw_2->getRow(), ch);
}

TEST_F(Tipos, SaveFailureShowsTheDatabaseTextAndKeepsTheChange) {
    const long fco = fila(w->dw_1, "FCO");
    // A form outside the table's check: only the database refuses it.
    w->dw_1->setItem(fco, "forma_que_afecta_iva", rt::Value(QStringLiteral("9")));
    dialogs.allow("CHECK");
    dialogs.allow("check");
    press("pb_salvar");
    ASSERT_FALSE(dialogs.shown().isEmpty());
    // The refused row stays marked as modified, so the user can correct it and save again, while
    // the table still holds the old "6".
    EXPECT_EQ(w->dw_1->modifiedCount(), 1);
    EXPECT_EQ(scalar("select forma_que_afecta_iva from documentos where idf_empresa = ? and "
                     "abreviatura = 'FCO'",
                     {demo})
                  .toString(),
              "6");
}

struct Apertura {
    const char* name;
    QString empresa;
    bool abierta;
};

class AperturaPorEmpresa : public tipos::TiposTest,
                           public ::testing::WithParamInterface<Apertura> {};

// QStringLiteral("") is empty but not null, QString() is null, and the window treats them
// differently: only the first closes it. The company is set before the open, and posted events run
// before the check so that a deferred close counts.
TEST_P(AperturaPorEmpresa, AnEmptyCompanyClosesTheWindowANullOneDoesNot) {
    gs_id_empresa = GetParam().empresa;
    rt::WindowPtr var;
    rt::open(var, QStringLiteral("w_documentos"));
    rt::test::processPosted();
    EXPECT_EQ(var && var->isOpen(), GetParam().abierta);
}

INSTANTIATE_TEST_SUITE_P(Casos, AperturaPorEmpresa,
                         ::testing::Values(Apertura{"Vacia", QStringLiteral(""), false},
                                           Apertura{"Nula", QString(), true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Mascara {
    const char* name;
    QString formato;
    QString mascara;
};

class MascaraDeCuentas : public ::testing::TestWithParam<Mascara> {};

// Each # becomes @ and the separators stay where they are: "###-##-####" gives "@@@-@@-@@@@". Null
// and empty formats both give an empty mask; QString's comparison does not tell the two apart
// here.
TEST_P(MascaraDeCuentas, EachDigitPositionBecomesAnAt) {
    EXPECT_EQ(w_documentos::wf_mascara_de_cuentas(GetParam().formato), GetParam().mascara);
}

INSTANTIATE_TEST_SUITE_P(Formatos, MascaraDeCuentas,
                         ::testing::Values(Mascara{"Guiones", "###-##-####", "@@@-@@-@@@@"},
                                           Mascara{"Puntos", "#.#.##.##.###", "@.@.@@.@@.@@@"},
                                           Mascara{"Vacio", "", ""},
                                           Mascara{"Nulo", QString(), ""}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
