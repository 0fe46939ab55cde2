#include "security/w_login.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "companion/core/credenciales.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/preferencias.h"

w_login::w_login() : rt::Window(rt::WindowType::Response) {
    setClassName(QStringLiteral("w_login"));
    setTitle(QStringLiteral("Ingreso al sistema"));
    auto* layout = new QVBoxLayout(widget());
    st_perfil = new QLabel;
    layout->addWidget(st_perfil);
    auto* form = new QFormLayout;
    sle_usuario = new QLineEdit;
    sle_password = new QLineEdit;
    sle_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Usuario:"), sle_usuario);
    form->addRow(QStringLiteral("Contraseña:"), sle_password);
    layout->addLayout(form);
    auto* botones = new QHBoxLayout;
    cb_aceptar = new QPushButton(QStringLiteral("&Aceptar"));
    cb_cancelar = new QPushButton(QStringLiteral("&Cancelar"));
    cb_aceptar->setDefault(true);
    botones->addStretch();
    botones->addWidget(cb_aceptar);
    botones->addWidget(cb_cancelar);
    layout->addLayout(botones);
    QObject::connect(cb_aceptar, &QPushButton::clicked, widget(), [this] { wf_aceptar(); });
    QObject::connect(sle_password, &QLineEdit::returnPressed, widget(), [this] { wf_aceptar(); });
    QObject::connect(cb_cancelar, &QPushButton::clicked, widget(),
                     [this] { rt::closeWithReturn(this, rt::Value(QStringLiteral(""))); });

    on(QStringLiteral("open"), [this](const rt::Args&) {
        st_perfil->setText(QStringLiteral("Perfil: ") + gs_nombre_perfil);
        QString ultimo =
            f_leer_preferencia(QStringLiteral("Perfiles\\") + gs_perfil, QStringLiteral("usuario"));
        sle_usuario->setText(ultimo.isEmpty() ? QStringLiteral("admin") : ultimo);
        sle_password->setFocus();
        return rt::Value();
    });
}

void w_login::wf_aceptar() {
    QString usuario = sle_usuario->text().trimmed().toLower();
    if (usuario == QLatin1String("administrador"))
        usuario = QStringLiteral("admin");
    if (f_validar_usuario(usuario, sle_password->text())) {
        f_guardar_preferencia(QStringLiteral("Perfiles\\") + gs_perfil, QStringLiteral("usuario"),
                              usuario);
        rt::closeWithReturn(this, rt::Value(usuario));
        return;
    }
    ++ii_intentos;
    f_mensaje(QStringLiteral("Error"),
              QStringLiteral("El usuario o la contraseña no son correctos"));
    if (ii_intentos >= 3) {
        rt::closeWithReturn(this, rt::Value(QStringLiteral("")));
        return;
    }
    sle_password->clear();
    sle_password->setFocus();
}
