/*
 * Builds three submenus of the results menu: payables, receivables and fixed assets. The first two
 * come from the static tables porPagar and porCobrar; crear turns each row into a separator or an
 * item that opens a report window, and the loop in crear_cuentas_por_pagar_y_cobrar adds the kind,
 * P or C, which lets both sides share window classes. The same loop stores some items in
 * m_resultados members by name, and two of those are used right after it. The fixed-asset items
 * are written out one by one, without a kind.
 */
#include "menu/cuentas_por_pagar_y_cobrar.h"

#include "menu/elemento_de_menu.h"
#include "menu/entrada_de_reporte.h"
#include "menu/m_resultados.h"

namespace menu_tv {

namespace {

// Same text as R below, held as a QString for the fixed-asset items, while the table rows hold a
// plain pointer. A change to one belongs in the other too.
const QString rep = QStringLiteral("Empresa=S;SMPREFIJO=Reportes");

// One row of a ledger submenu: a separator when the class is empty. A kind left empty opens
// the window without touching the message's string parameter.
struct Entrada {
    // Read as UTF-8, since some names carry accents. The loop below picks the items to keep by
    // comparing class names with these.
    const char* nombre;
    const char* texto;
    // A null pointer marks a separator, as crear tests the pointer and not the text; separator
    // rows leave texto and tag null as well.
    const char* clase;
    const char* tag;
    // 512 plus the letter on rows whose texto ends in a tab and Alt+letter, so 512 + 'Q' = 593
    // goes with Alt+Q; 0 on the other rows. Label and key are written separately and must be
    // changed together.
    int tecla;
};

// Returns the new item for separators too, since the caller asks every row for its class name.
rt::MenuItem* crear(rt::MenuItem* padre, const Entrada& e, const QString& tipo) {
    const QString nombre = QString::fromUtf8(e.nombre);
    if (!e.clase)
        return separador(padre, nombre);
    rt::MenuItem* item =
        nuevo(padre, nombre, QString::fromUtf8(e.texto), QString::fromUtf8(e.tag), e.tecla);
    const QString clase = QString::fromLatin1(e.clase);
    return tipo.isEmpty() ? abreReporte(item, clase) : abreConTipo(item, clase, tipo);
}

const char* const R = "Empresa=S;SMPREFIJO=Reportes";

// The loop that reads this table creates 21 rows, separators counted. A row added here appears
// only if that number is raised, and then porCobrar must have as many rows.
const Entrada porPagar[] = {
    {"m_estadodecuentadeproveedor", "Estado de cuenta de proveedor. Moneda nacional\tAlt+Q",
     "wr_edc_cxx_v2_2columnasv2", R, 512 + 'Q'},
    {"m_estadodecuentadeproveedorunperiodomonedadeldocumentobase",
     "Estado de cuenta de proveedor. Un periodo moneda del documento base", "wr_edc_cxx_periodo",
     R, 0},
    {"m_estadodecuentadeproveedormatrizdeaplicaciónportipodedocumento",
     "Estado de cuenta de proveedor. Matriz de aplicación por tipo de documento",
     "wr_matriz_saldos_aplicados", R, 0},
    {"m_estadodecuentadeproveedorcondetalledeaplicaciones",
     "Estado de cuenta de proveedor. Detalle de aplicaciones. Una moneda",
     "wr_estadodecuenta_cxx_v2", R, 0},
    {"m_2105280940", nullptr, nullptr, nullptr, 0},
    {"m_cxpdetaplicdocumentos",
     "Detalle de aplicación de documentos a un proveedor. Por periodo de la base",
     "wr_detalle_aplicacion_documentos", R, 0},
    {"m_171111_2008", nullptr, nullptr, nullptr, 0},
    {"m_auxiliardecxp", "Auxiliar de CxP. Expresado en moneda del documento base\tAlt+W",
     "wr_auxiliar_cxx", R, 512 + 'W'},
    {"m_auxiliardecxpdetalladopordocumento",
     "Auxiliar de CxP por documento. Expresado en moneda del documento base",
     "wr_auxiliar_cxx_detallado", R, 0},
    {"m_auxiliarxxx", "Auxiliar de CxP. Matriz de saldos por tipo de documento",
     "wr_matriz_saldos_aplicados_todos", R, 0},
    {"m_1808240851", nullptr, nullptr, nullptr, 0},
    {"m_saldostotalesporproveedor", "Saldos totales por proveedor", "wr_saldos_cxx_consolidado",
     R, 0},
    {"m_saldosdeunproveedordetalladopordocumento",
     "Saldos de un proveedor. Detallado por documento", "wr_saldos_cxx_docto_un_nit", R, 0},
    {"m_saldosdeproveedores", "Saldos a todos los proveedores. Detallado por documento",
     "wr_saldos_de_proveedores", R, 0},
    {"m_matrizdesaldosdecxpportipodedocumento",
     "Saldos a proveedores por tipo de documento. Matriz proveedores vrs tipos de documento",
     "wr_cxx_saldos_por_tipo_docto", R, 0},
    {"m_saldosaproveedorespordocumentomatrizproveedoresvrstiposdedocumentos",
     "Saldos a proveedores por documento. Matriz proveedores y periodos vrs tipos de documento",
     "wr_cxx_saldos_periodo_vs_tipo_docto", R, 0},
    {"m_0", nullptr, nullptr, nullptr, 0},
    {"m_bas_cxp", "Balance de antigüedad de saldos de CxP", "wr_bas_cxx", R, 0},
    {"m_1711091334", nullptr, nullptr, nullptr, 0},
    {"m_matrizdecomprasproveedoresvrsmeses", "Matriz de compras. Proveedores vrs Meses",
     "wrc_compras_x_proveedor_mes", R, 0},
    {"m_auxiliardecxpdetalladoportipodedocumento", "Operaciones de CxP por tipo de documento",
     "wr_auxiliar_cxx_tipo_documento", R, 0},
};

// Shares most window classes with porPagar, told apart by the kind C. The names must stay in step
// with the comparisons in the loop below, above all for the two items disabled after it.
const Entrada porCobrar[] = {
    {"m_estadodecuentadecliente", "Estado de cuenta de cliente. Moneda nacional\tAlt+Z",
     "wr_edc_cxx_v2_2columnasv2", R, 512 + 'Z'},
    {"m_estadodecuentadeclienteunperiodomonedadeldocumentobase",
     "Estado de cuenta de cliente. Un periodo moneda del documento base", "wr_edc_cxx_periodo", R,
     0},
    {"m_estadodecuentadeclientematrizdeaplicaciónportipodedocumentodecxc",
     "Estado de cuenta de cliente. Matriz de aplicación por tipo de documento",
     "wr_matriz_saldos_aplicados", R, 0},
    {"m_estadodecuentadeclientedocumentosdeunamoneda",
     "Estado de cuenta de cliente. Documentos de una moneda", "wr_edc_cxx_v2_1moneda", R, 0},
    {"m_2105080943", nullptr, nullptr, nullptr, 0},
    {"m_detalledeaplicacióndedocumentosauncliente",
     "Detalle de aplicación de documentos a un cliente. Por periodo de la base",
     "wr_detalle_aplicacion_documentos", R, 0},
    {"m_1808240845", nullptr, nullptr, nullptr, 0},
    {"m_auxiliardecxc", "Auxiliar de CxC. Expresado en moneda del documento base\tAlt+X",
     "wr_auxiliar_cxx", R, 512 + 'X'},
    {"m_auxiliardecxcdealladopordocumento",
     "Auxiliar de CxC. Detalle por documento. Expresado en moneda del documento base",
     "wr_auxiliar_cxx_detallado", R, 0},
    {"m_auxiliardecxcmatrizdesaldosportipodedocumento",
     "Auxiliar de CxC. Matriz de saldos por tipo de documento", "wr_matriz_saldos_aplicados_todos",
     R, 0},
    {"m_1808240849", nullptr, nullptr, nullptr, 0},
    {"m_saldostotalesporcliente", "Saldos totales por cliente", "wr_saldos_cxx_consolidado", R,
     0},
    // The only entry of the block without a tag: the company rule never switches it.
    {"m_saldosdeunclientedetalladopordocumento", "Saldos de un cliente. Detallado por documento",
     "wr_saldos_cxx_docto_un_nit", "", 0},
    {"m_saldosdeclientesdetdoc", "Saldos de todos los clientes. Detallado por documento",
     "wr_saldos_de_proveedores", R, 0},
    {"m_saldosdecxcportipodedocumento",
     "Saldos de clientes por tipo de documento. Matriz clientes vrs tipos de documento",
     "wr_cxx_saldos_por_tipo_docto", R, 0},
    {"m_saldosaclientespordocumentomatrizclientesydocumentosvrstiposdedocumentos",
     "Saldos a clientes por documento. Matriz clientes y periodos vrs tipos de documento",
     "wr_cxx_saldos_periodo_vs_tipo_docto", R, 0},
    {"m_1808240906", nullptr, nullptr, nullptr, 0},
    {"m_bas_cxc", "Balance de antigüedad de saldos de CxC", "wr_bas_cxx", R, 0},
    {"m_161228_1801", nullptr, nullptr, nullptr, 0},
    {"m_matrizdeventasclientesvrsmeses", "Matriz de ventas. Clientes vrs meses",
     "wrc_ventas_x_cliente_mes", R, 0},
    {"m_operacionesdecxcportipodedocumento", "Operaciones de CxC por tipo de documento",
     "wr_auxiliar_cxx_tipo_documento", R, 0},
};

// The monthly matrices serve one side each and pass no kind.
bool sinTipo(const Entrada& e) {
    // The underscore matters: wrc_compras_x_proveedor_mes matches, while
    // wr_cxx_saldos_por_tipo_docto does not and gets its kind. Separators answer false, which has
    // no effect, as crear returns before reading the kind.
    return e.clase && QByteArray(e.clase).startsWith("wrc_");
}

} // namespace

void crear_cuentas_por_pagar_y_cobrar(m_resultados* r) {
    r->m_cuentasporpagaryporcobrar =
        nuevo(r, "m_cuentasporpagaryporcobrar", "Cuentas por pagar", "Empresa=S");
    r->m_ventas = nuevo(r, "m_ventas", "Cuentas por cobrar", "Empresa=S");
    // std::tuple keeps each table as a bare pointer, so its length is lost and the inner loop has
    // to state the 21 itself.
    for (const auto& [menu, tabla, tipo] :
         {std::tuple{r->m_cuentasporpagaryporcobrar, porPagar, "P"},
          std::tuple{r->m_ventas, porCobrar, "C"}}) {
        for (int i = 0; i < 21; ++i) {
            rt::MenuItem* item =
                crear(menu, tabla[i], sinTipo(tabla[i]) ? QString() : QString::fromLatin1(tipo));
            // Plain names can be compared as Latin-1. The one with an accented ó needs
            // QStringLiteral, since QLatin1String would take its two UTF-8 bytes for two
            // characters and not match.
            const QString nombre = item->className();
            if (nombre == QLatin1String("m_auxiliardecxp"))
                r->m_auxiliardecxp = item;
            else if (nombre == QLatin1String("m_auxiliardecxc"))
                r->m_auxiliardecxc = item;
            else if (nombre == QLatin1String("m_estadodecuentadeproveedor"))
                r->m_estadodecuentadeproveedor = item;
            else if (nombre == QLatin1String("m_estadodecuentadecliente"))
                r->m_estadodecuentadecliente = item;
            else if (nombre == QStringLiteral(
                                   "m_estadodecuentadeclientematrizdeaplicaciónportipodedocumentodecxc"))
                r->m_estadodecuentadeclientematrizdeaplicacionportipodedocumentodecxc = item;
            else if (nombre == QLatin1String("m_saldosdeclientesdetdoc"))
                r->m_saldosdeclientesdetdoc = item;
        }
    }
    // Created disabled; in the frame's menu the company rule enables them with a company.
    r->m_estadodecuentadeclientematrizdeaplicacionportipodedocumentodecxc->setEnabled(false);
    // Both members are set only when the loop meets their names in porCobrar, so renaming either
    // row without its comparison would leave these calls on a pointer not set here.
    r->m_saldosdeclientesdetdoc->setEnabled(false);

    r->m_reportes_af = nuevo(r, "m_reportes_af", "Activos fijos", "Empresa=S");
    // The fixed-asset windows take no kind, so they go through abreReporte, as the monthly
    // matrices do.
    abreReporte(nuevo(r->m_reportes_af, "m_listadodeactivosfijos", "Listado de activos fijos", rep),
                QStringLiteral("wr_activos_fijos"));
    abreReporte(nuevo(r->m_reportes_af, "m_depreciacionesdeunperiodo",
                      "Auxiliar de activos fijos de un periodo", rep),
                QStringLiteral("wr_depreciaciones_af"));
    // Added to the results menu itself, after the three submenus, and not to m_reportes_af.
    separador(r, "m_2403252147");
}

} // namespace menu_tv
