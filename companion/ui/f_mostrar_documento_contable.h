#pragma once

#include <QString>

// What precedes the document key in the open parameter of the journal that shows it: a bare key
// left in the message by another window must not count as one.
inline const QString kAperturaDeDocumento = QStringLiteral("DOCUMENTO=");

// Shows one accounting document of the selected company: in the entry window while its month is
// open, else as the printout wr_documento_contable. An empty id shows nothing; an id of no
// document of the company is said so. 1 when a window opened, else -1.
int f_mostrar_documento_contable(const QString& id_documento_contable);
