/*
 * Connects dialog controls to plain callbacks: numbered choices, an accept and cancel button row,
 * and a list to pick from. The callbacks are copied into the event handlers and run later, on user
 * input, so whatever they capture by reference must still exist then.
 */
#include "dialogs/dialogos_comunes.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "runtime/dw/datawindow.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/window.h"

namespace {
// The number of the choice object `nombre` among b_1..b_4 (or t_1..t_4); "" for any other.
QString numeroDe(const QString& nombre, const QString& prefijo) {
    // The whole name must match: with prefix "b_", "b_3" gives "3", while "b_5" and "b_12" give
    // the empty string, which the callers take as no choice.
    for (int i = 1; i <= 4; ++i)
        if (nombre == prefijo + QString::number(i))
            return QString::number(i);
    return QString();
}
} // namespace

void f_conectar_opciones_numeradas(rt::DataWindow* dw, std::function<void(const QString&)> elegir) {
    dw->on(QStringLiteral("buttonclicked"), [elegir](const rt::Args& a) {
        const QString n = numeroDe(a.size() > 2 ? a[2].toString() : QString(), "b_");
        if (!n.isEmpty())
            elegir(n);
        return rt::Value();
    });
    // Here the object name is the fourth argument, not the third as for buttonclicked; a shorter
    // list counts as no name.
    dw->on(QStringLiteral("clicked"), [elegir](const rt::Args& a) {
        const QString n = numeroDe(a.size() > 3 ? a[3].toString() : QString(), "t_");
        if (!n.isEmpty())
            elegir(n);
        return rt::Value();
    });
}

void f_botones_aceptar_cancelar(rt::Window* ventana, QVBoxLayout* layout, QPushButton*& aceptar,
                                QPushButton*& cancelar, std::function<void()> alAceptar,
                                std::function<void()> alCancelar) {
    QWidget* surface = ventana->widget();
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    aceptar = new QPushButton(QStringLiteral("&Aceptar"), surface);
    cancelar = new QPushButton(QStringLiteral("&Cancelar"), surface);
    aceptar->setDefault(true);
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);
    layout->addLayout(botones);
    // With ventana as context object, Qt drops the connection when the window is destroyed.
    QObject::connect(aceptar, &QPushButton::clicked, ventana,
                     [alAceptar] { rt::runScript([alAceptar] { alAceptar(); }); });
    QObject::connect(cancelar, &QPushButton::clicked, ventana,
                     [alCancelar] { rt::runScript([alCancelar] { alCancelar(); }); });
}

void f_elegir_de_la_lista(rt::DataWindow* dw, std::function<void()> alElegir,
                          std::function<void()> alSalir) {
    dw->on(QStringLiteral("doubleclicked"), [alElegir](const rt::Args& a) {
        // Row 0 or a missing row argument chooses nothing.
        if (a.size() > 2 && a[2].toInt() > 0)
            alElegir();
        return rt::Value();
    });
    // No row is tested here, so alElegir itself must handle a list without a current row.
    dw->on(QStringLiteral("ue_enter"), [alElegir](const rt::Args&) {
        alElegir();
        return rt::Value(1);
    });
    dw->on(QStringLiteral("key"), [alSalir](const rt::Args& a) {
        if (!a.empty() && a[0].toInt() == rt::vk::Escape) {
            alSalir();
            return rt::Value(1);
        }
        return rt::Value(0);
    });
}
