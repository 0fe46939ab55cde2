#include "menu/m_resultados.h"

#include "companion/core/globals.h"
#include "menu/elemento_de_menu.h"
#include "runtime/ui/message.h"
#include "shell/w_torvenalpc_frame.h"

using namespace menu_tv;

m_resultados::m_resultados(rt::MenuItem* padre)
    : rt::MenuItem(padre, QStringLiteral("m_resultados")) {
    setText(QStringLiteral("Repor&tes"));
    setMicroHelp(QStringLiteral("Reportes"));
    setToolbarItemName(QStringLiteral("report!"));
    setToolbarItemOrder(800);
    m_ventas = nuevo(this, "m_ventas", "Cuentas por cobrar");
    m_estadodecuentadeclientematrizdeaplicacionportipodedocumentodecxc =
        nuevo(m_ventas, "m_estadodecuentadeclientematrizdeaplicaciónportipodedocumentodecxc",
              "Estado de cuenta de cliente. Matriz de aplicación por tipo de documento",
              "Empresa=S;SMPREFIJO=Reportes");
    m_estadodecuentadeclientematrizdeaplicacionportipodedocumentodecxc->setEnabled(false);
    m_estadodecuentadeclientematrizdeaplicacionportipodedocumentodecxc->onClicked([] {
        rt::message().stringParm = QStringLiteral("C");
        if (w_torvenalpc_frame* f = f_frame())
            f->wf_abrir_ventana(QStringLiteral("wr_matriz_saldos_aplicados"));
    });
    m_monitoreodeladministrador =
        nuevo(this, "m_monitoreodeladministrador", "Monitoreo del administrador");
    m_empresaactual = nuevo(m_monitoreodeladministrador, "m_empresaactual",
                            "Listados y estadísticas de Empresa actual", "Empresa=S");
}
