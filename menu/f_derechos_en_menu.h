#pragma once

#include <QString>

class m_torvenalpc_frame;

// Applies the user's right level in the company to a menu of the frame-menu family: admin and
// level "9" keep every item; anyone else loses the restricted groups. Without a company, or in
// one the user holds no access row for, the company's items go off too.
int f_derechos_en_menu(m_torvenalpc_frame* menu, const QString& id_empresa, const QString& usuario);
