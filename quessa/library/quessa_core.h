#ifndef QUESSA_LIBRARY_QUESSA_CORE_H
#define QUESSA_LIBRARY_QUESSA_CORE_H

#include <ddl/dd/datamodel/data_definition.h>
#include <ddl/dd/problem.h>
#include <tessil/filesystem/path.h>
#include <tessil/result/result.h>

#include <list>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace brantor {
class Settings;
}

class QuessaManager;

/// Every description file the editor has open, one QuessaManager per file.
/// A file is one document whatever the spelling of its path: documents are
/// found by the file's identity (getFileIdentity), so a relative and an
/// absolute form, "." and ".." elements or a symbolic link all reach the
/// same document. Each document also keeps the path text it was opened
/// under (the one it is shown and written by), which finds it as well.
/// Open documents are kept in the order they were opened. No operation
/// throws.
class QuessaCore {
public:
    /// No document open; the sibling programs are looked up once, now.
    QuessaCore();
    ~QuessaCore();
    QuessaCore(const QuessaCore&) = delete;
    QuessaCore& operator=(const QuessaCore&) = delete;

    /// Opens file (read non-strict), or merges it into the document that
    /// holds the file (under any spelling of its path). With a struct name
    /// only that struct and what it depends on is taken. A file that was not
    /// open stays closed when the read fails; problems gets the problems of a
    /// failure.
    tessil::result::Result mergeWithDDFile(const tessil::filesystem::Path& file,
                                           std::vector<ddl::dd::Problem>& problems,
                                           std::string struct_name = std::string());

    /// Opens a new document made from the default description under file;
    /// writes nothing. ERR_INVALID_FILE when file is open already (under any
    /// spelling of its path).
    tessil::result::Result createNewFile(const tessil::filesystem::Path& file);

    /// Drops the document without saving. ERR_NOT_FOUND when not open.
    tessil::result::Result closeFile(const tessil::filesystem::Path& file);

    /// Stamps today as the change date and writes the document to new_path
    /// (to file when new_path is empty); the document then lives under the
    /// path written to. A new_path that names the document's own file is a
    /// save in place. ERR_NOT_FOUND when file is not open; ERR_INVALID_STATE,
    /// before anything is stamped or written, when new_path is the file of
    /// another open document; ERR_INVALID_FILE when the write fails (the
    /// file on disk is left as it was), with the reason in its text.
    tessil::result::Result saveFile(const tessil::filesystem::Path& file,
                                    const tessil::filesystem::Path& new_path = tessil::filesystem::Path());

    /// The document's model, shared (edits land in the document); empty when
    /// file is not open.
    std::shared_ptr<ddl::dd::datamodel::DataDefinition> getDataDefinition(
        const tessil::filesystem::Path& file) const;

    /// Names of the struct types of file's document. Opens the file when it
    /// is not open (it stays open); empty when it cannot be loaded.
    std::set<std::string> getStructNames(const tessil::filesystem::Path& file);

    /// Imports C/C++ headers: CastXML, then brantor, then opens the written
    /// description. A non-empty struct name goes to brantor. A description
    /// that is open (under this or another text of its path) is refused
    /// with ERR_INVALID_STATE before any program runs: brantor would replace
    /// the file under its open document. A tool that fails gives ERR_FAILED
    /// with its standard error. After a successful import, tool_messages
    /// (when given) receives what CastXML and brantor wrote to standard
    /// error: their warnings, such as the members brantor skipped.
    tessil::result::Result generateDescriptionFile(const std::vector<std::string>& header_files,
                                                   const tessil::filesystem::Path& description_file,
                                                   const brantor::Settings& settings,
                                                   const std::vector<std::string>& include_dirs,
                                                   const std::string& struct_name,
                                                   std::string* tool_messages = nullptr);

    /// Writes a C header from the description file on disk through velkan.
    /// ERR_INVALID_FILE with velkan's standard error when it fails. After
    /// a successful export, tool_messages (when given) holds velkan's
    /// warnings: what the header cannot give as the description lays it out.
    tessil::result::Result generateHeaderFile(const tessil::filesystem::Path& description_file,
                                              const tessil::filesystem::Path& header_file,
                                              const std::string& struct_name,
                                              std::string* tool_messages = nullptr);

    /// Why headers cannot be imported into description_file now (it is
    /// open); empty when they can.
    std::string importRefusal(const tessil::filesystem::Path& description_file) const;

    /// True when the file is open, under this or another spelling of its path.
    bool isOpen(const tessil::filesystem::Path& file) const;
    /// The path text under which the document that holds file is open
    /// (empty when it is not open).
    std::string getOpenPath(const tessil::filesystem::Path& file) const;
    /// The path texts of the open documents, in the order they were opened.
    std::vector<std::string> getOpenFiles() const;

    /// What makes two path texts one file: the canonical path of an existing
    /// file (relative forms taken from the working directory, "." and ".."
    /// resolved, symbolic links followed); for a file not written yet, the
    /// canonical path of its folder and its name. Empty for the empty path.
    static std::string getFileIdentity(const tessil::filesystem::Path& file);
    /// Why nothing may be written to target now: it is the file of an open
    /// document (under any spelling). A document whose own file target is
    /// (own_file) does not count. Empty when target may be written.
    std::string writeRefusal(const tessil::filesystem::Path& target,
                             const tessil::filesystem::Path& own_file = tessil::filesystem::Path()) const;

    /// The sibling programs as found at construction.
    const tessil::filesystem::Path& getBrantorExecutable() const { return m_brantor_executable; }
    const tessil::filesystem::Path& getVelkanExecutable() const { return m_velkan_executable; }

private:
    struct Entry {
        std::string identity;  ///< getFileIdentity when last opened or written
        std::string path;      ///< the path text it was opened or last saved under
        std::unique_ptr<QuessaManager> manager;
    };
    using Position = std::list<Entry>::iterator;

    /// The document that holds file: by its identity, else by the path text
    /// it is open under (its link may have been changed or its file removed
    /// since). End when there is none.
    Position find(const tessil::filesystem::Path& file) const;
    QuessaManager* findManager(const tessil::filesystem::Path& file) const;
    /// Appends a new document for file.
    void store(const tessil::filesystem::Path& file, std::unique_ptr<QuessaManager> manager);
    /// Drops the document's keys from both indexes.
    void unindex(Position position);
    /// Lets the document be found as file (after it was written there).
    void rekey(Position position, const tessil::filesystem::Path& file);
    void erase(Position position);

    // Mutable: a look-up hands out positions of the list it searched.
    mutable std::list<Entry> m_documents;
    std::unordered_map<std::string, Position> m_by_identity;
    std::unordered_map<std::string, Position> m_by_path;
    tessil::filesystem::Path m_brantor_executable;
    tessil::filesystem::Path m_velkan_executable;
};

#endif // QUESSA_LIBRARY_QUESSA_CORE_H
