/*
 * Checks the export, import and deletion of a company's data, from the files written to the rows
 * left in the database. huella gives one text per table, and comparing it before and after shows
 * whether a round trip restored the rows or a refusal left them alone. ArchivoAjeno and the tests
 * after it build crafted files with foreign rows, false access levels or untrue sizes, and expect
 * them to be turned down or taken without those parts. Tests that insert or delete rows themselves
 * commit before they call the import.
 */
#include <sys/stat.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

// f_leer_zip reads from a path, so the bytes go through a temporary file, closed first so that
// they are all on disk. The directory disappears on return, but the entries are already in memory.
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

// Another local user could read a company file: every journal line and the password hashes.
void soloParaElDueno(const QString& ruta) {
    struct stat modo = {};
    ASSERT_EQ(::stat(QFile::encodeName(ruta).constData(), &modo), 0) << qPrintable(ruta);
    // The mask keeps just the permission bits; 0600 lets the owner read and write, and gives the
    // group and others nothing.
    EXPECT_EQ(modo.st_mode & 0777, 0600u) << qPrintable(ruta);
}

// The text of a table in huella starts with its row count, up to the first colon: "12:..." gives
// 12. A table missing from the map gives 0.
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
        // Counts line ends, one for each row of the table. A line break inside a field would be
        // counted as well.
        EXPECT_EQ(f.readAll().count("\r\n"), cuenta(antes, it.key())) << qPrintable(it.key());
        soloParaElDueno(f.fileName());
    }
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(demo + ".tvz")));
    soloParaElDueno(QDir(dir.path()).filePath(demo + ".tvz"));

    dialogs.answerFolder("Carpeta donde exportar los datos de la empresa", dir.path());
    ASSERT_EQ(f_exportar_empresa(demo, true, int(rt::SaveAsType::XLSX)), 1);
    QMap<QString, QByteArray> libros;
    QString error;
    ASSERT_TRUE(f_leer_zip(QDir(dir.path()).filePath(demo + ".zip"), libros, &error));
    soloParaElDueno(QDir(dir.path()).filePath(demo + ".zip"));
    // One workbook for each table, tables without rows included.
    EXPECT_EQ(libros.size(), antes.size());
    for (auto it = antes.begin(); it != antes.end(); ++it) {
        // An .xlsx is itself a ZIP, so each workbook taken from the archive is opened a second
        // time to reach its sheet.
        const QMap<QString, QByteArray> partes = unzip(libros.value(it.key() + ".xlsx"));
        const QByteArray hoja = partes.value("xl/worksheets/sheet1.xml");
        ASSERT_FALSE(hoja.isEmpty()) << qPrintable(it.key());
        // The sheet has one row more than the table, unlike the line ends counted in the CSV.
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
    soloParaElDueno(ruta);
    ASSERT_TRUE(f_borrar_filas_de_empresa(tr(), demo, &error)) << qPrintable(error);
    ASSERT_TRUE(tr().commit());
    // With nothing left of the company, rows found after the import can only have come from the
    // file.
    EXPECT_EQ(filas(demo), 0);

    dialogs.allow("Importar los datos de una empresa");
    rt::message().stringParm = ruta;
    // The .tvq window converts to a pointer to the .tvz one, so the same wf_importar calls serve
    // both kinds of file.
    std::unique_ptr<w_importar_empresa_tvz> w(tipo == 'z' ? new w_importar_empresa_tvz
                                                          : new w_importar_empresa_tvq);
    ASSERT_EQ(w->wf_importar(ruta), 1);
    // Every row comes back but the access rows: who may work with a company is this
    // installation's to say, never a file's (admin, who imported, needs none).
    QMap<QString, QString> esperado = antes;
    esperado.remove("derechos_usuarios");
    QMap<QString, QString> ahora = huella(demo);
    EXPECT_EQ(cuenta(ahora, "derechos_usuarios"), 0);
    ahora.remove("derechos_usuarios");
    // Compares tables as well as contents, so a table too many fails as much as a changed row.
    EXPECT_EQ(ahora, esperado);

    // Importing again over the company replaces it only when the user says so, and the users
    // keep the access they had.
    tr().execute("insert into derechos_usuarios (idf_empresa, idf_usuario, nivel) values "
                 "(?, 'contador', '4')",
                 {demo});
    ASSERT_TRUE(tr().commit());
    // Taken with contador's new access row in it. The file was written before that row existed, so
    // equality after the replacement shows that access came from the database and not from the
    // file.
    const QMap<QString, QString> conAcceso = huella(demo);
    dialogs.answer("ya existe en la base de datos", 2);
    // Declining the replacement answers 0, and the rows stay as they were.
    EXPECT_EQ(w->wf_importar(ruta), 0);
    EXPECT_EQ(huella(demo), conAcceso);
    dialogs.answer("ya existe en la base de datos", 1);
    EXPECT_EQ(w->wf_importar(ruta), 1);
    EXPECT_EQ(huella(demo), conAcceso);
}

INSTANTIATE_TEST_SUITE_P(Tipos, IdaYVuelta, ::testing::Values('z', 'q'),
                         [](const auto& i) { return std::string(i.param == 'z' ? "tvz" : "tvq"); });

TEST_F(DatosDeEmpresaTest, RechazaUnArchivoQueNoEsLoQueDiceSuExtension) {
    QString error;
    const QString tvq = dir.filePath("real.tvq"), tvz = dir.filePath("real.tvz");
    ASSERT_TRUE(f_escribir_archivo_de_empresa(tr(), demo, tvq, 'q', &error));
    ASSERT_TRUE(f_escribir_archivo_de_empresa(tr(), demo, tvz, 'z', &error));
    tr().commit();
    // The company is removed so that filas(demo) at the end would be above 0 if a refused file had
    // still written rows.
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
    // The kind passed agrees with the file's name, so the refusal has to come from looking at the
    // contents.
    EXPECT_EQ(f_importar_archivo_de_empresa(dir.filePath("falso.tvz"), 'z'), 0);
    EXPECT_TRUE(dialogs.wasShown("no es un archivo .tvz"));
    EXPECT_EQ(f_importar_archivo_de_empresa(dir.filePath("falso.tvq"), 'q'), 0);
    EXPECT_TRUE(dialogs.wasShown("no es un archivo .tvq"));
    EXPECT_EQ(f_importar_archivo_de_empresa(texto.fileName(), 'z'), 0);
    EXPECT_EQ(filas(demo), 0);
}

// A crafted file for a new company, imported by a user of level 3 in the demo company.
class ArchivoAjeno : public DatosDeEmpresaTest {
protected:
    void SetUp() override {
        DatosDeEmpresaTest::SetUp();
        // Set after the base SetUp, so the books are prepared first and only the import runs as
        // contador.
        gs_usuario = QStringLiteral("contador");
        cuentaDemo = scalar("select first 1 id_cuenta_contable from cuentas_contables where "
                            "idf_empresa = ? order by cuenta",
                            {demo})
                         .toString();
        ASSERT_FALSE(cuentaDemo.isEmpty());
        antes = huella(demo);
        // Counts the bank accounts of all companies, so a foreign row is noticed whichever company
        // it was written under.
        bancos = scalar("select count(*) from cuentas_bancarias").toInt();
    }
    // The file: its index names NUEVA and the tables given, each a CSV text.
    QString archivo(const QString& empresas, const QMap<QString, QString>& otras) {
        // nombres and datos run in parallel: entry i of one is the contents of entry i of the
        // other. The first place is kept for the index, which is complete only once all the table
        // names have been added.
        QStringList nombres{"empresa.txt", "empresas.csv"};
        // The index holds a signature line, the company id and then one table name per line.
        QByteArray indice = "TVQ-EMPRESA 1\r\nNUEVA\r\nempresas\r\n";
        QList<QByteArray> datos{QByteArray(), empresas.toUtf8()};
        for (auto it = otras.begin(); it != otras.end(); ++it) {
            indice += it.key().toUtf8() + "\r\n";
            nombres << it.key() + ".csv";
            datos << it.value().toUtf8();
        }
        datos[0] = indice;
        const QString ruta = dir.filePath("ajeno.tvq");
        QString error;
        EXPECT_TRUE(f_escribir_tvq(ruta, nombres, datos, &error)) << qPrintable(error);
        return ruta;
    }
    // The id can differ from the NUEVA that the index always names, which is how a company row
    // that contradicts its own index is made.
    static QString empresaNueva(const QString& id = "NUEVA") {
        return "id_empresa,nombre,nit,formato_cuenta\r\n" + id +
               ",Nueva,1234567-9,#.#.##.##.###\r\n";
    }
    // Together these checks cover a new company, a stray bank account and a change in the demo
    // company's own rows.
    void nadaEscrito() {
        EXPECT_EQ(scalar("select count(*) from empresas where id_empresa in ('NUEVA', 'OTRA')")
                      .toInt(),
                  0);
        EXPECT_EQ(scalar("select count(*) from cuentas_bancarias").toInt(), bancos);
        EXPECT_EQ(huella(demo), antes);
    }
    QString cuentaDemo;
    QMap<QString, QString> antes;
    int bancos = 0;
};

struct Ajeno {
    const char* name;
    const char* empresa;     // id in the company row
    const char* banco;       // idf_empresa of the bank account ("" none)
    bool cuentaDeLaDemo;     // the bank account points at a demo account
};

class FilasAjenas : public ArchivoAjeno, public ::testing::WithParamInterface<Ajeno> {};

TEST_P(FilasAjenas, ElArchivoEnteroSeRechazaSinEscribirNada) {
    const Ajeno& c = GetParam();
    QMap<QString, QString> otras;
    // Tests the first character: an empty banco leaves the bank table out of the file.
    if (*c.banco) {
        // "demo" stands for the id held by the fixture, which the static list of cases cannot
        // reach.
        const QString banco = QString::fromUtf8(c.banco) == "demo" ? demo : QString(c.banco);
        otras["cuentas_bancarias"] =
            "id_cuentabancaria,idf_empresa,cuentabancaria,nombre,idf_cuenta_contable\r\n"
            "BANCO1," + banco + ",999-1,Ajena," + (c.cuentaDeLaDemo ? cuentaDemo : QString()) +
            "\r\n";
    }
    dialogs.allow("Importar los datos de una empresa");
    EXPECT_EQ(f_importar_archivo_de_empresa(archivo(empresaNueva(c.empresa), otras), 'q'), 0);
    EXPECT_TRUE(dialogs.wasShown("que no son de la empresa NUEVA")) << dialogs.shown().size();
    EXPECT_TRUE(dialogs.wasShown("No se importó nada"));
    nadaEscrito();
}

// Each case breaks ownership in one place: a bank row of another company, a bank row of NUEVA that
// points at another company's account, or a company row unlike the index. Any one of them rejects
// the whole file.
INSTANTIATE_TEST_SUITE_P(
    Importar, FilasAjenas,
    ::testing::Values(Ajeno{"banco_de_la_demo", "NUEVA", "demo", false},
                      Ajeno{"banco_con_cuenta_de_la_demo", "NUEVA", "NUEVA", true},
                      Ajeno{"empresa_distinta_del_indice", "OTRA", "", false}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(ArchivoAjeno, LosDerechosDelArchivoNoSeImportanYElQueImportaRecibeLosDeCreador) {
    QMap<QString, QString> otras;
    // The file claims level 9 for the importer and for another user. One row with level 3 at the
    // end means that neither claim was taken over.
    otras["derechos_usuarios"] = "idf_empresa,idf_usuario,nivel\r\nNUEVA,contador,9\r\n"
                                 "NUEVA,auxiliar,9\r\n";
    dialogs.allow("Importar los datos de una empresa");
    ASSERT_EQ(f_importar_archivo_de_empresa(archivo(empresaNueva(), otras), 'q'), 1);
    // contador holds 3 in the working company, and gets that in the one imported.
    EXPECT_EQ(scalar("select nivel from derechos_usuarios where idf_empresa = 'NUEVA' and "
                     "idf_usuario = 'contador'")
                  .toString(),
              "3");
    EXPECT_EQ(scalar("select count(*) from derechos_usuarios where idf_empresa = 'NUEVA'").toInt(),
              1);
}

TEST_F(ArchivoAjeno, ReemplazarUnaEmpresaPideElDerechoDeEliminarla) {
    const QString ruta = dir.filePath("demo.tvz");
    QString error;
    ASSERT_TRUE(f_escribir_archivo_de_empresa(tr(), demo, ruta, 'z', &error)) << qPrintable(error);
    tr().commit();
    dialogs.allow("Importar los datos de una empresa");
    // The file is a genuine export of a company that exists, and contador holds only level 3
    // there.
    EXPECT_EQ(f_importar_archivo_de_empresa(ruta, 'z'), 0);
    EXPECT_TRUE(dialogs.wasShown("No tiene derecho a reemplazar los datos de la empresa"));
    // The right is checked before the question, so the user is not asked about a replacement that
    // would be refused anyway.
    EXPECT_FALSE(dialogs.wasShown("ya existe en la base de datos"));
    nadaEscrito();
}

// The sizes a ZIP declares are the file's word: a small file inflating to far more than a
// company holds is refused, and so is a declared size never allocated.
TEST_F(DatosDeEmpresaTest, UnaEntradaQueInflaMasDelLimiteSeRechaza) {
    const QString ruta = dir.filePath("bomba.tvz");
    QString error;
    // 4 << 20 is 4,194,304 equal characters, which compress to less than the 100,000 bytes checked
    // below.
    ASSERT_TRUE(f_escribir_zip(ruta, {"empresa.txt", "ceros.csv"},
                               {"TVQ-EMPRESA 1\r\nX\r\n", QByteArray(4 << 20, '0')}, &error))
        << qPrintable(error);
    ASSERT_LT(QFileInfo(ruta).size(), 100000);
    QMap<QString, QByteArray> entradas;
    bool excede = false;
    // The limit of 1 << 20 is 1,048,576 bytes, a quarter of what the entry inflates to; the 8 <<
    // 20 used later leaves room for it.
    EXPECT_FALSE(f_leer_zip(ruta, entradas, &error, 1 << 20, &excede));
    EXPECT_TRUE(excede);
    EXPECT_TRUE(error.contains("demasiado grande")) << qPrintable(error);
    // A refusal hands over no entries at all, not even the small index, which is within the limit
    // by itself.
    EXPECT_TRUE(entradas.isEmpty());
    EXPECT_TRUE(f_leer_zip(ruta, entradas, &error, 8 << 20, &excede)) << qPrintable(error);
    // excede was left true by the first call, so false here shows that a successful read resets
    // it.
    EXPECT_FALSE(excede);
    EXPECT_EQ(entradas.value("ceros.csv").size(), 4 << 20);
}

TEST_F(DatosDeEmpresaTest, UnTamanoDeclaradoEnormeSeRechazaSinReservarlo) {
    const QMap<QString, QString> antes = huella(demo);
    const QString ruta = dir.filePath("declarado.tvz");
    QString error;
    ASSERT_TRUE(f_escribir_zip(ruta, {"empresa.txt", "empresas.csv"},
                               {"TVQ-EMPRESA 1\r\nX\r\nempresas\r\n", "id_empresa\r\nX\r\n"},
                               &error));
    // 3.7 GB as the inflated size of empresas.csv, in its local and central headers.
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray zip = f.readAll();
    // ZIP headers store numbers with the lowest byte first, so the value goes in as 00 00 00 F0.
    auto poner = [&](qsizetype en) {
        const quint32 v = 0xF0000000u;
        for (int i = 0; i < 4; ++i)
            zip[en + i] = char((v >> (8 * i)) & 0xff);
    };
    int parches = 0;
    // 46 bytes is the fixed part of a central header, the longer of the two, so the offsets
    // patched below stay inside the data.
    for (qsizetype i = 0; i + 46 < zip.size(); ++i) {
        if (zip.mid(i, 4) == QByteArray("PK\x03\x04", 4) && zip.mid(i + 30, 12) == "empresas.csv") {
            // In a local header the inflated size is at offset 22 and the name starts at 30; in a
            // central header they are at 24 and 46. Matching the name as well leaves the entry
            // empresa.txt alone.
            poner(i + 22);
            ++parches;
        } else if (zip.mid(i, 4) == QByteArray("PK\x01\x02", 4) &&
                   zip.mid(i + 46, 12) == "empresas.csv") {
            poner(i + 24);
            ++parches;
        }
    }
    // One patch for each header. With fewer, the two would disagree or the file would still be
    // honest, and the refusal would have another cause.
    ASSERT_EQ(parches, 2);
    f.seek(0);
    // The patched data has the same length as the original, so it covers the file completely.
    f.write(zip);
    f.close();
    dialogs.allow("Importar los datos de una empresa");
    EXPECT_EQ(f_importar_archivo_de_empresa(ruta, 'z'), 0);
    EXPECT_TRUE(dialogs.wasShown("demasiado grande"));
    EXPECT_EQ(huella(demo), antes);
    EXPECT_EQ(scalar("select count(*) from empresas where id_empresa = 'X'").toInt(), 0);
}

struct TvqMalo {
    const char* name;
    QByteArray contenido;
    bool excede; // beyond the limit (else just not a .tvq)
};

class TvqConLargos : public DatosDeEmpresaTest, public ::testing::WithParamInterface<TvqMalo> {};

TEST_P(TvqConLargos, ElLargoDeclaradoSeRevisaSinDesbordarse) {
    const QString ruta = dir.filePath("malo.tvq");
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(GetParam().contenido);
    f.close();
    QMap<QString, QByteArray> entradas;
    QString error;
    // Starts as the opposite of what is expected, so the check passes only if f_leer_tvq sets it.
    bool excede = !GetParam().excede;
    EXPECT_FALSE(f_leer_tvq(ruta, entradas, &error, 1000, &excede));
    EXPECT_EQ(excede, GetParam().excede) << qPrintable(error);
    EXPECT_TRUE(entradas.isEmpty());
}

// Two lengths sit at or just below the largest signed 64-bit number, so adding a read position to
// them would overflow. Lengths that the file cannot back, such as 10 with 4 bytes left, count as
// malformed and not as too large. Only the last case really holds its 1500 bytes, and it exceeds
// the limit of 1000.
INSTANTIATE_TEST_SUITE_P(
    Importar, TvqConLargos,
    ::testing::Values(
        TvqMalo{"largo_maximo", "TVQ-EMPRESA 1\n@@ a.csv 9223372036854775807\nabc\n", false},
        TvqMalo{"largo_que_desborda", "TVQ-EMPRESA 1\n@@ a.csv 9223372036854775800\nabc\n",
                false},
        TvqMalo{"largo_negativo", "TVQ-EMPRESA 1\n@@ a.csv -3\nabc\n", false},
        TvqMalo{"mas_de_lo_que_queda", "TVQ-EMPRESA 1\n@@ a.csv 10\nabc\n", false},
        TvqMalo{"mas_que_el_limite",
                "TVQ-EMPRESA 1\n@@ a.csv 1500\n" + QByteArray(1500, 'x') + "\n", true}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(DatosDeEmpresaTest, EliminarPideDerechoYDosConfirmaciones) {
    const int antes = filas(demo);
    ASSERT_GT(antes, 0);
    w_eliminar_empresa w;
    dialogs.allow("Eliminar los datos de una empresa");
    // A user without rights is turned away before a confirmation is asked, so none is answered
    // here.
    gs_usuario = QStringLiteral("sin_derechos");
    EXPECT_EQ(w.wf_eliminar(demo), 0);
    EXPECT_TRUE(dialogs.wasShown("No tiene derecho"));
    gs_usuario = QStringLiteral("admin");
    dialogs.answer("¿Desea continuar?", 2);
    EXPECT_EQ(w.wf_eliminar(demo), 0);
    // Agreeing to the first question is not enough; declining the second still stops the deletion
    // with 0.
    dialogs.answer("¿Desea continuar?", 1).answer("¿Está seguro?", 2);
    EXPECT_EQ(w.wf_eliminar(demo), 0);
    // One check covers the three refusals, since a deletion in any of them would have lowered the
    // count.
    EXPECT_EQ(filas(demo), antes);
    dialogs.answer("¿Desea continuar?", 1).answer("¿Está seguro?", 1);
    EXPECT_EQ(w.wf_eliminar(demo), 1);
    EXPECT_EQ(filas(demo), 0);
    EXPECT_GT(scalar("select count(*) from usuarios").toInt(), 0) << "the installation stays";
}

} // namespace
} // namespace masters_d
