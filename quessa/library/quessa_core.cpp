/*
 * Keeps the editor's open description documents in a list of entries, each owning its
 * QuessaManager, and reaches them through two hash indexes: one keyed by the identity from
 * getFileIdentity, one by the path text the document is open under. Look-ups go through find,
 * while store, rekey and erase keep both indexes in step with the list, whose iterators stay valid
 * while other documents are added or removed. A save is refused when its target is another open
 * document's file. Import runs CastXML and then brantor as outside programs and opens their
 * output; export runs velkan on a description on disk, and both sibling programs are located once
 * at construction.
 */
#include <quessa/library/quessa_core.h>

#include <quessa/library/brantor/castxml.h>
#include <quessa/library/brantor/command_template.h>
#include <quessa/library/brantor/import_job.h>
#include <quessa/library/brantor/settings.h>
#include <quessa/library/quessa_manager.h>

#include <tessil/datetime/datetime.h>
#include <tessil/filesystem/filesystem.h>
#include <tessil/system/system.h>

#include <cstdio>
#include <filesystem>

namespace quessa {
namespace oo {
namespace {
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_FILE)
TESSIL_RESULT_DECLARE_ERROR(ERR_NOT_FOUND)
TESSIL_RESULT_DECLARE_ERROR(ERR_FAILED)
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_STATE)
} // namespace
} // namespace oo
} // namespace quessa

using namespace quessa::oo;

namespace {

/// The sibling program name in the working directory; when it is not there,
/// the one in the running executable's folder, where the build puts it; when
/// neither exists, still the working directory's path. A folder of that name
/// (the sources have one) is no program.
tessil::filesystem::Path findSiblingProgram(const char* name)
{
    tessil::filesystem::Path in_working_dir = tessil::filesystem::getWorkingDirectory();
    in_working_dir.append(name).makeCanonical();
    if (tessil::filesystem::isFile(in_working_dir)) {
        return in_working_dir;
    }
    try {
        tessil::filesystem::Path in_program_dir = tessil::system::getExecutablePath().getParent();
        // An empty parent leaves no executable folder to search, so that lookup is skipped.
        if (!in_program_dir.isEmpty()) {
            in_program_dir.append(name).makeCanonical();
            if (tessil::filesystem::isFile(in_program_dir)) {
                return in_program_dir;
            }
        }
    } catch (const std::exception&) {
        // No executable path: the working directory's path stands.
    }
    return in_working_dir;
}

/// A failure told by its message alone (an outside tool's standard error
/// has no reporting place).
template <typename ErrorType>
tessil::result::Result messageFailure(const tessil::result::ResultInfo<ErrorType>& code, const std::string& message)
{
    // Line -1 and empty file and function: the result carries no source location, only the
    // message.
    return tessil::result::Result(code, message, -1, "", "");
}

/// Why a file that is open may not be written by another command.
std::string openFileRefusal(const std::string& target)
{
    return "The file '" + target +
           "' is open in the editor. Close it first or choose another file; nothing was written.";
}

// The reporting line of a failed open after an import, fixed for the callers.
constexpr std::int32_t line_import_open_error = 222;

} // namespace

// The lookup happens only here; a program placed on disk later is not seen by this object.
QuessaCore::QuessaCore()
    : m_brantor_executable(findSiblingProgram("brantor")),
      m_velkan_executable(findSiblingProgram("velkan"))
{
}

QuessaCore::~QuessaCore() = default;

std::string QuessaCore::getFileIdentity(const tessil::filesystem::Path& file)
{
    if (file.isEmpty()) {
        return std::string();
    }
    const std::string text = file.toString();
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(text, error);
    // When absolute fails, the path text itself is the identity, so two spellings of one file may
    // then count as two documents.
    if (error) {
        return text;
    }
    // The canonical form of what exists (the whole file, else its folder)
    // with the rest of the path appended as it is spelt.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
    if (error) {
        return absolute.lexically_normal().string();
    }
    // Example: with working directory /w holding folder a but no b.xml, "a/../b.xml" gives
    // /w/b.xml, the same identity that "/w/b.xml" has once the file is written.
    return canonical.string();
}

QuessaCore::Position QuessaCore::find(const tessil::filesystem::Path& file) const
{
    if (file.isEmpty()) {
        return m_documents.end();
    }
    // Identity first, since it joins every spelling of a file; the path text comes second for
    // documents whose file no longer resolves to the identity stored when it was opened or saved,
    // such as a removed file or a retargeted link.
    auto found = m_by_identity.find(getFileIdentity(file));
    if (found != m_by_identity.end()) {
        return found->second;
    }
    found = m_by_path.find(file.toString());
    return found == m_by_path.end() ? m_documents.end() : found->second;
}

QuessaManager* QuessaCore::findManager(const tessil::filesystem::Path& file) const
{
    const Position position = find(file);
    // Null when not open; the manager stays owned by its entry.
    return position == m_documents.end() ? nullptr : position->manager.get();
}

void QuessaCore::store(const tessil::filesystem::Path& file, std::unique_ptr<QuessaManager> manager)
{
    // Pushed with empty keys: the new position is in no index yet, so rekey's unindex drops
    // nothing before both keys are set.
    m_documents.push_back(Entry{std::string(), std::string(), std::move(manager)});
    rekey(std::prev(m_documents.end()), file);
}

void QuessaCore::unindex(Position position)
{
    // Only keys that still name this document are dropped.
    const auto drop = [position](std::unordered_map<std::string, Position>& index, const std::string& key) {
        auto found = index.find(key);
        // Example: once document B has been rekeyed onto A's path text, that key points at B, so
        // unindexing A must leave it in place.
        if (found != index.end() && found->second == position) {
            index.erase(found);
        }
    };
    drop(m_by_identity, position->identity);
    drop(m_by_path, position->path);
}

void QuessaCore::rekey(Position position, const tessil::filesystem::Path& file)
{
    unindex(position);
    position->identity = getFileIdentity(file);
    position->path = file.toString();
    // Assignment takes the key from any other document that held it; that document is then found
    // only by its other key.
    m_by_identity[position->identity] = position;
    m_by_path[position->path] = position;
}

void QuessaCore::erase(Position position)
{
    // Indexes first: they hold this entry's iterator, which the list erase makes invalid.
    unindex(position);
    m_documents.erase(position);
}

tessil::result::Result QuessaCore::mergeWithDDFile(const tessil::filesystem::Path& file,
                                                   std::vector<ddl::dd::Problem>& problems,
                                                   std::string struct_name)
{
    // An open document absorbs the file whichever spelling is given, and its manager fills
    // problems.
    if (QuessaManager* open = findManager(file)) {
        return open->mergeWithDDFile(file, problems, struct_name);
    }
    auto manager = std::make_unique<QuessaManager>();
    tessil::result::Result result = manager->mergeWithDDFile(file, problems, struct_name);
    if (tessil::result::isOk(result)) {
        store(file, std::move(manager));
    }
    return result;
}

tessil::result::Result QuessaCore::createNewFile(const tessil::filesystem::Path& file)
{
    if (findManager(file) != nullptr) {
        // Refused before any manager is made; the open document stays as it is.
        return ERR_INVALID_FILE.getCode();
    }
    auto manager = std::make_unique<QuessaManager>();
    tessil::result::Result result = manager->createNew();
    if (tessil::result::isOk(result)) {
        store(file, std::move(manager));
    }
    return result;
}

tessil::result::Result QuessaCore::closeFile(const tessil::filesystem::Path& file)
{
    const Position position = find(file);
    if (position == m_documents.end()) {
        return ERR_NOT_FOUND.getCode();
    }
    erase(position);
    return tessil::result::SUCCESS;
}

tessil::result::Result QuessaCore::saveFile(const tessil::filesystem::Path& file,
                                            const tessil::filesystem::Path& new_path)
{
    const Position position = find(file);
    if (position == m_documents.end()) {
        return ERR_NOT_FOUND.getCode();
    }
    // Onto its own file under another spelling: a save in place. Onto the
    // file of another open document: refused, or two documents would write
    // one file and each would silently undo the other's edits.
    tessil::filesystem::Path target = position->path;
    // When new_path is another spelling of this document's own file, target keeps the path text it
    // is open under, so the shown name does not change.
    if (!new_path.isEmpty() && find(new_path) != position) {
        // No own_file is needed here: the case of the document's own file was already excluded by
        // the find test.
        const std::string refusal = writeRefusal(new_path);
        if (!refusal.empty()) {
            return messageFailure(ERR_INVALID_STATE, refusal);
        }
        target = new_path;
    }
    QuessaManager* manager = position->manager.get();
    if (auto model = manager->getDataDefinition()) {
        // The stamp stays in the model even when the write fails.
        model->getHeader()->setDateChange(tessil::datetime::getCurrentLocalDate().format("%d.%m.%Y"));
    }
    // On failure rekey is not reached, so the document keeps its old keys and path text.
    const tessil::result::Result written = manager->printToDDFile(target);
    if (tessil::result::isFailed(written)) {
        // The manager's text says why; the user is to read it.
        return tessil::result::Result(ERR_INVALID_FILE, written.getDescription(), written.getLine(),
                                      written.getFile(), written.getFunction());
    }
    // A file written for the first time has its final identity only now.
    rekey(position, target);
    return tessil::result::SUCCESS;
}

std::shared_ptr<ddl::dd::datamodel::DataDefinition> QuessaCore::getDataDefinition(
    const tessil::filesystem::Path& file) const
{
    QuessaManager* manager = findManager(file);
    return manager == nullptr ? nullptr : manager->getDataDefinition();
}

std::set<std::string> QuessaCore::getStructNames(const tessil::filesystem::Path& file)
{
    std::vector<ddl::dd::Problem> problems;
    std::set<std::string> names;
    // When the file is already open, this merges its file on disk into that document again before
    // the names are read.
    if (tessil::result::isFailed(mergeWithDDFile(file, problems, std::string()))) {
        return names;
    }
    auto model = getDataDefinition(file);
    if (model) {
        for (const auto& entry : model->getStructTypes()) {
            // The set orders the names by string comparison and holds each once.
            names.insert(entry.first);
        }
    }
    return names;
}

bool QuessaCore::isOpen(const tessil::filesystem::Path& file) const
{
    return find(file) != m_documents.end();
}

std::string QuessaCore::getOpenPath(const tessil::filesystem::Path& file) const
{
    const Position position = find(file);
    return position == m_documents.end() ? std::string() : position->path;
}

std::vector<std::string> QuessaCore::getOpenFiles() const
{
    std::vector<std::string> files;
    // The list order is the opening order, because store always appends.
    files.reserve(m_documents.size());
    for (const Entry& entry : m_documents) {
        files.push_back(entry.path);
    }
    return files;
}

std::string QuessaCore::writeRefusal(const tessil::filesystem::Path& target,
                                     const tessil::filesystem::Path& own_file) const
{
    const Position position = find(target);
    // Example: with a document open as /w/a.xml, target "./a.xml" with own_file "/w/a.xml" finds
    // the same entry twice and gives empty; without own_file it gives the refusal.
    if (position == m_documents.end() || (!own_file.isEmpty() && find(own_file) == position)) {
        return std::string();
    }
    return openFileRefusal(target.toString());
}

tessil::result::Result QuessaCore::generateDescriptionFile(const std::vector<std::string>& header_files,
                                                           const tessil::filesystem::Path& description_file,
                                                           const brantor::Settings& settings,
                                                           const std::vector<std::string>& include_dirs,
                                                           const std::string& struct_name,
                                                           std::string* tool_messages)
{
    // Checked before either tool runs, so nothing on disk is touched for a refused import.
    const std::string refusal = importRefusal(description_file);
    if (!refusal.empty()) {
        return messageFailure(ERR_INVALID_STATE, refusal);
    }
    std::string error;
    brantor::ImportJob job(description_file.toString(), include_dirs, header_files);
    // A nonzero return means CastXML failed; error then holds the text reported as the failure.
    if (brantor::runCastXml(job, settings, error) != 0) {
        return messageFailure(ERR_FAILED, error);
    }

    tessil::filesystem::Path brantor_executable(settings.getValue("brantor_executable"));
    // The configured program is used only when isValid accepts that entry; otherwise the brantor
    // found at construction runs.
    if (!settings.isValid({"brantor_executable"})) {
        brantor_executable = m_brantor_executable;
    }
    const std::map<std::string, std::string> values = {
        {"CASTXML_FILE_PATH", job.castxml_file_path},
        {"DESCRIPTION_FILE_PATH", job.description_file_path},
    };
    const std::map<std::string, brantor::ListPlaceholder> lists = {
        {"HEADER_FILE_PATH", {job.header_files, ""}},
    };
    // The raw template is passed, so its placeholders are filled by fillCommandTemplate from
    // values and the header list.
    std::vector<std::string> arguments =
        brantor::fillCommandTemplate(settings.getRawValue("brantor_args"), values, lists);
    if (!struct_name.empty()) {
        // Example: struct name "Frame" appends "-t" and "Frame" after the template's arguments.
        arguments.push_back("-t");
        arguments.push_back(struct_name);
    }
    if (brantor::runProgram(brantor_executable, arguments, error) != 0) {
        return messageFailure(ERR_FAILED, error);
    }
    // Only the file the import created for CastXML is removed.
    std::remove(job.castxml_file_path.c_str());

    std::vector<ddl::dd::Problem> problems;
    // The written description is opened as a document; when that fails, its problems joined by ";"
    // become the result text.
    if (tessil::result::isFailed(mergeWithDDFile(description_file, problems, std::string()))) {
        const std::string text = tessil::strings::join(ddl::dd::transformProblemList(problems), ";");
        return tessil::result::Result(ERR_FAILED, text, line_import_open_error, __FILE__, __PRETTY_FUNCTION__);
    }
    if (tool_messages != nullptr) {
        *tool_messages = error;
    }
    return tessil::result::SUCCESS;
}

tessil::result::Result QuessaCore::generateHeaderFile(const tessil::filesystem::Path& description_file,
                                                      const tessil::filesystem::Path& header_file,
                                                      const std::string& struct_name,
                                                      std::string* tool_messages)
{
    std::vector<std::string> arguments;
    if (struct_name.empty()) {
        // Example: header "out.h" with struct "S" gives "--header=out.h", "--struct-name", "S",
        // then "--auto-base-types" and the description path.
        arguments = {"--header", header_file.toString()};
    } else {
        arguments = {"--header=" + header_file.toString(), "--struct-name", struct_name};
    }
    arguments.push_back("--auto-base-types");
    arguments.push_back(description_file.toString());
    std::string error;
    if (brantor::runProgram(m_velkan_executable, arguments, error) != 0) {
        // A velkan failure is reported as ERR_INVALID_FILE, unlike the ERR_FAILED of a failed
        // import tool.
        return messageFailure(ERR_INVALID_FILE, error);
    }
    if (tool_messages != nullptr) {
        *tool_messages = error;
    }
    return tessil::result::SUCCESS;
}

std::string QuessaCore::importRefusal(const tessil::filesystem::Path& description_file) const
{
    // isOpen counts every spelling of the path, and unlike writeRefusal there is no exemption for
    // a document's own file.
    if (!isOpen(description_file)) {
        return std::string();
    }
    return "The description file '" + description_file.toString() +
           "' is open in the editor. Close it first or choose another file; nothing was imported.";
}
