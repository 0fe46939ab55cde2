#include "menu/m_procesos.h"

#include "companion/core/globals.h"
#include "menu/elemento_de_menu.h"

using namespace menu_tv;

m_procesos::m_procesos(rt::MenuItem* padre) : rt::MenuItem(padre, QStringLiteral("m_procesos")) {
    setText(QStringLiteral("Proc&esos"));
    m_cambiardetalles =
        nuevo(this, "m_cambiardetalles", "Cambiar una  cuenta contable a documentos de un periodo",
              "Empresa=S;SMPREFIJO=Procesos");
}
