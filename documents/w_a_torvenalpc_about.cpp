/*
 * Shows version and connection details, and lets the user copy the connection ones. The
 * constructor builds the labels empty or with fixed text; the "open" event later fills the empty
 * ones from f_datos_del_servidor, the globals and the runtime environment. Three labels share one
 * event filter, which turns a left click into wf_copiar. Clicks and links do their work inside
 * rt::runScript.
 */
#include "documents/w_a_torvenalpc_about.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "companion/core/f_datos_conexion_firebird.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/web.h"
#include "runtime/sys/clipboard.h"
#include "runtime/sys/environment.h"

namespace {
// The order of the calls is the order on screen, since each label goes to the end of the layout.
// The parent widget owns the label.
QLabel* etiqueta(QWidget* padre, QVBoxLayout* layout, const char* nombre, const QString& texto) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setWordWrap(true);
    // What the server reports is shown as it is, never read as markup.
    l->setTextFormat(Qt::PlainText);
    layout->addWidget(l);
    return l;
}
} // namespace

w_a_torvenalpc_about::w_a_torvenalpc_about() : rt::Window(rt::WindowType::Main) {
    setClassName(QStringLiteral("w_a_torvenalpc_about"));
    setTitle(QStringLiteral("Acerca de TorvenPC"));
    QWidget* surface = widget();
    auto* layout = new QVBoxLayout(surface);
    st_1 = etiqueta(surface, layout, "st_1", QStringLiteral("TorvenPC v2"));
    st_4 = etiqueta(surface, layout, "st_4", QStringLiteral("Contabilidad para empresas"));
    st_version = etiqueta(surface, layout, "st_version", QString());
    st_compilado = etiqueta(surface, layout, "st_compilado", QString());
    st_db_version = etiqueta(surface, layout, "st_db_version", QString());
    st_database = etiqueta(surface, layout, "st_database", QString());
    st_protocol = etiqueta(surface, layout, "st_protocol", QString());
    st_runtimes = etiqueta(surface, layout, "st_runtimes", QString());
    shl_3 = etiqueta(surface, layout, "shl_3", QString());
    // etiqueta leaves the label in plain text, where the anchor would show as raw markup, so the
    // format changes before the text is set. The address is escaped because it also stands inside
    // the quoted href.
    shl_3->setTextFormat(Qt::RichText);
    shl_3->setText(
        QStringLiteral("<a href=\"%1\">%1</a>").arg(gs_direccion_fabricante.toHtmlEscaped()));
    pb_1 = new QPushButton(QStringLiteral("&Cerrar"), surface);
    pb_1->setObjectName(QStringLiteral("pb_1"));
    layout->addWidget(pb_1, 0, Qt::AlignRight);
    surface->resize(560, 320);

    // Only labels in this list get the filter, so eventFilter needs no check of which label was
    // clicked.
    for (QLabel* l : {st_database, st_protocol, st_db_version}) {
        l->setCursor(Qt::PointingHandCursor);
        l->setToolTip(QStringLiteral("Clic para copiar"));
        l->installEventFilter(this);
    }
    // Links open in the browser only for http and https addresses (the opener refuses others).
    QObject::connect(shl_3, &QLabel::linkActivated, this,
                     [](const QString& url) { rt::runScript([url] { f_abrir_pagina_web(url); }); });
    QObject::connect(pb_1, &QPushButton::clicked, this,
                     [this] { rt::runScript([this] { rt::close(this); }); });

    on(QStringLiteral("open"), [this](const rt::Args&) {
        // Null stays apart from "": an embedded connection reports no protocol at all.
        QString version, base, protocolo, direccion;
        f_datos_del_servidor(version, base, protocolo, direccion);
        st_compilado->setText(QStringLiteral("Compilado ") + gs_compilado);
        st_version->setText(QStringLiteral("Versión ") + gs_version);
        // A null version adds nothing between the brackets: the label then reads "Versión de
        // Firebird []".
        st_db_version->setText(QStringLiteral("Versión de Firebird [") + version +
                               QLatin1Char(']'));
        st_protocol->setText(wf_texto_del_protocolo(protocolo, direccion));
        st_database->setText(QStringLiteral("Database [") + base + QLatin1Char(']'));
        const rt::Environment e = rt::environment();
        st_runtimes->setText(
            QStringLiteral("rt Runtimes ") +
            QStringList{QString::number(e.runtimeMajor), QString::number(e.runtimeMinor),
                        QString::number(e.runtimeFix), QString::number(e.runtimeBuild)}
                .join(QLatin1Char('.')));
        return rt::Value();
    });
}

// A null protocol gives "Protocolo []" and "LOCAL" gives "Protocolo [LOCAL]", both without
// address. An empty protocol that is not null still gets the address part, so callers must keep
// the two apart.
QString w_a_torvenalpc_about::wf_texto_del_protocolo(const QString& protocolo,
                                                     const QString& direccion) {
    QString texto = QStringLiteral("Protocolo [") + protocolo + QLatin1Char(']');
    if (!protocolo.isNull() && protocolo.toLower() != QLatin1String("local"))
        texto += QStringLiteral(" Dirección[") + direccion + QLatin1Char(']');
    return texto;
}

void w_a_torvenalpc_about::wf_copiar(QLabel* l) {
    rt::setClipboardText(l->text());
    f_mensaje(QStringLiteral("Se ha puesto en el portapapeles/clipboard"), l->text());
}

// Returning true ends the handling of the release, so the label itself does not see it. Releases
// of other buttons and all other events go on to the base window.
bool w_a_torvenalpc_about::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* l = qobject_cast<QLabel*>(watched);
        if (l && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            rt::runScript([this, l] { wf_copiar(l); });
            return true;
        }
    }
    return rt::Window::eventFilter(watched, event);
}
