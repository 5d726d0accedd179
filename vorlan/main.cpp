#include "command_line.h"
#include "main_window.h"

#include <QApplication>

#include <clocale>
#include <exception>
#include <iostream>

namespace {

/// Help and an invalid command line are answered before Qt starts: printing
/// the usage needs no window system, and without one Qt would end the
/// program before it is read. True when this answered the command line and
/// nExitCode holds the exit code.
bool AnswerWithoutWindowSystem(int argc, const char* const argv[], int& nExitCode)
{
    QStringList lstArguments;
    if (!vorlan::command_line::ReadArgumentsBeforeQt(argc, argv, lstArguments)) {
        // Qt's own options: the window reads the command line once Qt has
        // taken them out.
        return false;
    }
    QString strMappingFile;
    QStringList lstDescriptionFiles;
    bool bCreateNew = false;
    bool bLastFilesToStdout = false;
    bool bHelp = false;
    const bool bValid = vorlan::command_line::ParseOptions(
        lstArguments, strMappingFile, lstDescriptionFiles, bCreateNew, bLastFilesToStdout, bHelp);
    if (bHelp) {
        std::cout << vorlan::command_line::GetUsage() << std::flush;
        nExitCode = 0;
        return true;
    }
    if (!bValid) {
        std::cerr << "Invalid arguments: \n" << vorlan::command_line::GetUsage() << std::flush;
        nExitCode = -1;
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        int nExitCode = 0;
        if (AnswerWithoutWindowSystem(argc, argv, nExitCode)) {
            return nExitCode;
        }

        QApplication oApplication(argc, argv);
        // Qt sets the user's locale; files and texts use the C forms of
        // numbers and dates whatever the user's locale says.
        std::setlocale(LC_NUMERIC, "C");
        std::setlocale(LC_TIME, "C");

        {
            cMainWindow oWindow;
            bool bHelp = false;
            const bool bValid = oWindow.ParseArguments(bHelp);
            if (bHelp) {
                std::cout << oWindow.GetUsage() << std::flush;
            } else if (bValid) {
                oWindow.show();
                nExitCode = oApplication.exec();
                const std::string strLastFiles = oWindow.GetJsonResult();
                if (!strLastFiles.empty()) {
                    std::cout << strLastFiles << std::flush;
                }
            } else {
                std::cerr << "Invalid arguments: \n" << oWindow.GetUsage() << std::flush;
                nExitCode = -1;
            }
        }
        return nExitCode;
    } catch (const std::exception& oError) {
        std::cerr << "vorlan: " << oError.what() << std::endl;
    } catch (...) {
        std::cerr << "vorlan: unexpected failure" << std::endl;
    }
    return -1;
}
