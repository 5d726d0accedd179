#ifndef QUESSA_GUI_QUESSA_COMMAND_LINE_H
#define QUESSA_GUI_QUESSA_COMMAND_LINE_H

#include <QStringList>

#include <string>

/// Reads the command line of quessa (the first entry is the program path).
/// Options are compared case-sensitively and as a whole; every other entry
/// is a file path. Returns false for a second positional file or for
/// "-d"/"--descriptionfile" twice without a path between; "-h" ends the
/// parse at once with true.
bool ParseArguments(const QStringList& lstArguments, QStringList& lstFiles, bool& bCreate,
                    bool& bLastFilesToStdout, bool& bHelp);

/// The process arguments as `ParseArguments` reads them, taken before the Qt
/// application object exists, so that help and a bad command line need no
/// window system. False (and an empty list) when an entry is one of Qt's own
/// options ("-platform", "-style", "--reverse", ...): Qt takes those and their
/// values out of the arguments when it starts, so only Qt can tell which
/// entries are left for the program. Entries are kept byte for byte as
/// Latin-1: only the options matter here, and no codec is set up before Qt
/// has set the user's locale.
bool ReadArgumentsBeforeQt(int argc, const char* const argv[], QStringList& lstArguments);

/// The usage text, without a line feed after its last line.
std::string GetUsageText();

/// The last-files text that a calling program reads from standard output:
/// "json_result:{" ... "}:end", one numbered entry per file. Each path is
/// written as a JSON string, so quotes, backslashes and control characters
/// are escaped; empty for an empty list.
std::string FormatLastFilesMessage(const QStringList& lstFiles);

/// Numbers and dates are read and written the C way whatever the user's
/// locale: call right after the Qt application object exists (it sets the
/// user's locale).
void SetProgramLocale();

#endif // QUESSA_GUI_QUESSA_COMMAND_LINE_H
