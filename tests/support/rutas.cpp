/*
 * Returns two paths fixed at compile time; both macros must be string literals.
 */
#include "tests/support/rutas.h"

namespace test_support {

QString sourceDir() {
    return QStringLiteral(TV_SOURCE_DIR);
}

QString testDataDir() {
    return QStringLiteral(TV_TEST_DATA_DIR);
}

} // namespace test_support
