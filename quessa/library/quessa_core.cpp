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
    return tessil::result::Result(code, message, -1, "", "");
}

/// Whether two path texts name one file: the same text, or both exist and
/// are the same file (a relative and an absolute form, a link).
bool sameFile(const std::string& first, const std::string& second)
{
    if (first == second) {
        return true;
    }
    std::error_code error;
    return std::filesystem::equivalent(first, second, error) && !error;
}

// The reporting line of a failed open after an import, fixed for the callers.
constexpr std::int32_t line_import_open_error = 222;

} // namespace

QuessaCore::QuessaCore()
    : m_brantor_executable(findSiblingProgram("brantor")),
      m_velkan_executable(findSiblingProgram("velkan"))
{
}

QuessaCore::~QuessaCore() = default;

QuessaManager* QuessaCore::find(const std::string& key) const
{
    auto found = m_index.find(key);
    return found == m_index.end() ? nullptr : found->second->second.get();
}

void QuessaCore::store(const std::string& key, std::unique_ptr<QuessaManager> manager)
{
    auto found = m_index.find(key);
    if (found != m_index.end()) {
        found->second->second = std::move(manager);
        return;
    }
    m_documents.emplace_back(key, std::move(manager));
    m_index.emplace(key, std::prev(m_documents.end()));
}

std::unique_ptr<QuessaManager> QuessaCore::take(const std::string& key)
{
    auto found = m_index.find(key);
    if (found == m_index.end()) {
        return nullptr;
    }
    std::unique_ptr<QuessaManager> manager = std::move(found->second->second);
    m_documents.erase(found->second);
    m_index.erase(found);
    return manager;
}

tessil::result::Result QuessaCore::mergeWithDDFile(const tessil::filesystem::Path& file,
                                                   std::vector<ddl::dd::Problem>& problems,
                                                   std::string struct_name)
{
    const std::string key = file.toString();
    if (QuessaManager* open = find(key)) {
        return open->mergeWithDDFile(file, problems, struct_name);
    }
    auto manager = std::make_unique<QuessaManager>();
    tessil::result::Result result = manager->mergeWithDDFile(file, problems, struct_name);
    if (tessil::result::isOk(result)) {
        store(key, std::move(manager));
    }
    return result;
}

tessil::result::Result QuessaCore::createNewFile(const tessil::filesystem::Path& file)
{
    const std::string key = file.toString();
    if (find(key) != nullptr) {
        return ERR_INVALID_FILE.getCode();
    }
    auto manager = std::make_unique<QuessaManager>();
    tessil::result::Result result = manager->createNew();
    if (tessil::result::isOk(result)) {
        store(key, std::move(manager));
    }
    return result;
}

tessil::result::Result QuessaCore::closeFile(const tessil::filesystem::Path& file)
{
    if (!take(file.toString())) {
        return ERR_NOT_FOUND.getCode();
    }
    return tessil::result::SUCCESS;
}

tessil::result::Result QuessaCore::saveFile(const tessil::filesystem::Path& file,
                                            const tessil::filesystem::Path& new_path)
{
    const tessil::filesystem::Path target = new_path.isEmpty() ? file : new_path;
    QuessaManager* manager = find(file.toString());
    if (manager == nullptr) {
        return ERR_NOT_FOUND.getCode();
    }
    if (auto model = manager->getDataDefinition()) {
        // The stamp stays in the model even when the write fails.
        model->getHeader()->setDateChange(tessil::datetime::getCurrentLocalDate().format("%d.%m.%Y"));
    }
    const tessil::result::Result written = manager->printToDDFile(target);
    if (tessil::result::isFailed(written)) {
        // The manager's text says why; the user is to read it.
        return tessil::result::Result(ERR_INVALID_FILE, written.getDescription(), written.getLine(),
                                      written.getFile(), written.getFunction());
    }
    if (target != file) {
        // The document that was open under the target, if any, is replaced
        // and freed: it could no longer be reached.
        store(target.toString(), take(file.toString()));
    }
    return tessil::result::SUCCESS;
}

std::shared_ptr<ddl::dd::datamodel::DataDefinition> QuessaCore::getDataDefinition(
    const tessil::filesystem::Path& file) const
{
    QuessaManager* manager = find(file.toString());
    return manager == nullptr ? nullptr : manager->getDataDefinition();
}

std::set<std::string> QuessaCore::getStructNames(const tessil::filesystem::Path& file)
{
    std::vector<ddl::dd::Problem> problems;
    std::set<std::string> names;
    if (tessil::result::isFailed(mergeWithDDFile(file, problems, std::string()))) {
        return names;
    }
    auto model = getDataDefinition(file);
    if (model) {
        for (const auto& entry : model->getStructTypes()) {
            names.insert(entry.first);
        }
    }
    return names;
}

bool QuessaCore::isOpen(const tessil::filesystem::Path& file) const
{
    return find(file.toString()) != nullptr;
}

std::vector<std::string> QuessaCore::getOpenFiles() const
{
    std::vector<std::string> files;
    files.reserve(m_documents.size());
    for (const Entry& entry : m_documents) {
        files.push_back(entry.first);
    }
    return files;
}

tessil::result::Result QuessaCore::generateDescriptionFile(const std::vector<std::string>& header_files,
                                                           const tessil::filesystem::Path& description_file,
                                                           const brantor::Settings& settings,
                                                           const std::vector<std::string>& include_dirs,
                                                           const std::string& struct_name,
                                                           std::string* tool_messages)
{
    const std::string refusal = importRefusal(description_file);
    if (!refusal.empty()) {
        return messageFailure(ERR_INVALID_STATE, refusal);
    }
    std::string error;
    brantor::ImportJob job(description_file.toString(), include_dirs, header_files);
    if (brantor::runCastXml(job, settings, error) != 0) {
        return messageFailure(ERR_FAILED, error);
    }

    tessil::filesystem::Path brantor_executable(settings.getValue("brantor_executable"));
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
    std::vector<std::string> arguments =
        brantor::fillCommandTemplate(settings.getRawValue("brantor_args"), values, lists);
    if (!struct_name.empty()) {
        arguments.push_back("-t");
        arguments.push_back(struct_name);
    }
    if (brantor::runProgram(brantor_executable, arguments, error) != 0) {
        return messageFailure(ERR_FAILED, error);
    }
    // Only the file the import created for CastXML is removed.
    std::remove(job.castxml_file_path.c_str());

    std::vector<ddl::dd::Problem> problems;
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
                                                      const std::string& struct_name)
{
    std::vector<std::string> arguments;
    if (struct_name.empty()) {
        arguments = {"--header", header_file.toString()};
    } else {
        arguments = {"--header=" + header_file.toString(), "--struct-name", struct_name};
    }
    arguments.push_back("--auto-base-types");
    arguments.push_back(description_file.toString());
    std::string error;
    if (brantor::runProgram(m_velkan_executable, arguments, error) != 0) {
        return messageFailure(ERR_INVALID_FILE, error);
    }
    return tessil::result::SUCCESS;
}

std::string QuessaCore::importRefusal(const tessil::filesystem::Path& description_file) const
{
    const std::string target = description_file.toString();
    for (const Entry& entry : m_documents) {
        if (sameFile(entry.first, target)) {
            return "The description file '" + target +
                   "' is open in the editor. Close it first or choose another file; nothing was imported.";
        }
    }
    return std::string();
}
