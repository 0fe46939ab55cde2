/*
 * Runs real programs such as sh and sleep through rt::Process and checks how each outcome is
 * reported: a normal exit code, a time-out, a crash or a failure to start. A second, table-driven
 * part checks how one command line string is split into program and arguments. The tests rely on a
 * Unix-like system with these tools on the path.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "runtime/sys/process.h"

namespace {

TEST(Process, ExitCodeOfTheProgram) {
    EXPECT_EQ(rt::Process::run("sh", {"-c", "exit 3"}), 3);
    EXPECT_EQ(rt::Process::run("true", {}, 5000), 0);
}

TEST(Process, ArgumentWithSpacesArrivesWhole) {
    // No shell between us and the program: the blank and the $ stay inside the argument.
    EXPECT_EQ(rt::Process::run("sh", {"-c", "test \"$1\" = 'C:\\Mis Backups $HOME'", "_",
                                      "C:\\Mis Backups $HOME"}),
              0);
}

TEST(Process, EnvironmentReachesTheProgram) {
    // Starting from the system environment keeps PATH and the other variables for the child, with
    // one added.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ISC_USER", "SYSDBA");
    EXPECT_EQ(rt::Process::run("sh", {"-c", "test \"$ISC_USER\" = SYSDBA"}, 5000, true, env), 0);
}

TEST(Process, TimeOutTerminatesOrLeavesRunning) {
    QElapsedTimer clock;
    clock.start();
    // The last argument decides what happens at the limit: true ends the program and gives
    // TimedOut, false leaves it alone and gives StillRunning.
    EXPECT_EQ(rt::Process::run("sleep", {"5"}, 200, true), rt::Process::TimedOut);
    // The program alone would take 5000 ms, so a result below 4000 shows that run did not wait for
    // its natural end.
    EXPECT_LT(clock.elapsed(), 4000);
    rt::Process p;
    ASSERT_TRUE(p.start("sleep", {"5"}));
    // An expired wait only reports false; the program goes on until terminate is called.
    EXPECT_FALSE(p.waitForFinished(100));
    EXPECT_TRUE(p.isRunning());
    p.terminate();
    EXPECT_FALSE(p.isRunning());
    // A program that was terminated has no exit code of its own to report.
    EXPECT_EQ(p.exitCode(), -1);
    EXPECT_EQ(rt::Process::run("sleep", {"1"}, 100, false), rt::Process::StillRunning);
}

// A program that started and died by a signal is told apart from one that could not start.
TEST(Process, CrashIsNotAStartFailure) {
    // $$ is the shell's own process id, so the program that was started is the one that dies.
    EXPECT_EQ(rt::Process::run("sh", {"-c", "kill -SEGV $$"}), rt::Process::Crashed);
    EXPECT_EQ(rt::Process::run("sh", {"-c", "exit 3"}), 3);
}

TEST(Process, ProgramThatDoesNotExistCannotStart) {
    EXPECT_EQ(rt::Process::run("programa_que_no_existe_tv", {}), rt::Process::CannotStart);
    EXPECT_EQ(rt::Process::run("/no/existe/gbak", {"-b"}), rt::Process::CannotStart);
    // A line of blanks holds no program name, which counts as a failure to start.
    EXPECT_EQ(rt::Process::runCommandLine("   "), rt::Process::CannotStart);
}

// The name becomes the suffix of the generated test, so it must be unique and use only letters and
// digits.
struct SplitCase {
    const char* name;
    const char* line;
    QStringList expected;
};

class CommandLine : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CommandLine, SplitsByThePlatformsQuotingRules) {
    EXPECT_EQ(rt::Process::splitCommandLine(QString::fromUtf8(GetParam().line)),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CommandLine,
    ::testing::Values(SplitCase{"Plain", "gbak -b -v db.fdb", {"gbak", "-b", "-v", "db.fdb"}},
                      SplitCase{"QuotedProgramKeepsBackslashes",
                                "\"C:\\Program Files\\Firebird\\gbak.exe\" -b",
                                {"C:\\Program Files\\Firebird\\gbak.exe", "-b"}},
                      SplitCase{"QuotedArgument",
                                "gbak \"C:\\Mis Backups\\a.fbk\"",
                                {"gbak", "C:\\Mis Backups\\a.fbk"}},
                      SplitCase{"EscapedQuote", "p a\\\"b", {"p", "a\"b"}},
                      SplitCase{"BackslashesBeforeQuote", "p \"a\\\\\" b", {"p", "a\\", "b"}},
                      SplitCase{"DoubledQuoteInsideQuotes", "p \"a\"\"b\"", {"p", "a\"b"}},
                      SplitCase{"EmptyQuotedArgument", "p \"\" x", {"p", "", "x"}},
                      SplitCase{"TabsAndRuns", "  p\t\ta  ", {"p", "a"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
