/*
 * Puts Qt's colour dialog inside a window and converts between its colour and a number written as
 * text, with red in the lowest byte. The open event splits the number to set the dialog, and
 * wf_aceptar joins the parts again for the answer.
 */
#include "dialogs/w_seleccion_de_color.h"

#include <QColorDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/dialogos_comunes.h"
#include "runtime/ui/message.h"

w_seleccion_de_color::w_seleccion_de_color() : rt::Window(rt::WindowType::Response) {
    setClassName(QStringLiteral("w_seleccion_de_color"));
    setTitle(QStringLiteral("Selección de color"));
    QWidget* surface = widget();
    auto* layout = new QVBoxLayout(surface);
    // The platform's colour picker, embedded: our own buttons answer for it.
    cd_color = new QColorDialog(surface);
    cd_color->setObjectName(QStringLiteral("cd_color"));
    // As a plain widget the dialog can sit in the layout instead of opening as its own window; a
    // native dialog could not be embedded this way.
    cd_color->setWindowFlags(Qt::Widget);
    cd_color->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    layout->addWidget(cd_color);
    f_botones_aceptar_cancelar(
        this, layout, cb_aceptar, cb_cancelar, [this] { wf_aceptar(); }, [this] { wf_cancelar(); });

    on(QStringLiteral("open"), [this](const rt::Args&) {
        bool ok = false;
        const long numero = rt::message().stringParm.trimmed().toLong(&ok);
        // Text that is not a number from 0 to 16777215 leaves the dialog's initial colour. For
        // example, 65280 splits into 0, 255, 0, pure green.
        if (ok && numero >= 0 && numero <= 0xFFFFFF)
            cd_color->setCurrentColor(
                QColor(int(numero & 0xFF), int((numero >> 8) & 0xFF), int((numero >> 16) & 0xFF)));
        return rt::Value();
    });
}

void w_seleccion_de_color::wf_aceptar() {
    const QColor c = cd_color->currentColor();
    // Red 10, green 20 and blue 1 give 10 + 5120 + 65536 = 70666.
    const long numero = long(c.red()) + 256L * c.green() + 65536L * c.blue();
    rt::closeWithReturn(this, rt::Value(QString::number(numero)));
}

void w_seleccion_de_color::wf_cancelar() {
    rt::closeWithReturn(this, rt::Value(QStringLiteral("")));
}
