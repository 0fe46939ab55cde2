/*
 * The test inserts two rows through the window's own events, saves them in one call, and then
 * checks by SQL that two distinct keys were stored under the selected company.
 */
#include <gtest/gtest.h>

#include "companion/core/globals.h"
#include "periods/w_origenes_de_documentos.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "tests/periods/periodos_support.h"

namespace {

using Origenes = periodos_test::Libros;

TEST_F(Origenes, EachNewOriginGetsItsOwnKeyAndTheSelectedCompany) {
    rt::WindowPtr var;
    ASSERT_EQ(rt::open(var, "w_origenes_de_documentos"), 1);
    auto* w = static_cast<w_origenes_de_documentos*>(var.data());
    rt::test::processPosted();
    for (const char* corto : {"FEL", "CSV"}) {
        w->dw_1->triggerEvent("ue_insertar");
        const long fila = w->dw_1->getRow();
        ASSERT_GT(fila, 0);
        w->dw_1->setItem(fila, "nombre_corto", rt::Value(corto));
    }
    // Both rows go out in this one save, so a key shared by them would fail here or leave a
    // distinct count of 1.
    ASSERT_EQ(w->wf_salvar(), 1);
    EXPECT_EQ(scalar("select count(distinct id_origen_de_documento) from origenes_de_documentos "
                     "where idf_empresa = ?",
                     {empresa})
                  .toLongLong(),
              2);
    // Another company's list holds none of them.
    gs_id_empresa = QStringLiteral("OTRA");
    // The list is read again because the company changed after the rows were loaded.
    w->dw_1->triggerEvent("ue_recuperar");
    EXPECT_EQ(w->dw_1->rowCount(), 0);
}

} // namespace
