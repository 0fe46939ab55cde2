#pragma once

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

// Archivo: the selection menu, the document commands the frame keeps hidden (the sheet menu
// enables three of them), printer set-up, the calculator, the toolbar settings, the company
// export, import and deletion, the external backup, the emptying of the database and Salir.
class m_file : public rt::MenuItem {
public:
    explicit m_file(rt::MenuItem* padre);

    rt::MenuItem* m_menuporseleccion;
    rt::MenuItem* m_151012_1111;
    rt::MenuItem* m_new;
    rt::MenuItem* m_110630_1430;
    rt::MenuItem* m_open;
    rt::MenuItem* m_close;
    rt::MenuItem* m_dash1;
    rt::MenuItem* m_print;
    rt::MenuItem* m_print_query;
    rt::MenuItem* m_printersetup;
    rt::MenuItem* m_200503020000;
    rt::MenuItem* m_calculadoradelsistema;
    rt::MenuItem* m_dash2;
    rt::MenuItem* m_toolbars;
    rt::MenuItem* m_110701_1616;
    rt::MenuItem* m_exportarlosdatosdeunaempresa;
    rt::MenuItem* m_importarlosdatosdeunaempresa;
    rt::MenuItem* m_eliminarunatotalmenteunaempresa;
    rt::MenuItem* m_121011071801;
    rt::MenuItem* m_backupexterno;
    rt::MenuItem* m_sacarbackupexterno;
    rt::MenuItem* m_restaurarbackupexternocreararchivodebasededatos;
    rt::MenuItem* m_1912252013;
    rt::MenuItem* m_vaciadototaldelosdatos;
    rt::MenuItem* m_dash3;
    rt::MenuItem* m_exit;
};

// The actions of the company export and import (also reached from the tests).
void f_menu_exportar_empresa(bool encabezados = false, int tipo_archivo = 2);
void f_menu_importar_empresa();
