/*
 * Gives the export options their class name; every option starts switched off.
 */
#include "companion/core/n_exportador_excel.h"

n_exportador_excel::n_exportador_excel() {
    setClassName(QStringLiteral("n_exportador_excel"));
}
