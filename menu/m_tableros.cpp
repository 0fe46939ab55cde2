#include "menu/m_tableros.h"

m_tableros::m_tableros(rt::MenuItem* padre) : rt::MenuItem(padre, QStringLiteral("m_tableros")) {
    setText(QStringLiteral("Tableros"));
}
