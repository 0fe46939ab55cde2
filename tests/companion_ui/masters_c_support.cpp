/*
 * Puts the globals that company windows read into a known state around the demo database, before
 * each test.
 */
#include "tests/companion_ui/masters_c_support.h"

#include "companion/core/empresa.h"
#include "companion/core/globals.h"

namespace masters_c {

void MastersCTest::SetUp() {
    gs_archivo_perfiles = dir.filePath("perfiles.ini");
    DemoBooksTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so without this check
    // the query below would run on books that were not prepared.
    if (HasFatalFailure())
        return;
    gs_formato_cuenta = scalar("select formato_cuenta from empresas where id_empresa = ?", {demo})
                            .toString()
                            .trimmed();
    f_empresa_seleccionada(demo, QString());
}

} // namespace masters_c
