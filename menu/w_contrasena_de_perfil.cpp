/*
 * Window that stores the password of a connection profile, encrypted, in the profiles file. The
 * constructor builds the form, the open event fills the list of profiles, and the save button
 * calls wf_guardar, which checks the fields, encrypts the text and writes it under the chosen
 * profile. The list carries each profile's section name as hidden data next to the visible one,
 * and that section is where the password is written.
 */
#include "menu/w_contrasena_de_perfil.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "companion/core/claves_de_formularios.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/inicio.h"
#include "runtime/sys/profile_file.h"

// The controls are children of widget(), so Qt deletes them with it. The list stays empty until
// the open event.
w_contrasena_de_perfil::w_contrasena_de_perfil() : rt::Window(rt::WindowType::Main) {
    setClassName(QStringLiteral("w_contrasena_de_perfil"));
    setTitle(QStringLiteral("Contraseña de un perfil de conexión"));
    ddlb_perfil = new QComboBox(widget());
    sle_clave = new QLineEdit(widget());
    sle_confirmacion = new QLineEdit(widget());
    for (QLineEdit* e : {sle_clave, sle_confirmacion})
        e->setEchoMode(QLineEdit::Password);
    cb_guardar = new QPushButton(QStringLiteral("&Guardar"), widget());
    cb_cerrar = new QPushButton(QStringLiteral("&Cerrar"), widget());
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Perfil:"), ddlb_perfil);
    campos->addRow(QStringLiteral("Contraseña:"), sle_clave);
    campos->addRow(QStringLiteral("Repita la contraseña:"), sle_confirmacion);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cb_guardar);
    botones->addWidget(cb_cerrar);
    auto* layout = new QVBoxLayout(widget());
    layout->addLayout(campos);
    layout->addLayout(botones);
    cb_guardar->setDefault(true);
    // widget() is the context of both connections, so they end when it is destroyed and the
    // captured this is not called through them afterwards.
    QObject::connect(cb_guardar, &QPushButton::clicked, widget(), [this] { wf_guardar(); });
    QObject::connect(cb_cerrar, &QPushButton::clicked, widget(), [this] { rt::close(this); });
    on(QStringLiteral("open"), [this](const rt::Args&) {
        const QString archivo = f_archivo_de_perfiles();
        // The user sees the profile's Nombre, or the section name when there is none; the section
        // name always goes along as item data.
        for (const QString& p : f_perfiles(archivo))
            ddlb_perfil->addItem(rt::profileString(archivo, p, QStringLiteral("Nombre"), p), p);
        // Preselects the profile in use. If it is not in the file, findData gives -1 and the
        // selection is left as it was.
        const int actual = ddlb_perfil->findData(gs_perfil);
        if (actual >= 0)
            ddlb_perfil->setCurrentIndex(actual);
        return rt::Value();
    });
}

// Returns 1 when saved, 0 when the user has to correct something and -1 when encrypting or writing
// failed. The checks come first, so a 0 means the file was not touched.
int w_contrasena_de_perfil::wf_guardar() {
    // With no profiles in the list the data is empty, and the check below stops here.
    const QString perfil = ddlb_perfil->currentData().toString();
    if (perfil.isEmpty()) {
        f_mensaje(QStringLiteral("Error"), QStringLiteral("Elija el perfil de conexión."));
        return 0;
    }
    if (sle_clave->text().isEmpty()) {
        f_mensaje(QStringLiteral("Error"), QStringLiteral("La contraseña no puede quedar vacía."));
        return 0;
    }
    if (sle_clave->text() != sle_confirmacion->text()) {
        f_mensaje(QStringLiteral("Error"),
                  QStringLiteral("Las dos contraseñas no coinciden. Escríbalas de nuevo."));
        // Only the repetition is cleared; the first entry stays, so one field is enough to try
        // again.
        sle_confirmacion->clear();
        return 0;
    }
    bool ok = false;
    const QString cifrada = f_cifrar_clave_de_formulario(sle_clave->text(), &ok);
    // The order matters: the file is written only if encryption reported success and gave some
    // text, so a failed encryption leaves the stored password as it was.
    if (!ok || cifrada.isEmpty() ||
        rt::setProfileString(f_archivo_de_perfiles(), perfil, QStringLiteral("Password"),
                             cifrada) != 1) {
        f_mensaje(QStringLiteral("Error"),
                  QStringLiteral("No pude guardar la contraseña del perfil. No se cambió nada."));
        return -1;
    }
    // The typed text is removed from the form once stored. After a failure it stays, so that the
    // user can retry.
    sle_clave->clear();
    sle_confirmacion->clear();
    f_mensaje(QStringLiteral("Mensaje del sistema"),
              QStringLiteral("Se guardó, cifrada, la contraseña del perfil «") +
                  ddlb_perfil->currentText() + QStringLiteral("»."));
    return 1;
}
