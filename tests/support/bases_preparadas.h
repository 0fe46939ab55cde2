#pragma once

#include "companion/core/demo_database.h"
#include "runtime/test/temp_database.h"

namespace test_support {

// The program's schema on a database of its own, as each test's copy starts.
inline const rt::test::PreparedDatabase& esquema() {
    static const rt::test::PreparedDatabase receta{
        QStringLiteral("esquema"), schemaFolder(), {}, {}};
    return receta;
}

// The schema and the demo books, as a new embedded database starts.
inline const rt::test::PreparedDatabase& librosDeDemostracion() {
    static const rt::test::PreparedDatabase receta{QStringLiteral("libros_demo"),
                                                   schemaFolder(),
                                                   {demoBooksFolder()},
                                                   [](rt::Transaction& t, QString* error) {
                                                       return loadDemoBooks(t, demoBooksFolder(),
                                                                            error);
                                                   }};
    return receta;
}

} // namespace test_support
