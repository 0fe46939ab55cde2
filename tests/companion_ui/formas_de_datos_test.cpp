#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "runtime/dw/datawindow.h"
#include "runtime/test/layout_check.h"
#include "runtime/test/ui_test.h"
#include "tests/support/rutas.h"

namespace {

using FormasDeDatos = rt::test::UiTest;

// Every data object the program ships, opened as the windows open it: no object is shorter
// than a line of its font, none leaves its band, no two of one band cover each other, and no
// text shows less than its words ("¿Desea agreg").
TEST_F(FormasDeDatos, NingunObjetoSeCortaNiSeEncima) {
    const QDir carpeta(test_support::sourceDir() + QStringLiteral("/companion/dataobjects"));
    const QFileInfoList archivos = carpeta.entryInfoList({QStringLiteral("*.yaml")}, QDir::Files);
    ASSERT_FALSE(archivos.isEmpty());
    QStringList faltas;
    for (const QFileInfo& archivo : archivos) {
        QWidget superficie;
        rt::DataWindow dw(&superficie);
        if (dw.setDataObject(archivo.completeBaseName()) != 1) {
            faltas << archivo.completeBaseName() + QStringLiteral(": no se pudo abrir");
            continue;
        }
        dw.insertRow(0);
        faltas << rt::test::layoutFaults(dw) << rt::test::cutTexts(dw);
    }
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
}

// The check itself sees what a user would: a text of a quarter line, two texts on one spot and a
// question cut at the edge of its box.
TEST_F(FormasDeDatos, LaRevisionVeLoQueSeCorta) {
    QWidget superficie;
    rt::DataWindow dw(&superficie);
    QString error;
    ASSERT_EQ(dw.create(QStringLiteral(R"(
style: freeform
bands: {detail: 200}
columns:
  - {name: a, type: char(10), x: 10, y: 10, width: 300, height: 18}
objects:
  - {type: text, name: t_1, text: "Uno", x: 10, y: 100, width: 300, height: 64}
  - {type: text, name: t_2, text: "Dos", x: 100, y: 120, width: 300, height: 64}
  - {type: text, name: t_3, text: "Tres", x: 10, y: 100, width: 300, height: 64, visible: "0"}
  - {type: text, name: t_4, text: "¿Desea agregarlo?", x: 400, y: 10, width: 60, height: 64}
)"),
                        &error),
              1)
        << error.toStdString();
    dw.insertRow(0);
    const QStringList faltas = rt::test::layoutFaults(dw);
    ASSERT_EQ(faltas.size(), 2) << faltas.join('\n').toStdString();
    EXPECT_TRUE(faltas[0].contains("«a»"));
    EXPECT_TRUE(faltas[1].contains("«t_1» y «t_2»"));
    const QStringList cortados = rt::test::cutTexts(dw);
    ASSERT_EQ(cortados.size(), 1) << cortados.join('\n').toStdString();
    EXPECT_TRUE(cortados[0].contains("«t_4»"));
}

} // namespace
