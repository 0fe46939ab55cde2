#pragma once

#include <QString>

// Shows one accounting document: the detailed journal of that document as a report sheet.
int f_mostrar_documento_contable(const QString& id_documento_contable);
