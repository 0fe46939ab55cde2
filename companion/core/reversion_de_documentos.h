#pragma once

#include <QString>

namespace rt {
class Transaction;
}

// The reversal of a stored document: its mirror (same type and parties, debe and haber of
// every line swapped, "Reversión de " and the description) written in an open month of the
// same company and numbered as a save numbers, with the original pointing at it through
// idf_documento_anulacion. Everything in one transaction: it is committed whole or not at all.
struct ReversionDeDocumento {
    QString id_reversion; // the mirror's key when it was written
    long secuencia = 0;   // its entry number in its month
    QString error;        // why nothing was written, in the user's words
};

// Refused (nothing written, `error` says why): a document of no company of the given key, a
// voided or already reversed document, a month of another company or a closed one, a document
// without lines, or whatever the database refuses (another station reversing it meanwhile).
ReversionDeDocumento f_revertir_documento(rt::Transaction* t, const QString& id_empresa,
                                          const QString& id_documento,
                                          const QString& id_periodo_destino,
                                          const QString& usuario);
