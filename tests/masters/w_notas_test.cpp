#include <gtest/gtest.h>

#include <QKeySequence>
#include <QTabWidget>

#include "companion/core/globals.h"
#include "masters/w_notas.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "tests/periods/periodos_support.h"

namespace {

// One system note and one note of company E1 stored; the window open on them.
class Notas : public periodos_test::Libros {
protected:
    void SetUp() override {
        Libros::SetUp();
        sql("insert into notas (id_nota, idf_empresa, titulo, texto) "
            "values ('N1', null, 'Del sistema', 'Texto 1')");
        sql("insert into notas (id_nota, idf_empresa, titulo, texto) "
            "values ('N2', 'E1', 'De la empresa', 'Texto 2')");
    }
    w_notas* abrir() {
        if (rt::open(var, "w_notas") != 1)
            return nullptr;
        rt::test::processPosted();
        w = static_cast<w_notas*>(var.data());
        w->widget()->show();
        return w;
    }
    void pagina(int p) {
        w->tab_1->setCurrentIndex(p - 1);
        rt::test::processPosted();
    }
    long notas(const char* condicion) {
        return scalar(QStringLiteral("select count(*) from notas where ") +
                      QString::fromLatin1(condicion))
            .toLongLong();
    }

    rt::WindowPtr var;
    w_notas* w = nullptr;
};

TEST_F(Notas, EachPageListsItsNotes) {
    ASSERT_NE(abrir(), nullptr);
    EXPECT_EQ(w->ii_pagina_seleccionada, 1);
    ASSERT_EQ(w->dw_1->rowCount(), 1);
    EXPECT_EQ(w->dw_1->getItem(1, "titulo").toString(), "Del sistema");
    ASSERT_EQ(w->dw_2->rowCount(), 1);
    EXPECT_EQ(w->dw_2->getItem(1, "titulo").toString(), "De la empresa");
    EXPECT_TRUE(w->tab_1->isTabVisible(1));
    pagina(2);
    EXPECT_EQ(w->ii_pagina_seleccionada, 2);
}

struct Empresa {
    const char* nombre;
    QString id;
    bool segunda_visible;
};

class NotasSinEmpresa : public Notas, public ::testing::WithParamInterface<Empresa> {};

// An empty company id hides the company's page; a null one leaves it shown. Both lists are
// retrieved with the id as it is.
TEST_P(NotasSinEmpresa, CompanyPageFollowsTheId) {
    gs_id_empresa = GetParam().id;
    ASSERT_NE(abrir(), nullptr);
    EXPECT_EQ(w->tab_1->isTabVisible(1), GetParam().segunda_visible);
    EXPECT_EQ(w->ii_pagina_seleccionada, 1);
    EXPECT_EQ(w->dw_1->rowCount(), 1);
    EXPECT_EQ(w->dw_2->rowCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Id, NotasSinEmpresa,
                         ::testing::Values(Empresa{"Vacia", QStringLiteral(""), false},
                                           Empresa{"Nula", QString(), true}),
                         [](const auto& i) { return std::string(i.param.nombre); });

struct Ruta {
    const char* nombre;
    int pagina;
    const char* orden; // "insertar" or "eliminar" through the bar, "F4" or "F11" typed in the page's list
    int filas_1;       // rows of each list afterwards
    int filas_2;
    long guardadas;    // notes in the database afterwards
};

class RutaDeOrdenes : public Notas, public ::testing::WithParamInterface<Ruta> {};

// The bar's insert and delete act on the selected page's list; F4 and F11 only in the first.
TEST_P(RutaDeOrdenes, ReachesTheSelectedPagesList) {
    const Ruta& c = GetParam();
    ASSERT_NE(abrir(), nullptr);
    pagina(c.pagina);
    rt::DataWindow* lista = c.pagina == 1 ? w->dw_1 : w->dw_2;
    lista->setRow(1);
    const QString orden = QString::fromLatin1(c.orden);
    if (orden == "insertar" || orden == "eliminar") {
        if (orden == "eliminar")
            dialogs.answer("Borrar la nota", 1);
        w->triggerEvent("ue_boton_" + orden);
    } else {
        lista->setFocus();
        rt::test::sendShortcut(lista->widget(), QKeySequence(orden));
    }
    rt::test::processPosted();
    EXPECT_EQ(w->dw_1->rowCount(), c.filas_1);
    EXPECT_EQ(w->dw_2->rowCount(), c.filas_2);
    EXPECT_EQ(notas("1 = 1"), c.guardadas);
}

INSTANTIATE_TEST_SUITE_P(
    Pagina, RutaDeOrdenes,
    ::testing::Values(Ruta{"InsertarEnLaPrimera", 1, "insertar", 2, 1, 2},
                      Ruta{"InsertarEnLaSegunda", 2, "insertar", 1, 2, 2},
                      Ruta{"EliminarEnLaPrimera", 1, "eliminar", 0, 1, 2},
                      Ruta{"EliminarEnLaSegunda", 2, "eliminar", 1, 0, 2},
                      Ruta{"F4EnLaPrimera", 1, "F4", 2, 1, 2},
                      Ruta{"F4EnLaSegunda", 2, "F4", 1, 1, 2},
                      Ruta{"F11EnLaSegunda", 2, "F11", 1, 1, 2}),
    [](const auto& i) { return std::string(i.param.nombre); });

// F4 then F11 in the first list: a new system note, and the save writes both lists. A company
// note left empty is stored with its key and company; each insertion takes its own key.
TEST_F(Notas, SaveWritesBothListsAndEmptyCompanyNotes) {
    ASSERT_NE(abrir(), nullptr);
    pagina(2);
    w->triggerEvent("ue_boton_insertar");
    w->triggerEvent("ue_boton_insertar");
    ASSERT_EQ(w->dw_2->rowCount(), 3);
    EXPECT_NE(w->dw_2->getItem(2, "id_nota"), w->dw_2->getItem(3, "id_nota"));
    pagina(1);
    w->dw_1->setFocus();
    rt::test::sendShortcut(w->dw_1->widget(), QKeySequence(Qt::Key_F4));
    rt::test::processPosted();
    ASSERT_EQ(w->dw_1->rowCount(), 2);
    w->dw_1->setText("Nueva del sistema");
    rt::test::sendShortcut(w->dw_1->widget(), QKeySequence(Qt::Key_F11));
    rt::test::processPosted();
    EXPECT_EQ(notas("idf_empresa is null"), 2);
    EXPECT_EQ(notas("idf_empresa = 'E1' and titulo is null and texto is null"), 2);
    EXPECT_EQ(w->dw_1->modifiedCount() + w->dw_2->modifiedCount(), 0);
}

// A database error in the second list rolls back the first list's writes too, brings the second
// page to the front and keeps every change pending.
TEST_F(Notas, SecondListFailingRollsBackBoth) {
    ASSERT_NE(abrir(), nullptr);
    w->triggerEvent("ue_boton_insertar");
    w->dw_1->setText("Nota que no debe quedar");
    ASSERT_EQ(w->dw_1->acceptText(), 1);
    w->dw_2->setItem(1, "idf_empresa", rt::Value("NO-EXISTE"));
    dialogs.answer("Error Tab 2");
    EXPECT_EQ(w->dw_1->triggerEvent("ue_salvar").toInt(), -1);
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->title, "Error Tab 2");
    EXPECT_FALSE(dialogs.last()->text.isEmpty());
    rt::test::processPosted();
    EXPECT_EQ(w->ii_pagina_seleccionada, 2);
    EXPECT_EQ(notas("titulo = 'Nota que no debe quedar'"), 0);
    EXPECT_EQ(notas("idf_empresa = 'E1'"), 1);
    EXPECT_EQ(w->dw_1->modifiedCount(), 1);
    EXPECT_EQ(w->dw_2->modifiedCount(), 1);
}

// A refused COMMIT is no save: the database's text is shown, nothing of either list stays and
// both keep their changes for another try.
TEST_F(Notas, AFailedCommitIsReportedAndKeepsEveryChange) {
    sql("create exception e_prueba_confirmar 'Confirmación rechazada por la prueba'");
    sql("create trigger t_prueba_confirmar on transaction commit as begin "
        "if (exists(select 1 from notas where titulo = 'FALLA')) then "
        "exception e_prueba_confirmar; end");
    ASSERT_NE(abrir(), nullptr);
    w->dw_1->setRow(1);
    w->dw_1->setColumn("titulo");
    w->dw_1->setText("FALLA");
    ASSERT_EQ(w->dw_1->acceptText(), 1);
    w->dw_2->setItem(1, "titulo", rt::Value("Cambiada"));
    dialogs.answer("Error al guardar");
    EXPECT_EQ(w->dw_1->triggerEvent("ue_salvar").toInt(), -1);
    EXPECT_TRUE(dialogs.wasShown("Confirmación rechazada por la prueba"));
    EXPECT_EQ(notas("titulo = 'FALLA'"), 0);
    EXPECT_EQ(notas("titulo = 'Cambiada'"), 0);
    EXPECT_EQ(notas("titulo = 'Del sistema'"), 1);
    EXPECT_EQ(w->dw_1->modifiedCount(), 1);
    EXPECT_EQ(w->dw_2->modifiedCount(), 1);
    // Once the cause is gone, the same changes save.
    sql("drop trigger t_prueba_confirmar");
    EXPECT_EQ(w->dw_1->triggerEvent("ue_salvar").toInt(), 1);
    EXPECT_EQ(notas("titulo = 'FALLA'"), 1);
    EXPECT_EQ(notas("titulo = 'Cambiada'"), 1);
}

// A text beyond 8,000 characters is refused in the list with a clear message; nothing is saved.
TEST_F(Notas, OverlongTextIsRefused) {
    ASSERT_NE(abrir(), nullptr);
    w->dw_1->setRow(1);
    w->dw_1->setColumn("texto");
    w->dw_1->setText(QString(8001, QLatin1Char('x')));
    dialogs.answer("el máximo es 8000");
    EXPECT_EQ(w->dw_1->triggerEvent("ue_salvar").toInt(), -1);
    EXPECT_EQ(notas("texto = 'Texto 1'"), 1);
}

// Delete on an empty list asks nothing; answered No it keeps the note.
TEST_F(Notas, DeleteAsksOnlyWhenThereIsANote) {
    sql("delete from notas where idf_empresa = 'E1'");
    ASSERT_NE(abrir(), nullptr);
    pagina(2);
    w->triggerEvent("ue_boton_eliminar");
    EXPECT_TRUE(dialogs.shown().isEmpty());
    pagina(1);
    w->dw_1->setRow(1);
    dialogs.answer("Borrar la nota", 2);
    w->triggerEvent("ue_boton_eliminar");
    EXPECT_EQ(w->dw_1->rowCount(), 1);
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->text, "¿Está seguro que desea hacerlo?");
}

// Ctrl+Q in either list closes the window.
TEST_F(Notas, CtrlQClosesFromEitherList) {
    for (int p : {1, 2}) {
        ASSERT_NE(abrir(), nullptr);
        pagina(p);
        rt::DataWindow* lista = p == 1 ? w->dw_1 : w->dw_2;
        rt::test::keyClick(lista->widget(), 'Q', Qt::ControlModifier);
        rt::test::processPosted();
        EXPECT_TRUE(var.isNull() || !var->isOpen()) << p;
    }
}

} // namespace
