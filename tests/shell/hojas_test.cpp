/*
 * Checks the shell's smaller pieces: the numbering and listing of sheets, the blinking wait
 * window, the file extension for each save format, and the reading of a forum feed. The sheet
 * tests run on a started frame, while the wait window and the feed need only the UI fixture. For
 * the feed, a local server answers the master object, which fills a shared record and then
 * notifies a destination window. The tests read the outcome from that record and from a count of
 * the notices.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>

#include "companion/core/n_lector_web.h"
#include "runtime/ui/class_registry.h"
#include "shell/funciones_globales.h"
#include "shell/n_master_foro_rss.h"
#include "shell/n_torvenalpc_sheetmanager.h"
#include "shell/nvo_share_foro_rss.h"
#include "shell/w_preparando.h"
#include "shell/w_torvenalpc_frame.h"
#include "shell/w_torvenalpc_sheet1.h"
#include "tests/shell/shell_support.h"

namespace {

// A sheet whose tag supplies the title's text and whose class name decides which sheets it is
// counted with.
class w_consulta : public w_torvenalpc_sheet1 {
public:
    w_consulta() {
        setClassName("w_consulta");
        setTag("Consulta");
    }
};

// A sheet that never leaves the manager's list when it closes.
class w_sin_baja : public rt::Window {
public:
    w_sin_baja() { setClassName("w_sin_baja"); }
};

class Hojas : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        rt::registerClass<w_consulta>("w_consulta");
        rt::registerClass<w_sin_baja>("w_sin_baja");
        // The bare schema has no books, and these tests need no company, so no answer is set for
        // the chooser.
        makeDatabase(false);
        loginAs("admin");
        start();
        ASSERT_NE(frame(), nullptr);
    }
    rt::Window* abrir(const QString& clase) {
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_EQ(frame()->wf_abrir_ventana(clase), 1);
        rt::test::processPosted();
        return frame()->activeSheet();
    }
};

TEST_F(Hojas, NumeradasPorClaseYDespuesDeCerrar) {
    rt::Window* a = abrir("w_consulta");
    rt::Window* b = abrir("w_consulta");
    EXPECT_EQ(a->title(), "Consulta:1");
    EXPECT_EQ(b->title(), "Consulta:2");
    // This class sets no tag, so its title is the number alone, and it starts at 1 because the two
    // sheets already open are of another class.
    EXPECT_EQ(abrir("w_torvenalpc_sheet1")->title(), ":1");
    rt::close(a);
    rt::test::processPosted();
    // A number is a count, not a slot: the new sheet repeats the 2 of the one still open.
    EXPECT_EQ(abrir("w_consulta")->title(), "Consulta:2");
    EXPECT_EQ(frame()->wf_cantidad_de_hojas(), 3);
    dialogs.answer("«w_no_existe»"); // the runtime's script error names the class
    EXPECT_EQ(frame()->wf_abrir_ventana("w_no_existe"), -1);
    EXPECT_EQ(frame()->wf_cantidad_de_hojas(), 3);
    // This list holds registered classes, not open sheets, so the sheets opened above leave it as
    // it was.
    EXPECT_EQ(frame()->inv_sheetmanager->is_clases, QStringList{"w_documentos_contables"});
}

// A sheet the manager does not list shows its tag alone, never ":0", and every sheet shows the
// program's own picture.
TEST_F(Hojas, SinNumeroNiCeroYConElIconoDelPrograma) {
    rt::WindowPtr var;
    // Opened straight through the runtime, without wf_abrir_ventana, so the manager never hears of
    // this sheet. That is why the next listed one is still number 1.
    ASSERT_EQ(rt::openSheet(var, "w_consulta", frame(), 0, 1), 1);
    rt::test::processPosted();
    EXPECT_EQ(var->title(), "Consulta");
    EXPECT_FALSE(var->topWidget()->windowIcon().isNull());
    EXPECT_EQ(abrir("w_consulta")->title(), "Consulta:1");
}

// Fault pinned: a listed window closed without leaving the list broke the count.
TEST_F(Hojas, VentanaCerradaSinBajaNoRompeLaCuenta) {
    rt::Window* w = abrir("w_sin_baja");
    rt::Window* c = abrir("w_consulta");
    EXPECT_EQ(frame()->wf_cantidad_de_hojas(), 2);
    rt::close(w);
    rt::test::processPosted();
    // The closed window never asked to be removed, yet it no longer counts: 2 listed less 1
    // closed.
    EXPECT_EQ(frame()->wf_cantidad_de_hojas(), 1);
    // c is listed already and null names no sheet, yet both calls report 1.
    EXPECT_EQ(frame()->wf_registrar_hoja(c), 1);
    EXPECT_EQ(frame()->wf_quitar_hoja(nullptr), 1);
}

TEST_F(Hojas, CerrarHojaActivaSinHojas) {
    // With no sheet open there is nothing to close, which is reported as -1 and not as success.
    EXPECT_EQ(frame()->wf_cerrar_hoja_activa(), -1);
    abrir("w_consulta");
    EXPECT_EQ(frame()->wf_cerrar_hoja_activa(), 1);
}

TEST_F(Hojas, RegistroDeClasesEnMinusculas) {
    // A manager of its own starts with empty lists and leaves the frame's registrations alone.
    n_torvenalpc_sheetmanager m(frame());
    EXPECT_EQ(m.of_registrar_clase("W_Consulta", "Consulta"), 1);
    EXPECT_EQ(m.is_clases, QStringList{"w_consulta"});
    // Names are compared in lower case, so this is a duplicate and is refused. Removal follows the
    // same rule and takes the title out together with the class.
    EXPECT_EQ(m.of_registrar_clase("w_CONSULTA", "Otra"), -1);
    m.of_quitar_clase("W_CONSULTA");
    EXPECT_TRUE(m.is_clases.isEmpty());
    EXPECT_TRUE(m.is_titulos.isEmpty());
    EXPECT_EQ(m.of_abrir_clases_registradas(), 1);
}

using Preparando = rt::test::UiTest;

TEST_F(Preparando, ParpadeaConSuTexto) {
    rt::WindowPtr w;
    rt::registerClass<w_preparando>("w_preparando");
    ASSERT_EQ(rt::openWithParm(w, rt::Value(QStringLiteral("Revisando la base de datos")),
                               "w_preparando"),
              1);
    auto* p = dynamic_cast<w_preparando*>(w.data());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->st_texto->text(), "Revisando la base de datos");
    EXPECT_TRUE(p->timerActive());
    // The starting state is read and not assumed. Each timer event flips it, so two events bring
    // it back, and triggering them directly saves waiting for the clock.
    const bool antes = p->st_texto->isHidden();
    p->triggerEvent("timer");
    EXPECT_NE(p->st_texto->isHidden(), antes);
    p->triggerEvent("timer");
    EXPECT_EQ(p->st_texto->isHidden(), antes);
    rt::WindowPtr vacio;
    rt::openWithParm(vacio, rt::Value(QStringLiteral("")), "w_preparando");
    EXPECT_EQ(dynamic_cast<w_preparando*>(vacio.data())->st_texto->text(), "Preparando...");
}

struct Extension {
    const char* name;
    // A runtime value and not an integer, so that the table can also hold a null type.
    rt::Value tipo;
    const char* extension;
};

class Extensiones : public ::testing::TestWithParam<Extension> {};

TEST_P(Extensiones, TablaDeFormatos) {
    EXPECT_EQ(f_extension_by_file_type(GetParam().tipo), GetParam().extension);
}

// Besides the known formats, the table tries types that have no extension (10 and 20), the first
// one past the last known (26) and a null. All of these give the same placeholder extension.
INSTANTIATE_TEST_SUITE_P(
    GuardarComo, Extensiones,
    ::testing::Values(Extension{"Excel", 0, ".xls"}, Extension{"Csv", 2, ".csv"},
                      Extension{"Portapapeles", 10, ".unknown_type"},
                      Extension{"Excel5", 14, ".xls"}, Extension{"Pdf", 17, ".pdf"},
                      Extension{"Excel8", 18, ".xls"}, Extension{"Veinte", 20, ".unknown_type"},
                      Extension{"Xlsx", 24, ".xlsx"}, Extension{"Xlsb", 25, ".xlsb"},
                      Extension{"MasAlla", 26, ".unknown_type"},
                      Extension{"Nulo", rt::Value(), ".unknown_type"}),
    [](const auto& info) { return std::string(info.param.name); });

// A feed served on this machine, once per connection.
class Servidor {
public:
    explicit Servidor(const QByteArray& body) {
        // Port 0 lets the system pick a free port, which url() reads back, so tests running side
        // by side do not collide.
        server.listen(QHostAddress::LocalHost, 0);
        // The body is captured by copy, because the connection arrives after the constructor has
        // returned and its argument may be gone.
        QObject::connect(&server, &QTcpServer::newConnection, [this, body] {
            QTcpSocket* s = server.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, s, [s, body] {
                s->readAll();
                s->write("HTTP/1.1 200 OK\r\nContent-Type: application/rss+xml; charset=utf-8\r\n"
                         "Content-Length: " +
                         QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                // Qt closes the socket only after the pending bytes are written, so the answer is
                // not cut short.
                s->disconnectFromHost();
            });
        });
    }
    QString url() const {
        return QStringLiteral("http://127.0.0.1:%1/feed").arg(server.serverPort());
    }
    QTcpServer server;
};

class Foro : public rt::test::UiTest {
protected:
    void SetUp() override {
        destino = new rt::Window(rt::WindowType::Main);
        destino->on("ue_terminar_recuperacion", [this](const rt::Args&) {
            ++avisos;
            return rt::Value();
        });
        rt::open(destino);
        registro.iw_destino = destino;
        registro.is_evento = "ue_terminar_recuperacion";
        // The master gets the record's address. The record is declared before the master and
        // therefore outlives it.
        master.of_set_compartido(&registro);
    }
    rt::Window* destino = nullptr;
    nvo_share_foro_rss registro;
    n_master_foro_rss master;
    int avisos = 0;
};

// At namespace scope, so the observer can fill it without capturing anything.
long tiempos[4];

TEST_F(Foro, LeeElFeedYAvisaUnaVez) {
    const QByteArray feed = "<rss><channel><item><title>&lt;script&gt;alert(1)&lt;/script&gt;"
                            "</title><link>https://foro.example.com/1</link>"
                            "<pubDate>Mon, 15 Jan 2024 10:00:00 GMT</pubDate></item>"
                            "</channel></rss>";
    Servidor servidor(feed);
    n_master_foro_rss::setReaderObserver([](n_lector_web& l) {
        for (int i = 0; i < 4; ++i)
            tiempos[i] = l.tiempo(i);
    });
    // The server answers from this same thread, so the call has to let events run while it waits.
    // The notice has been given by the time it returns, and the next lines check it at once.
    EXPECT_EQ(master.of_recuperar(servidor.url()), 1);
    // The observer is static and would otherwise stay in place for later tests.
    n_master_foro_rss::setReaderObserver(nullptr);
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(registro.ii_codigo_error, 0);
    EXPECT_EQ(registro.is_mensaje_error, "");
    EXPECT_EQ(registro.is_contenido, QString::fromUtf8(feed));
    // The result of a good read is the size in bytes, while a failed read gives a negative number.
    EXPECT_EQ(registro.ii_resultado, feed.size());
    EXPECT_EQ((std::vector<long>(tiempos, tiempos + 4)),
              (std::vector<long>{0, 120000, 120000, 60000}));
}

TEST_F(Foro, DireccionQueNoContestaLlenaElError) {
    QTcpServer cerrado;
    cerrado.listen(QHostAddress::LocalHost, 0);
    const quint16 puerto = cerrado.serverPort();
    cerrado.close(); // nobody listens there any more: refused at once
    master.of_recuperar(QStringLiteral("http://127.0.0.1:%1/feed").arg(puerto));
    EXPECT_EQ(avisos, 1);
    EXPECT_LT(registro.ii_resultado, 0);
    EXPECT_NE(registro.ii_codigo_error, 0);
    EXPECT_FALSE(registro.is_mensaje_error.isEmpty());
    // Only web addresses are read.
    master.of_recuperar(QStringLiteral("file:///etc/passwd"));
    // A refused kind of address is also notified, so the count goes from 1 to 2, and the record
    // keeps no content.
    EXPECT_EQ(avisos, 2);
    EXPECT_LT(registro.ii_resultado, 0);
    EXPECT_TRUE(registro.is_contenido.isEmpty());
}

} // namespace
