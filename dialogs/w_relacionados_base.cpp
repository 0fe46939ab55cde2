/*
 * Lays out a list above a Cerrar button and fills the list when the open event runs. The public
 * constructor delegates to the protected one, so a derived window differs only in the three
 * strings it passes. The document's key arrives in the message object's string parameter.
 */
#include "dialogs/w_relacionados_base.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "companion/core/globals.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/message.h"

w_relacionados_base::w_relacionados_base()
    : w_relacionados_base(QStringLiteral("w_relacionados_base"),
                          QStringLiteral("Documentos que aplican al documento"),
                          QStringLiteral("d_w_relacionados_base")) {}

w_relacionados_base::w_relacionados_base(const QString& clase, const QString& titulo,
                                         const QString& objeto)
    : rt::Window(rt::WindowType::Response) {
    setClassName(clase);
    setTitle(titulo);
    QWidget* surface = widget();
    auto* layout = new QVBoxLayout(surface);
    dw_1 = new rt::DataWindow(surface);
    dw_1->setDataObject(objeto);
    layout->addWidget(dw_1->widget());
    auto* fila = new QHBoxLayout;
    fila->addStretch(1);
    cb_cerrar = new QPushButton(QStringLiteral("Cerrar"), surface);
    cb_cerrar->setObjectName(QStringLiteral("cb_cerrar"));
    cb_cerrar->setDefault(true);
    fila->addWidget(cb_cerrar);
    layout->addLayout(fila);
    QObject::connect(cb_cerrar, &QPushButton::clicked, surface, [this] { rt::close(this); });
    surface->resize(1000, 420);

    // The key code is the first argument; the empty check comes first so that a[0] is not read
    // from an empty list.
    dw_1->on(QStringLiteral("key"), [this](const rt::Args& a) {
        if (!a.empty() && a[0].toInt() == rt::vk::Escape) {
            rt::close(this);
            return rt::Value(1);
        }
        return rt::Value(0);
    });
    on(QStringLiteral("open"), [this](const rt::Args&) {
        // The transaction has to be set before the retrieve that runs on it. The trimmed key is
        // the only retrieval argument.
        dw_1->setTransObject(f_transaccion_principal());
        dw_1->retrieve({rt::Value(rt::message().stringParm.trimmed())});
        return rt::Value();
    });
}
