#include "menu/m_graficas.h"

m_graficas::m_graficas(rt::MenuItem* padre) : rt::MenuItem(padre, QStringLiteral("m_gráficas")) {
    setTag(QStringLiteral("Empresa=S"));
    setText(QStringLiteral("Gráficas"));
}
