// The console window: its language, switches, history, grid and CSV output.

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "companion/core/textos_de_consola.h"
#include "console/u_lampara.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "tests/console/consola_support.h"

using consola_test::Consola;

namespace {

// Cuts a text as a run does: the statements, in order, until the first empty one.
QStringList cortes(w_sql_commander& c, QString texto) {
    QStringList out;
    // The limit ends the loop if a cut never gives an empty statement; the list then differs from
    // the expected one and the test fails.
    for (int i = 0; i < 100; ++i) {
        // The call takes the statement off the front of the text, so each turn starts where the
        // last one stopped.
        const QString s = c.wf_siguiente_sentencia(texto);
        out << s;
        // A piece holding a line break or a tab is not empty for a run, though trimming it leaves
        // nothing. That is why "\r\n" after the last semicolon is listed and one more cut follows.
        if (s.trimmed().isEmpty() && !s.contains(QLatin1Char('\n')) &&
            !s.contains(QLatin1Char('\r')) && !s.contains(QLatin1Char('\t')))
            break;
    }
    return out;
}

QString leer(const QString& path) {
    QFile f(path);
    // A missing file gives a text of its own, so it cannot be mistaken for an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<no existe>");
    return QString::fromUtf8(f.readAll());
}

} // namespace

// The helpers beneath the console. The one that extracts a word shortens the text it is given, so
// calling it again gives the next word and, once nothing is left, an empty one. The one for the
// first word only reads. Cleaning a file name removes the outer blanks, line breaks and quotes but
// keeps the blanks inside.
TEST(TextosDeConsola, PalabrasYNombres) {
    EXPECT_EQ(f_primera_palabra("\r\n\t  select *", "\r\n\t "), "select");
    EXPECT_EQ(f_primera_palabra(" \r\n", "\r\n\t "), "");
    QString s = "ENABLE   update delete";
    EXPECT_EQ(f_extraer_palabra(s, " \r\n\t"), "ENABLE");
    EXPECT_EQ(f_extraer_palabra(s, " \r\n\t"), "update");
    QString solo = "ENABLE";
    EXPECT_EQ(f_extraer_palabra(solo, " "), "ENABLE");
    EXPECT_EQ(f_extraer_palabra(solo, " "), "");
    EXPECT_EQ(f_preparar_sentencia("\r\n\t // x"), "// x");
    EXPECT_EQ(f_limpiar_texto("  \"/tmp/mi archivo.csv\" \r\n"), "/tmp/mi archivo.csv");
    EXPECT_EQ(f_limpiar_texto(" /tmp/a b.csv"), "/tmp/a b.csv");
}

// A text and the pieces it must be cut into, with the empty one that ends the run included.
struct Corte {
    const char* nombre;
    const char* texto;
    QStringList sentencias;
};

// Shows the case by name in GoogleTest's messages.
void PrintTo(const Corte& c, std::ostream* os) {
    *os << c.nombre;
}

class Cortes : public Consola, public ::testing::WithParamInterface<Corte> {};

TEST_P(Cortes, SeCortaEnPuntoYComaFueraDeApostrofes) {
    EXPECT_EQ(cortes(*c, QString::fromUtf8(GetParam().texto)), GetParam().sentencias);
}

// Two semicolons in a row give an empty statement, so SELECT 2 is never reached. A doubled
// apostrophe closes and reopens the literal, which keeps the semicolon of 'it''s;' inside. An
// apostrophe without its pair protects all the rest, and the text comes out in one piece. Double
// quotes protect nothing: "a;b" is cut in the middle.
INSTANTIATE_TEST_SUITE_P(
    Consola, Cortes,
    ::testing::Values(
        Corte{"DosSelect", "select 1; select 2", {"select 1", "select 2", ""}},
        Corte{"PuntoYComaFinal", "  select 1;   ", {"select 1", ""}},
        Corte{"DosSeguidos", "SELECT 1;;SELECT 2", {"SELECT 1", ""}},
        Corte{"EntreApostrofes", "UPDATE t SET a = 'x;y'; c", {"UPDATE t SET a = 'x;y'", "c", ""}},
        Corte{"ApostrofeDoble", "a = 'it''s;'; b", {"a = 'it''s;'", "b", ""}},
        Corte{"SinPareja", "a = 'x; b; c", {"a = 'x; b; c", ""}},
        Corte{"SaltoFinal", "select 1;\r\n", {"select 1", "\r\n", ""}},
        Corte{"ComillasDobles", "select \"a;b\" from t", {"select \"a", "b\" from t", ""}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Consola, UnaLineaPorCadaSaltoUnBlanco) {
    // A carriage return and a line feed side by side count as one break in either order, so each
    // pair gives one blank.
    EXPECT_EQ(c->wf_quitar_saltos_de_linea("a\r\nb\n\rc\rd\ne"), "a b c d e");
    // The breaks first become blanks, two of them between a and b. Then the blanks at both ends
    // go, but not the tab, which stays after the b.
    EXPECT_EQ(c->wf_quitar_saltos_de_linea("\r\n a\r\n\r\nb\t \n"), "a  b\t");
    c->wf_log("A");
    c->wf_log("B");
    EXPECT_EQ(c->wf_texto_del_log(), "A\r\nB");
}

// The state of a console just opened: switches off, lamps in their initial colour, and the save
// and history buttons hidden because there is no result and no earlier text yet.
TEST_F(Consola, AlAbrirSinNumeroFocoEnElEditorYTodoApagado) {
    EXPECT_EQ(c->title(), "Comandos SQL");
    EXPECT_EQ(QApplication::focusWidget(), c->mle_editor);
    EXPECT_FALSE(c->ib_update || c->ib_delete || c->ib_debug || c->ib_alter);
    for (u_lampara* l : {c->rr_update, c->rr_delete, c->rr_debug, c->rr_alter})
        EXPECT_EQ(l->fillColor(), l->colorInicial());
    EXPECT_TRUE(c->pb_save_as->isHidden());
    EXPECT_TRUE(c->pb_previo->isHidden());
    EXPECT_TRUE(c->pb_siguiente->isHidden());
    EXPECT_EQ(c->dw_2->rowCount(), 1);
}

// A text with ENABLE or DISABLE and what the window must show after it. The first word of the
// status picks the label and the lamp that are looked at.
struct Switch {
    const char* texto;
    const char* estado; // status text afterwards ("" none changed)
    const char* log;    // the log afterwards
    const char* caja;   // title of the box ("" none)
    // True when the lamp must be lit; otherwise it must have its initial colour.
    bool rojo;
};

void PrintTo(const Switch& s, std::ostream* os) {
    *os << s.texto;
}

class Switches : public Consola, public ::testing::WithParamInterface<Switch> {};

TEST_P(Switches, EnableYDisableCambianEstadoLamparaYLog) {
    const Switch& s = GetParam();
    // The answer has to be queued before the run, because the box opens while the text is running.
    if (*s.caja)
        dialogs.answer(QString::fromUtf8(s.caja));
    ejecutar(QString::fromUtf8(s.texto));
    EXPECT_EQ(c->wf_texto_del_log(), QString::fromUtf8(s.log));
    if (*s.estado) {
        const QString nombre = QString::fromUtf8(s.estado).section(' ', 0, 0);
        QLabel* st = nombre == "UPDATE"   ? c->st_update
                     : nombre == "DELETE" ? c->st_delete
                     : nombre == "DEBUG"  ? c->st_debug
                                          : c->st_alter;
        u_lampara* rr = nombre == "UPDATE"   ? c->rr_update
                        : nombre == "DELETE" ? c->rr_delete
                        : nombre == "DEBUG"  ? c->rr_debug
                                             : c->rr_alter;
        EXPECT_EQ(st->text(), QString::fromUtf8(s.estado));
        // The number 255 is pure red, as the red part is the lowest byte of the colour.
        EXPECT_EQ(rr->fillColor(), s.rojo ? 255 : rr->colorInicial());
    }
    if (*s.caja) {
        ASSERT_NE(dialogs.last(), nullptr);
        // The box shows the whole statement, not just the word that was wrong.
        EXPECT_EQ(dialogs.last()->text, QString::fromUtf8(s.texto).trimmed());
    }
}

// Only the first word after the verb counts: ENABLE UPDATE DELETE turns on UPDATE alone. The word
// must match whole, so UPDATES is a syntax error and leaves UPDATE off. Turning on a switch that
// is already on logs its line again. The blank at the end of the syntax messages is part of the
// expected text.
INSTANTIATE_TEST_SUITE_P(
    Consola, Switches,
    ::testing::Values(Switch{"enable update", "UPDATE enabled", "UPDATE ENABLED", "", true},
                      Switch{"ENABLE UPDATE DELETE", "UPDATE enabled", "UPDATE ENABLED", "", true},
                      Switch{"ENABLE ALTER", "ALTER enabled", "ALTER ENABLED", "", true},
                      Switch{"enable debug", "DEBUG enabled", "DEBUG ENABLED", "", true},
                      Switch{"DISABLE DEBUG", "DEBUG disabled", "DEBUG disabled", "", false},
                      Switch{"ENABLE DELETE; DISABLE DELETE", "DELETE disabled",
                             "DELETE ENABLED\r\nDELETE disabled", "", false},
                      Switch{"DISABLE ALTER", "ALTER disabled", "ALTER disabled", "", false},
                      Switch{"ENABLE UPDATE; ENABLE UPDATE", "UPDATE enabled",
                             "UPDATE ENABLED\r\nUPDATE ENABLED", "", true},
                      Switch{"ENABLE", "", "La sintaxis es ENABLE UPDATE | DELETE; ",
                             "Error de comando SQL [ENABLE]", false},
                      Switch{"ENABLE UPDATES", "UPDATE disabled",
                             "La sintaxis es ENABLE UPDATE | DELETE; ",
                             "Error de comando SQL [ENABLE]", false},
                      Switch{"disable todo", "", "La sintaxis es DISABLE UPDATE | DELETE | ALTER ",
                             "Error de comando SQL [DISABLE]", false}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a name, so "enable update"
        // becomes enable_update. Names must also differ: two texts that vary only in punctuation
        // would clash.
        std::string n;
        for (const char* p = info.param.texto; *p; ++p)
            n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return n;
    });

// An unknown verb raises a box with the statement and logs it, and the run goes on. CLEAR is
// accepted with a word after it and adds no line, and neither does the line break after the last
// semicolon.
TEST_F(Consola, LosVerbosDesconocidosSeDicenYSeAnotan) {
    dialogs.answer("Error de comando SQL [INSERT]");
    ejecutar("insert into t values (3, 'x');\r\nCLEAR todo;\r\n");
    EXPECT_EQ(dialogs.last()->text, "insert into t values (3, 'x')");
    EXPECT_EQ(c->wf_texto_del_log(), "Error SQL no reconocido: [insert into t values (3, 'x')]");
}

TEST_F(Consola, UnaSentenciaVaciaTerminaYDiceLoQueNoCorrio) {
    ejecutar("select id from t where id = 1;; select id from t;\r\n select 2 from t");
    const QStringList log = c->wf_texto_del_log().split("\r\n");
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0], "Recuperadas 1 filas de [select id from t where id = 1]");
    // The rest of the text is logged with its line break turned into a blank. With the blank that
    // was already there, that makes two before the second select.
    EXPECT_EQ(log[1], "Sentencia vacía: no se ejecutó el resto del texto [select id from t;  "
                      "select 2 from t]");
    // One row shows that the grid still holds the first select, since the one after the empty
    // statement would have brought two.
    EXPECT_EQ(c->dw_1->rowCount(), 1);
}

TEST_F(Consola, ElHistorialSeRecorreYSeDetieneEnLosExtremos) {
    for (const char* t : {"A", "B", "C"}) {
        c->mle_editor->setPlainText(t);
        // Setting the text from code leaves the document unmodified; the flag makes it look typed.
        c->mle_editor->document()->setModified(true);
        // None of the three letters is a verb, so each run raises a box. The history keeps the
        // text all the same.
        dialogs.answer(QStringLiteral("Error de comando SQL [%1]").arg(t));
        c->pb_execute->click();
    }
    EXPECT_FALSE(c->pb_previo->isHidden());
    auto editor = [&] { return c->wf_texto_del_editor(); };
    // The position starts on C, the last text run. Going back gives B, then A, and stays on A;
    // going forward gives B, then C, and stays on C.
    c->pb_previo->click();
    EXPECT_EQ(editor(), "B");
    c->pb_previo->click();
    EXPECT_EQ(editor(), "A");
    c->pb_previo->click();
    EXPECT_EQ(editor(), "A");
    c->pb_siguiente->click();
    c->pb_siguiente->click();
    EXPECT_EQ(editor(), "C");
    c->pb_siguiente->click();
    EXPECT_EQ(editor(), "C");
    c->pb_previo->click();
    dialogs.answer("Error de comando SQL [B]");
    c->pb_execute->click();
    // Running an earlier text adds it at the end instead of moving it, and the position, counted
    // from 1, goes to that new entry.
    EXPECT_EQ(c->historial(), QStringList({"A", "B", "C", "B"}));
    EXPECT_EQ(c->posicion_historial(), 4);
    // Empty and repeated texts are kept too.
    c->wf_ejecutar_todo("");
    c->wf_ejecutar_todo("");
    EXPECT_EQ(c->historial().size(), 6);
}

TEST_F(Consola, F9EjecutaLoEscritoYF8VaciaElEditor) {
    // The keys must reach the editor itself, because the test covers typing and the function keys
    // pressed there.
    c->mle_editor->setFocus();
    QTest::keyClicks(c->mle_editor, "select id from t");
    // Typed, not accepted: the run takes what the field shows.
    QTest::keyClick(c->mle_editor, Qt::Key_F9);
    rt::test::processPosted();
    EXPECT_EQ(c->historial(), QStringList({"select id from t"}));
    EXPECT_EQ(c->dw_1->rowCount(), 2);
    EXPECT_EQ(QApplication::focusWidget(), c->mle_editor);
    QTest::keyClick(c->mle_editor, Qt::Key_F8);
    rt::test::processPosted();
    // Both the text the window works with and the text on screen have to be empty, as one could
    // change without the other.
    EXPECT_EQ(c->wf_texto_del_editor(), "");
    EXPECT_EQ(c->mle_editor->toPlainText(), "");
}

// Clearing touches the editor and the rows. The UPDATE switch, the history with its single entry
// and the visible save button all stay as they were.
TEST_F(Consola, LimpiarVaciaEditorYCuadriculaYGuardaLoDemas) {
    ejecutar("enable update; select id, a from t");
    ASSERT_EQ(c->dw_1->rowCount(), 2);
    c->mle_editor->setPlainText("algo");
    c->pb_limpiar->click();
    EXPECT_EQ(c->wf_texto_del_editor(), "");
    EXPECT_EQ(c->dw_1->rowCount(), 0);
    EXPECT_TRUE(c->ib_update);
    EXPECT_EQ(c->historial().size(), 1);
    EXPECT_FALSE(c->pb_save_as->isHidden());
    // With the grid emptied the save button opens no dialog.
    c->pb_save_as->click();
    EXPECT_TRUE(dialogs.fileDialogs().isEmpty());
}

TEST_F(Consola, UnSelectLlenaLaCuadriculaProtegidaYLoAnota) {
    ejecutar("select id, a\r\n  from t\r\n order by id");
    ASSERT_EQ(c->dw_1->rowCount(), 2);
    EXPECT_EQ(c->dw_1->getItem(2, "a").toString(), "dos");
    EXPECT_FALSE(c->pb_save_as->isHidden());
    // Each line break in the query becomes one blank and the indentation is kept, so "a", a break
    // and two blanks give three blanks before "from".
    EXPECT_EQ(c->wf_texto_del_log(), "Recuperadas 2 filas de [select id, a   from t  order by id]");
    EXPECT_EQ(c->dw_1->describe("#1.protect"), "1");
    EXPECT_EQ(c->dw_1->describe("#2.protect"), "1");
    EXPECT_EQ(c->dw_1->describe("datawindow.color"), "16777215");
    // A query that finds no row is still a success: the grid is emptied, the save button stays and
    // the log says 0 rows.
    ejecutar("select id from t where id > 5");
    EXPECT_EQ(c->dw_1->rowCount(), 0);
    EXPECT_FALSE(c->pb_save_as->isHidden());
    EXPECT_TRUE(
        c->wf_texto_del_log().endsWith("Recuperadas 0 filas de [select id from t where id > 5]"));
}

// The refusal looks for the word anywhere in the text and in any case: as part of a table or
// column name, and even inside a literal. The two rows of the earlier query remain, and the
// changed background tells that they are not the answer to the text just run.
TEST_F(Consola, UsuarioSeRechazaConAvisoYLaCuadriculaQuedaMarcada) {
    ejecutar("select id, a from t");
    for (const char* q :
         {"select * from usuarios", "select id_usuario from t", "select 'el usuario' from t"}) {
        dialogs.answer("Error");
        ejecutar(q);
        EXPECT_TRUE(dialogs.last()->text.contains("USUARIO")) << q;
    }
    EXPECT_EQ(c->dw_1->rowCount(), 2);
    EXPECT_NE(c->dw_1->describe("datawindow.color"), "16777215");
    EXPECT_TRUE(c->wf_texto_del_log().endsWith("SELECT no ejecutado (menciona USUARIO): "
                                               "[select 'el usuario' from t]"));
}

// A query the database cannot prepare hides the save button but leaves the earlier rows in the
// grid. OUTPUT does not depend on the button and writes those rows.
TEST_F(Consola, ElSelectQueFallaDejaElResultadoAnteriorYOutputLoEscribe) {
    QTemporaryDir dir;
    ejecutar("select id, a from t order by id");
    dialogs.answer("Error en SyntaxFromSQL");
    ejecutar("select nada from ninguna");
    EXPECT_FALSE(dialogs.last()->text.isEmpty());
    EXPECT_TRUE(c->pb_save_as->isHidden());
    // The blank in the name shows that OUTPUT takes all the rest of the statement as the path,
    // without quotes.
    const QString archivo = dir.filePath("con blancos.csv");
    ejecutar("OUTPUT to " + archivo);
    EXPECT_EQ(leer(archivo), "1,uno\r\n2,dos\r\n");
    EXPECT_TRUE(
        c->wf_texto_del_log().endsWith("OUTPUT: Éxito guardando datos CSV en  [" + archivo + "]"));
}

TEST_F(Consola, OutputCitaLoQueLoNecesitaYSeLeeIgual) {
    QTemporaryDir dir;
    // The value holds a comma, quotes and a line break. It goes in as a parameter, so it needs no
    // escaping in the SQL.
    sql("insert into t (id, a) values (3, ?)", {QStringLiteral("coma, \"comillas\"\r\ny salto")});
    ejecutar("select a from t where id = 3");
    const QString archivo = dir.filePath("x.csv");
    ejecutar("output TO " + archivo);
    // The field is enclosed in quotes, each quote inside it is doubled and its line break is kept;
    // the last break ends the record.
    EXPECT_EQ(leer(archivo), "\"coma, \"\"comillas\"\"\r\ny salto\"\r\n");
}

// Three ways to fail, each with its box: no result to save, no TO after the verb, and a path that
// cannot be written. The second select is needed so that the later cases do not fail just for lack
// of a result.
TEST_F(Consola, OutputMalEscritoOSinDondeGuardarFalla) {
    // Nothing selected yet: there is nothing to save.
    QTemporaryDir dir;
    dialogs.answer("Error");
    ejecutar("OUTPUT TO " + dir.filePath("nada.csv"));
    EXPECT_EQ(dialogs.last()->text, "No se ha salvado el archivo de la sentencia OUTPUT");
    EXPECT_FALSE(QFile::exists(dir.filePath("nada.csv")));
    ejecutar("select id from t");
    dialogs.answer("Error");
    ejecutar("OUTPUT /tmp/x.csv");
    EXPECT_EQ(dialogs.last()->text, "Esperando la palabra TO después de OUTPUT");
    dialogs.answer("Error");
    ejecutar("OUTPUT");
    EXPECT_TRUE(c->wf_texto_del_log().endsWith("OUTPUT: Esperando TO en sentencia"));
    // The empty name leaves "OUTPUT TO " with nothing behind it, which fails in the same way as a
    // folder that does not exist.
    for (const QString& malo : {QStringLiteral("/no/existe/la/carpeta/x.csv"), QString()}) {
        dialogs.answer("Error");
        ejecutar("OUTPUT TO " + malo);
        EXPECT_EQ(dialogs.last()->text, "No se ha salvado el archivo de la sentencia OUTPUT");
        EXPECT_TRUE(c->wf_texto_del_log().endsWith("OUTPUT: no pudo salvar en el archivo"));
    }
}

TEST_F(Consola, GuardarComoPideElArchivoAlDialogo) {
    QTemporaryDir dir;
    ejecutar("select id, a from t order by id");
    const QString archivo = dir.filePath("resultado.csv");
    dialogs.answerFile("Guardar como", archivo);
    c->pb_save_as->click();
    EXPECT_EQ(dialogs.fileDialogs().size(), 1);
    // Only one row is looked for, so the test does not depend on what else the dialog's way of
    // saving writes.
    EXPECT_TRUE(leer(archivo).contains("2,dos"));
}

TEST_F(Consola, LasListasEscribenSuConsultaYLaEjecutan) {
    // This text was never run, so it must not enter the history: the first entry has to be the
    // query of the button.
    c->mle_editor->setPlainText("texto sin ejecutar");
    c->pb_tablas->click();
    rt::test::processPosted();
    EXPECT_EQ(c->historial().value(0), w_sql_commander::consultaDeTablas());
    EXPECT_EQ(c->dw_1->describe("#1.name").toUpper(), "TABLA");
    EXPECT_GT(c->dw_1->find("tabla = 'EMPRESAS'", 1, c->dw_1->rowCount()), 0);
    // The list names this table although a select that mentions it is refused, as the refusal goes
    // by the query and not by the rows it brings.
    EXPECT_EQ(c->dw_1->find("tabla = 'USUARIOS'", 1, c->dw_1->rowCount()) > 0, true);
    c->pb_1->click();
    rt::test::processPosted();
    EXPECT_EQ(c->historial().value(1), w_sql_commander::consultaDeColumnas());
    EXPECT_EQ(c->dw_1->describe("datawindow.Column.Count"), "3");
    EXPECT_EQ(c->wf_texto_del_editor(), w_sql_commander::consultaDeColumnas());
}

TEST_F(Consola, UnSelectQueFallaAlLeerMuestraElErrorYAnotaLaCuentaNegativa) {
    dialogs.answer("Error de base de datos");
    // The query is valid, so the grid is built and the error comes only while reading. The
    // descending order puts id 2 first, where id - 2 is zero and the division fails before any row
    // arrives.
    ejecutar("select 1 / (id - 2) from t order by id desc");
    EXPECT_FALSE(dialogs.last()->text.isEmpty());
    EXPECT_TRUE(c->wf_texto_del_log().startsWith("Recuperadas -1 filas de ["))
        << qPrintable(c->wf_texto_del_log());
    EXPECT_EQ(c->dw_1->rowCount(), 0);
}

TEST_F(Consola, UnTextoDeMasDe32767CaracteresSeCortaYSeEjecutaEntero) {
    // The 40,000 letters go inside an SQL comment, which takes the statement past 32,767
    // characters without changing its result. The second select shows that the text after it is
    // also reached, and the log that nothing was shortened.
    const QString largo(40000, QLatin1Char('x'));
    const QString primera = "select id /* " + largo + " */ from t where id = 1";
    ejecutar(primera + "; select id from t");
    const QStringList log = c->wf_texto_del_log().split("\r\n");
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0], "Recuperadas 1 filas de [" + primera + "]");
    EXPECT_EQ(log[1], "Recuperadas 2 filas de [select id from t]");
}
