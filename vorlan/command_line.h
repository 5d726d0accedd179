#ifndef VORLAN_COMMAND_LINE_H
#define VORLAN_COMMAND_LINE_H

#include <QString>
#include <QStringList>

#include <string>

/// The command line of the editor, its usage text and the last-files text
/// printed at exit. The main window forwards to these so tests can call
/// them without a window.
namespace vorlan {
namespace command_line {

/// Reads the arguments (the first one is the program name). False for an
/// invalid line; "-h"/"--help" sets bHelp and ends the reading at once.
bool ParseOptions(const QStringList& lstArguments,
                  QString& strMappingFile,
                  QStringList& lstDescriptionFiles,
                  bool& bCreateNew,
                  bool& bLastFilesToStdout,
                  bool& bHelp);

/// The process arguments as `ParseOptions` reads them, taken before the Qt
/// application object exists, so that help and an invalid command line need
/// no window system. False (and an empty list) when an entry is one of Qt's
/// own options ("-platform", "-style", "--reverse", ...): Qt takes those and
/// their values out of the arguments when it starts, so only Qt can tell
/// which entries are left for the program. Entries are kept byte for byte as
/// Latin-1: only the options matter here, and no codec is set up before Qt
/// has set the user's locale.
bool ReadArgumentsBeforeQt(int argc, const char* const argv[], QStringList& lstArguments);

/// The usage text, lines joined by "\n", no line feed after the last.
std::string GetUsage();

/// The "json_result:{ ... } :end" text naming the mapping file and the
/// description files.
std::string GetJsonResult(const QString& strMappingFile, const QStringList& lstDescriptionFiles);

/// A path as the inside of a JSON string: quotes, backslashes and control
/// characters escaped, every other byte of the UTF-8 text unchanged.
std::string JsonEscape(const QString& strText);

} // namespace command_line
} // namespace vorlan

#endif // VORLAN_COMMAND_LINE_H
