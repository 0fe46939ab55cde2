/*
 * Sends synthetic key events to Qt widgets and checks which keys the runtime then reports as held,
 * followed by shorter checks of opening addresses, clipboard text, help page lookup, random
 * numbers and environment queries. Key presses and releases go through the test drivers into one
 * shared KeyState instance, which keyDown then reads. Because that state, the shell opener and the
 * help folder outlive a single test, fixtures and test endings reset them. The shell tests install
 * an opener that only records, so no external program is launched.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QFile>

#include "runtime/sys/clipboard.h"
#include "runtime/sys/environment.h"
#include "runtime/sys/help.h"
#include "runtime/sys/key_state.h"
#include "runtime/sys/shell.h"
#include "runtime/test/drivers.h"
#include "runtime/ui/keys.h"

namespace {

using rt::keyDown;
namespace vk = rt::vk;

class KeyStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The instance is shared by the whole process, so a key left down by an earlier test would
        // read as held in the next.
        rt::KeyState::instance().clear();
        edit.show();
    }
    QLineEdit edit;
};

TEST_F(KeyStateTest, HeldKeysAreSeenUntilReleased) {
    rt::test::keyPress(&edit, vk::Control);
    // KeyA is 65, so this is 70, the plain number the checks below use.
    rt::test::keyPress(&edit, vk::KeyA + 5, Qt::ControlModifier); // F
    EXPECT_TRUE(keyDown(vk::Control));
    EXPECT_TRUE(keyDown(70));
    EXPECT_FALSE(keyDown(vk::Shift));
    rt::test::keyRelease(&edit, 70, Qt::ControlModifier);
    EXPECT_FALSE(keyDown(70));
    EXPECT_TRUE(keyDown(vk::Control));
    // The release event still names Control among its modifiers, yet the key must read as up.
    rt::test::keyRelease(&edit, vk::Control, Qt::ControlModifier);
    EXPECT_FALSE(keyDown(vk::Control));
}

TEST_F(KeyStateTest, KeypadDigitsAreNotMainDigits) {
    // Keypad 5 is 101 and the 5 of the main row is 53. Both type the same character, so state kept
    // by character would mix them up.
    rt::test::keyPress(&edit, vk::Numpad0 + 5);
    EXPECT_TRUE(keyDown(101));
    EXPECT_FALSE(keyDown(53));
    rt::test::keyRelease(&edit, vk::Numpad0 + 5);
    rt::test::keyPress(&edit, 53);
    EXPECT_TRUE(keyDown(53));
    EXPECT_FALSE(keyDown(101));
    rt::test::keyRelease(&edit, 53);
}

TEST_F(KeyStateTest, ReleaseInsideAModalDialogIsSeen) {
    rt::test::keyPress(&edit, vk::Shift);
    rt::test::keyPress(&edit, vk::F1 + 10, Qt::ShiftModifier); // F11
    QDialog dialog;
    QLineEdit inDialog(&dialog);
    dialog.show();
    // The presses went to edit, but the releases arrive at a field of another window. Held keys
    // must therefore be tracked across widgets, not per widget. F1 + 10 is 122.
    rt::test::keyRelease(&inDialog, vk::F1 + 10, Qt::ShiftModifier);
    rt::test::keyRelease(&inDialog, vk::Shift, Qt::ShiftModifier);
    EXPECT_FALSE(keyDown(122));
    EXPECT_FALSE(keyDown(vk::Shift));
}

// A key that opens a modal window is released while the window it was pressed in is blocked:
// the platform never delivers that release, so it must not stay down (every later key would
// read as F9 still held and open the chooser again).
TEST_F(KeyStateTest, AKeyWhoseReleaseAModalWindowSwallowedIsNotHeldAfterwards) {
    rt::test::keyPress(&edit, vk::Shift);
    rt::test::keyPress(&edit, vk::F1 + 8, Qt::ShiftModifier); // F9, its release never comes
    ASSERT_TRUE(keyDown(vk::F1 + 8));
    {
        QDialog chooser;
        chooser.setWindowModality(Qt::ApplicationModal);
        chooser.show();
        // Showing the dialog can leave events queued; they are run before the state is checked.
        QCoreApplication::processEvents();
        EXPECT_FALSE(keyDown(vk::F1 + 8));
        EXPECT_TRUE(keyDown(vk::Shift)); // modifiers come back with every key anyway
        // No release follows: the dialog is destroyed at the end of this block with F2 still down,
        // which tests the closing side of the same rule.
        rt::test::keyPress(&chooser, vk::F1 + 1, Qt::ShiftModifier); // F2 held as it closes
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(keyDown(vk::F1 + 1));
    // An unrelated key pressed with Shift must not bring F9 back.
    rt::test::keyPress(&edit, 53, Qt::ShiftModifier);
    EXPECT_FALSE(keyDown(vk::F1 + 8));
    // Shift and 53 were not released, so the state is emptied here.
    rt::KeyState::instance().clear();
}

TEST_F(KeyStateTest, TwoModifiersAndALetterTogether) {
    rt::test::keyPress(&edit, vk::Control);
    rt::test::keyPress(&edit, vk::Shift, Qt::ControlModifier);
    rt::test::keyPress(&edit, 80, Qt::ControlModifier | Qt::ShiftModifier); // P
    EXPECT_TRUE(keyDown(vk::Control) && keyDown(vk::Shift) && keyDown(80));
    rt::KeyState::instance().clear();
}

class ShellOpen : public ::testing::Test {
protected:
    void SetUp() override {
        // setShellOpener hands back the opener it replaces, kept for TearDown. The lambda captures
        // the fixture, so it must be uninstalled before the fixture is destroyed.
        previous = rt::setShellOpener([this](const QUrl& u) {
            opened << u.toString();
            return true;
        });
    }
    void TearDown() override { rt::setShellOpener(previous); }
    QStringList opened;
    rt::ShellOpener previous;
};

TEST_F(ShellOpen, WebAddressesAndLocalFilesOnly) {
    QTemporaryDir dir;
    QFile f(dir.filePath("reporte.pdf"));
    // An empty file is enough, since only its existence matters: the missing no_existe.pdf is
    // refused below.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(rt::shellOpen("https://portal.sat.gob.gt/portal/"), 1);
    EXPECT_EQ(rt::shellOpen("http://127.0.0.1:8080/x"), 1);
    EXPECT_EQ(rt::shellOpen(dir.filePath("reporte.pdf")), 1);
    EXPECT_EQ(rt::shellOpen("javascript:alert(1)"), -1);
    EXPECT_EQ(rt::shellOpen("mailto:a@b.gt"), -1);
    EXPECT_EQ(rt::shellOpen("ftp://servidor/archivo"), -1);
    EXPECT_EQ(rt::shellOpen(dir.filePath("no_existe.pdf")), -1);
    // An accepted scheme is not enough when no host follows it.
    EXPECT_EQ(rt::shellOpen("https://"), -1);
    // Five of the eight calls were refused and must not have reached the opener. The last one
    // accepted was the local path, handed over as a file URL.
    EXPECT_EQ(opened.size(), 3);
    EXPECT_TRUE(opened.last().startsWith("file://"));
}

TEST(Clipboard, PlainTextReplacesTheClipboard) {
    rt::setClipboardText("cuenta\tdebe\n1101\t10.00");
    EXPECT_EQ(rt::clipboardText(), "cuenta\tdebe\n1101\t10.00");
}

TEST(Help, TopicsMapToPagesAndMissingOnesToTheIndex) {
    QTemporaryDir dir;
    // The folder is the help file's base name in lower case, without its extension.
    QDir(dir.path()).mkpath("torvenpcv2");
    for (const char* name : {"torvenpcv2/index.html", "torvenpcv2/topic_12.html"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html></html>");
    }
    rt::setHelpFolder(dir.path());
    EXPECT_TRUE(rt::helpPage("TorvenPCv2.chm", rt::HelpKind::Topic, 12).endsWith("topic_12.html"));
    EXPECT_TRUE(rt::helpPage("TorvenPCv2.chm", rt::HelpKind::Topic, 99).endsWith("index.html"));
    // The directory part and the case of the name are ignored, and a call without a topic leads to
    // the index.
    EXPECT_TRUE(rt::helpPage("C:\\Ayuda\\TORVENPCV2.CHM").endsWith("index.html"));
    EXPECT_EQ(rt::helpPage("otro.chm"), "");
    EXPECT_EQ(rt::showHelp("otro.chm"), -1);
    // The temporary folder disappears with this test, so the shared setting must not keep pointing
    // to it.
    rt::setHelpFolder({});
}

TEST(Environment, RandInRangeAndInitialFolder) {
    // The range is 1 to 256 with both ends included, not 0 to 255.
    rt::randomize(7);
    for (int i = 0; i < 200; ++i) {
        const int r = rt::rand(256);
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 256);
    }
    EXPECT_FALSE(rt::initialDirectory().isEmpty());
    EXPECT_FALSE(rt::fileExists(""));
    EXPECT_GT(rt::environment().screenWidth, 0);
}

} // namespace
