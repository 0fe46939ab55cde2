// The document total: base, IVA and ISR retention, the category question and the automatic
// journal lines it keeps; the description text of generated lines.
#include <gtest/gtest.h>

#include "companion/core/globals.h"
#include "runtime/core/decimal.h"
#include "runtime/db/transaction.h"
#include "runtime/test/drivers.h"
#include "tests/documents/encabezado_support.h"

using encabezado_support::EncabezadoTest;

namespace {

// The parse result is dereferenced without a test, so `t` must be a valid decimal literal.
rt::Value dec(const char* t) {
    return rt::Value(*rt::Decimal::parse(QString::fromLatin1(t)));
}

// --- the description of generated lines ------------------------------------------------------------

struct DescripcionCase {
    const char* name;
    // In the four header columns from here to `numero` and in `descripcion`, "" stands for a null
    // column.
    const char* librado;
    const char* descripcion;
    const char* referencia;
    const char* serie;
    const char* numero;
    // Passed as an argument to the function; the header's own NIT is not set by this test.
    const char* nit;
    // 1 and 2 choose between two layouts; the case with 3 expects an empty text.
    int modo;
    const char* esperado;
};

class Descripcion : public EncabezadoTest,
                    public ::testing::WithParamInterface<DescripcionCase> {};

TEST_P(Descripcion, ComponeElTextoDelEncabezado) {
    const DescripcionCase& c = GetParam();
    ASSERT_TRUE(nuevo("PD"));
    // Writes null for "", so the cases cover columns that were never filled in, not columns
    // holding an empty string.
    const auto poner = [this](const char* col, const char* v) {
        w->dw_1->setItem(1, col, *v ? rt::Value(QString::fromUtf8(v))
                                    : rt::Value::null(rt::Value::Type::String));
    };
    poner("librado", c.librado);
    poner("descripcion", c.descripcion);
    poner("referencia", c.referencia);
    poner("serie", c.serie);
    poner("numero", c.numero);
    EXPECT_EQ(w->wf_descripcion_de_linea(QString::fromUtf8(c.nit), c.modo),
              QString::fromUtf8(c.esperado));
}

// Mode 2 gives "[nit] (reference series-number) description", but a payee replaces both the NIT
// and the document. Mode 1 puts the payee, or else the description, before the document. "(Sin
// docto)" needs reference, series and number all missing: with only the number 123 the dash stays,
// "(-123)", and with only the reference it is "(FACT -)". Without a NIT the leading space remains.
INSTANTIATE_TEST_SUITE_P(
    Ejemplos, Descripcion,
    ::testing::Values(
        DescripcionCase{"con_referencia", "", "Compra de papel", "FACT", "A", "123", "987-6", 2,
                        "[987-6] (FACT A-123) Compra de papel"},
        DescripcionCase{"sin_referencia", "", "Compra de papel", "", "A", "123", "987-6", 2,
                        "[987-6] (A-123) Compra de papel"},
        DescripcionCase{"sin_docto", "", "Compra de papel", "", "", "", "987-6", 2,
                        "[987-6] (Sin docto) Compra de papel"},
        DescripcionCase{"librado_modo2", "Librería Central", "Compra de papel", "FACT", "A",
                        "123", "987-6", 2, "Librería Central. Compra de papel"},
        DescripcionCase{"librado_modo1", "Librería Central", "Compra de papel", "FACT", "A",
                        "123", "987-6", 1, "Librería Central. (FACT A-123)"},
        DescripcionCase{"descripcion_modo1", "", "Compra de papel", "FACT", "A", "123", "987-6",
                        1, "Compra de papel. (FACT A-123)"},
        DescripcionCase{"solo_numero", "", "X", "", "", "123", "", 2, " (-123) X"},
        DescripcionCase{"solo_referencia", "", "X", "FACT", "", "", "", 2, " (FACT -) X"},
        DescripcionCase{"otro_modo", "Ana", "", "", "", "", "1", 3, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the total ---------------------------------------------------------------------------------------

struct ValorCase {
    const char* name;
    const char* tipo;
    const char* nit;
    // Percentage, written to the company's annual periods before the document is created.
    const char* tasa_iva;
    // Part of the total that is left out of the IVA base, as `exportaciones` is.
    const char* otros;
    const char* exportaciones;
    const char* tipo_fiscal;
    const char* total;
    // Cantidad of the automatic lines: the type's own account, IVA, ISR; "(ninguna)" for none.
    const char* docto;
    const char* iva;
    const char* isr;
    // Withholding as the header stores it, positive, while the purchase line in `isr` carries it
    // as a negative quantity.
    const char* retencion;
};

class Valor : public EncabezadoTest, public ::testing::WithParamInterface<ValorCase> {};

// The header columns that affect the split are set first, because typing the total is what
// computes the base and writes the lines. The total is then typed a second time to check that
// existing lines are updated and not duplicated.
TEST_P(Valor, CalculaBaseIvaYRetencionYEscribeLasLineas) {
    const ValorCase& c = GetParam();
    // There is no filter on the year, so the rate changes in every annual period of the demo
    // company, whichever one the document falls in.
    tr().execute("update periodos_anuales set tasa_de_iva = ? where idf_empresa = ?",
                 {dec(c.tasa_iva), demo});
    ASSERT_TRUE(tr().commit());
    ASSERT_TRUE(nuevo(c.tipo));
    w->dw_1->setItem(1, "nit", rt::Value(QString(c.nit)));
    w->dw_1->setItem(1, "otros_impuestos", dec(c.otros));
    w->dw_1->setItem(1, "exportaciones", dec(c.exportaciones));
    w->dw_1->setItem(1, "tipo_fiscal", rt::Value(QString(c.tipo_fiscal)));
    opcion(1);
    EXPECT_EQ(escribir("valor", c.total), 1);
    EXPECT_EQ(preguntas, QStringList{"Reportar el total en la columna"});
    // Answer 1 reports the whole total under `bienes`, IVA included, not the base.
    EXPECT_EQ(w->dw_1->getItem(1, "bienes").toDecimal(), *rt::Decimal::parse(c.total));
    // A purchase posts its total to the supplier's account, a sale to the customer's. The IVA
    // account two lines below follows the same choice.
    const QString docto = c.tipo == QString("FCO") ? "210101001" : "110201001";
    EXPECT_EQ(linea(docto), c.docto);
    EXPECT_EQ(linea(c.tipo == QString("FCO") ? "110301001" : "210201001"), c.iva);
    EXPECT_EQ(linea("210202001"), c.isr);
    EXPECT_EQ(w->dw_1->getItem(1, "retencion_isr").toDecimal(), *rt::Decimal::parse(c.retencion));

    // Typed again, the same lines take the new amounts.
    const long lineas = w->dw_2->rowCount();
    // Answer 2 moves the total to `servicios`. The new total is 0, so both columns must end at
    // zero, including `bienes`, which held the first total.
    opcion(2);
    EXPECT_EQ(escribir("valor", "0"), 1);
    // A zero total keeps the lines and sets them to 0.00; it neither removes them nor adds new
    // ones.
    EXPECT_EQ(w->dw_2->rowCount(), lineas);
    EXPECT_EQ(linea(docto), "0.00");
    EXPECT_TRUE(w->dw_1->getItem(1, "servicios").toDecimal().isZero());
    EXPECT_TRUE(w->dw_1->getItem(1, "bienes").toDecimal().isZero());
}

// At 12 %, 1120 gives a base of 1120 / 1.12 = 1000.00, IVA of 120.00 and ISR of 5 %, 50.00, so the
// supplier gets 1070.00. Other taxes and exports come off first: (1220 - 100) / 1.12 and (1620 -
// 500) / 1.12 are again 1000. DTE:FAPE books no IVA line, yet its ISR is still 5 % of 1000. At 5
// %, 1000 / 1.05 = 952.38 leaves IVA of 47.62, and the ISR of 47.619 rounds to the same figure.
INSTANTIATE_TEST_SUITE_P(
    Tasas, Valor,
    ::testing::Values(
        // The supplier is paid the total less the ISR withheld.
        ValorCase{"compra_1120", "FCO", "6047319-3", "12", "0", "0", "DTE:FACT", "1120",
                  "-1070.00", "120.00", "-50.00", "50.00"},
        ValorCase{"compra_1220_otros", "FCO", "6047319-3", "12", "100", "0", "DTE:FACT", "1220",
                  "-1170.00", "120.00", "-50.00", "50.00"},
        ValorCase{"compra_1620_exportaciones", "FCO", "6047319-3", "12", "0", "500", "DTE:FACT",
                  "1620", "-1570.00", "120.00", "-50.00", "50.00"},
        ValorCase{"compra_fape_sin_iva", "FCO", "6047319-3", "12", "0", "0", "DTE:FAPE", "1120",
                  "-1070.00", "(ninguna)", "-50.00", "50.00"},
        ValorCase{"compra_pequeno_sin_iva", "FCO", "5512093-8", "12", "0", "0", "DTE:FACT",
                  "1120", "-1120.00", "(ninguna)", "(ninguna)", "0.00"},
        ValorCase{"compra_tasa_impar", "FCO", "6047319-3", "5", "0", "0", "DTE:FACT", "1000",
                  "-952.38", "47.62", "-47.62", "47.62"},
        // A rate of -100 would divide by zero: no split, as a type without IVA.
        ValorCase{"tasa_menos_100", "FCO", "6047319-3", "-100", "0", "0", "DTE:FACT", "1120",
                  "-1120.00", "(ninguna)", "(ninguna)", "0.00"},
        // The customer is debited, the IVA débito credited.
        ValorCase{"venta_1120", "FV", "7361205-7", "12", "0", "0", "DTE:FACT", "1120",
                  "1120.00", "-120.00", "(ninguna)", "0.00"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the sides of every demo type ----------------------------------------------------------------

// The journal as "code side amount" per line, in account order; a line with both sides or a
// negative side shows it.
QString asiento(rt::DataWindow* dw) {
    QStringList lineas;
    // A side never written is null and counts as zero here.
    const auto lado = [](const rt::Value& v) {
        return v.isNull() ? rt::Decimal() : v.toDecimal();
    };
    for (long i = 1; i <= dw->rowCount(); ++i) {
        const rt::Decimal debe = lado(dw->getItem(i, "debe"));
        const rt::Decimal haber = lado(dw->getItem(i, "haber"));
        QString l = dw->getItem(i, "cuenta").toString().trimmed();
        // The debit is also written when both sides are zero, so an empty line appears as "D 0.00"
        // and does not vanish from the comparison.
        if (!debe.isZero() || haber.isZero())
            l += " D " + debe.rescaled(2)->toString();
        if (!haber.isZero())
            l += " H " + haber.rescaled(2)->toString();
        lineas << l;
    }
    // Each text starts with its account, so sorting makes the result independent of the order in
    // which the rows were added.
    lineas.sort();
    return lineas.join(", ");
}

// Debits less credits of the journal, exact.
rt::Decimal abierto(rt::DataWindow* dw) {
    // Starting from 0 with two decimals fixes the scale, so that a result can be compared as text
    // such as "-1000.00".
    rt::Decimal d = rt::Decimal::fromMantissa(0, 2);
    for (long i = 1; i <= dw->rowCount(); ++i) {
        const rt::Value debe = dw->getItem(i, "debe");
        const rt::Value haber = dw->getItem(i, "haber");
        // A null side is skipped, which is the same as adding zero.
        if (!debe.isNull())
            d = *d.add(debe.toDecimal());
        if (!haber.isNull())
            d = *d.sub(haber.toDecimal());
    }
    return d;
}

struct LadosCase {
    const char* name;
    const char* tipo;
    // "" for types tested without a NIT. It also decides whether an answer to the category
    // question is scripted.
    const char* nit;
    const char* lineas;     // the automatic lines of a total of 1,120.00
    const char* contraparte; // the line the user adds to balance: side and amount; "" none
};

class LadosPorTipo : public EncabezadoTest, public ::testing::WithParamInterface<LadosCase> {};

// Runs the whole path: the total writes the automatic lines, the test adds the balancing line a
// user would type, the document is saved, and the stored rows are read back to prove that they
// balance.
TEST_P(LadosPorTipo, ElTotalEscribeCadaLineaDeSuLadoYElAsientoCuadra) {
    const LadosCase& c = GetParam();
    ASSERT_TRUE(nuevo(c.tipo));
    if (*c.nit)
        w->dw_1->setItem(1, "nit", rt::Value(QString(c.nit)));
    w->dw_1->setItem(1, "descripcion", rt::Value(QString("Prueba de lados")));
    // Types with a NIT in the table are those that split IVA, and only they ask for the category
    // column.
    const bool conIva = *c.nit != 0;
    if (conIva)
        opcion(1);
    ASSERT_EQ(escribir("valor", "1120"), 1);
    EXPECT_EQ(asiento(w->dw_2), c.lineas);
    for (long i = 1; i <= w->dw_2->rowCount(); ++i) {
        // The signed quantity must equal debit less credit on each line: 120.00 in debit is 120,
        // 50.00 in credit is -50.
        const rt::Value q = w->dw_2->getItem(i, "cantidad");
        const rt::Decimal debe = w->dw_2->getItem(i, "debe").isNull()
                                     ? rt::Decimal()
                                     : w->dw_2->getItem(i, "debe").toDecimal();
        const rt::Decimal haber = w->dw_2->getItem(i, "haber").isNull()
                                      ? rt::Decimal()
                                      : w->dw_2->getItem(i, "haber").toDecimal();
        EXPECT_EQ(q.toDecimal(), *debe.sub(haber)) << "línea " << i;
        // Shown with its account's name, as a line whose account was typed.
        EXPECT_FALSE(w->dw_2->getItem(i, "nombre_de_la_cuenta").toString().trimmed().isEmpty())
            << "línea " << i;
    }
    // The user's line takes what is open, on the side the document's nature gives it.
    const rt::Decimal falta = abierto(w->dw_2);
    const QString contraparte = QString(c.contraparte);
    // Journal types write no lines, so there is nothing to balance and the test ends here without
    // saving.
    if (contraparte.isEmpty()) {
        EXPECT_TRUE(falta.isZero());
        return;
    }
    // A positive difference means debits exceed credits and calls for a credit. For a purchase,
    // 120 - 1070 - 50 = -1000 calls for "D 1000.00".
    const QString esperado = (falta.sign() > 0 ? "H " : "D ") + falta.abs().rescaled(2)->toString();
    EXPECT_EQ(esperado, contraparte);
    // Only one side gets an amount; the other is passed as nullptr. The temporary byte arrays live
    // until the call ends, so the pointers must not be kept in variables beforehand.
    agregarLinea("610103001", falta.sign() < 0 ? falta.abs().toString().toLatin1().constData()
                                               : nullptr,
                 falta.sign() > 0 ? falta.toString().toLatin1().constData() : nullptr);
    const long ultima = w->dw_2->rowCount();
    // The quantity has the opposite sign of what is open: with 1000 open in debit, the line is a
    // credit and its quantity is -1000.
    w->dw_2->setItem(ultima, "cantidad", rt::Value(-falta));
    // Types that apply ("CA", "PA") compare the total with their applications: none here,
    // saved all the same.
    if (w->is_modo_cxx_1.mid(1, 1) == "A")
        dialogs.answer("Alerta CxP/C 1");
    ASSERT_TRUE(w->wf_salvar());
    rt::Value debe, haber, cantidad, menor;
    // The figures come from the stored rows, not from the window. `minvalue` takes the smaller
    // side of a line and `min` the smallest of those, so a negative amount on a line with both
    // sides filled in would surface in `menor`.
    ASSERT_EQ(tr().selectInto("select sum(debe), sum(haber), sum(cantidad), "
                              "min(minvalue(debe, haber)) from detalles_de_diario "
                              "where idf_documento_contable = ?",
                              {w->dw_1->getItem(1, "id_documento_contable")},
                              {&debe, &haber, &cantidad, &menor}),
              0);
    EXPECT_EQ(debe.toDecimal(), haber.toDecimal());
    EXPECT_TRUE(cantidad.toDecimal().isZero());
    EXPECT_GE(menor.toDecimal().sign(), 0);
}

// Each counterpart follows from its automatic lines. A sales invoice leaves 1120 - 120 = 1000 open
// in debit, hence "H 1000.00"; its credit note swaps both sides and needs "D 1000.00". With no
// IVA, the receipt and the cheque need the full 1120.00 on the other side.
INSTANTIATE_TEST_SUITE_P(
    Demo, LadosPorTipo,
    ::testing::Values(
        // Sales: the customer debited on an invoice and a debit note, credited on a credit note.
        LadosCase{"factura_de_venta", "FV", "7361205-7", "110201001 D 1120.00, 210201001 H 120.00",
                  "H 1000.00"},
        LadosCase{"nota_de_credito_de_venta", "NCV", "7361205-7",
                  "110201001 H 1120.00, 210201001 D 120.00", "D 1000.00"},
        LadosCase{"nota_de_debito_de_venta", "NDV", "7361205-7",
                  "110201001 D 1120.00, 210201001 H 120.00", "H 1000.00"},
        // Purchases: the supplier credited by the total less the ISR withheld; the credit note
        // the reverse, ISR included.
        LadosCase{"factura_de_compra", "FCO", "6047319-3",
                  "110301001 D 120.00, 210101001 H 1070.00, 210202001 H 50.00", "D 1000.00"},
        LadosCase{"nota_de_credito_de_proveedor", "NCC", "6047319-3",
                  "110301001 H 120.00, 210101001 D 1070.00, 210202001 D 50.00", "H 1000.00"},
        // Bank: a receipt debits the bank, a cheque credits it.
        LadosCase{"recibo_de_caja", "RC", "", "110102001 D 1120.00", "H 1120.00"},
        LadosCase{"cheque", "CH", "", "110102001 H 1120.00", "D 1120.00"},
        // Journal types have no line of their own.
        LadosCase{"partida_de_diario", "PD", "", "", ""},
        LadosCase{"partida_de_depreciacion", "DEP", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A purchase debit note stores the sign its IVA line takes (+1), like the sales forms: the
// supplier is still credited, with the ISR beside it.
TEST_F(EncabezadoTest, LaNotaDeDebitoDeProveedorAbonaAlProveedor) {
    // Turns the supplier credit note into a debit note for this test, by changing its IVA form and
    // its sign.
    tr().execute("update documentos set forma_que_afecta_iva = '8', signo_contable = 1 "
                 "where idf_empresa = ? and abreviatura = 'NCC'",
                 {demo});
    // Committed before the document is created, so that the window finds the changed type.
    ASSERT_TRUE(tr().commit());
    ASSERT_TRUE(nuevo("NCC"));
    w->dw_1->setItem(1, "nit", rt::Value(QString("6047319-3")));
    opcion(1);
    ASSERT_EQ(escribir("valor", "1120"), 1);
    // The same lines as a purchase invoice, and the reverse of what the unchanged type gives in
    // the table above.
    EXPECT_EQ(asiento(w->dw_2), "110301001 D 120.00, 210101001 H 1070.00, 210202001 H 50.00");
    EXPECT_EQ(abierto(w->dw_2).toString(), "-1000.00");
}

// The base in cents and the IVA the rest, as the IVA books read the stored document.
struct RedondeoCase {
    const char* name;
    const char* total;
    // IVA as the view reports it, positive. The journal line of a sale is a credit, so its
    // quantity is this amount with a minus sign.
    const char* iva;
};

class RedondeoComoLaVista : public EncabezadoTest,
                            public ::testing::WithParamInterface<RedondeoCase> {};

// The same expected IVA is checked twice: on the journal line before saving, and in the view after
// saving. If either one rounded in its own way, the books and the journal would differ by a cent.
TEST_P(RedondeoComoLaVista, ElDiarioYLosLibrosDeIvaPartenIgual) {
    const RedondeoCase& c = GetParam();
    ASSERT_TRUE(nuevo("FV"));
    w->dw_1->setItem(1, "nit", rt::Value(QString("7361205-7")));
    w->dw_1->setItem(1, "descripcion", rt::Value(QString("Redondeo")));
    opcion(1);
    ASSERT_EQ(escribir("valor", c.total), 1);
    EXPECT_EQ(linea("210201001"), QString("-") + c.iva);
    // With only the customer and the IVA lines present, what is open is the base itself. It goes
    // to the credit side so that the document balances and can be saved.
    const rt::Decimal falta = abierto(w->dw_2);
    agregarLinea("610103001", nullptr, falta.toString().toLatin1().constData());
    w->dw_2->setItem(w->dw_2->rowCount(), "cantidad", rt::Value(-falta));
    ASSERT_TRUE(w->wf_salvar());
    rt::Value iva;
    ASSERT_EQ(tr().selectInto("select iva from v_documentos_contables "
                              "where id_documento_contable = ?",
                              {w->dw_1->getItem(1, "id_documento_contable")}, {&iva}),
              0);
    EXPECT_EQ(iva.toDecimal().rescaled(2)->toString(), c.iva);
}

// 1120.14 / 1.12 = 1000.125 rounds up to 1000.13, and the IVA is the remainder, 120.01; rounding
// the IVA on its own, 120.015, would give 120.02. Likewise 0.14 has a base of 0.13 and IVA of
// 0.01. The largest total checks that the cents survive with twelve digits before the point.
INSTANTIATE_TEST_SUITE_P(
    Totales, RedondeoComoLaVista,
    ::testing::Values(RedondeoCase{"medio_centavo", "1120.14", "120.01"},
                      RedondeoCase{"entero", "1120", "120.00"},
                      RedondeoCase{"centavos", "0.14", "0.01"},
                      RedondeoCase{"millones", "1234567.89", "132275.13"},
                      RedondeoCase{"monto_maximo", "999999999999.99", "107142857142.86"}),
    [](const auto& info) { return std::string(info.param.name); });

// A withholding under one cent that rounds to one is booked as stored.
TEST_F(EncabezadoTest, UnaRetencionDeUnCentavoSeAsientaComoSeGuarda) {
    ASSERT_TRUE(nuevo("FCO"));
    w->dw_1->setItem(1, "nit", rt::Value(QString("6047319-3")));
    opcion(1);
    // The base is 0.13 and 5 % of it is less than one cent, which rounds to 0.01. The supplier is
    // credited with 0.14 - 0.01 = 0.13, so the lines agree with the rounded withholding in the
    // header.
    ASSERT_EQ(escribir("valor", "0.14"), 1);
    EXPECT_EQ(valor("retencion_isr"), "0.01");
    EXPECT_EQ(linea("210202001"), "-0.01");
    EXPECT_EQ(linea("210101001"), "-0.13");
    EXPECT_EQ(linea("110301001"), "0.01");
}

// The ISR table in force at the document's date, not today's.
struct FechaIsrCase {
    const char* name;
    // ISO date, or "" for a document whose date is null.
    const char* fecha;
    const char* retencion;
};

class RetencionALaFecha : public EncabezadoTest,
                          public ::testing::WithParamInterface<FechaIsrCase> {};

// Each revision added is a single bracket from 0 with no upper limit and no fixed amount, so the
// withholding is simply the rate times the base of 1000.
TEST_P(RetencionALaFecha, UsaLaTablaVigenteEnLaFechaDelDocumento) {
    const FechaIsrCase& c = GetParam();
    // Revisions at 6 % from the middle of July 2024 and at 8 % from 2025.
    for (const auto& [desde, tasa] :
         {std::pair{QDate(2024, 7, 15), 6}, std::pair{QDate(2025, 1, 1), 8}})
        tr().execute("insert into tablas_retencion_isr (id_tabla_retencion_isr, regimen_isr, "
                     "vigente_desde, limite_inferior, limite_superior, importe_fijo, tasa) "
                     "values (gen_id(gen_llaves, 1), 'RET', ?, 0, null, 0, ?)",
                     {desde, tasa});
    // The tables must be committed before the document is created; a failed insert or commit stops
    // the test with the database's message.
    ASSERT_TRUE(tr().commit()) << qPrintable(tr().sqlErrText());
    ASSERT_TRUE(nuevo("FCO"));
    w->dw_1->setItem(1, "nit", rt::Value(QString("6047319-3")));
    if (*c.fecha)
        w->dw_1->setItem(1, "fecha", rt::Value(QDate::fromString(c.fecha, Qt::ISODate)));
    else
        w->dw_1->setItem(1, "fecha", rt::Value::null(rt::Value::Type::Date));
    // The date is already in place here, because the withholding is worked out when the total is
    // typed.
    opcion(1);
    ASSERT_EQ(escribir("valor", "1120"), 1);
    EXPECT_EQ(valor("retencion_isr"), c.retencion);
}

// With the revision starting on 15 July, the 10th still withholds 5 %, 50.00, and the 20th
// withholds 6 %, 60.00. A result of 80.00 would mean that the 2025 table had been picked, that is,
// the newest one and not the one in force.
INSTANTIATE_TEST_SUITE_P(
    Julio2024, RetencionALaFecha,
    ::testing::Values(FechaIsrCase{"antes_de_la_revision", "2024-07-10", "50.00"},
                      FechaIsrCase{"despues_de_la_revision", "2024-07-20", "60.00"},
                      // Without a date yet, the period's first day.
                      FechaIsrCase{"sin_fecha", "", "50.00"}),
    [](const auto& info) { return std::string(info.param.name); });

// `opciones_por_defecto` collects the default offered by each question. The first document is
// offered 1 and answers 3; the second, created afterwards, must be offered 3.
TEST_F(EncabezadoTest, LaColumnaDelTotalRecuerdaLaUltimaRespuestaEnOtraVentana) {
    ASSERT_TRUE(nuevo("FCO"));
    w->dw_1->setItem(1, "nit", rt::Value(QString("6047319-3")));
    opcion(3);
    ASSERT_EQ(escribir("valor", "500"), 1);
    EXPECT_EQ(w->dw_1->getItem(1, "combustibles").toDecimal(), rt::Decimal(500));
    EXPECT_TRUE(w->dw_1->getItem(1, "bienes").toDecimal().isZero());
    EXPECT_EQ(opciones_por_defecto, QList<int>{1});

    ASSERT_TRUE(nuevo("FCO"));
    w->dw_1->setItem(1, "nit", rt::Value(QString("6047319-3")));
    opcion(1);
    ASSERT_EQ(escribir("valor", "200"), 1);
    // The answer 1 given here does not alter this list: it holds what was offered, not what was
    // chosen.
    EXPECT_EQ(opciones_por_defecto, (QList<int>{1, 3}));
}

// The IVA form is overridden on the window after `nuevo`, so the type in the database is
// untouched. No answer is scripted, since the category question must not appear.
TEST_F(EncabezadoTest, SinFormaDeIvaNoPreguntaNiEscribeIva) {
    ASSERT_TRUE(nuevo("FCO"));
    w->is_forma_iva = "0";
    w->dw_1->setItem(1, "nit", rt::Value(QString("6047319-3")));
    ASSERT_EQ(escribir("valor", "300"), 1);
    EXPECT_TRUE(preguntas.isEmpty());
    // With no IVA and no withholding, the supplier is credited with the full total.
    EXPECT_EQ(linea("210101001"), "-300.00");
    EXPECT_EQ(linea("110301001"), "(ninguna)");
    // The retention is asked of the NIT's regime on a base of 0.
    EXPECT_TRUE(w->dw_1->getItem(1, "retencion_isr").toDecimal().isZero());
}

// Unlike the total, a typed withholding triggers no journal lines; it is just kept in the header.
TEST_F(EncabezadoTest, RetencionEscritaAManoSoloSeGuarda) {
    ASSERT_TRUE(nuevo("FCO"));
    EXPECT_EQ(escribir("retencion_isr", "12.50"), 1);
    EXPECT_EQ(valor("retencion_isr"), "12.50");
    EXPECT_EQ(w->dw_2->rowCount(), 0);
}

// --- the automatic lines ------------------------------------------------------------------------------

TEST_F(EncabezadoTest, LaLineaAutomaticaUsaLaUltimaFilaVaciaYConservaElOtroLado) {
    ASSERT_TRUE(nuevo("FCO"));
    // An empty row is added first, so that the automatic line has one to fill; the row count must
    // then stay at 1.
    const long vacia = w->dw_2->triggerEvent("ue_agregar_fila").toInt();
    ASSERT_EQ(vacia, 1);
    // A positive amount goes to the debit side and a negative one to the credit side.
    EXPECT_EQ(w->wf_linea_automatica_documento(rt::Decimal(100), "Uno"), 1);
    EXPECT_EQ(w->dw_2->rowCount(), 1);
    EXPECT_EQ(linea("210101001"), "100.00");
    // Another sign on the same line: it moves to the other side whole, the old side 0.
    EXPECT_EQ(w->wf_linea_automatica_documento(rt::Decimal(-30), "Dos"), 1);
    EXPECT_EQ(w->dw_2->rowCount(), 1);
    EXPECT_TRUE(w->dw_2->getItem(1, "debe").toDecimal().isZero());
    EXPECT_EQ(w->dw_2->getItem(1, "haber").toDecimal(), rt::Decimal(30));
    EXPECT_EQ(linea("210101001"), "-30.00");
    // Only the amount is replaced on an existing line. The description of the first call is kept,
    // so a later call does not overwrite it.
    EXPECT_EQ(w->dw_2->getItem(1, "descripcion").toString(), "Uno");
    // And back again.
    EXPECT_EQ(w->wf_linea_automatica_documento(rt::Decimal(45), "Tres"), 1);
    EXPECT_EQ(w->dw_2->getItem(1, "debe").toDecimal(), rt::Decimal(45));
    EXPECT_TRUE(w->dw_2->getItem(1, "haber").toDecimal().isZero());

    // Small amounts: what rounds to 0.00 leaves the journal alone; a cent is booked.
    EXPECT_EQ(w->wf_linea_automatica_iva(std::nullopt, *rt::Decimal::parse("0.004"), "I"), 1);
    // The IVA call returns 1 even when it writes nothing, while the ISR call below returns 0 in
    // that case. Callers cannot read both results the same way.
    EXPECT_EQ(linea("110301001"), "(ninguna)");
    EXPECT_EQ(w->wf_linea_automatica_iva(std::nullopt, *rt::Decimal::parse("0.01"), "I"), 1);
    EXPECT_EQ(linea("110301001"), "0.01");
    EXPECT_EQ(w->wf_linea_automatica_isr(cuenta("210202001"), *rt::Decimal::parse("0.004"), "R"),
              0);
    EXPECT_EQ(linea("210202001"), "(ninguna)");
    // One cent is the smallest amount that creates a line; the negative sign books it as a credit.
    EXPECT_EQ(w->wf_linea_automatica_isr(cuenta("210202001"), *rt::Decimal::parse("-0.01"), "R"),
              1);
    EXPECT_EQ(linea("210202001"), "-0.01");
    // A line the amount no longer reaches keeps no stale amount.
    EXPECT_EQ(w->wf_linea_automatica_isr(cuenta("210202001"), rt::Decimal(0), "R"), 0);
    // The existing line stays and is set to zero, although the call returned 0.
    EXPECT_EQ(linea("210202001"), "0.00");
}

// "VARIABLE" ignores the amount passed and takes what is open: -1120 + 120 leaves 1000 to debit.
// "FIJO" writes the amount passed, here 5, over the same line.
TEST_F(EncabezadoTest, ElComplementoVariableCuadraElAsiento) {
    ASSERT_TRUE(nuevo("FCO"));
    w->is_cuenta_complemento = cuenta("610103001");
    w->wf_linea_automatica_documento(rt::Decimal(-1120), "Docto");
    w->wf_linea_automatica_iva(std::nullopt, rt::Decimal(120), "IVA");
    EXPECT_EQ(w->wf_linea_automatica_complemento(rt::Decimal(5), "VARIABLE", "Gasto"), 1);
    EXPECT_EQ(linea("610103001"), "1000.00");
    EXPECT_EQ(w->wf_linea_automatica_complemento(rt::Decimal(5), "FIJO", "Gasto"), 1);
    EXPECT_EQ(linea("610103001"), "5.00");
    // When the balancing account is the document's own, both would share one line, so the call
    // returns 0.
    w->is_cuenta_complemento = w->is_cuenta_docto;
    EXPECT_EQ(w->wf_linea_automatica_complemento(rt::Decimal(5), "FIJO", "Gasto"), 0);
}

// The balancing line is summed in exact decimals, past the 15 digits of a double.
struct ComplementoCase {
    const char* name;
    // Signed amount of the document line; negative, so it is a credit.
    const char* documento;
    const char* iva;
    // What must be debited for the journal to close: the document's amount without its sign, less
    // the IVA.
    const char* complemento;
};

class ComplementoExacto : public EncabezadoTest,
                          public ::testing::WithParamInterface<ComplementoCase> {};

TEST_P(ComplementoExacto, CuadraAlCentavo) {
    const ComplementoCase& c = GetParam();
    ASSERT_TRUE(nuevo("FCO"));
    w->is_cuenta_complemento = cuenta("610103001");
    w->wf_linea_automatica_documento(*rt::Decimal::parse(c.documento), "Docto");
    w->wf_linea_automatica_iva(std::nullopt, *rt::Decimal::parse(c.iva), "IVA");
    // The 5 must have no effect, as "VARIABLE" works from the other lines.
    EXPECT_EQ(w->wf_linea_automatica_complemento(rt::Decimal(5), "VARIABLE", "Gasto"), 1);
    EXPECT_EQ(linea("610103001"), c.complemento);
    // Summing the lines again in exact decimals must give zero, not merely something close to it.
    EXPECT_TRUE(abierto(w->dw_2).isZero());
}

// 12345678901234.57 - 1322751310846.56 = 11022927590388.01. In the second case the result ends in
// .98, and a double of that size can only step by 2, so summing in floating point would lose the
// cents altogether.
INSTANTIATE_TEST_SUITE_P(
    Montos, ComplementoExacto,
    ::testing::Values(
        ComplementoCase{"catorce_digitos", "-12345678901234.57", "1322751310846.56",
                        "11022927590388.01"},
        ComplementoCase{"el_mayor", "-9999999999999999.99", "0.01", "9999999999999999.98"}),
    [](const auto& info) { return std::string(info.param.name); });

// In local currency the call succeeds without writing a line. In a foreign currency it needs an
// exchange account and returns -1 without one.
TEST_F(EncabezadoTest, ElDiferencialCambiarioLlevaLaDiferenciaDeLaTasa) {
    ASSERT_TRUE(nuevo("FCO"));
    EXPECT_EQ(w->wf_linea_automatica_diferencial_cambiario(rt::Decimal(100), "X"), 1);
    EXPECT_EQ(w->dw_2->rowCount(), 0); // local currency: nothing
    w->dw_1->setItem(1, "idf_moneda", rt::Value(QString("USD")));
    w->dw_1->setItem(1, "tasa_de_cambio", dec("7.75"));
    w->is_cuenta_cambio = QString();
    EXPECT_EQ(w->wf_linea_automatica_diferencial_cambiario(rt::Decimal(100), "X"), -1);
    w->is_cuenta_cambio = cuenta("610103001");
    EXPECT_EQ(w->wf_linea_automatica_diferencial_cambiario(rt::Decimal(100), "X"), 1);
    // 100 at a rate of 7.75 is 775.00 in local currency; the line carries only the difference from
    // the original amount, 775 - 100 = 675.
    EXPECT_EQ(linea("610103001"), "675.00");
}

} // namespace
