#include "quessa_command_line.h"

#include <clocale>
#include <cstdio>

bool ParseArguments(const QStringList& lstArguments, QStringList& lstFiles, bool& bCreate,
                    bool& bLastFilesToStdout, bool& bHelp)
{
    lstFiles.clear();
    bCreate = false;
    bLastFilesToStdout = false;
    bHelp = false;
    bool bPathExpected = false;

    for (int nIndex = 1; nIndex < lstArguments.size(); ++nIndex)
    {
        const QString& strEntry = lstArguments.at(nIndex);
        if (strEntry == QLatin1String("-d") || strEntry == QLatin1String("--descriptionfile"))
        {
            if (bPathExpected)
            {
                return false;
            }
            bPathExpected = true;
        }
        else if (strEntry == QLatin1String("-h") || strEntry == QLatin1String("--help"))
        {
            bHelp = true;
            return true;
        }
        else if (strEntry == QLatin1String("-n") || strEntry == QLatin1String("--new"))
        {
            bCreate = true;
        }
        else if (strEntry == QLatin1String("--lastfilestostdout"))
        {
            bLastFilesToStdout = true;
        }
        else if (bPathExpected)
        {
            lstFiles.append(strEntry);
            bPathExpected = false;
        }
        else if (lstFiles.isEmpty())
        {
            // the one positional file
            lstFiles.append(strEntry);
        }
        else
        {
            return false;
        }
    }
    return true;
}

std::string GetUsageText()
{
    return "Usage: quessa <description_file> [--new [--lastfilestostdout]]  or \n"
           "       quessa [--descriptionfile <description_file> [[--descriptionfile <description_file>]"
           " [--new] [--lastfilestostdout]] or \n"
           "       quessa --help\n"
           "           --descriptionfile or -d    to setup one description file path"
           " (you may load more thant one file)\n"
           "           --new or -n                to create the file immediatelly\n"
           "           --lastfilestostdout        writes a message to stdout while closing"
           " which last files was used before\n"
           "           --help or -h               to show help";
}

namespace
{

/// The UTF-8 text as the inside of a JSON string.
std::string EscapeJson(const std::string& strText)
{
    std::string strResult;
    strResult.reserve(strText.size());
    for (const char c : strText)
    {
        switch (c)
        {
        case '"': strResult += "\\\""; break;
        case '\\': strResult += "\\\\"; break;
        case '\b': strResult += "\\b"; break;
        case '\f': strResult += "\\f"; break;
        case '\n': strResult += "\\n"; break;
        case '\r': strResult += "\\r"; break;
        case '\t': strResult += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
            {
                char szCode[8];
                std::snprintf(szCode, sizeof(szCode), "\\u%04x", static_cast<unsigned>(c));
                strResult += szCode;
            }
            else
            {
                strResult += c;
            }
        }
    }
    return strResult;
}

} // namespace

std::string FormatLastFilesMessage(const QStringList& lstFiles)
{
    if (lstFiles.isEmpty())
    {
        return std::string();
    }
    std::string strMessage = "json_result:{ \"ddl_files\":{\n";
    for (int nIndex = 0; nIndex < lstFiles.size(); ++nIndex)
    {
        if (nIndex > 0)
        {
            strMessage += ",\n";
        }
        strMessage += "\"" + std::to_string(nIndex + 1) + "\":\"" +
                      EscapeJson(lstFiles.at(nIndex).toStdString()) + "\"";
    }
    strMessage += "} \n}:end";
    return strMessage;
}

void SetProgramLocale()
{
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_TIME, "C");
}
