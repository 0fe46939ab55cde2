#pragma once

#include <QString>

namespace test_support {

// The source tree and the tests' own data; compiled into one file only, so the objects of
// every other test are the same in any checkout and the compiler cache serves them.
QString sourceDir();
QString testDataDir();

} // namespace test_support
