/*
 * Builds a small response form and stores one taxpayer number from it. The open event takes the
 * number from the message object and shows it in a label, so the user fills in the other fields
 * but cannot change the number. Aceptar runs wf_registrar, which checks, stores and closes in that
 * order; Cancelar closes without storing.
 */
#include "dialogs/w_agregar_nit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "companion/core/documentos.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/nit.h"
#include "dialogs/dialogos_comunes.h"
#include "runtime/ui/message.h"

w_agregar_nit::w_agregar_nit() : rt::Window(rt::WindowType::Response) {
    setClassName(QStringLiteral("w_agregar_nit"));
    setTitle(QStringLiteral("Agregar NIT"));
    QWidget* surface = widget();
    auto* layout = new QVBoxLayout(surface);
    auto* form = new QFormLayout;
    st_nit = new QLabel(surface);
    st_nit->setObjectName(QStringLiteral("st_nit"));
    sle_nombre = new QLineEdit(surface);
    sle_nombre->setObjectName(QStringLiteral("sle_nombre"));
    sle_nombre->setMaxLength(150);
    cbx_pequeno_contribuyente = new QCheckBox(QStringLiteral("Pequeño contribuyente"), surface);
    sle_regimen_isr = new QLineEdit(surface);
    sle_regimen_isr->setObjectName(QStringLiteral("sle_regimen_isr"));
    sle_regimen_isr->setMaxLength(10);
    form->addRow(QStringLiteral("NIT"), st_nit);
    form->addRow(QStringLiteral("Nombre"), sle_nombre);
    form->addRow(QString(), cbx_pequeno_contribuyente);
    form->addRow(QStringLiteral("Régimen ISR"), sle_regimen_isr);
    layout->addLayout(form);
    f_botones_aceptar_cancelar(
        this, layout, cb_aceptar, cb_cancelar, [this] { wf_registrar(); },
        [this] { rt::close(this); });
    surface->resize(520, 220);

    on(QStringLiteral("open"), [this](const rt::Args&) {
        // Kept in the window because the message object is shared: another dialog may overwrite
        // its string parameter before Aceptar is pressed.
        is_nit = rt::message().stringParm.trimmed();
        st_nit->setText(is_nit);
        sle_nombre->setFocus();
        return rt::Value();
    });
}

// Each check that fails tells the user, returns -1 and leaves the window open with the typed data,
// so it can be corrected and sent again.
int w_agregar_nit::wf_registrar() {
    const QString nombre = sle_nombre->text().trimmed();
    if (is_nit.isEmpty()) {
        f_mensaje(QStringLiteral("Error"), QStringLiteral("No hay NIT que registrar"));
        return -1;
    }
    // Only a NIT with its right check digit enters the register ("CF" stands for the final
    // consumer and carries none).
    if (is_nit.toUpper() != QLatin1String("CF") && !f_nit_valido(is_nit)) {
        f_mensaje(QStringLiteral("Error"),
                  QStringLiteral("El NIT «%1» no es válido: revise el dígito verificador (el NIT "
                                 "se escribe como 1234567-9, con K cuando el dígito es 10)")
                      .arg(is_nit));
        return -1;
    }
    // A name made of blanks counts as missing, since it was trimmed above.
    if (nombre.isEmpty()) {
        f_mensaje(QStringLiteral("Error"), QStringLiteral("Escriba el nombre del NIT"));
        sle_nombre->setFocus();
        return -1;
    }
    QString error;
    // The check box is passed as "S" or "N" and the regime in capitals; an empty regime goes
    // through without a check.
    if (!f_registrar_nit(is_nit, nombre,
                         cbx_pequeno_contribuyente->isChecked() ? QStringLiteral("S")
                                                                : QStringLiteral("N"),
                         sle_regimen_isr->text().trimmed().toUpper(), &error)) {
        f_mensaje(QStringLiteral("Error"),
                  QStringLiteral("No se pudo registrar el NIT '") + is_nit +
                      QStringLiteral("'\r\n") + error);
        return -1;
    }
    rt::close(this);
    return 1;
}
