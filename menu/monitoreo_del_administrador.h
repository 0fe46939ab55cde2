#pragma once

class m_resultados;

namespace menu_tv {
// Reportes > "Monitoreo del administrador": the all-company listings, the current company's
// statistics and the validation lists. Its enabled state follows the user's rights only.
void crear_monitoreo_del_administrador(m_resultados* reportes);
} // namespace menu_tv
