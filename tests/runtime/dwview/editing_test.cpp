/*
 * Exercises editing in a data window: typed or set text is accepted or refused, the focus moves by
 * key and mouse, and events report it. The fixture fills three new rows and leaves the edit
 * control on codigo in row 1, where the tests start. Text in the edit control reaches the row when
 * it is accepted, by acceptText(), a focus move or update(); a refused text goes through itemerror
 * and leaves the stored value as it was. The dialog a refusal shows must be scripted before the
 * step that causes it.
 */
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QLineEdit>

#include "runtime/dw/render.h"
#include "tests/runtime/dwview/dwview_support.h"

namespace rt {
namespace {

// d_vista_edicion with three rows, row 1 current on "codigo".
class Editing : public test::ShownDataWindow {
protected:
    void SetUp() override {
        ShownDataWindow::SetUp();
        ASSERT_EQ(dw->setDataObject("d_vista_edicion"), 1);
        // insertRow(0) appends and returns the new row's number, so the list holds 1 Quetzal and 2
        // Dólar. The rows below store 1 and show Quetzal.
        if (DataStore* monedas = dw->getChild("moneda")) {
            monedas->setItem(monedas->insertRow(0), "id", Value(1));
            monedas->setItem(1, "nombre", Value("Quetzal"));
            monedas->setItem(monedas->insertRow(0), "id", Value(2));
            monedas->setItem(2, "nombre", Value("Dólar"));
        }
        for (int i = 1; i <= 3; ++i) {
            const long r = dw->insertRow(0);
            dw->setItem(r, "codigo", Value(QStringLiteral("C%1").arg(i)));
            dw->setItem(r, "nombre", Value(QStringLiteral("nombre %1").arg(i)));
            dw->setItem(r, "monto", Value(Decimal(10)));
            dw->setItem(r, "activo", Value("S"));
            dw->setItem(r, "moneda", Value(1));
        }
        ASSERT_EQ(dw->setRow(1), 1);
        ASSERT_EQ(dw->setColumn("codigo"), 1);
        dw->setFocus();
    }
    // Ask again after a move instead of keeping the pointer: the control can change with the
    // column and is null where the column is protected.
    QWidget* edit() { return dw->editWidget(); }
};

// A drop-down column shows its display value once its list has rows, also when it was drawn
// before the list was filled.
using DropDown = test::ShownDataWindow;

TEST_F(DropDown, ShowsTheDisplayValueOnceItsListArrives) {
    ASSERT_EQ(dw->setDataObject("d_vista_edicion"), 1);
    const long r = dw->insertRow(0);
    dw->setItem(r, "moneda", Value(2));
    const int columna = dw->store().columnNumber("moneda");
    // The list is still empty, so there is no display value and the stored 2 is shown. Asking here
    // also lets the renderer see the old state, which must not stick once the list has rows.
    EXPECT_EQ(dw->renderer().editText(columna, r), QStringLiteral("2"));
    DataStore* monedas = dw->getChild("moneda");
    ASSERT_NE(monedas, nullptr);
    monedas->setItem(monedas->insertRow(0), "id", Value(2));
    monedas->setItem(1, "nombre", Value("Dólar"));
    EXPECT_EQ(dw->renderer().editText(columna, r), QStringLiteral("Dólar"));
}

struct ChangedCase {
    const char* name;
    int itemChanged;    // what the handler answers
    const char* stored; // codigo afterwards
    int column;         // current column afterwards
    bool errorShown;    // the standard message of the itemerror path
};

class ItemChangedCodes : public Editing, public ::testing::WithParamInterface<ChangedCase> {};

TEST_P(ItemChangedCodes, TypingThenTab) {
    const ChangedCase& c = GetParam();
    QStringList seen;
    dw->on("itemchanged", [&](const Args& a) {
        seen << QStringLiteral("%1|%2|%3").arg(a[0].toString(), a[1].toString(), a[2].toString());
        // With code 2 the handler stores a value itself; the typed text is dropped and PUESTO
        // stays.
        if (c.itemChanged == 2)
            dw->setItem(1, "codigo", Value("PUESTO"));
        return Value(c.itemChanged);
    });
    if (c.errorShown)
        dialogs.answer("Valor no válido");
    ASSERT_NE(edit(), nullptr);
    // codigo holds C1; selecting it all lets the typing replace it, where AB1 would otherwise be
    // added to it. The cast relies on codigo being edited in a QLineEdit.
    static_cast<QLineEdit*>(edit())->selectAll();
    test::typeText(edit(), "AB1");
    test::pressKey(edit(), Qt::Key_Tab);
    EXPECT_EQ(seen, QStringList{"1|codigo|AB1"});
    EXPECT_EQ(dw->getItem(1, "codigo").toString(), c.stored);
    EXPECT_EQ(dw->getColumn(), c.column);
    EXPECT_EQ(dialogs.wasShown("Valor no válido"), c.errorShown);
    if (c.itemChanged == 1) {
        EXPECT_EQ(dw->getText(), "AB1"); // the typed text stays for the user to mend
    }
}

// 0 stores AB1 and moves on to column 2. 1 refuses: C1 stays, so does the focus, and the standard
// message appears. 2 also discards the typed text but moves on without a message.
INSTANTIATE_TEST_SUITE_P(DataWindow, ItemChangedCodes,
                         ::testing::Values(ChangedCase{"acepta", 0, "AB1", 2, false},
                                           ChangedCase{"rechaza_y_conserva_foco", 1, "C1", 1, true},
                                           ChangedCase{"rechaza_texto_guarda_el_del_codigo", 2,
                                                       "PUESTO", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Editing, UnchangedTextRaisesNothingAndItemChangedCanBeFiredByName) {
    record({"itemchanged"});
    test::pressKey(edit(), Qt::Key_Tab);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(dw->getColumnName(), "nombre");
    // Fired by name the handler gets no arguments and reads the control.
    dw->triggerEvent("itemchanged");
    EXPECT_EQ(log, QStringList{"itemchanged()"});
}

struct BadInput {
    const char* name;
    const char* column;
    const char* text;
    const char* message; // part of the standard message
};

class RefusedInput : public Editing, public ::testing::WithParamInterface<BadInput> {};

TEST_P(RefusedInput, GoesThroughItemErrorAndKeepsTheOldValue) {
    const BadInput& c = GetParam();
    ASSERT_EQ(dw->setColumn(c.column), 1);
    const Value before = dw->getItem(1, c.column);
    QStringList errors;
    // Returning 0 asks for the standard message, which the scripted answer below then closes.
    dw->on("itemerror", [&](const Args& a) {
        errors << a[1].toString() + "|" + a[2].toString();
        return Value(0);
    });
    record({"itemchanged"});
    dialogs.answer(QString::fromUtf8(c.message));
    ASSERT_EQ(dw->setText(QString::fromUtf8(c.text)), 1);
    EXPECT_EQ(dw->acceptText(), -1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QString::fromLatin1(c.column) + "|"));
    EXPECT_TRUE(log.isEmpty()) << "itemchanged must not see a refused value";
    EXPECT_EQ(dw->getItem(1, c.column), before);
    EXPECT_EQ(dw->getColumnName(), c.column);
    // Column 0 asks for the status of the row as a whole. The fixture's rows are new with values
    // set, and a refusal leaves that unchanged.
    EXPECT_EQ(dw->getItemStatus(1, 0), ItemStatus::NewModified);
}

// The refusals come from different rules: 31/02/2024 fits the date pattern but February has no day
// 31, ABCDEF has six characters where five are allowed, and 1-23-4567 has one digit more than
// 1-23-456, which the mask accepts.
INSTANTIATE_TEST_SUITE_P(
    DataWindow, RefusedInput,
    ::testing::Values(BadInput{"fecha_imposible", "fecha", "31/02/2024", "no es una fecha válida"},
                      BadInput{"letras_en_monto", "monto", "12abc", "no es un número válido"},
                      BadInput{"sobre_el_limite", "codigo", "ABCDEF", "el máximo es 5"},
                      BadInput{"pegado_de_varias_lineas", "nombre", "uno\ndos", "varias líneas"},
                      BadInput{"cuenta_fuera_de_formato", "cuenta", "1-23-4567",
                               "no tiene el formato"},
                      BadInput{"fuera_de_la_lista", "tipo", "Otro", "no está en la lista"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TypedNumber {
    const char* name;
    bool masked;
    const char* text;
    const char* stored; // nullptr: refused, monto keeps 10.00
};

class TypedNumbers : public Editing, public ::testing::WithParamInterface<TypedNumber> {};

// A decimal comma typed by an accountant was read as a thousands separator: "2,50" became 250.
TEST_P(TypedNumbers, CommaOnlyBetweenGroupsOfThree) {
    const TypedNumber& c = GetParam();
    if (!c.masked) {
        ASSERT_EQ(dw->modify("monto.edit.style='edit'"), "");
    }
    ASSERT_EQ(dw->setColumn("monto"), 1);
    int itemErrors = 0;
    // The comma operator counts the call and then returns Value(0), the answer that shows the
    // standard message.
    dw->on("itemerror", [&](const Args&) { return ++itemErrors, Value(0); });
    if (!c.stored)
        dialogs.answer("Valor no válido");
    ASSERT_EQ(dw->setText(QString::fromLatin1(c.text)), 1);
    EXPECT_EQ(dw->acceptText(), c.stored ? 1 : -1);
    EXPECT_EQ(dw->getItem(1, "monto").toString(), c.stored ? c.stored : "10.00");
    EXPECT_EQ(itemErrors, c.stored ? 0 : 1);
    EXPECT_EQ(dialogs.wasShown("Valor no válido"), !c.stored);
}

// In 2,50 two digits follow the comma, so it cannot separate thousands and the text is refused
// instead of becoming 250. 1.000,50 fails for the same reason. In 1,500.50 the comma stands before
// a group of three and the value is 1500.50.
INSTANTIATE_TEST_SUITE_P(
    DataWindow, TypedNumbers,
    ::testing::Values(TypedNumber{"mascara_coma_decimal", true, "2,50", nullptr},
                      TypedNumber{"mascara_coma_decimal_miles", true, "1500,50", nullptr},
                      TypedNumber{"mascara_miles", true, "1,500.50", "1500.50"},
                      TypedNumber{"edicion_coma_decimal", false, "2,50", nullptr},
                      TypedNumber{"edicion_europeo", false, "1.000,50", nullptr},
                      TypedNumber{"edicion_miles", false, "1,500.50", "1500.50"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Editing, ItemErrorAnswersSilenceAcceptOrLetFocusMove) {
    int answerCode = 1;
    dw->on("itemerror", [&](const Args&) { return Value(answerCode); });
    ASSERT_EQ(dw->setColumn("fecha"), 1);
    dw->setText("99/99/2024");
    EXPECT_EQ(dw->acceptText(), -1); // 1: refused without a message
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // After answer 1 the refused text is still in the edit control, so acceptText() meets it a
    // second time. With 3 it returns 1, yet nothing is stored: fecha remains null.
    answerCode = 3; // 3: refused silently, the old value back in the edit
    EXPECT_EQ(dw->acceptText(), 1);
    EXPECT_EQ(dw->getText(), "");
    EXPECT_TRUE(dw->getItem(1, "fecha").isNull());
}

TEST_F(Editing, MaskedTextIsStoredAsItsValue) {
    ASSERT_EQ(dw->setColumn("fecha"), 1);
    dw->setText("15/03/2024");
    ASSERT_EQ(dw->acceptText(), 1);
    EXPECT_EQ(dw->getItem(1, "fecha").toDate(), QDate(2024, 3, 15));
    ASSERT_EQ(dw->setColumn("monto"), 1);
    // The comma is dropped and the value takes the two decimals of the column, 1234.50; the mask
    // then shows it grouped again.
    dw->setText("1,234.5");
    ASSERT_EQ(dw->acceptText(), 1);
    EXPECT_EQ(dw->getItem(1, "monto").toString(), "1234.50");
    EXPECT_EQ(dw->getText(), "1,234.50");
    ASSERT_EQ(dw->setColumn("cuenta"), 1);
    // The dashes belong to the mask: 123456 is stored and 1-23-456 shown.
    dw->setText("1-23-456");
    ASSERT_EQ(dw->acceptText(), 1);
    EXPECT_EQ(dw->getItem(1, "cuenta").toString(), "123456");
    EXPECT_EQ(dw->getText(), "1-23-456");
}

TEST_F(Editing, DropDownDataWindowStoresTheDataColumnAndShowsTheDisplay) {
    record({"itemchanged"});
    ASSERT_EQ(dw->setColumn("moneda"), 1);
    EXPECT_EQ(dw->getText(), "Quetzal");
    // The lower-case text still finds Dólar in the list. itemchanged and the row get its data
    // value 2, and the edit control shows the display text as the list writes it.
    dw->setText("dólar");
    ASSERT_EQ(dw->acceptText(), 1);
    EXPECT_EQ(log, QStringList{"itemchanged(1,moneda,2)"});
    EXPECT_EQ(dw->getItem(1, "moneda").toInt(), 2);
    EXPECT_EQ(dw->getText(), "Dólar");
    const int oi = dw->store().definition().objectIndex("moneda");
    EXPECT_EQ(dw->renderer().displayText(oi, 1), "Dólar");
    // The drop-down list box likewise keeps the data value of the chosen display.
    ASSERT_EQ(dw->setColumn("tipo"), 1);
    dw->setText("Crédito");
    ASSERT_EQ(dw->acceptText(), 1);
    EXPECT_EQ(dw->getItem(1, "tipo").toString(), "C");
}

TEST_F(Editing, ProtectOnIsRowNewSwitchesAfterResetUpdate) {
    ASSERT_EQ(dw->setColumn("clave"), 1);
    EXPECT_NE(edit(), nullptr) << "a new row may be keyed";
    // Resets the rows' status, so they no longer count as new and the protection applies at once,
    // without leaving the column.
    dw->resetUpdate();
    EXPECT_EQ(edit(), nullptr) << "a saved row's key is protected";
    // Tab skips the protected column: from "activo" it goes on to the next row.
    ASSERT_EQ(dw->setColumn("codigo"), 1);
    ASSERT_NE(edit(), nullptr);
    // Row 4 is new while the first three no longer are, so clave can be entered there: protection
    // is decided per row.
    EXPECT_EQ(dw->insertRow(0), 4);
    ASSERT_EQ(dw->setRow(4), 1);
    ASSERT_EQ(dw->setColumn("clave"), 1);
    EXPECT_NE(edit(), nullptr);
}

TEST_F(Editing, EnterMovesLikeTabOnlyWhenAsked) {
    test::pressKey(edit(), Qt::Key_Return);
    EXPECT_EQ(dw->getRow(), 2);
    EXPECT_EQ(dw->getColumnName(), "codigo");
    // Until now Enter went down to row 2 in the same column; from here it goes to the next column.
    dw->setEnterMovesLikeTab(true);
    test::pressKey(edit(), Qt::Key_Return);
    EXPECT_EQ(dw->getRow(), 2);
    EXPECT_EQ(dw->getColumnName(), "nombre");
    // The Enter event answering 1 suppresses the control's own Enter.
    dw->on("ue_enter", [](const Args&) { return Value(1); });
    test::pressKey(edit(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(dw->getColumnName(), "nombre");
}

TEST_F(Editing, TabFollowsTabOrderAndWrapsToTheNextRow) {
    QStringList order;
    dw->on("itemfocuschanged", [&](const Args& a) {
        order << a[0].toString() + ":" + a[1].toString();
        return Value();
    });
    ASSERT_EQ(dw->setColumn("activo"), 1);
    // setColumn above raised the event too; its entry is dropped so that order holds the key moves
    // alone.
    order.clear();
    test::pressKey(dw->widget(), Qt::Key_Tab); // clave (row is new)
    test::pressKey(edit(), Qt::Key_Tab);       // nota has tab order 0: next row
    test::pressKey(edit(), Qt::Key_Backtab);
    EXPECT_EQ(order, (QStringList{"1:clave", "2:codigo", "1:clave"}));
}

struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    const char* seen;
};

class KeyEvents : public Editing, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyEvents, CarryVirtualKeyAndFlags) {
    const KeyCase& c = GetParam();
    QString seen;
    dw->setKeyEventName("ue_teclas");
    dw->on("ue_teclas", [&](const Args& a) {
        seen = a[0].toString() + "/" + a[1].toString();
        return Value(1); // swallowed: the edit control never sees it
    });
    const QString before = dw->getText();
    // Just the 5 passes text with its key, as a printable key does. If the handler's 1 did not
    // stop it, the text of codigo would change.
    test::pressKey(edit(), c.key, c.mods, c.key == Qt::Key_5 ? QStringLiteral("5") : QString());
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(dw->getText(), before);
    EXPECT_EQ(dw->getColumnName(), "codigo");
}

// The codes are Windows virtual keys: 116 is F5, 9 Tab, 65 A. The keypad modifier adds no flag but
// selects the code, 101 against 53 for the same digit; Shift and Ctrl together give flags 3.
INSTANTIATE_TEST_SUITE_P(
    DataWindow, KeyEvents,
    ::testing::Values(KeyCase{"f5", Qt::Key_F5, Qt::NoModifier, "116/0"},
                      KeyCase{"tab", Qt::Key_Tab, Qt::NoModifier, "9/0"},
                      KeyCase{"ctrl_shift_a", Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier,
                              "65/3"},
                      KeyCase{"cinco_del_teclado_numerico", Qt::Key_5, Qt::KeypadModifier, "101/0"},
                      KeyCase{"cinco_principal", Qt::Key_5, Qt::NoModifier, "53/0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Editing, ClickReportsObjectBandAndRowThenMovesTheRow) {
    record({"clicked", "rowfocuschanged", "buttonclicked"});
    QWidget* surface = test::surfaceOf(*dw);
    const QRect cell = dw->cellRect(2, dw->store().columnNumber("nombre"));
    ASSERT_FALSE(cell.isEmpty());
    test::click(surface, cell.center());
    // clicked comes first and the row change after it. Of the arguments of clicked just the last
    // ones, row, name, type and band, are compared.
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[0].startsWith("clicked(")) << log[0].toStdString();
    EXPECT_TRUE(log[0].endsWith(",2,nombre,column,detail)")) << log[0].toStdString();
    EXPECT_EQ(log[1], "rowfocuschanged(2)");
    EXPECT_EQ(dw->getColumnName(), "nombre");

    log.clear();
    test::click(surface, QPoint(20, 6)); // the header text over "codigo"
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].endsWith(",0,codigo_t,text,header)")) << log[0].toStdString();

    log.clear();
    const int button = dw->store().definition().objectIndex("b_ver");
    // The object's rectangle gives the horizontal place of the button; the height comes from a
    // cell of row 3.
    const QRectF br = dw->renderer().object(button)->rect;
    const QRect row3 = dw->cellRect(3, 1);
    test::click(surface, QPoint(int(br.center().x()), row3.center().y()));
    // log.value(0) is compared with itself to check the rest of the list and its length; its
    // ending is checked next. value() gives an empty string if nothing was logged.
    EXPECT_EQ(log, (QStringList{log.value(0), "rowfocuschanged(3)", "buttonclicked(3,0,b_ver)"}));
    EXPECT_TRUE(log.value(0).endsWith(",3,b_ver,button,detail)"));
}

TEST_F(Editing, RightAndDoubleClicksReportTheObjectWithoutMovingTheRow) {
    record({"rbuttondown", "doubleclicked", "rowfocuschanged"});
    const QRect cell = dw->cellRect(2, dw->store().columnNumber("monto"));
    test::click(test::surfaceOf(*dw), cell.center(), Qt::RightButton);
    test::click(test::surfaceOf(*dw), cell.center(), Qt::LeftButton, true);
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[0].startsWith("rbuttondown(") && log[0].endsWith(",2,monto,column,detail)"));
    EXPECT_TRUE(log[1].startsWith("doubleclicked(") && log[1].endsWith(",2,monto,column,detail)"));
    EXPECT_EQ(dw->getRow(), 1);
}

TEST_F(Editing, CheckboxClickTogglesThroughItemChanged) {
    record({"itemchanged"});
    const QRect cell = dw->cellRect(1, dw->store().columnNumber("activo"));
    test::click(test::surfaceOf(*dw), cell.center());
    // activo starts at S. The click raises itemchanged with the other value, N, and stores it;
    // Space takes it back to S.
    EXPECT_EQ(log, QStringList{"itemchanged(1,activo,N)"});
    EXPECT_EQ(dw->getItem(1, "activo").toString(), "N");
    test::pressKey(dw->widget(), Qt::Key_Space);
    EXPECT_EQ(dw->getItem(1, "activo").toString(), "S");
}

TEST_F(Editing, RowsCopyAsTabSeparatedText) {
    const QStringList lines = dw->rowsText(true).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    // The header's text heads a column that has one; the others keep their names.
    EXPECT_TRUE(lines[0].startsWith("Código\tNombre\tfecha\tmonto")) << lines[0].toStdString();
    // fecha is null and becomes an empty field, hence the two tabs in a row.
    EXPECT_TRUE(lines[1].startsWith("C1\tnombre 1\t\t10.00\t")) << lines[1].toStdString();
}

} // namespace
} // namespace rt

namespace rt {
namespace {

TEST_F(Editing, ClearingARequiredColumnIsRefusedByAcceptText) {
    EXPECT_EQ(dw->modify("nombre.edit.required=yes"), "");
    ASSERT_EQ(dw->setColumn("nombre"), 1);
    QStringList errors;
    dw->on("itemerror", [&](const Args& a) {
        errors << a[0].toString() + "|" + a[1].toString();
        return Value(0);
    });
    dialogs.answer("Valor no válido");
    ASSERT_EQ(dw->setText(""), 1);
    EXPECT_EQ(dw->acceptText(), -1);
    EXPECT_EQ(errors, QStringList{"1|nombre"});
    EXPECT_TRUE(dialogs.wasShown("Valor no válido"));
    EXPECT_EQ(dw->getItem(1, "nombre").toString(), "nombre 1");
    // Update asks the edit control first and stops there, through the same path.
    dialogs.answer("Valor no válido");
    // No transaction was set on this window. The second entry in errors shows that -1 comes from
    // the edit control's check and not from a write.
    EXPECT_EQ(dw->update(), -1);
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(dw->getItem(1, "nombre").toString(), "nombre 1");
    // A value typed in makes it pass.
    ASSERT_EQ(dw->setText("otro"), 1);
    EXPECT_EQ(dw->acceptText(), 1);
    EXPECT_EQ(dw->getItem(1, "nombre").toString(), "otro");
}

} // namespace
} // namespace rt
