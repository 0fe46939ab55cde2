/*
 * Drives the notes window on the demo company's 2024 year and checks the outcome in the database
 * as well as in the window. The fixture finds the year's id, abrir opens the window, agregar
 * enters titles the way typing does, and guardadas reads the stored rows back. Two tests cover
 * numbering and refused saves; the last takes a note through export, deletion and import of the
 * company without opening the notes window.
 */
#include <gtest/gtest.h>

#include "companion/core/datos_de_empresa.h"
#include "companion/core/globals.h"
#include "companion/ui/w_documentos_contables_notas.h"
#include "companion/ui/w_importar_empresa_tvz.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "runtime/ui/message.h"
#include "tests/companion_ui/masters_d_support.h"

namespace {

// The demo company's notes to its 2024 statements.
class NotasEstadosFinancieros : public masters_d::DatosDeEmpresaTest {
protected:
    void SetUp() override {
        DatosDeEmpresaTest::SetUp();
        ano = scalar("select id_periodo_anual from periodos_anuales where idf_empresa = ? "
                     "and ano = '2024'",
                     {demo})
                  .toString();
        // With an empty id guardadas would find no rows, and the checks that nothing was saved
        // would pass for the wrong reason.
        ASSERT_FALSE(ano.isEmpty());
    }
    // Gives null when the window doesn't open, so callers assert on the result. Posted events are
    // run first, so work the window put off while opening is done before a test touches it.
    w_documentos_contables_notas* abrir() {
        if (rt::open(var, "w_documentos_contables_notas") != 1)
            return nullptr;
        rt::test::processPosted();
        return static_cast<w_documentos_contables_notas*>(var.data());
    }
    // Each row becomes number, space and title, as in "2 Efectivo". The commit ends the read, so a
    // later call starts from a fresh transaction.
    QStringList guardadas() {
        QStringList r;
        rt::Cursor c(tr(), "select numero, titulo from notas_estados_financieros "
                           "where idf_periodo_anual = ? order by numero");
        EXPECT_EQ(c.open({ano}), 0);
        std::vector<rt::Value> f;
        while (c.fetch(f) == 0)
            r << f[0].toString() + " " + f[1].toString();
        c.close();
        tr().commit();
        return r;
    }
    // The text goes into whichever column is current after the insert, so this relies on the
    // insert leaving the title selected. A failed ASSERT here leaves only the helper; the calling
    // test goes on.
    void agregar(w_documentos_contables_notas* w, const QString& titulo) {
        w->triggerEvent("ue_boton_insertar");
        w->dw_1->setText(titulo);
        ASSERT_EQ(w->dw_1->acceptText(), 1);
    }

    QString ano;
    rt::WindowPtr var;
};

// New notes take the next number of the year; the list and the book read them in number order.
TEST_F(NotasEstadosFinancieros, NumberedNotesAreReadBackInOrder) {
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->is_id_periodo_anual, ano);
    agregar(w, "Políticas contables");
    agregar(w, "Efectivo");
    agregar(w, "Cuentas por cobrar");
    // The first note moves after the others.
    w->dw_1->setRow(1);
    w->dw_1->setColumn("numero");
    w->dw_1->setText("5");
    ASSERT_EQ(w->dw_1->acceptText(), 1);
    ASSERT_EQ(w->wf_salvar(), 1);
    // The notes were numbered 1, 2 and 3. Moving the first to 5 leaves gaps at 1 and 4, and saving
    // keeps them instead of renumbering.
    EXPECT_EQ(guardadas(),
              (QStringList{"2 Efectivo", "3 Cuentas por cobrar", "5 Políticas contables"}));
    // Retrieving puts the rows in number order, so note 5 goes from row 1 to row 3.
    w->triggerEvent("ue_boton_recuperar");
    ASSERT_EQ(w->dw_1->rowCount(), 3);
    EXPECT_EQ(w->dw_1->getItem(1, "titulo").toString(), "Efectivo");
    EXPECT_EQ(w->dw_1->getItem(3, "numero").toInt(), 5);
    agregar(w, "Inventarios");
    // The new number follows the 5 already in use: 5 + 1 = 6. Counting rows would have given 4.
    EXPECT_EQ(w->dw_1->getItem(4, "numero").toInt(), 6);
}

// A note without a title, or a number used twice in the year, is refused and nothing is written.
TEST_F(NotasEstadosFinancieros, MissingTitleOrRepeatedNumberSavesNothing) {
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    agregar(w, "Efectivo");
    // Inserted without agregar, so that row 2 has a text but no title.
    w->triggerEvent("ue_boton_insertar");
    w->dw_1->setColumn("texto");
    w->dw_1->setText("Sin título");
    ASSERT_EQ(w->dw_1->acceptText(), 1);
    dialogs.answer("La nota 2 no tiene título.");
    EXPECT_EQ(w->wf_salvar(), -1);
    EXPECT_TRUE(guardadas().isEmpty());

    // Row 2 now has a title, which leaves the repeated number 1 as the reason to refuse the save.
    w->dw_1->setItem(2, "titulo", rt::Value("Bancos"));
    w->dw_1->setItem(2, "numero", rt::Value(1));
    dialogs.allow("Error de base de datos");
    EXPECT_EQ(w->wf_salvar(), -1);
    EXPECT_TRUE(guardadas().isEmpty());
    // Both rows must still be pending after the refusal, or the user's entries would be taken as
    // saved.
    EXPECT_EQ(w->dw_1->modifiedCount(), 2);
}

// The company's export, deletion and import carry the notes.
TEST_F(NotasEstadosFinancieros, CompanyFileCarriesTheNotes) {
    ASSERT_GE(tr().execute("insert into notas_estados_financieros (id_nota_estados_financieros, "
                           "idf_empresa, idf_periodo_anual, numero, titulo, texto) "
                           "values ('NEF1', ?, ?, 1, 'Efectivo', 'Caja y bancos')",
                           {demo, ano}),
              0)
        << qPrintable(tr().sqlErrText());
    ASSERT_TRUE(tr().commit());
    const QMap<QString, QString> antes = huella(demo);
    // Two fingerprints of an empty table would also match at the end, so this makes sure the
    // inserted note is in the first one.
    ASSERT_TRUE(antes.value("notas_estados_financieros").startsWith("1:"));
    const QString ruta = dir.filePath("empresa.tvz");
    QString error;
    ASSERT_TRUE(f_escribir_archivo_de_empresa(tr(), demo, ruta, 'z', &error)) << qPrintable(error);
    tr().commit();
    ASSERT_TRUE(f_borrar_filas_de_empresa(tr(), demo, &error)) << qPrintable(error);
    ASSERT_TRUE(tr().commit());
    // The table is seen to be empty before the import, so a note found afterwards must have come
    // from the file.
    EXPECT_EQ(scalar("select count(*) from notas_estados_financieros").toInt(), 0);

    dialogs.allow("Importar los datos de una empresa");
    rt::message().stringParm = ruta;
    w_importar_empresa_tvz importar;
    ASSERT_EQ(importar.wf_importar(ruta), 1);
    EXPECT_EQ(huella(demo).value("notas_estados_financieros"),
              antes.value("notas_estados_financieros"));
}

} // namespace
