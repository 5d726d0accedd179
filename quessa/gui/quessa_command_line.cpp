/*
 * Reads quessa's command line in two steps: ReadArgumentsBeforeQt copies the raw arguments before
 * the Qt application exists and refuses the whole list when it holds one of Qt's own options, then
 * ParseArguments turns the entries into description file paths and flags. The file also builds the
 * usage text and the last-files message, whose paths go through a JSON string escape.
 * SetProgramLocale puts numbers and dates back to the C locale after Qt has set the user's locale.
 * The only shared state is the constant table of Qt option names.
 */
#include "quessa_command_line.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <iterator>

// Entry 0 is the program path and is skipped. For example, "a.dd -d b.dd" gives the files {a.dd,
// b.dd}, and "-d a.dd b.dd" gives false because b.dd is a second path without its own "-d".
bool ParseArguments(const QStringList& lstArguments, QStringList& lstFiles, bool& bCreate,
                    bool& bLastFilesToStdout, bool& bHelp)
{
    // The outputs are reset first, so each call starts from a clean state.
    lstFiles.clear();
    bCreate = false;
    bLastFilesToStdout = false;
    bHelp = false;
    // Set by "-d" and cleared by the next entry that is no option. "-d -n x" therefore sets
    // bCreate and still takes x as the path.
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
            // The entries after "-h" are not read. Flags already set by earlier entries are kept.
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
            // A second path that no "-d" announced.
            return false;
        }
    }
    return true;
}

namespace
{

/// The options a Qt widgets application takes out of its arguments, with
/// one or two leading dashes. The X11 ones count wherever Qt may pick that
/// platform, which depends on the environment.
const char* const s_aQtOptions[] = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry",
    "-qwindowicon", "-qwindowtitle", "-reverse", "-session", "-style", "-stylesheet",
    "-testability", "-widgetcount", "-qdebug", "-qdevel", "-qmljsdebugger",
    "-display", "-name", "-visual", "-nograb", "-dograb", "-geometry", "-title", "-icon",
};

// An empty entry or a lone "-" is never a Qt option.
bool IsQtOption(const char* szEntry)
{
    if (szEntry[0] != '-')
    {
        return false;
    }
    // One leading dash of "--" is dropped, so "--reverse" is compared as "-reverse".
    std::string strName(szEntry[1] == '-' ? szEntry + 1 : szEntry);
    // "-style=fusion", "--stylesheet=a.qss", "-qmljsdebugger=port:1234"
    strName = strName.substr(0, strName.find('='));
    // Without an '=', find returns npos and substr keeps the whole name. For example,
    // "--style=fusion" becomes "-style" and matches the table.
    return std::any_of(std::begin(s_aQtOptions), std::end(s_aQtOptions),
                       [&strName](const char* szOption) { return strName == szOption; });
}

} // namespace

// argv[0] is the program path and is never tested as an option.
bool ReadArgumentsBeforeQt(int argc, const char* const argv[], QStringList& lstArguments)
{
    lstArguments.clear();
    for (int nIndex = 0; nIndex < argc; ++nIndex)
    {
        if (nIndex > 0 && IsQtOption(argv[nIndex]))
        {
            // Cleared so that a refused command line leaves no partial list to the caller.
            lstArguments.clear();
            return false;
        }
        lstArguments.append(QString::fromLatin1(argv[nIndex]));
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
    // Works byte by byte: the bytes of a multi-byte UTF-8 sequence are all 0x80 or above and pass
    // through unchanged.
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

// Two files give json_result:{ "ddl_files":{, then "1":"a.dd",, then "2":"b.dd"} and }:end on
// separate lines. Keys count from 1 in list order.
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
    // Only the numeric and time categories are reset. Every other category keeps the locale that
    // Qt set.
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_TIME, "C");
}
