/*
 * Shows a modal login form for the profile in gs_perfil and closes with the accepted user name or
 * "". The constructor builds the controls, fills the single row of dw_1 and connects the events,
 * so the form is ready before "open". Enter, pb_aceptar and, in a development run, the logo all
 * end in wf_verificar, which counts failures in ii_intentos. Answers leave through responder,
 * which sets ib_respondido so that the close handler does not replace them with "".
 */
#include "security/w_login.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "companion/core/credenciales.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/preferencias.h"
#include "runtime/core/expression.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/control.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/pictures.h"
#include "security/ventanas_de_acceso.h"
#include "shell/funciones_globales.h"

namespace {
const QString kPasswordTexto = QStringLiteral("seguridad\\pass_text16.png");
const QString kPasswordAsteriscos = QStringLiteral("seguridad\\pass_asterisks16.png");

// Clicks on the logo picture.
class ClicDeLogo : public QObject {
public:
    // A QLabel has no clicked signal, so this event filter watches for the release of the left
    // button.
    ClicDeLogo(QObject* parent, std::function<void()> clic) : QObject(parent), clic_(clic) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            rt::runScript(clic_);
        // False lets the label go on handling the event itself.
        return false;
    }

private:
    std::function<void()> clic_;
};

// Falls back to the bare name when no file is found, so the Filename property is never set to an
// empty path.
QString picturePath(const QString& name) {
    const QString file = rt::pictureFile(name);
    return file.isEmpty() ? name : file;
}
} // namespace

w_login::w_login() : rt::Window(rt::WindowType::Response) {
    setClassName(QStringLiteral("w_login"));
    setTitle(QStringLiteral("Ingreso al sistema"));
    ib_desarrollo = qEnvironmentVariableIsSet("TORVENPC_DESARROLLO");
    QWidget* surface = widget();
    auto* layout = new QGridLayout(surface);
    pb_cancelar = new QPushButton(QStringLiteral("&Cancelar"), surface);
    pb_aceptar = new QPushButton(QStringLiteral("&Aceptar"), surface);
    dw_1 = new rt::DataWindow(surface);
    dw_1->setDataObject(QStringLiteral("d_w_login"));
    p_1 = new QLabel(surface);
    p_1->setPixmap(rt::picture(QStringLiteral("seguridad\\logo.png")).pixmap(64, 64));
    // The filter is a child of p_1 and is deleted with it.
    p_1->installEventFilter(new ClicDeLogo(p_1, [this] { wf_clic_logo(); }));
    layout->addWidget(p_1, 0, 0);
    layout->addWidget(dw_1->widget(), 0, 1, 1, 3);
    layout->setColumnStretch(1, 1);
    layout->addWidget(pb_aceptar, 1, 2);
    layout->addWidget(pb_cancelar, 1, 3);
    surface->resize(620, 260);

    QObject::connect(pb_aceptar, &QPushButton::clicked, this,
                     [this] { rt::runScript([this] { wf_verificar(); }); });
    QObject::connect(pb_cancelar, &QPushButton::clicked, this,
                     [this] { rt::runScript([this] { responder(QStringLiteral("")); }); });

    // The form is built with the control, before the open.
    dw_1->modify(
        QStringLiteral("datawindow.color=%1").arg(backColor() < 0 ? 16777215 : backColor()));
    // The row has to exist before the setItem calls below can address it as row 1.
    dw_1->insertRow(0);
    dw_1->setItem(1, QStringLiteral("perfil"), rt::Value(gs_nombre_perfil));
    QString usuario =
        f_leer_preferencia(QStringLiteral("Perfiles\\") + gs_perfil, QStringLiteral("usuario"));
    // Nothing stored reads as "": the built-in administrator is offered.
    if (usuario.isEmpty())
        usuario = QStringLiteral("admin");
    dw_1->setItem(1, QStringLiteral("usuario"), rt::Value(usuario));
    dw_1->setRow(1);
    // The user is already filled in, so typing starts at the password.
    dw_1->setColumn(QStringLiteral("password"));

    f_responder_vacio_al_cerrar(this, &ib_respondido);
    on(QStringLiteral("open"), [this](const rt::Args&) {
        postEvent(QStringLiteral("ue_postopen"));
        dw_1->setFocus();
        return rt::Value();
    });
    // Runs as a posted event, after "open" has returned. The hint appears only when the form
    // offers exactly "admin" and that account has a blank password.
    on(QStringLiteral("ue_postopen"), [this](const rt::Args&) {
        const rt::Value u = dw_1->store().getItemString(1, QStringLiteral("usuario"));
        if (!u.isNull() && u.toString() == QLatin1String("admin") &&
            f_has_blank_password(QStringLiteral("admin")))
            dw_1->setItem(1, QStringLiteral("advertencia"),
                          rt::Value(QStringLiteral("Sin password. Solo [ENTER]")));
        return rt::Value();
    });
    f_enter_en_formulario_de_acceso(this, dw_1, pb_aceptar, [this] { wf_aceptar(); });
    dw_1->on(QStringLiteral("buttonclicked"), [this](const rt::Args& a) {
        // The third argument names the clicked object; with fewer arguments the name comes from
        // the control's current event object.
        wf_boton_del_formulario(a.size() > 2 ? a[2].toString() : dw_1->eventObject().name);
        return rt::Value();
    });
}

// The 1 says only that the check was queued, not that the login succeeded.
int w_login::wf_aceptar() {
    post([this] { wf_verificar(); });
    return 1;
}

// Pending input is accepted first; if the form rejects it, the method returns without using up an
// attempt. Lower-casing comes before the alias test, so "Administrador" becomes "administrador"
// and then "admin".
void w_login::wf_verificar() {
    if (dw_1->acceptText() == -1)
        return;
    QString usuario =
        dw_1->store().getItemString(1, QStringLiteral("usuario")).toString().toLower();
    if (usuario == QLatin1String("administrador"))
        usuario = QStringLiteral("admin");
    QString password = dw_1->store().getItemString(1, QStringLiteral("password")).toString();
    if (usuario.isNull())
        usuario = QStringLiteral("");
    if (password.isNull())
        password = QStringLiteral("");
    if (f_validar_usuario(usuario, password)) {
        // Saved only after a successful check, in its normalised form; the constructor reads this
        // same key to offer the user next time.
        f_guardar_preferencia(QStringLiteral("Perfiles\\") + gs_perfil, QStringLiteral("usuario"),
                              usuario);
        responder(usuario);
        return;
    }
    // Failures 1 and 2 show the message and leave the form open; the third closes with "" and no
    // message.
    ++ii_intentos;
    if (ii_intentos >= 3) {
        responder(QStringLiteral(""));
        return;
    }
    f_mensaje(QStringLiteral("Error"), QStringLiteral("Conteo de usuario/password incorrecto ") +
                                           QString::number(ii_intentos));
}

void w_login::wf_boton_del_formulario(const QString& objeto) {
    if (objeto != QLatin1String("b_password"))
        return;
    // The form's own property holds the toggle state, so no separate flag can drift from it. The
    // picture shows what the next click will do: once the text is readable, the button offers
    // asterisks.
    const QString estado = dw_1->describe(QStringLiteral("password.edit.password"));
    if (estado == QLatin1String("yes")) {
        dw_1->modify(QStringLiteral("password.edit.password='no'"));
        dw_1->modify(QStringLiteral("b_password.Filename='%1'")
                         .arg(rt::escapeForExpression(picturePath(kPasswordAsteriscos))));
    } else if (estado == QLatin1String("no")) {
        dw_1->modify(QStringLiteral("password.edit.password='yes'"));
        dw_1->modify(QStringLiteral("b_password.Filename='%1'")
                         .arg(rt::escapeForExpression(picturePath(kPasswordTexto))));
    }
}

void w_login::wf_clic_logo() {
    if (ib_desarrollo)
        wf_verificar();
}

void w_login::responder(const QString& respuesta) {
    // Must be set before closing: the "close" handler runs inside closeWithReturn and would
    // otherwise overwrite the answer with "".
    ib_respondido = true;
    rt::closeWithReturn(this, rt::Value(respuesta));
}
