#include <quessa/library/quessa_core.h>

#include <quessa/library/quessa_manager.h>

#include <tessil/datetime/datetime.h>
#include <tessil/filesystem/filesystem.h>
#include <tessil/system/system.h>

namespace quessa {
namespace oo {
namespace {
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_FILE)
TESSIL_RESULT_DECLARE_ERROR(ERR_NOT_FOUND)
} // namespace
} // namespace oo
} // namespace quessa

using namespace quessa::oo;

namespace {

/// The sibling program name in the working directory; when it is not there,
/// the one in the running executable's folder, where the build puts it; when
/// neither exists, still the working directory's path.
tessil::filesystem::Path findSiblingProgram(const char* name)
{
    tessil::filesystem::Path in_working_dir = tessil::filesystem::getWorkingDirectory();
    in_working_dir.append(name).makeCanonical();
    if (tessil::filesystem::exists(in_working_dir)) {
        return in_working_dir;
    }
    try {
        tessil::filesystem::Path in_program_dir = tessil::system::getExecutablePath().getParent();
        if (!in_program_dir.isEmpty()) {
            in_program_dir.append(name).makeCanonical();
            if (tessil::filesystem::exists(in_program_dir)) {
                return in_program_dir;
            }
        }
    } catch (const std::exception&) {
        // No executable path: the working directory's path stands.
    }
    return in_working_dir;
}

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
    if (tessil::result::isFailed(manager->printToDDFile(target))) {
        return ERR_INVALID_FILE.getCode();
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
