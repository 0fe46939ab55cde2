/*
 * Drives the start-up windows as a user would, from the splash through the profile choice and
 * login to the company chooser, and checks the text helpers on their own. Handlers are registered
 * by window name before the code that opens the window runs; each then acts on the open window and
 * notes what it saw. Outcomes are read back from return values, the gs_ globals, the shared
 * message and the database session.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include "companion/core/globals.h"
#include "companion/core/inicio.h"
#include "companion/core/preferencias.h"
#include "companion/core/textos.h"
#include "companion/ui/w_seleccion_empresa.h"
#include "runtime/dw/datawindow.h"
#include "runtime/sys/profile_file.h"
#include "runtime/test/drivers.h"
#include "security/w_login.h"
#include "security/w_seleccion_de_perfil.h"
#include "security/w_splash.h"
#include "tests/security/security_support.h"

namespace {

using security_test::SecurityTest;

// The ticks are triggered by hand, so the test need not wait for them. Enter and a click come
// first: the count still being 5 after five ticks shows that neither closed the window nor moved
// the counter. The sixth tick's close may be posted, hence processPosted before the last check.
TEST_F(SecurityTest, SplashClosesOnItsSixthTickAndIgnoresInput) {
    rt::WindowPtr var;
    ASSERT_EQ(rt::open(var, "w_splash"), 1);
    auto* w = static_cast<w_splash*>(var.data());
    EXPECT_TRUE(w->timerActive());
    // Without a title bar, in the middle of the screen.
    EXPECT_TRUE(w->widget()->windowFlags().testFlag(Qt::FramelessWindowHint));
    const QPoint centro = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Horizontal and vertical offsets together may reach 4 pixels, which leaves room for rounding.
    EXPECT_LE((w->widget()->frameGeometry().center() - centro).manhattanLength(), 4);
    w->triggerEvent("key", {13, 0});
    w->triggerEvent("clicked");
    for (int i = 0; i < 5; ++i)
        w->triggerEvent("timer");
    ASSERT_TRUE(var && var->isOpen());
    EXPECT_EQ(w->il_segundos, 5);
    w->triggerEvent("timer");
    rt::test::processPosted();
    EXPECT_TRUE(!var || !var->isOpen());
}

TEST_F(SecurityTest, StartUpRunsSplashProfileAndLoginInOrder) {
    makeDatabase();
    rt::setProfileString(gs_archivo_perfiles, "Perfiles", "Listado", "uno;dos");
    rt::setProfileString(gs_archivo_perfiles, "uno", "Nombre", "Primero");
    rt::setProfileString(gs_archivo_perfiles, "dos", "Nombre", "Segundo");
    rt::setProfileString(gs_archivo_perfiles, "dos", "DBParm", "ConnectString='Dbname=x'");
    // The login handler types only a password, so the user name "contador" has to come from this
    // preference, stored under the chosen profile's key.
    f_guardar_preferencia("Perfiles\\dos", "usuario", "contador");
    QString ofrecido;
    const auto saludo = [] {
        for (rt::Window* w : rt::openWindows())
            if (w->className() == "w_splash")
                return true;
        return false;
    };
    // Each flag starts at the value its check rejects, so a handler that never runs fails the
    // test.
    bool saludoConPerfil = false, saludoConLogin = true;
    responses.on("w_seleccion_de_perfil", [&](rt::Window* win) {
        saludoConPerfil = saludo();
        auto* w = static_cast<w_seleccion_de_perfil*>(win);
        // Taking the second row shows that the choice is used, not merely the first profile
        // listed.
        w->dw_1->setRow(2);
        w->pb_aceptar->click();
    });
    responses.on("w_login", [&](rt::Window* win) {
        saludoConLogin = saludo();
        auto* w = static_cast<w_login*>(win);
        ofrecido = w->dw_1->store().getItemString(1, "usuario").toString();
        EXPECT_EQ(w->dw_1->store().getItemString(1, "perfil").toString(), "Segundo");
        w->dw_1->setColumn("password");
        w->dw_1->setText("demo");
        w->pb_aceptar->click();
    });
    EXPECT_EQ(f_iniciar_sesion(), "contador");
    EXPECT_EQ(gs_perfil, "dos");
    EXPECT_EQ(ofrecido, "contador");
    EXPECT_EQ(scalar("select rdb$get_context('USER_SESSION', 'TVQ_USUARIO') from rdb$database")
                  .toString(),
              "contador");
    EXPECT_EQ(responses.opened(), (QStringList{"w_seleccion_de_perfil", "w_login"}));
    // The greeting is up while the profile is chosen and gone once the login asks, so the
    // clicks on the login's fields reach them.
    EXPECT_TRUE(saludoConPerfil);
    EXPECT_FALSE(saludoConLogin);
    EXPECT_FALSE(saludo());
}

TEST_F(SecurityTest, StartUpEndsWhenNoProfileIsChosen) {
    makeDatabase();
    rt::setProfileString(gs_archivo_perfiles, "Perfiles", "Listado", "uno");
    responses.on("w_seleccion_de_perfil", [](rt::Window* win) {
        static_cast<w_seleccion_de_perfil*>(win)->pb_cancelar->click();
    });
    // Cancelling gives an empty user, and the list of opened windows shows that the login is never
    // reached.
    EXPECT_EQ(f_iniciar_sesion(), "");
    EXPECT_EQ(responses.opened(), QStringList{"w_seleccion_de_perfil"});
}

TEST_F(SecurityTest, CompanyChooserOffersOnlyCompaniesWithAnAccessRow) {
    makeDatabase();
    const QString otra = addCompany("Otra empresa");
    struct Case {
        QString usuario;
        int empresas;
    };
    for (const Case& c : {Case{"admin", 2}, Case{"contador", 1}, Case{"nadie", 0}}) {
        gs_usuario = c.usuario;
        w_seleccion_empresa w;
        // Loading returns 1 even for "nadie", who has no companies: an empty list is not an error.
        EXPECT_EQ(w.wf_cargar(), 1);
        EXPECT_EQ(w.ids().size(), c.empresas) << qPrintable(c.usuario);
        EXPECT_EQ(w.ids().contains(otra), c.usuario == "admin") << qPrintable(c.usuario);
    }
}

// Escape is the company chooser's Cancelar, wherever the focus is in it.
TEST_F(SecurityTest, EscapeClosesTheCompanyChooserWithoutAChoice) {
    makeDatabase();
    gs_usuario = "admin";
    // Starting as true makes the check depend on the handler having run and seen the window
    // closed.
    bool abierta = true;
    responses.on("w_seleccion_empresa", [&](rt::Window* win) {
        auto* w = static_cast<w_seleccion_empresa*>(win);
        w->lb_empresas->setFocus();
        EXPECT_TRUE(rt::test::sendShortcut(w->lb_empresas, QKeySequence(Qt::Key_Escape)));
        abierta = w->isOpen();
    });
    rt::WindowPtr var;
    // A non-empty value goes in beforehand, so the empty one afterwards shows that cancelling
    // cleared it.
    rt::message().stringParm = "ESCAPE";
    rt::open(var, "w_seleccion_empresa");
    EXPECT_FALSE(abierta);
    EXPECT_EQ(rt::message().stringParm, "");
}

TEST(Textos, MarksDatesAndCharacters) {
    long p = 1;
    QString r;
    const QString t = "x<a>uno</a><a>dos</a>";
    ASSERT_TRUE(f_texto_entre_marcas(t, "<a>", "</a>", p, r));
    EXPECT_EQ(r, "uno");
    // Positions count from 1: x is 1, the first mark 2 to 4, uno 5 to 7 and the closing mark 8 to
    // 11, so the next search starts at 12. A failed search leaves the result as it was, and an
    // unclosed mark leaves the position too.
    EXPECT_EQ(p, 12);
    ASSERT_TRUE(f_texto_entre_marcas(t, "<a>", "</a>", p, r));
    EXPECT_EQ(r, "dos");
    EXPECT_FALSE(f_texto_entre_marcas(t, "<a>", "</a>", p, r));
    EXPECT_EQ(r, "dos");
    long q = 1;
    EXPECT_FALSE(f_texto_entre_marcas("<a>sin cierre", "<a>", "</a>", q, r));
    EXPECT_EQ(q, 1);

    EXPECT_EQ(f_fecha_rss("Fri, 05 Mar 2021 14:10:00 +0000"), QDate(2021, 3, 5));
    // The weekday may be missing, and the two-digit year 99 is read as 1999.
    EXPECT_EQ(f_fecha_rss("5 Dec 99 10:00 GMT"), QDate(1999, 12, 5));
    EXPECT_FALSE(f_fecha_rss("ayer").isValid());
    EXPECT_FALSE(f_fecha_rss("31 Feb 2021").isValid());

    EXPECT_EQ(f_quitar_caracteres("a\nb\tc\rd", "[\n\t\r]"), "abcd");
    EXPECT_EQ(f_reemplazar("<![CDATA[x]]>", "<![CDATA[", ""), "x]]>");
    // An empty search text leaves the input unchanged.
    EXPECT_EQ(f_reemplazar("abc", "", "z"), "abc");
}

} // namespace
