/*
 * Checks the pieces around dialogs and keyboard input: the scripted answers that stand in for
 * message and file boxes in tests, the translation of filter strings into Qt's form, the mapping
 * between Qt keys and virtual key codes, picture lookup and Qt's Spanish texts. Scripted answers
 * are queued first, then the ordinary rt:: dialog calls consume them, and an unexpected box or an
 * unused answer is itself a test failure. The filter tests also drive a real QFileDialog.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest/QTest>

#include "runtime/test/scripted_dialogs.h"
#include "runtime/ui/dialog_service.h"
#include "runtime/ui/file_dialog.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/pictures.h"
#include "runtime/ui/translations.h"

namespace {

TEST(ScriptedDialogs, AnswersByTitleOrTextAndRecordsEveryBox) {
    rt::test::ScriptedDialogs d;
    // The first answer matches a box by its title, the second by the start of its text, as that
    // box is titled "Alerta". Its answer 1 differs from the default button 3, so the default can't
    // be what comes back.
    d.answer("Confirme", 2).answer("¿Desea anular", 1);
    EXPECT_EQ(rt::messageBox("Confirme", "¿Guardar?", rt::Icon::Question, rt::Buttons::YesNo, 2),
              2);
    EXPECT_EQ(rt::messageBox("Alerta", "¿Desea anular el documento?", rt::Icon::Exclamation,
                             rt::Buttons::YesNoCancel, 3),
              1);
    ASSERT_EQ(d.shown().size(), 2);
    EXPECT_EQ(d.shown()[0].buttons, rt::Buttons::YesNo);
    EXPECT_EQ(d.shown()[0].defaultButton, 2);
    EXPECT_EQ(d.shown()[1].icon, rt::Icon::Exclamation);
    EXPECT_EQ(d.count("Confirme"), 1);
}

TEST(ScriptedDialogs, UnexpectedBoxFailsTheTestWithItsText) {
    rt::test::ScriptedDialogs d;
    // Passes only if the call raises exactly one non-fatal failure whose message contains the
    // given text, so the box's text must reach the report.
    EXPECT_NONFATAL_FAILURE(rt::messageBox("Error", "No hay conexión"), "No hay conexión");
}

TEST(ScriptedDialogs, UnusedAnswerFailsTheTest) {
    // The inner block matters: the failure is raised when d is destroyed, which must happen inside
    // the macro to be caught.
    EXPECT_NONFATAL_FAILURE(
        {
            rt::test::ScriptedDialogs d;
            d.answer("Nunca", 1);
        },
        "Nunca");
}

TEST(ScriptedDialogs, FileDialogFillsPathAndName) {
    rt::test::ScriptedDialogs d;
    // The last argument 0 plays a cancelled dialog, which the caller sees as the return value 0.
    d.answerFile("Exportar", "/tmp/reporte.pdf").answerFile("Abrir", "", 0);
    QString path, file;
    EXPECT_EQ(rt::getFileSaveName("Exportar", path, file, "pdf", "Archivos PDF,*.PDF"), 1);
    EXPECT_EQ(path, "/tmp/reporte.pdf");
    EXPECT_EQ(file, "reporte.pdf");
    EXPECT_EQ(rt::getFileOpenName("Abrir", path, file), 0);
    EXPECT_EQ(path, "/tmp/reporte.pdf"); // a cancel leaves them
}

TEST(DialogFilters, PlatformFilterSyntaxMatchesAnyCase) {
    // The input is pairs of description and pattern split by commas. The description keeps its own
    // parentheses and the pattern follows in a second pair, each letter written as a class of both
    // cases: XLS becomes [xX][lL][sS].
    EXPECT_EQ(rt::qtNameFilters("Archivos XLS (*.XLS),*.XLS"),
              QStringList{"Archivos XLS (*.XLS) (*.[xX][lL][sS])"});
    // Four parts between commas make two filters.
    EXPECT_EQ(
        rt::qtNameFilters("Archivos de Excel (*.xlsx),*.xlsx,Todos los archivos(*.*),*.*").size(),
        2);
    // The space after the comma doesn't end up in the pattern.
    EXPECT_EQ(rt::qtNameFilters("Archivos ejecutables, *.exe"),
              QStringList{"Archivos ejecutables (*.[eE][xX][eE])"});
}

// The save dialog as a user drives it: the kind of file picked in its list gives a name typed
// without extension that kind's extension ("Valores separados por comas" writes a .csv).
TEST(DialogFilters, TheKindOfFileChosenGivesTheExtension) {
    QFileDialog dialog;
    // Qt's own dialog is needed because a native one has no child widgets to find or send keys to.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    rt::FileDialogRequest r;
    r.save = true;
    r.extension = "txt";
    r.filter = "Texto delimitado por tabulaciones,*.txt,Valores separados por comas,*.csv,"
               "Todos los archivos,*.*";
    rt::prepareFileDialog(dialog, r);
    EXPECT_EQ(dialog.defaultSuffix(), "txt");
    // This is the object name Qt gives the file type list inside its dialog, hence the null check
    // before it is used.
    auto* tipos = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(tipos, nullptr);
    EXPECT_EQ(tipos->currentIndex(), 0);
    QTest::keyClick(tipos, Qt::Key_Down);
    EXPECT_EQ(tipos->currentIndex(), 1);
    EXPECT_EQ(dialog.defaultSuffix(), "csv");
    // "*.*" names no extension: the last one chosen stays.
    QTest::keyClick(tipos, Qt::Key_Down);
    EXPECT_EQ(dialog.defaultSuffix(), "csv");
    // A request whose extension is not the first filter's starts on its own filter.
    QFileDialog otro;
    otro.setOption(QFileDialog::DontUseNativeDialog);
    r.extension = "csv";
    rt::prepareFileDialog(otro, r);
    EXPECT_EQ(otro.findChild<QComboBox*>("fileTypeCombo")->currentIndex(), 1);
}

struct KeyCase {
    const char* name;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    int vk;
};

class VirtualKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(VirtualKeys, MapsQtKeysToVirtualKeyCodes) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(rt::virtualKey(c.qtKey, c.modifiers), c.vk);
    // Enter is left out of the way back because both Key_Return and Key_Enter give 13, so one code
    // can't return both.
    if (c.vk != rt::vk::Enter) {
        Qt::KeyboardModifiers pad;
        EXPECT_EQ(rt::qtKey(c.vk, &pad), c.qtKey);
        // The keypad flag is what tells equal Qt keys apart: Key_5 is 53 on the main row and 101
        // on the keypad.
        EXPECT_EQ(pad, c.modifiers & Qt::KeypadModifier);
    }
}

// The last argument names each case after its KeyCase, so names must be unique and hold only
// characters that gtest accepts.
INSTANTIATE_TEST_SUITE_P(
    Keys, VirtualKeys,
    ::testing::Values(KeyCase{"Tab", Qt::Key_Tab, {}, 9}, KeyCase{"Enter", Qt::Key_Return, {}, 13},
                      KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, 13},
                      KeyCase{"Escape", Qt::Key_Escape, {}, 27},
                      KeyCase{"MainDigit5", Qt::Key_5, {}, 53},
                      KeyCase{"KeypadDigit5", Qt::Key_5, Qt::KeypadModifier, 101},
                      KeyCase{"KeypadStar", Qt::Key_Asterisk, Qt::KeypadModifier, 106},
                      KeyCase{"KeypadSlash", Qt::Key_Slash, Qt::KeypadModifier, 111},
                      KeyCase{"LetterF", Qt::Key_F, {}, 70}, KeyCase{"F11", Qt::Key_F11, {}, 122},
                      KeyCase{"Down", Qt::Key_Down, {}, 40}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyFlags, ShiftAndCtrlOnlyAltLeftOut) {
    EXPECT_EQ(rt::keyFlags(Qt::ShiftModifier), 1);
    EXPECT_EQ(rt::keyFlags(Qt::ControlModifier), 2);
    // Shift adds 1 and Ctrl adds 2; Alt adds nothing, so all three together give 3.
    EXPECT_EQ(rt::keyFlags(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 3);
}

TEST(Pictures, StockNamesAnyCaseAndMissingFilesGiveNoError) {
    EXPECT_FALSE(rt::picture("Retrieve!").isNull());
    EXPECT_FALSE(rt::picture("custom044!").isNull());
    EXPECT_TRUE(rt::picture("graficas\\png\\no_existe.png").isNull());
    EXPECT_TRUE(rt::picture("").isNull());
}

} // namespace

// Qt's own dialogs speak Spanish when its translations are installed; a folder without them
// changes nothing.
TEST(QtTranslations, SpanishWhenPresentNothingWhenMissing) {
    QTemporaryDir vacio;
    EXPECT_FALSE(rt::loadQtTranslations(vacio.path()));
    // Without a translator for it, translate() returns the source text. This must run before the
    // Spanish file is loaded below.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(dir + "/qtbase_es.qm"))
        GTEST_SKIP() << "Qt's Spanish translations are not installed";
    ASSERT_TRUE(rt::loadQtTranslations());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
    // Installed translators apply to the whole process, so they are taken out here; otherwise
    // later tests would meet "Cancelar" where they expect "Cancel".
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}
