/*
 * Helpers shared by the data object tests: they register the test definitions, append rows to a
 * store and read a column back as text. useTestDataObjects must run before a store is bound by
 * name, and fill needs a store already bound.
 */
#pragma once

#include <gtest/gtest.h>

#include "runtime/dw/dataobject.h"
#include "runtime/dw/datastore.h"
#include "tests/support/rutas.h"

namespace rt::test {

// The test data objects live beside the tests.
inline void useTestDataObjects() {
    // The static is initialised once per program, so repeated calls do not add the path again.
    static const bool once = [] {
        DataObjectLibrary::addSearchPath(
            test_support::testDataDir() + QStringLiteral("/runtime/dw/dataobjects"));
        return true;
    }();
    (void)once;
}

// A store over the external definition d_prueba_externo with rows (nivel, cuenta, valor).
struct ExternalRows {
    long nivel;
    const char* cuenta;
    const char* valor;
};

inline void fill(DataStore& ds, std::initializer_list<ExternalRows> rows) {
    for (const auto& r : rows) {
        const long row = ds.insertRow(0);
        ds.setItem(row, "nivel", Value(int(r.nivel)));
        ds.setItem(row, "cuenta", Value(QString::fromUtf8(r.cuenta)));
        // The text must parse, as the result is dereferenced unchecked.
        ds.setItem(row, "valor", Value(*Decimal::parse(QString::fromLatin1(r.valor))));
    }
}

inline QStringList column(DataStore& ds, const QString& col, DwBuffer b = DwBuffer::Primary) {
    QStringList out;
    // Each buffer has its own row count and numbering.
    const long n = b == DwBuffer::Primary  ? ds.rowCount()
                   : b == DwBuffer::Filter ? ds.filteredCount()
                                           : ds.deletedCount();
    for (long r = 1; r <= n; ++r)
        out << ds.getItem(r, col, b).toString();
    return out;
}

} // namespace rt::test
