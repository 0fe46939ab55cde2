#pragma once

#include <QString>

// The account code a report's account range ends with by default: the last code of the
// company's chart; "" when the company has no accounts or the books cannot be read.
QString f_ultima_cuenta(const QString& as_empresa);
