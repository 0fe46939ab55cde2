/*
 * Builds one menu item per special tax and remembers the data window that will do the calculation.
 * mf_asignar_dw has to run before a click, because without a target the click does nothing.
 */
#include "masters/m_impuestos_especiales.h"

#include "runtime/dw/datawindow.h"
#include "runtime/ui/message.h"

m_impuestos_especiales::m_impuestos_especiales() {
    setClassName(QStringLiteral("m_impuestos_especiales"));
    setText(QStringLiteral("m_impuestos_especiales"));
    struct Impuesto {
        const char* codigo;
        const char* texto;
    };
    for (const Impuesto& i : {Impuesto{"inguat", "INGUAT (10 %)"},
                              Impuesto{"timbre_de_prensa", "Timbre de prensa (0.5 %)"},
                              Impuesto{"tap", "TAP (0.5 %)"}}) {
        const QString codigo = QString::fromLatin1(i.codigo);
        auto* item = new rt::MenuItem(this, QStringLiteral("m_") + codigo);
        item->setText(QString::fromUtf8(i.texto));
        // The code is captured by value because the click comes long after the loop has ended.
        item->onClicked([this, codigo] {
            if (!idw_1)
                return;
            // Set before the trigger, since the event's handler reads the code from the message
            // object.
            rt::message().stringParm = codigo;
            idw_1->triggerEvent(QStringLiteral("ue_calcular_impuestos"));
        });
    }
}

int m_impuestos_especiales::mf_asignar_dw(rt::DataWindow* dw) {
    idw_1 = dw;
    return 1;
}
