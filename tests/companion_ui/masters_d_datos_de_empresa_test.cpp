#include <zip.h>

#include <QDir>
#include <QFile>

#include "companion/core/datos_de_empresa.h"
#include "companion/core/globals.h"
#include "companion/ui/w_eliminar_empresa.h"
#include "companion/ui/w_importar_empresa_tvz.h"
#include "companion/ui/w_importar_empresa_tvq.h"
#include "menu/rutinas_de_datos.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "tests/companion_ui/masters_d_support.h"

namespace masters_d {
namespace {

QMap<QString, QByteArray> unzip(const QByteArray& datos) {
    QTemporaryDir d;
    QFile f(d.filePath("x.zip"));
    f.open(QIODevice::WriteOnly);
    f.write(datos);
    f.close();
    QMap<QString, QByteArray> r;
    QString error;
    EXPECT_TRUE(f_leer_zip(f.fileName(), r, &error)) << qPrintable(error);
    return r;
}

int cuenta(const QMap<QString, QString>& h, const QString& tabla) {
    return h.value(tabla).section(QLatin1Char(':'), 0, 0).toInt();
}

TEST_F(DatosDeEmpresaTest, ExportaCsvYXlsxConLasFilasDeCadaTabla) {
    const QMap<QString, QString> antes = huella(demo);
    ASSERT_GT(cuenta(antes, "detalles_de_diario"), 0); // child tables travel too
    ASSERT_GT(cuenta(antes, "periodos_mensuales"), 0);
    dialogs.answerFolder("Carpeta donde exportar los datos de la empresa", dir.path()).allow("Exportación");
    ASSERT_EQ(f_exportar_empresa(demo, false, 2), 1);
    for (auto it = antes.begin(); it != antes.end(); ++it) {
        QFile f(QDir(dir.path()).filePath(demo + "_" + it.key() + ".csv"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(it.key());
        EXPECT_EQ(f.readAll().count("\r\n"), cuenta(antes, it.key())) << qPrintable(it.key());
    }
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(demo + ".tvz")));

    dialogs.answerFolder("Carpeta donde exportar los datos de la empresa", dir.path());
    ASSERT_EQ(f_exportar_empresa(demo, true, int(rt::SaveAsType::XLSX)), 1);
    QMap<QString, QByteArray> libros;
    QString error;
    ASSERT_TRUE(f_leer_zip(QDir(dir.path()).filePath(demo + ".zip"), libros, &error));
    EXPECT_EQ(libros.size(), antes.size());
    for (auto it = antes.begin(); it != antes.end(); ++it) {
        const QMap<QString, QByteArray> partes = unzip(libros.value(it.key() + ".xlsx"));
        const QByteArray hoja = partes.value("xl/worksheets/sheet1.xml");
        ASSERT_FALSE(hoja.isEmpty()) << qPrintable(it.key());
        EXPECT_EQ(hoja.count("<row "), cuenta(antes, it.key()) + 1) << qPrintable(it.key());
    }
}

class IdaYVuelta : public DatosDeEmpresaTest, public ::testing::WithParamInterface<char> {};

TEST_P(IdaYVuelta, ExportarBorrarEImportarDejaLasMismasFilas) {
    const char tipo = GetParam();
    const QMap<QString, QString> antes = huella(demo);
    const QString ruta = dir.filePath(tipo == 'z' ? "empresa.tvz" : "empresa.tvq");
    QString error;
    ASSERT_TRUE(f_escribir_archivo_de_empresa(tr(), demo, ruta, tipo, &error)) << qPrintable(error);
    tr().commit();
    ASSERT_TRUE(f_borrar_filas_de_empresa(tr(), demo, &error)) << qPrintable(error);
    ASSERT_TRUE(tr().commit());
    EXPECT_EQ(filas(demo), 0);

    dialogs.allow("Importar los datos de una empresa");
    rt::message().stringParm = ruta;
    std::unique_ptr<w_importar_empresa_tvz> w(tipo == 'z' ? new w_importar_empresa_tvz
                                                          : new w_importar_empresa_tvq);
    ASSERT_EQ(w->wf_importar(ruta), 1);
    EXPECT_EQ(huella(demo), antes);

    // Importing again over the company replaces it only when the user says so.
    dialogs.answer("ya existe en la base de datos", 2);
    EXPECT_EQ(w->wf_importar(ruta), 0);
    EXPECT_EQ(huella(demo), antes);
    dialogs.answer("ya existe en la base de datos", 1);
    EXPECT_EQ(w->wf_importar(ruta), 1);
    EXPECT_EQ(huella(demo), antes);
}

INSTANTIATE_TEST_SUITE_P(Tipos, IdaYVuelta, ::testing::Values('z', 'q'),
                         [](const auto& i) { return std::string(i.param == 'z' ? "tvz" : "tvq"); });

TEST_F(DatosDeEmpresaTest, RechazaUnArchivoQueNoEsLoQueDiceSuExtension) {
    QString error;
    const QString tvq = dir.filePath("real.tvq"), tvz = dir.filePath("real.tvz");
    ASSERT_TRUE(f_escribir_archivo_de_empresa(tr(), demo, tvq, 'q', &error));
    ASSERT_TRUE(f_escribir_archivo_de_empresa(tr(), demo, tvz, 'z', &error));
    tr().commit();
    ASSERT_TRUE(f_borrar_filas_de_empresa(tr(), demo, &error));
    ASSERT_TRUE(tr().commit());
    // The contents of one kind under the other's name, and a plain text.
    QFile::copy(tvq, dir.filePath("falso.tvz"));
    QFile::copy(tvz, dir.filePath("falso.tvq"));
    QFile texto(dir.filePath("texto.tvz"));
    texto.open(QIODevice::WriteOnly);
    texto.write("hola\n");
    texto.close();
    dialogs.allow("Importar los datos de una empresa");
    EXPECT_EQ(f_importar_archivo_de_empresa(dir.filePath("falso.tvz"), 'z'), 0);
    EXPECT_TRUE(dialogs.wasShown("no es un archivo .tvz"));
    EXPECT_EQ(f_importar_archivo_de_empresa(dir.filePath("falso.tvq"), 'q'), 0);
    EXPECT_TRUE(dialogs.wasShown("no es un archivo .tvq"));
    EXPECT_EQ(f_importar_archivo_de_empresa(texto.fileName(), 'z'), 0);
    EXPECT_EQ(filas(demo), 0);
}

TEST_F(DatosDeEmpresaTest, EliminarPideDerechoYDosConfirmaciones) {
    const int antes = filas(demo);
    ASSERT_GT(antes, 0);
    w_eliminar_empresa w;
    dialogs.allow("Eliminar los datos de una empresa");
    gs_usuario = QStringLiteral("sin_derechos");
    EXPECT_EQ(w.wf_eliminar(demo), 0);
    EXPECT_TRUE(dialogs.wasShown("No tiene derecho"));
    gs_usuario = QStringLiteral("admin");
    dialogs.answer("¿Desea continuar?", 2);
    EXPECT_EQ(w.wf_eliminar(demo), 0);
    dialogs.answer("¿Desea continuar?", 1).answer("¿Está seguro?", 2);
    EXPECT_EQ(w.wf_eliminar(demo), 0);
    EXPECT_EQ(filas(demo), antes);
    dialogs.answer("¿Desea continuar?", 1).answer("¿Está seguro?", 1);
    EXPECT_EQ(w.wf_eliminar(demo), 1);
    EXPECT_EQ(filas(demo), 0);
    EXPECT_GT(scalar("select count(*) from usuarios").toInt(), 0) << "the installation stays";
}

} // namespace
} // namespace masters_d
