#pragma once

#include <QString>

// What precedes the document key in the open parameter of the journal that shows it: a bare key
// left in the message by another window must not count as one.
inline const QString kAperturaDeDocumento = QStringLiteral("DOCUMENTO=");

// Shows one accounting document: the detailed journal of that document as a report sheet.
int f_mostrar_documento_contable(const QString& id_documento_contable);
