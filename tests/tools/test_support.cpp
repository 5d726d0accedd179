/*
 * Helpers for the tool tests: running a program and capturing its output, a temporary folder,
 * whole-file reads and writes, CastXML runs, and generated layout checks. The usual chain is that
 * layoutCheckProgram turns a description into C source, and compileBoth writes that source into a
 * TempDir and hands it to both compilers through runProcess. runProcess is the only place that
 * starts a child, so every tool and compiler run shares its conventions: an exit code of -1 when
 * the child did not end normally, and both outputs read in full.
 */
#include "test_support.h"

#include <ddl/dd/element_type_info.h>
#include <ddl/dd/type_info.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Handed to posix_spawnp so that the child inherits the test's environment, including the PATH
// used to find cc, c++ and castxml.
extern char** environ;

namespace tools_test {

ProcessResult runProcess(const std::vector<std::string>& argv)
{
    int out_pipe[2];
    int err_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input comes from /dev/null, so a child that reads input sees end of file at once
    // instead of waiting on the terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
    // The actions run in order, so these closes come after the dup2 calls; in the child, only
    // descriptors 1 and 2 then refer to the pipes.
    for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) {
        posix_spawn_file_actions_addclose(&actions, fd);
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        // The const_cast only meets the char* const[] signature; the strings live in argv until
        // the call returns.
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    // On failure, spawned is nonzero, the read loop is skipped, and the result keeps empty texts
    // and exit_code -1.
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write ends, or read would never return 0 and the loop below would
    // never end.
    close(out_pipe[1]);
    close(err_pipe[1]);
    ProcessResult result;
    // Both pipes are polled together, so a child that fills one pipe while the parent waits on the
    // other cannot stall both sides.
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    std::string* texts[2] = {&result.out, &result.err};
    int open_count = 2;
    while (spawned == 0 && open_count > 0) {
        if (poll(fds, 2, -1) < 0) {
            break;
        }
        for (int index = 0; index < 2; ++index) {
            // POLLHUP is included so that a pipe closed with nothing left is read once more,
            // returns 0 and is retired; poll ignores the -1 fd afterwards.
            if (fds[index].fd >= 0 && (fds[index].revents & (POLLIN | POLLHUP)) != 0) {
                char buffer[4096];
                const ssize_t count = read(fds[index].fd, buffer, sizeof buffer);
                if (count > 0) {
                    texts[index]->append(buffer, static_cast<size_t>(count));
                }
                else {
                    fds[index].fd = -1;
                    --open_count;
                }
            }
        }
    }
    close(out_pipe[0]);
    close(err_pipe[0]);
    if (spawned != 0) {
        return result;
    }
    int status = 0;
    // The wait comes only after both pipes reach end of file, so the child never blocks on a full
    // pipe that nobody drains.
    waitpid(pid, &status, 0);
    // A child killed by a signal reports -1, the same value as a failed spawn.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tools_test_XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer itself, so pattern then holds the created folder's
    // name.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code error;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(m_path, error);
}

std::string readFile(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    // A path that cannot be opened gives an empty string rather than an error.
    text << stream.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string dataFile(const std::string& name)
{
    return std::string(TEST_DATA_DIR) + "/" + name;
}

ProcessResult runCastXml(const std::string& header, const std::string& xml_file, bool as_c)
{
    // The "(" cc ")" group is the form CastXML uses for naming the compiler it emulates; as_c
    // switches the compiler id, the compiler and the -x language together.
    return runProcess({"castxml", "--castxml-output=1", as_c ? "--castxml-cc-gnu-c" : "--castxml-cc-gnu", "(",
                       as_c ? "cc" : "c++", ")", "-o", xml_file, "-x", as_c ? "c" : "c++", header});
}

std::string layoutCheckProgram(const ddl::dd::DataDefinition& definition, const std::string& header)
{
    std::ostringstream out;
    // CHECK becomes static_assert in C++ and _Static_assert in C, so one text serves both compiles
    // in compileBoth.
    out << "#include \"" << header << "\"\n#include <stddef.h>\n"
        << "#ifdef __cplusplus\n#define CHECK(e) static_assert(e, #e)\n"
        << "#else\n#define CHECK(e) _Static_assert(e, #e)\n#endif\n";
    for (const auto& entry : definition.getStructTypes()) {
        const auto* type_info = entry.second->getInfo<ddl::dd::TypeInfo>();
        // entry.first is used as a plain type name, so the header must declare a typedef for each
        // struct; for tQ with 8 bytes this writes "CHECK(sizeof(tQ) == 8);".
        out << "CHECK(sizeof(" << entry.first << ") == " << type_info->getTypeByteSize() << ");\n";
        for (const auto& element : entry.second->getElements()) {
            const auto* info = ddl::dd::getElementTypeInfo(*element);
            // Dynamic elements and those after them have no fixed offset, so only their struct's
            // size is checked.
            if (info->isDynamic() || info->isAfterDynamic()) {
                continue;
            }
            out << "CHECK(offsetof(" << entry.first << ", " << element->getName()
                << ") == " << info->getDeserializedBytePos().getValue() << ");\n";
        }
    }
    out << "int main(void) { return 0; }\n";
    return out.str();
}

std::vector<std::string> compileBoth(const TempDir& dir, const std::string& source_text)
{
    // The name is fixed, so each call writes over the previous check.c in that folder.
    const std::string source = dir.file("check.c");
    writeFile(source, source_text);
    std::vector<std::string> complaints;
    // -fsyntax-only is enough because the checks are static assertions; the C++ command needs -x
    // c++ because the file ends in .c.
    const std::vector<std::vector<std::string>> commands = {
        {"cc", "-std=c11", "-Wall", "-Wextra", "-Werror", "-fsyntax-only", "-I", dir.path().string(), source},
        {"c++", "-std=c++17", "-x", "c++", "-Wall", "-Wextra", "-Werror", "-fsyntax-only", "-I", dir.path().string(),
         source}};
    for (const auto& command : commands) {
        const ProcessResult result = runProcess(command);
        if (result.exit_code != 0) {
            // Each failing compiler adds one entry prefixed with its command name, so there are at
            // most two complaints.
            complaints.push_back(command[0] + ": " + result.err);
        }
    }
    return complaints;
}

} // namespace tools_test
