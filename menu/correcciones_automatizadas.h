#pragma once

#include <QList>
#include <QString>

// The one-shot data corrections of Ayuda > soporte > "Correcciones automatizadas". Each asks
// first, runs its statements on the shared transaction, tests every statement and ends with
// exactly one COMMIT or one ROLLBACK; a month the books keep closed refuses the whole run.

// Puts to zero the IVA and withholdings of the small-taxpayer purchase and sales documents of
// the month the month window answers.
void f_corregir_iva_pequenos();
// Journal lines without cantidad get debe - haber, the rule every stored line keeps.
void f_corregir_cantidades_null();
// The periods of every fiscal year numbered by their month, the closing period last (13): of
// the working company, or of every company while the support keys are held down.
void f_corregir_orden_de_periodos(bool todas);
// Applications without amount, rate or value get 0, 1 and amount × rate.
void f_corregir_aplicaciones_null();
// Document types (of the working company) or accounting documents (of every company) whose
// branch belongs to another company take their own company's branch of the same code, or none.
void f_corregir_sucursales(bool documentos_contables);
// The working company's fiscal years whose closing period is not last in the year.
void f_corregir_nuevo_ano();
// The question, then f_corregir_nits_con_cr.
void f_menu_corregir_nits_con_cr();

// The three keys of the all-companies gate, as virtual-key codes (the station's setting
// "TeclasDeSoporte", "Control+Shift+S" unless set).
QList<int> f_teclas_de_soporte();

// The text a failed statement shows: the closed-month refusal in the program's words, or the
// database's own text.
QString f_texto_de_error_de_base(const QString& texto_de_la_base);
