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
    // Report entries hand their class to the frame, which opens it as a sheet.
    auto abre = [](rt::MenuItem* item, const char* clase) {
        const QString c = QString::fromLatin1(clase);
        item->onClicked([c] {
            if (w_torvenalpc_frame* f = f_frame())
                f->wf_abrir_ventana(c);
        });
        return item;
    };
    const QString rep = QStringLiteral("Empresa=S;SMPREFIJO=Reportes");
    m_balancesdesaldos = nuevo(this, "m_balancesdesaldos", "Balances de saldos", "Empresa=S");
    m_balancedesaldos = abre(nuevo(m_balancesdesaldos, "m_balancedesaldos",
                                   "Balance de saldos\tAlt+B", rep, 578),
                             "wr_balance_de_saldos");
    boton(m_balancedesaldos, QStringLiteral("selectreturn!"), QStringLiteral("Balance"));
    separador(m_balancesdesaldos, "m_1912231549");
    abre(nuevo(m_balancesdesaldos, "m_balancedesaldospuc", "Balance de saldos PUC", rep),
         "wr_bal_saldos_puc_presentacion");
    abre(nuevo(m_balancesdesaldos, "m_balancedesaldosacordealpuc",
               "Balance de saldos PUC de validación", rep),
         "wr_balance_de_saldos_puc");
    abre(nuevo(m_balancesdesaldos, "m_balancedesaldospucdeexportación",
               "Balance de saldos PUC para copiar y pegar al Excel de la SAT", rep),
         "wr_bal_saldos_puc_exportacion");
    separador(this, "m_200410141230");
    m_librodediario = nuevo(this, "m_librodediario", "Libro Diario", "Empresa=S");
    abre(nuevo(m_librodediario, "m_diariodetalladoconnombredecuentaydescripción",
               "Diario detallado. Nombre de cuenta y descripción. Con encabezados por "
               "asiento\tAlt+D",
               rep, 580),
         "wr_libro_diario_V190124");
    abre(nuevo(m_librodediario, "m_diariodetalladonombredecuentaydescripciónsinencabezadosporasiento",
               "Diario detallado. Nombre de cuenta y descripción. Sin encabezados por asiento", rep),
         "wr_libro_diario_v230311");
    separador(m_librodediario, "m_2303210857");
    m_diariodetallado =
        abre(nuevo(m_librodediario, "m_diariodetallado", "Diario detallado", rep), "wr_libro_diario");
    abre(nuevo(m_librodediario, "m_diariodetalladosinencabezadosporasiento",
               "Diario detallado. Sin encabezados por asiento", rep),
         "wr_libro_diario_1_encabezado");
    abre(nuevo(m_librodediario, "m_diariodealladoconnombresdecuentas",
               "Diario detallado con nombres de cuentas", rep),
         "wr_libro_diario_landscape");
    abre(nuevo(m_librodediario, "m_diariodetalladoconnombresdecuentasporfechadedocumentos",
               "Diario detallado con nombres de cuentas y ordenado por fecha de documentos", rep),
         "wr_libro_diario_landscape_orden_doctos");
    separador(m_librodediario, "m_2303210855");
    abre(nuevo(m_librodediario, "m_diarioresumido", "Diario resumido", rep),
         "wr_libro_diario_resumido");
    m_libromayorgeneral = nuevo(this, "m_libromayorgeneral", "Libro Mayor", "Empresa=S");
    m_mayordetallado = abre(nuevo(m_libromayorgeneral, "m_mayordetallado",
                                  "Mayor detallado\tAlt+Y", rep, 601, "Mayor detallado"),
                            "wr_libro_mayor_con_acumulado");
    boton(m_mayordetallado, QStringLiteral("datawindow1!"), QStringLiteral("Mayor"), 10);
    abre(nuevo(m_libromayorgeneral, "m_mayordetalladomultiperiodo",
               "Mayor detallado. Letra pequeña", rep),
         "wr_mayor_acumulado_v230321");
    abre(nuevo(m_libromayorgeneral, "m_mayordetalladorangodemeses",
               "Mayor detallado. Rango de periodos. Letra pequeña", "SMPREFIJO=Reportes"),
         "wr_mayor_rango_periodos_v230321");
    separador(m_libromayorgeneral, "m_2303232131");
    abre(nuevo(m_libromayorgeneral, "m_mayordetalladosinacumulado", "Mayor detallado sin acumulado",
               rep),
         "wr_libro_mayor");
    abre(nuevo(m_libromayorgeneral, "m_mayordetalladoordenfechadoctos",
               "Mayor detallado ordenado por fecha de documentos", rep),
         "wr_libro_mayor_orden_fechas");
    abre(nuevo(m_libromayorgeneral, "m_mayordetalladoformatoretrato",
               "Mayor detallado formato retrato", rep),
         "wr_mayor_acumulado_small_font");
    separador(m_libromayorgeneral, "m_1506021532");
    abre(nuevo(m_libromayorgeneral, "m_mayorresumidoenformatoretrato",
               "Mayor resumido en formato retrato", rep),
         "wr_libro_mayor_resumido_portrait");
    abre(nuevo(m_libromayorgeneral, "m_mayorresumido", "Mayor resumido en formato paisaje", rep),
         "wr_libro_mayor_resumido")
        ->setToolbarItemVisible(false);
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
    m_auxiliardecxc = abreConTipo(nuevo(m_ventas, "m_auxiliardecxc",
                                     "Auxiliar de CxC. Expresado en moneda del documento "
                                     "base\tAlt+X",
                                     rep, 512 + 'X'),
                               "wr_auxiliar_cxx", "C");
    abreConTipo(nuevo(m_ventas, "m_estadodecuentadeclienteunperiodomonedadeldocumentobase",
                   "Estado de cuenta de cliente. Un periodo moneda del documento base", rep),
             "wr_edc_cxx_periodo", "C");
    m_estadodecuentadecliente =
        abreConTipo(nuevo(m_ventas, "m_estadodecuentadecliente",
                          "Estado de cuenta de cliente. Moneda nacional\tAlt+Z", rep, 512 + 'Z'),
                    "wr_edc_cxx_v2_2columnasv2", "C");
    abreConTipo(nuevo(m_ventas, "m_estadodecuentadeclientedocumentosdeunamoneda",
                      "Estado de cuenta de cliente. Documentos de una moneda", rep),
                "wr_edc_cxx_v2_1moneda", "C");
    m_cuentasporpagar = nuevo(this, "m_cuentasporpagar", "Cuentas por pagar");
    m_auxiliardecxp = abreConTipo(nuevo(m_cuentasporpagar, "m_auxiliardecxp",
                                     "Auxiliar de CxP. Expresado en moneda del documento "
                                     "base\tAlt+W",
                                     rep, 512 + 'W'),
                               "wr_auxiliar_cxx", "P");
    abreConTipo(nuevo(m_cuentasporpagar, "m_estadodecuentadeproveedorunperiodomonedadeldocumentobase",
                   "Estado de cuenta de proveedor. Un periodo moneda del documento base", rep),
             "wr_edc_cxx_periodo", "P");
    m_estadodecuentadeproveedor =
        abreConTipo(nuevo(m_cuentasporpagar, "m_estadodecuentadeproveedor",
                          "Estado de cuenta de proveedor. Moneda nacional\tAlt+Q", rep, 512 + 'Q'),
                    "wr_edc_cxx_v2_2columnasv2", "P");
    m_bancos = nuevo(this, "m_bancos", "Bancos");
    m_estadodeunacuentabancaria =
        abre(nuevo(m_bancos, "m_estadodeunacuentabancaria", "Estado de una cuenta bancaria\tAlt+H",
                   rep, 512 + 'H'),
             "wr_estado_de_cuenta_bancos_portrait");
    m_listadosdedocumentos = nuevo(this, "m_listadosdedocumentos", "Listados de documentos");
    abre(nuevo(nuevo(m_listadosdedocumentos, "m_listadosdedocumentosporfecha",
                     "Listados de documentos por fecha del documento"),
               "m_listadodedocumentosdeunproveedor",
               "Listado de documentos de un proveedor/cliente entre dos fechas agrupados por tipo",
               rep),
         "wr_documentos_un_proveedor");
    abre(nuevo(nuevo(m_listadosdedocumentos, "m_listadosdedocumentosvariosperiodos",
                     "Listados de documentos. Varios periodos"),
               "m_1510091512",
               "Listado de documentos de un proveedor/cliente agrupados por tipo por periodo "
               "contable",
               rep),
         "wr_documentos_un_proveedor_periodo");
    m_monitoreodeladministrador =
        nuevo(this, "m_monitoreodeladministrador", "Monitoreo del administrador");
    m_empresaactual = nuevo(m_monitoreodeladministrador, "m_empresaactual",
                            "Listados y estadísticas de Empresa actual", "Empresa=S");
}
