// The mapping document as a file: reading and writing the whole document,
// loading it (replacing or merging), merging two documents, saving.

#include <ddl/mapping/detail/map_file_format.h>
#include <ddl/mapping/map_configuration.h>
#include <ddl/mapping/map_transformation.h>
#include <ddl/mapping/map_trigger.h>

#include <tessil/xml/dom.h>

namespace ddl {
namespace mapping {

namespace {
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_ARG)
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_FLAGS)
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_FILE)
TESSIL_RESULT_DECLARE_ERROR(ERR_NOT_SUPPORTED)
TESSIL_RESULT_DECLARE_ERROR(ERR_FAILED)
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_TYPE)

// When both load flags are set, replace wins; other bits are ignored.
bool isReplace(int flags)
{
    return (flags & MapConfiguration::load_replace) != 0;
}

bool hasLoadMode(int flags)
{
    return (flags & (MapConfiguration::load_replace | MapConfiguration::load_merge)) != 0;
}

std::string conflictMessage(const char* what, const std::string& name)
{
    return std::string("Trying to merge conflicting ") + what + " definition for '" + name + "'";
}

} // namespace

// Reading and writing the whole document.

tessil::result::Result MapConfiguration::readFromDOM(const tessil::xml::DOM& dom,
                                                     MapConfiguration& config)
{
    const tessil::xml::DOMElement root = dom.getRoot();
    if (root.getName() != "mapping") {
        config.appendError("Missing <mapping> root element");
        return ERR_INVALID_ARG;
    }

    // Every section is read whatever failed before, so the error list holds
    // every fault of the file in document order; the last failure is returned.
    tessil::result::Result result = tessil::result::SUCCESS;
    const auto keep_failure = [&result](const tessil::result::Result& step) {
        if (!step) {
            result = step;
        }
    };

    const auto header = root.getChild("header");
    if (header.isNull()) {
        config.appendError("Missing <header> element");
        result = ERR_INVALID_ARG;
    } else {
        keep_failure(config.m_header.loadFromDOM(header, config.m_errors));
    }

    const auto sources = root.getChild("sources");
    for (const auto& element : sources.getChildren()) {
        if (element.getName() != "source") {
            continue;
        }
        MapSource source(&config);
        tessil::result::Result read = source.loadFromDOM(element);
        if (read) {
            read = config.insertSource(source);
        }
        keep_failure(read);
    }

    const auto targets = root.getChild("targets");
    for (const auto& element : targets.getChildren()) {
        MapTarget target(&config);
        tessil::result::Result read = target.loadFromDOM(element);
        if (read) {
            read = config.insertTarget(target);
        }
        keep_failure(read);
    }

    const auto transformations = root.getChild("transformations");
    for (const auto& element : transformations.getChildren()) {
        MapTransformationBase* transformation = nullptr;
        const tessil::result::Result read =
            MapTransformationFactory::createFromDOM(&config, element, transformation);
        if (read) {
            config.appendTransformation(transformation);
        }
        keep_failure(read);
    }
    return result;
}

tessil::result::Result MapConfiguration::writeToDOM(tessil::xml::DOM& dom)
{
    // Only clears the error list (and notes a missing description); a
    // document without data types may still be written when it is empty.
    checkDescriptionPresent();

    tessil::result::Result check = checkMappingConsistency();
    if (!check) {
        return check;
    }
    check = checkDDLConsistency();
    if (!check) {
        return check;
    }

    dom.reset();
    tessil::xml::DOMElement root = dom.getRoot();
    auto header = root.createChild("header");
    m_header.writeToDOM(header);

    auto sources = root.createChild("sources");
    for (const auto& source : m_sources) {
        auto element = sources.createChild("source");
        source.writeToDOM(element);
    }
    auto targets = root.createChild("targets");
    for (const auto& target : m_targets) {
        auto element = targets.createChild("target");
        target.writeToDOM(element);
    }
    auto transformations = root.createChild("transformations");
    for (const auto* transformation : m_transforms) {
        auto element = transformations.createChild("");
        transformation->writeToDOM(element);
    }
    root.setName("mapping");
    return tessil::result::SUCCESS;
}

// Loading. Every load reads into a temporary document and takes it over with
// one swap, so a failed load leaves the document exactly as it was.

tessil::result::Result MapConfiguration::loadFromFile(const std::string& file_path, int flags)
{
    tessil::xml::DOM dom;
    if (!dom.load(file_path)) {
        appendError(dom.getLastError());
        return ERR_INVALID_FILE;
    }
    return loadFromDOM(dom, flags);
}

tessil::result::Result MapConfiguration::loadFromFileStrict(const std::string& file_path,
                                                            int flags)
{
    tessil::xml::DOM dom;
    if (!dom.load(file_path)) {
        appendError(dom.getLastError());
        return ERR_INVALID_FILE;
    }
    return loadFromDOMStrict(dom, flags);
}

tessil::result::Result MapConfiguration::readChecked(const tessil::xml::DOM& dom,
                                                     int flags,
                                                     MapConfiguration& loaded)
{
    MapConfiguration file_content(m_description);
    if (!readFromDOM(dom, file_content)) {
        m_errors = file_content.m_errors;
        return ERR_FAILED;
    }
    if (isReplace(flags)) {
        if (!file_content.checkMappingConsistency()) {
            m_errors = file_content.m_errors;
            return ERR_FAILED;
        }
        loaded.swap(file_content);
        return tessil::result::SUCCESS;
    }

    MapConfiguration merged(*this);
    tessil::result::Result result = merged.merge(file_content);
    if (result) {
        result = merged.checkMappingConsistency();
    }
    if (!result) {
        m_errors = merged.m_errors;
        return ERR_FAILED;
    }
    loaded.swap(merged);
    return tessil::result::SUCCESS;
}

tessil::result::Result MapConfiguration::loadFromDOM(const tessil::xml::DOM& dom, int flags)
{
    m_errors.clear();
    if (!hasLoadMode(flags)) {
        return ERR_INVALID_FLAGS;
    }
    MapConfiguration loaded(m_description);
    const tessil::result::Result read = readChecked(dom, flags, loaded);
    if (!read) {
        return read;
    }
    // The content is taken over even when it does not fit the description:
    // the valid flags show which parts do not.
    const tessil::result::Result check = loaded.checkDDLConsistency();
    swap(loaded);
    return check;
}

tessil::result::Result MapConfiguration::loadFromDOMStrict(const tessil::xml::DOM& dom,
                                                           int flags)
{
    if (!hasLoadMode(flags)) {
        return ERR_NOT_SUPPORTED;
    }
    checkDescriptionPresent();
    MapConfiguration loaded(m_description);
    const tessil::result::Result read = readChecked(dom, flags, loaded);
    if (!read) {
        return read;
    }
    if (!loaded.checkDDLConsistency()) {
        m_errors = loaded.m_errors;
        return ERR_INVALID_TYPE;
    }
    swap(loaded);
    return tessil::result::SUCCESS;
}

tessil::result::Result MapConfiguration::loadFromDOMWithoutDDLCheck(const tessil::xml::DOM& dom,
                                                                    int flags)
{
    if (!hasLoadMode(flags)) {
        return ERR_NOT_SUPPORTED;
    }
    m_errors.clear();
    MapConfiguration loaded(m_description);
    const tessil::result::Result read = readChecked(dom, flags, loaded);
    if (!read) {
        return read;
    }
    swap(loaded);
    return tessil::result::SUCCESS;
}

// Merging.

void MapConfiguration::recordReferencedSources(const MapConfiguration& config, MapTarget& target)
{
    // A target from another document knows only the sources that document
    // declared; the ones it uses here must be known too, or renaming such a
    // source would leave the target behind.
    const auto record = [&config, &target](const std::string& source) {
        if (!source.empty() && config.getSource(source)) {
            target.m_referenced_sources.insert(source);
        }
    };
    for (const auto& assignment : target.m_assignments) {
        record(assignment.getSource());
    }
    for (const auto* trigger : target.m_triggers) {
        record(trigger->getSourceDependency());
    }
}

tessil::result::Result MapConfiguration::merge(const MapConfiguration& other)
{
    // Additions go to a working copy and look-ups to this document, so a
    // conflict found halfway leaves this document untouched.
    MapConfiguration merged(*this);

    for (const auto& source : other.m_sources) {
        const MapSource* existing = getSource(source.getName());
        if (existing) {
            if (*existing != source) {
                appendError(conflictMessage("source", source.getName()));
                return ERR_INVALID_ARG;
            }
            continue;
        }
        const tessil::result::Result inserted = merged.insertSource(source);
        if (!inserted) {
            return inserted;
        }
    }

    for (const auto& target : other.m_targets) {
        const MapTarget* existing = getTarget(target.getName());
        if (existing) {
            if (*existing != target) {
                appendError(conflictMessage("target", target.getName()));
                return ERR_INVALID_ARG;
            }
            continue;
        }
        const tessil::result::Result inserted = merged.insertTarget(target);
        if (!inserted) {
            return inserted;
        }
        recordReferencedSources(merged, merged.m_targets.back());
    }

    for (const auto* transformation : other.m_transforms) {
        const MapTransformationBase* existing = getTransformation(transformation->getName());
        if (existing) {
            if (!existing->isEqual(*transformation)) {
                appendError(conflictMessage("transformation", transformation->getName()));
                return ERR_INVALID_ARG;
            }
            continue;
        }
        merged.appendTransformation(transformation->clone());
    }

    swap(merged);
    return tessil::result::SUCCESS;
}

// Saving.

tessil::result::Result MapConfiguration::writeToFile(const std::string& file_path)
{
    tessil::xml::DOM dom;
    const tessil::result::Result written = writeToDOM(dom);
    if (!written) {
        return written;
    }
    // The save goes through a temporary file that replaces the old file only
    // when complete, so a failed save leaves the old file as it was.
    if (!dom.save(file_path)) {
        appendError(dom.getLastError());
        return ERR_INVALID_FILE;
    }
    return tessil::result::SUCCESS;
}

} // namespace mapping
} // namespace ddl
