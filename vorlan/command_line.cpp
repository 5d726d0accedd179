/*
 * Parses the editor's command line and builds the texts it prints: the usage help and, at exit, a
 * JSON-like list of the last opened files. ReadArgumentsBeforeQt copies argv into a list unless an
 * entry is an option Qt would consume. ParseOptions then reads that list with a small pending
 * state that tells whether the next entry is a mapping file or a description file. GetUsage and
 * GetJsonResult produce the output strings, the latter escaping each path with JsonEscape.
 */
#include "command_line.h"

#include <tessil/strings/strings.h>

#include <algorithm>
#include <iterator>

namespace vorlan {
namespace command_line {

namespace {

// What the previous option expects as the next entry: nothing, the mapping file after -m, or one
// description file after -d.
enum class Pending { nothing, mapping_file, description_file };

const char* const usage_lines[] = {
    "Usage: vorlan <mapping_file> [--descriptionfile <description_file> "
    "[--descriptionfile <description_file>]]  or ",
    "       vorlan [--mappingfile <mapping_file>] [--descriptionfile <description_file> "
    "[--descriptionfile <description_file>]] or",
    "       vorlan --help",
    "       --mappingfile or -m         to setup the mapping file path",
    "       --new or -n                 to create new mapping file if path does not exists",
    "       --lastfilestostdout         to print a json message to the stdout while closing "
    "with the last opened files",
    "       --descriptionfile or -d     to add a description file",
    "       --help or -h                to show help",
};

/// The options a Qt widgets application takes out of its arguments, with one
/// or two leading dashes. The X11 ones count wherever Qt may pick that
/// platform, which depends on the environment.
const char* const qt_options[] = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry",
    "-qwindowicon", "-qwindowtitle", "-reverse", "-session", "-style", "-stylesheet",
    "-testability", "-widgetcount", "-qdebug", "-qdevel", "-qmljsdebugger",
    "-display", "-name", "-visual", "-nograb", "-dograb", "-geometry", "-title", "-icon",
};

// Matches an entry against qt_options after normalising it: a double dash becomes a single one and
// anything from the first equals sign on is dropped, so --stylesheet=a.qss is checked as
// -stylesheet.
bool IsQtOption(const char* strEntry)
{
    // Entries without a leading dash, the empty one included, are never Qt options.
    if (strEntry[0] != '-') {
        return false;
    }
    std::string strName(strEntry[1] == '-' ? strEntry + 1 : strEntry);
    // "-style=fusion", "--stylesheet=a.qss", "-qmljsdebugger=port:1234"
    strName = strName.substr(0, strName.find('='));
    return std::any_of(std::begin(qt_options), std::end(qt_options),
                       [&strName](const char* strOption) { return strName == strOption; });
}

} // namespace

bool ReadArgumentsBeforeQt(int argc, const char* const argv[], QStringList& lstArguments)
{
    lstArguments.clear();
    for (int nIndex = 0; nIndex < argc; ++nIndex) {
        // The program name at index 0 is never checked; any later Qt option empties the list, so
        // callers never see a partial copy.
        if (nIndex > 0 && IsQtOption(argv[nIndex])) {
            lstArguments.clear();
            return false;
        }
        lstArguments.append(QString::fromLatin1(argv[nIndex]));
    }
    return true;
}

bool ParseOptions(const QStringList& lstArguments,
                  QString& strMappingFile,
                  QStringList& lstDescriptionFiles,
                  bool& bCreateNew,
                  bool& bLastFilesToStdout,
                  bool& bHelp)
{
    strMappingFile.clear();
    lstDescriptionFiles.clear();
    bHelp = false;
    bCreateNew = false;
    bLastFilesToStdout = false;
    Pending ePending = Pending::nothing;
    // An empty text is a mapping file too: a second one makes the line invalid.
    bool bMappingGiven = false;

    // Reading starts at 1 to skip the program name; for example, x.map -d a.description -d
    // b.description gives mapping file x.map and the two description files in that order.
    for (int nIndex = 1; nIndex < lstArguments.size(); ++nIndex) {
        const QString& strArgument = lstArguments[nIndex];
        // Help wins only if it comes before anything invalid, since an earlier invalid entry has
        // already returned false.
        if (strArgument == "-h" || strArgument == "--help") {
            bHelp = true;
            return true;
        }
        const bool bMapping = strArgument == "-m" || strArgument == "--mappingfile";
        const bool bDescription = strArgument == "-d" || strArgument == "--descriptionfile";
        const bool bNew = strArgument == "-n" || strArgument == "--new";
        const bool bLastFiles = strArgument == "--lastfilestostdout";
        if (bMapping || bDescription || bNew || bLastFiles) {
            // An option where a value was expected makes the line invalid, so -m -n or -d --new
            // fails.
            if (ePending != Pending::nothing) {
                return false;
            }
            if (bMapping) {
                ePending = Pending::mapping_file;
            } else if (bDescription) {
                ePending = Pending::description_file;
            } else if (bNew) {
                bCreateNew = true;
            } else {
                bLastFilesToStdout = true;
            }
            continue;
        }
        // A value, also when it begins with "-".
        if (ePending == Pending::description_file) {
            // Each -d takes exactly one value; a bare entry after that value is read as the
            // mapping file.
            lstDescriptionFiles.append(strArgument);
        } else if (bMappingGiven) {
            return false;
        } else {
            strMappingFile = strArgument;
            bMappingGiven = true;
        }
        ePending = Pending::nothing;
    }
    return true;
}

std::string GetUsage()
{
    std::string strUsage;
    // A line feed goes only between lines, so the text ends without one.
    for (const char* strLine : usage_lines) {
        if (!strUsage.empty()) {
            strUsage += "\n";
        }
        strUsage += strLine;
    }
    return strUsage;
}

std::string JsonEscape(const QString& strText)
{
    const QByteArray oUtf8 = strText.toUtf8();
    std::string strEscaped;
    strEscaped.reserve(static_cast<std::size_t>(oUtf8.size()));
    for (const char cByte : oUtf8) {
        const unsigned char nByte = static_cast<unsigned char>(cByte);
        // The switch tests the signed byte, but the range test below uses the unsigned copy, so
        // UTF-8 bytes of 0x80 and above pass through unchanged.
        switch (cByte) {
        case '"': strEscaped += "\\\""; break;
        case '\\': strEscaped += "\\\\"; break;
        case '\b': strEscaped += "\\b"; break;
        case '\f': strEscaped += "\\f"; break;
        case '\n': strEscaped += "\\n"; break;
        case '\r': strEscaped += "\\r"; break;
        case '\t': strEscaped += "\\t"; break;
        default:
            if (nByte < 0x20) {
                strEscaped += tessil::strings::format("\\u%04x", static_cast<unsigned int>(nByte));
            } else {
                strEscaped += cByte;
            }
        }
    }
    return strEscaped;
}

std::string GetJsonResult(const QString& strMappingFile, const QStringList& lstDescriptionFiles)
{
    std::string strResult = "json_result:{ \"mapping_file\":\"" + JsonEscape(strMappingFile);
    // Without description files the ddl_files object is left out: mapping m.map gives
    // json_result:{ "mapping_file":"m.map" followed by a line feed and } :end.
    if (lstDescriptionFiles.isEmpty()) {
        strResult += "\"\n";
    } else {
        strResult += "\",\n\"ddl_files\":{\n";
        // Description files are keyed by their 1-based position, with a comma and line feed
        // between entries, so the first is written as "1":"a.description".
        for (int nIndex = 0; nIndex < lstDescriptionFiles.size(); ++nIndex) {
            if (nIndex > 0) {
                strResult += ",\n";
            }
            strResult += tessil::strings::format(
                "\"%d\":\"%s\"", nIndex + 1, JsonEscape(lstDescriptionFiles[nIndex]).c_str());
        }
        strResult += "\n } \n";
    }
    return strResult + "} :end";
}

} // namespace command_line
} // namespace vorlan
