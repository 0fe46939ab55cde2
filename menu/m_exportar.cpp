#include "menu/m_exportar.h"

m_exportar::m_exportar(rt::MenuItem* padre) : rt::MenuItem(padre, QStringLiteral("m_exportar")) {
    setText(QStringLiteral("Datos"));
}
