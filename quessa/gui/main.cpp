#include "quessa_command_line.h"
#include "quessa_main_widget.h"

#include <QApplication>

#include <cstdio>
#include <exception>
#include <string>

namespace
{

void WriteText(std::FILE* pStream, const std::string& strText)
{
    std::fwrite(strText.data(), 1, strText.size(), pStream);
    std::fflush(pStream);
}

int Run(int argc, char* argv[])
{
    QApplication oApplication(argc, argv);
    SetProgramLocale();

    cQuessaMainWidget oWindow;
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
    const int nExitCode = oApplication.exec();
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
