#include "quessa_command_line.h"
#include "quessa_main_widget.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace
{

/// Write end of the pipe through which the termination handler wakes the
/// event loop; -1 while there is none.
int s_nTerminationPipe = -1;

extern "C" void OnTerminationRequest(int)
{
    // Only what is safe in a signal handler: one byte into the pipe.
    const char cByte = 1;
    if (s_nTerminationPipe >= 0)
    {
        const ssize_t nIgnored = ::write(s_nTerminationPipe, &cByte, 1);
        static_cast<void>(nIgnored);
    }
}

/// A polite request to end the program (SIGTERM, as a session or a calling
/// process sends it) closes the window as its close button does: unsaved
/// changes are asked about, and the last-files text is written. Null when
/// the request cannot be watched; then it ends the program as before.
std::unique_ptr<QSocketNotifier> WatchTerminationRequests(QWidget& oWindow)
{
    int aPipe[2];
    if (::pipe2(aPipe, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        return nullptr;
    }
    s_nTerminationPipe = aPipe[1];
    auto pNotifier = std::make_unique<QSocketNotifier>(aPipe[0], QSocketNotifier::Read);
    QObject::connect(pNotifier.get(), &QSocketNotifier::activated, &oWindow, [&oWindow, nRead = aPipe[0]]() {
        char aBytes[16];
        while (::read(nRead, aBytes, sizeof(aBytes)) > 0)
        {
        }
        oWindow.close();
    });
    struct sigaction oAction = {};
    oAction.sa_handler = OnTerminationRequest;
    sigemptyset(&oAction.sa_mask);
    oAction.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &oAction, nullptr);
    // A request that arrived while it was blocked is answered now.
    sigset_t oTerminate;
    sigemptyset(&oTerminate);
    sigaddset(&oTerminate, SIGTERM);
    ::sigprocmask(SIG_UNBLOCK, &oTerminate, nullptr);
    return pNotifier;
}

void WriteText(std::FILE* pStream, const std::string& strText)
{
    std::fwrite(strText.data(), 1, strText.size(), pStream);
    std::fflush(pStream);
}

/// Help and a bad command line are answered before Qt starts: printing the
/// usage needs no window system, and without one Qt would end the program
/// before it is read. True when this answered the command line and
/// nExitCode holds the exit code.
bool AnswerWithoutWindowSystem(int argc, const char* const argv[], int& nExitCode)
{
    QStringList lstArguments;
    if (!ReadArgumentsBeforeQt(argc, argv, lstArguments))
    {
        // Qt's own options: the window reads the command line once Qt has
        // taken them out.
        return false;
    }
    QStringList lstFiles;
    bool bCreate = false;
    bool bLastFilesToStdout = false;
    bool bHelp = false;
    if (!ParseArguments(lstArguments, lstFiles, bCreate, bLastFilesToStdout, bHelp))
    {
        WriteText(stderr, GetUsageText());
        nExitCode = -1;
        return true;
    }
    if (bHelp)
    {
        WriteText(stdout, GetUsageText());
        nExitCode = 0;
        return true;
    }
    return false;
}

int Run(int argc, char* argv[])
{
    int nExitCode = 0;
    if (AnswerWithoutWindowSystem(argc, argv, nExitCode))
    {
        return nExitCode;
    }

    QApplication oApplication(argc, argv);
    SetProgramLocale();

    cQuessaMainWidget oWindow;
    const std::unique_ptr<QSocketNotifier> pTermination = WatchTerminationRequests(oWindow);
    bool bHelp = false;
    if (!oWindow.ParseCommandLine(bHelp))
    {
        WriteText(stderr, oWindow.GetUsage());
        return -1;
    }
    if (bHelp)
    {
        WriteText(stdout, oWindow.GetUsage());
        return 0;
    }
    oWindow.show();
    nExitCode = oApplication.exec();
    const std::string strLastFiles = oWindow.GetLastFilesMessage();
    if (!strLastFiles.empty())
    {
        WriteText(stdout, strLastFiles);
    }
    return nExitCode;
}

} // namespace

int main(int argc, char* argv[])
{
    try
    {
        return Run(argc, argv);
    }
    catch (const std::exception& oError)
    {
        std::fprintf(stderr, "quessa: %s\n", oError.what());
    }
    catch (...)
    {
        std::fprintf(stderr, "quessa: unknown error\n");
    }
    return -1;
}
