#include "main_window.h"

#include <QApplication>

#include <clocale>
#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    try {
        QApplication oApplication(argc, argv);
        // Qt sets the user's locale; files and texts use the C forms of
        // numbers and dates whatever the user's locale says.
        std::setlocale(LC_NUMERIC, "C");
        std::setlocale(LC_TIME, "C");

        int nExitCode = 0;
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
