#pragma once

#include <QString>

// The account code a report's account range starts with by default: the first code of the
// company's chart; "" when the company has no accounts or the books cannot be read.
QString f_primera_cuenta(const QString& as_empresa);
