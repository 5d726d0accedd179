/*
 * Tests tessil::process, which starts a program with an argument list or one command-line text,
 * waits for it, and gathers its standard output and standard error into strings. runScript builds
 * a /bin/sh -c call so each test can shape the child's output, exit code, folder and environment.
 * The checks cover large output on both pipes, byte-exact capture, exit codes and signals, an
 * empty standard input, the working folder, argument passing without a shell, splitCommandLine
 * quoting, programs that cannot start, run, and the environment helpers.
 */
#include <tessil/process/process.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using tessil::filesystem::Path;
using tessil::process::execute;
using tessil::process::splitCommandLine;

/// Runs a shell script as the child: "sh -c script sh args...".
int runScript(const std::string& script,
              const std::vector<std::string>& args,
              std::string& out,
              std::string& err,
              const Path& folder = Path())
{
    // sh takes the word after the script as $0, so args become $1, $2 and so on, reachable as
    // "$@".
    std::vector<std::string> arguments = {"-c", script, "sh"};
    arguments.insert(arguments.end(), args.begin(), args.end());
    return execute(Path("/bin/sh"), arguments, folder, out, err);
}

/// Splits NUL-terminated texts.
std::vector<std::string> splitNul(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // Only parts ended by a NUL are returned and any text after the last NUL is dropped, which
    // fits printf '%s\0' output where every part ends with one.
    for (size_t end = text.find('\0'); end != std::string::npos; end = text.find('\0', start)) {
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

TEST(ProcessTest, MegabytesOnBothPipesArriveCompletely)
{
    // Standard error first: a reader that waited for standard output to end
    // would leave the child blocked on a full error pipe.
    std::string out = "before:";
    std::string err;
    // Output is appended to what the string already holds, so out keeps its "before:" prefix and
    // ends at 7 plus 2000000 bytes.
    const int code = runScript("yes err | head -c 3000000 >&2; yes out | head -c 2000000; exit 3", {}, out, err);
    EXPECT_EQ(code, 3);
    ASSERT_EQ(out.size(), 7u + 2000000u);
    ASSERT_EQ(err.size(), 3000000u);
    EXPECT_EQ(out.compare(0, 11, "before:out\n"), 0);
    EXPECT_EQ(err.compare(err.size() - 4, 4, "err\n"), 0) ;
}

TEST(ProcessTest, BytesAreKeptAsTheyAre)
{
    std::string out;
    std::string err;
    EXPECT_EQ(runScript("printf 'a\\r\\nb\\000c'; printf 'e\\r\\n' >&2", {}, out, err), 0);
    EXPECT_EQ(out, std::string("a\r\nb\0c", 6));
    EXPECT_EQ(err, "e\r\n");
}

TEST(ProcessTest, ExitCodesAndSignals)
{
    const struct Case {
        const char* script;
        int code;
    } cases[] = {{"exit 0", 0}, {"exit 1", 1}, {"exit 255", 255}, {"kill -TERM $$", 128 + 15}};
    for (const Case& c : cases) {
        std::string out;
        // This overload takes only the output string.
        EXPECT_EQ(execute(Path("/bin/sh"), std::vector<std::string>{"-c", c.script}, Path(), out), c.code)
            << c.script;
    }
}

TEST(ProcessTest, StandardInputIsEmpty)
{
    std::string out;
    std::string err;
    // cat returns at once, so the child's standard input reads as empty instead of waiting on this
    // process's input.
    EXPECT_EQ(runScript("cat; echo end", {}, out, err), 0);
    EXPECT_EQ(out, "end\n");
}

TEST(ProcessTest, WorkingFolderAndCurrentFolder)
{
    std::string out;
    std::string err;
    ASSERT_EQ(runScript("pwd -P", {}, out, err, Path("/")), 0);
    EXPECT_EQ(out, "/\n");
    out.clear();
    ASSERT_EQ(runScript("pwd -P", {}, out, err), 0);
    EXPECT_EQ(out, fs::canonical(fs::current_path()).string() + "\n");
    out.clear();
    // A folder that does not exist makes execute return -1 without writing any output.
    EXPECT_EQ(runScript("pwd", {}, out, err, Path("/no/such/folder")), -1);
    EXPECT_EQ(out, "");
    // A relative program path is taken from this process's folder, not the
    // child's.
    const std::string folder = "process_test_folder";
    fs::create_directory(folder);
    {
        std::ofstream script(folder + "/where");
        script << "#!/bin/sh\npwd -P\n";
    }
    // The script is made executable so it can be started directly, with no interpreter in the
    // argument list.
    fs::permissions(folder + "/where", fs::perms::owner_all);
    // An empty argument vector still runs the program.
    EXPECT_EQ(execute(Path(folder + "/where"), std::vector<std::string>{}, Path("/"), out), 0);
    fs::remove_all(folder);
    EXPECT_EQ(out, "/\n");
    out.clear();
    EXPECT_EQ(runScript("pwd", {}, out, err, Path("/no/such/folder")), -1);
    EXPECT_EQ(out, "");
}

TEST(ProcessTest, ArgumentsArriveVerbatim)
{
    const std::vector<std::string> args = {
        "with blank", "\"quoted\"", "semi;colon", "$(touch pwned)", "`touch pwned`", "", "back\\slash", "*",
    };
    std::string out;
    std::string err;
    // printf writes each argument followed by a NUL so splitNul can recover all of them exactly,
    // the empty one included.
    ASSERT_EQ(runScript("printf '%s\\0' \"$@\"", args, out, err), 0);
    EXPECT_EQ(splitNul(out), args);
    // No file named pwned appears, so no shell expanded $(...) or backticks in the arguments.
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST(ProcessTest, OneCommandLineTextIsSplitWithoutAShell)
{
    const struct Case {
        const char* text;
        // splitCommandLine splits on blanks and tabs; double quotes group text and are removed,
        // adjacent quoted and plain text join into one argument, an empty quoted pair gives an
        // empty argument, an unterminated quote runs to the end, and shell syntax passes through
        // as plain text.
        std::vector<std::string> arguments;
    } cases[] = {
        {"", {}},
        {"  a  b\tc ", {"a", "b", "c"}},
        {"\"with blank\" x", {"with blank", "x"}},
        {"-o \"a b\"c", {"-o", "a bc"}},
        {"\"\" x", {"", "x"}},
        {"$(id) `id` ; | > *", {"$(id)", "`id`", ";", "|", ">", "*"}},
        {"\"unterminated one", {"unterminated one"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splitCommandLine(c.text), c.arguments) << c.text;
    }
    std::string out;
    // The text overload splits its arguments by the same rules, so printf gets the format "%s|"
    // followed by "a b" and "$(x)" literally.
    ASSERT_EQ(execute(Path("printf"), std::string("\"%s|\" \"a b\" $(x)"), Path(), out), 0);
    EXPECT_EQ(out, "a b|$(x)|");
}

TEST(ProcessTest, ProgramThatCannotStartLeavesTheTextsAlone)
{
    // A missing absolute path, an unknown name, an existing file that cannot be executed and an
    // empty name each give -1 and leave out and err untouched.
    for (const char* program : {"/no/such/program", "no-such-program-anywhere", "/etc/hostname", ""}) {
        std::string out = "kept";
        std::string err = "kept too";
        EXPECT_EQ(execute(Path(program), std::string("x"), Path(), out, err), -1) << program;
        EXPECT_EQ(out, "kept");
        EXPECT_EQ(err, "kept too");
    }
}

TEST(ProcessTest, RunWaitsOrNot)
{
    // With the wait flag set, run returns the exit code; a program that cannot start gives -1.
    EXPECT_EQ(tessil::process::run(Path("/bin/sh"), "-c \"exit 4\"", Path(), true), 4);
    EXPECT_EQ(tessil::process::run(Path("/no/such/program"), "", Path(), true), -1);
}

TEST(ProcessTest, EnvironmentVariablesReachTheChild)
{
    tessil::process::setEnvironmentVariable("TESSIL_PROCESS_TEST", "a value");
    EXPECT_EQ(tessil::process::getEnvironmentVariable("TESSIL_PROCESS_TEST"), "a value");
    std::string out;
    std::string err;
    ASSERT_EQ(runScript("printf %s \"$TESSIL_PROCESS_TEST\"", {}, out, err), 0);
    EXPECT_EQ(out, "a value");
    ::unsetenv("TESSIL_PROCESS_TEST");
    // Reading an unset variable throws std::system_error unless a fallback value is given.
    EXPECT_THROW(tessil::process::getEnvironmentVariable("TESSIL_PROCESS_TEST"), std::system_error);
    EXPECT_EQ(tessil::process::getEnvironmentVariable("TESSIL_PROCESS_TEST", "fallback"), "fallback");
    // An empty name is rejected with std::system_error.
    EXPECT_THROW(tessil::process::setEnvironmentVariable("", "x"), std::system_error);
    EXPECT_EQ(tessil::process::getCurrentProcessId(), static_cast<int>(::getpid()));
}

} // namespace
