/*
 * Checks the forum messages window against feeds served by the test itself. Mensajes swaps the
 * program's opener of links for one that records addresses, and each test sets gs_url_foro before
 * open(), since the window starts the fetch by itself. settle() then waits until ib_recuperado
 * stops being null; the rows, the page and a successful close come after that. The HTML filter is
 * tested apart, as a plain function from text to text.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextBrowser>

#include "companion/core/globals.h"
#include "runtime/dw/datawindow.h"
#include "runtime/sys/shell.h"
#include "runtime/test/drivers.h"
#include "security/w_mensajes.h"
#include "shell/nvo_share_foro_rss.h"
#include "tests/security/security_support.h"

namespace {

using security_test::SecurityTest;

// The first arg() fills both %1 marks and the second fills %2. The dc: prefix is never declared in
// the feed built below, and the author must still be read.
QString item(int n, const QString& extra = {}) {
    return QStringLiteral("<item><title>Post %1</title><link>https://foro.example/p/%1</link>"
                          "<pubDate>Fri, 05 Mar 2021 14:10:00 +0000</pubDate>"
                          "<dc:creator><![CDATA[Ana María]]></dc:creator>"
                          "<description><![CDATA[<p>Hola <b>mundo</b></p>]]></description>%2"
                          "</item>")
        .arg(n)
        .arg(extra);
}

// Serves one feed over HTTP on 127.0.0.1 to every request.
class FeedServer {
public:
    explicit FeedServer(const QByteArray& body) : body_(body) {
        // Port 0 lets the system choose a free port, which url() then reads back.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // A read without the blank line that ends the request's header is dropped, and
                    // the answer waits for a later one.
                    if (!s->readAll().contains("\r\n\r\n"))
                        return;
                    // Content-Length counts bytes, not characters: body_ is UTF-8, where the í of
                    // María takes two. disconnectFromHost closes only after the written data has
                    // gone out.
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: application/rss+xml; "
                             "charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                             QByteArray::number(body_.size()) + "\r\n\r\n" + body_);
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString url() const {
        return QStringLiteral("http://127.0.0.1:%1/feed.rss").arg(server_.serverPort());
    }

private:
    QTcpServer server_;
    QByteArray body_;
};

class Mensajes : public SecurityTest {
protected:
    void SetUp() override {
        SecurityTest::SetUp();
        // The opener captures this fixture, so TearDown must put the earlier one back before the
        // fixture goes away.
        previous = rt::setShellOpener([this](const QUrl& u) {
            opened << u.toString();
            return true;
        });
        gs_nit_empresa = QStringLiteral("5829417-1");
    }
    void TearDown() override {
        rt::setShellOpener(previous);
        gs_url_foro = urlAntes;
        SecurityTest::TearDown();
    }
    w_mensajes* open() {
        rt::WindowPtr var;
        EXPECT_EQ(rt::openWithParm(var, rt::PowerObject(nullptr), "w_mensajes"), 1);
        return static_cast<w_mensajes*>(var.data());
    }
    // Waits for the fetch and its completion.
    void settle(w_mensajes* w) {
        // At most 100 turns of 20 ms, about two seconds of waiting. It gives up without failing,
        // so a test that needs the result asserts that ib_recuperado is set.
        for (int i = 0; i < 100 && (w->ib_recuperado.isNull()); ++i) {
            rt::test::processPosted();
            rt::test::wait(20);
        }
    }

    QString urlAntes = gs_url_foro;
    QStringList opened;
    rt::ShellOpener previous;
};

TEST_F(Mensajes, LocalFeedFillsFiveRowsAndASafePage) {
    QString feed = QStringLiteral("<rss><channel>");
    // The title gets its tag and its & unescaped. A bare & is not well-formed XML, and the reader
    // must still deliver the whole title as text.
    feed += item(1, {}).replace("Post 1", "Post <script>alert(1)</script> & co");
    for (int i = 2; i <= 7; ++i)
        feed += item(i);
    feed += QStringLiteral("</channel></rss>");
    FeedServer server(feed.toUtf8());
    gs_url_foro = server.url();
    w_mensajes* w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->st_nit->text(), "NIT: 5829417-1");
    // The frame writes a new company's NIT into the label it finds by this name.
    EXPECT_EQ(w->widget()->findChild<QLabel*>("st_nit"), w->st_nit);
    // The fetch waits for the open to end, and the window cannot close meanwhile.
    EXPECT_TRUE(w->ib_recuperado.isNull());
    EXPECT_EQ(rt::close(w), -1);
    settle(w);
    ASSERT_FALSE(w->ib_recuperado.isNull());
    ASSERT_EQ(w->dw_m->rowCount(), 5);
    EXPECT_EQ(w->dw_m->store().getItemString(2, "texto").toString(), "Post 2");
    EXPECT_EQ(w->dw_m->store().getItemString(2, "grupo").toString(), "Foro");
    // The author is lowered and joined to the day of pubDate: Ana María and 05 Mar 2021 give this
    // text. The description loses its tags and gets the dots even when it is this short.
    EXPECT_EQ(w->dw_m->store().getItemString(2, "autor").toString(), "ana maría (05/03/2021)");
    EXPECT_EQ(w->dw_m->store().getItemString(2, "descripcion").toString(), "Hola mundo...");
    EXPECT_EQ(w->dw_m->store().getItemString(2, "link").toString(), "https://foro.example/p/2");
    EXPECT_EQ(w->dw_m->store().getItem(2, "fontcolor").toLongLong(), 13123784);
    EXPECT_EQ(w->dw_m->store().getItem(2, "fecha").toDate(), QDate(2021, 3, 5));
    // Downloaded text never becomes markup of the page.
    EXPECT_FALSE(w->is_pagina.contains("<script>"));
    EXPECT_TRUE(w->is_pagina.contains("Post &lt;script&gt;alert(1)&lt;/script&gt; &amp; co"));
    EXPECT_TRUE(w->is_pagina.contains("<a href=\"https://foro.example/p/3\">"));
    EXPECT_TRUE(w->is_pagina.contains("<div><p>Hola <b>mundo</b></p></div>"));
    EXPECT_TRUE(w->is_pagina.contains("<span>ana maría</span><span> (05/03/2021)</span>"));
    EXPECT_EQ(w->is_pagina.count("<li "), 5);
    EXPECT_EQ(rt::close(w), 1);
}

TEST_F(Mensajes, UnreachableFeedShowsWhyAndTheWindowCloses) {
    // Listening and closing again yields a port where nobody answers, so the connection is refused
    // and the test needs no outside network.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    gs_url_foro = QStringLiteral("http://127.0.0.1:%1/feed.rss").arg(closed.serverPort());
    closed.close();
    w_mensajes* w = open();
    ASSERT_TRUE(w);
    settle(w);
    ASSERT_FALSE(w->ib_recuperado.isNull());
    EXPECT_EQ(w->dw_m->rowCount(), 0);
    EXPECT_TRUE(w->is_pagina.contains("No se pudieron leer los mensajes del foro"));
    // Why, in Spanish, with the address.
    EXPECT_TRUE(w->is_pagina.contains("rechazó la conexión (" + gs_url_foro + ")"))
        << w->is_pagina.toStdString();
    EXPECT_LT(w->inv_datos_foro->ii_resultado, 0);
    // A second request changes nothing: one fetch per opening.
    w->triggerEvent("ue_recuperar_de_la_web");
    EXPECT_EQ(rt::close(w), 1);
}

TEST_F(Mensajes, OnlyHttpLinksLeaveForTheBrowser) {
    gs_url_foro = QStringLiteral("nada://");
    w_mensajes* w = open();
    settle(w);
    // The first two answer 0 and never reach the opener; the list at the end holds the https
    // address alone.
    EXPECT_EQ(w->wf_navegar("javascript:alert(1)"), 0);
    EXPECT_EQ(w->wf_navegar("file:///etc/passwd"), 0);
    EXPECT_EQ(w->wf_navegar("https://foro.example/p/1"), 1);
    EXPECT_EQ(opened, QStringList{"https://foro.example/p/1"});
}

struct HtmlCase {
    const char* name;
    const char* in;
    const char* out;
};

// wf_html_seguro is static, so these cases need no window and no database.
class HtmlSeguro : public ::testing::TestWithParam<HtmlCase> {};

TEST_P(HtmlSeguro, KeepsHarmlessMarkupOnly) {
    EXPECT_EQ(w_mensajes::wf_html_seguro(QString::fromUtf8(GetParam().in)),
              QString::fromUtf8(GetParam().out));
}

// A script and a frame go with their content; onclick, style and a javascript: href go alone and
// leave the tag. A kept href is put in double quotes, so quotes inside it become %22. A tag cut
// off at the end is dropped, whereas brackets that open no tag stay as escaped text.
INSTANTIATE_TEST_SUITE_P(
    Mensajes, HtmlSeguro,
    ::testing::Values(
        HtmlCase{"plain_markup", "<p>Hola <b>mundo</b></p>", "<p>Hola <b>mundo</b></p>"},
        HtmlCase{"script_with_content", "a<script>alert(1)</script>b", "ab"},
        HtmlCase{"script_in_capitals", "a<SCRIPT src=x>alert(1)</SCRIPT>b", "ab"},
        HtmlCase{"event_attributes", "<p onclick=\"x()\" style=\"a\">t</p>", "<p>t</p>"},
        HtmlCase{"javascript_link", "<a href=\"javascript:alert(1)\">t</a>", "<a>t</a>"},
        HtmlCase{"http_link_quoted", "<a href=https://x.example/a?b=1&amp;c=\"2\">t</a>",
                 "<a href=\"https://x.example/a?b=1&amp;c=%222%22\">t</a>"},
        HtmlCase{"picture_and_frame", "<img src=\"http://t/x.gif\"><iframe>i</iframe>t", "t"},
        HtmlCase{"comment", "a<!-- <script> -->b", "ab"}, HtmlCase{"cut_tag", "texto <b", "texto "},
        HtmlCase{"stray_brackets", "1 < 2 > 0", "1 &lt; 2 &gt; 0"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
