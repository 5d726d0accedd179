#ifndef QUESSA_GUI_QUESSA_APPLICATION_H
#define QUESSA_GUI_QUESSA_APPLICATION_H

#include <ddl/dd/datamodel/data_definition.h>
#include <ddl/dd/problem.h>
#include <tessil/filesystem/path.h>
#include <tessil/result/result.h>

#include <QObject>

#include <memory>
#include <string>
#include <vector>

namespace brantor {
class Settings;
}
class QuessaCore;
class cQuessaTreeModel;

/// The bridge between the main window and the document core: owns the core
/// (every open description file) and the tree model that shows them, keeps
/// the tree in step with the core, and reports every problem of an
/// operation through ErrorDetected. It never shows a dialog and never
/// throws.
class cApplication : public QObject {
    Q_OBJECT

public:
    explicit cApplication(QObject* pParent = nullptr);
    /// Drops every open document without saving, then the tree.
    ~cApplication() override;

    /// Opens the file. A file that is open already (under any spelling of
    /// its path) is left as it is: no second node, no change to its
    /// document, a console line that it is open; that is a success.
    /// ERR_INVALID_FILE with the core's problems reported.
    tessil::result::Result LoadFile(const tessil::filesystem::Path& strFilePath);
    /// Creates a document from the default description and writes it at
    /// once. ERR_FAILED, said on the console, when the file is open (under
    /// any spelling): nothing is written. ERR_INVALID_FILE when the first
    /// write fails (the document is closed again).
    tessil::result::Result NewFile(const tessil::filesystem::Path& strFilePath);
    /// Imports C/C++ headers into the description file and opens it; a
    /// failure reports the tools' messages. After an import the console
    /// hears what CastXML and brantor warned of (what could not be carried
    /// over) and how many structs and enumerations the file got. Success
    /// when the opened document holds struct types.
    tessil::result::Result NewFileFromHeaders(const std::vector<std::string>& vecHeaderFiles,
                                              const tessil::filesystem::Path& strDescriptionFile,
                                              const brantor::Settings& oSettings,
                                              const std::vector<std::string>& vecIncludeDirs);
    /// ERR_INVALID_FILE, with the reason reported, when headers cannot be
    /// imported into the description file now (it is open in the editor).
    tessil::result::Result CanImportInto(const tessil::filesystem::Path& strDescriptionFile);
    /// Closes the document without saving and removes its tree node.
    tessil::result::Result RemoveFile(const tessil::filesystem::Path& strFilePath);
    /// Saves in place; the file node shows the new change date and the views
    /// hear that the current file is no longer modified.
    tessil::result::Result SaveFile(const tessil::filesystem::Path& strFilePath);
    /// Saves under a new path (the core's result unchanged; a failed write
    /// is reported as by SaveFile, against the new path; a new path that is
    /// another open file is refused aloud); the tree is not touched: the
    /// caller gives the file node its new path.
    tessil::result::Result SaveFileAs(const tessil::filesystem::Path& strFilePath,
                                      const tessil::filesystem::Path& strNewFilePath);
    /// Writes a C header from the description file on disk; a failure
    /// carries velkan's message. After a success, strWarnings (when given)
    /// holds what velkan says the header cannot give as the description
    /// lays it out.
    tessil::result::Result SaveAsHeader(tessil::filesystem::Path strDescriptionFile,
                                        tessil::filesystem::Path strHeaderFile,
                                        std::string* strWarnings = nullptr);

    /// The message of a failed import or export without its final line end;
    /// empty when the result has none.
    static std::string FailureReason(const tessil::result::Result& oResult);

    /// True, with a console line naming the file, when strTarget is a file
    /// open in the editor (under any spelling of its path): a command that
    /// would write it must stop before it writes. The document open as
    /// strOwnFile does not count (a Save As onto its own file is a Save).
    bool RefuseOpenTarget(const tessil::filesystem::Path& strTarget,
                          const tessil::filesystem::Path& strOwnFile = tessil::filesystem::Path());
    /// True when the two path texts name one file.
    static bool IsSameFile(const tessil::filesystem::Path& strFirst, const tessil::filesystem::Path& strSecond);

    cQuessaTreeModel* GetTreeModel() const;
    /// The file's plain model, shared; empty when the file is not open.
    std::shared_ptr<ddl::dd::datamodel::DataDefinition> GetFileData(
        const tessil::filesystem::Path& strFilePath) const;
    /// Emits ErrorDetected with one problem (empty item name, the message).
    void ReportError(const char* strMessage, const tessil::filesystem::Path& strFilePath);
    /// As ReportError, followed by a problem with the result's text (the
    /// reason of the failure) when it has one.
    void ReportFailure(const char* strMessage, const tessil::filesystem::Path& strFilePath,
                       const tessil::result::Result& oResult);

signals:
    void ErrorDetected(const tessil::filesystem::Path& strFilePath,
                       const std::vector<ddl::dd::Problem>& oProblems);
    /// A line for the console that is not a problem list, about the file.
    void MessageForConsole(const std::string& strMessage, bool bIsError,
                           const tessil::filesystem::Path& strFilePath);

private:
    QuessaCore* m_pCore;
    cQuessaTreeModel* m_pTreeModel;
};

#endif // QUESSA_GUI_QUESSA_APPLICATION_H
