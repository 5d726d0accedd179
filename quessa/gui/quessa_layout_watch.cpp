/*
 * Tracks whether edits to a file's model could have moved the byte positions of its struct types,
 * and collects the names that types were renamed to. It observes four subjects of the model
 * (header, data types, enum types, struct types), attaches in the constructor and detaches in the
 * destructor, and holds the model through a shared pointer until then. Each modelChanged overload
 * sorts its events into neutral ones and ones that set the changed flag. A rename records its new
 * name, so that the rewritten uses of that name arriving afterwards count as neutral. Restart
 * clears both pieces of state after each refresh; Touch sets the flag by hand.
 */
#include "quessa_layout_watch.h"

#include <ddl/dd/utility/model_subject_utility.h>


namespace {

using namespace ddl::dd::datamodel;

// Converts the model to its subject base for T, so each attach and detach reaches one chosen
// subject among the model's several bases.
template <typename T>
ddl::dd::utility::ModelSubjectUtility<T, ModelEventCode>& Subject(DataDefinition& oModel)
{
    return oModel;
}

} // namespace

cQuessaLayoutWatch::cQuessaLayoutWatch(std::shared_ptr<DataDefinition> pModel) : m_pModel(std::move(pModel))
{
    // Attaches the same four subjects that the destructor detaches; the model held in m_pModel
    // stays alive at least until that detach.
    Subject<Header>(*m_pModel).attachObserver(this);
    Subject<DataType>(*m_pModel).attachObserver(this);
    Subject<EnumType>(*m_pModel).attachObserver(this);
    Subject<StructType>(*m_pModel).attachObserver(this);
}

cQuessaLayoutWatch::~cQuessaLayoutWatch()
{
    Subject<Header>(*m_pModel).detachObserver(this);
    Subject<DataType>(*m_pModel).detachObserver(this);
    Subject<EnumType>(*m_pModel).detachObserver(this);
    Subject<StructType>(*m_pModel).detachObserver(this);
}

bool cQuessaLayoutWatch::HasLayoutChanged() const
{
    return m_bLayoutChanged;
}

const std::unordered_set<std::string>& cQuessaLayoutWatch::GetRenamedTo() const
{
    return m_setRenamedTo;
}

void cQuessaLayoutWatch::Touch()
{
    m_bLayoutChanged = true;
}

void cQuessaLayoutWatch::Restart()
{
    m_bLayoutChanged = false;
    m_setRenamedTo.clear();
}

bool cQuessaLayoutWatch::IsNeutral(ModelEventCode eEvent,
                                   const std::string& strName,
                                   const std::string& strInfo,
                                   std::initializer_list<const char*> lstNeutralAttributes)
{
    // A rename is always neutral, and its name is recorded for later checks of rewritten uses.
    if (eEvent == item_renamed) {
        m_setRenamedTo.insert(strName);
        return true;
    }
    // Only item and subitem changes can be neutral by attribute; added, removed and every other
    // event count as changes.
    if (eEvent != item_changed && eEvent != subitem_changed) {
        return false;
    }
    // Example: a data type item_changed with info "description" is neutral; any info missing from
    // the list counts as a change.
    for (const char* strAttribute : lstNeutralAttributes) {
        if (strInfo == strAttribute) {
            return true;
        }
    }
    return false;
}

void cQuessaLayoutWatch::modelChanged(ModelEventCode eEvent, Header&, const std::string& strInfo)
{
    // Header events count unless they are item changes; among item changes, only
    // "language_version" counts.
    if (eEvent != item_changed || strInfo == "language_version") {
        m_bLayoutChanged = true;
    }
}

void cQuessaLayoutWatch::modelChanged(ModelEventCode eEvent, DataType& oDataType, const std::string& strInfo)
{
    // The name passed in is the type's current name, which after a rename is the new one, and that
    // is what gets recorded.
    if (!IsNeutral(eEvent, oDataType.getName(), strInfo, {"name", "description", "unit_name", "min", "max"})) {
        m_bLayoutChanged = true;
    }
}

void cQuessaLayoutWatch::modelChanged(ModelEventCode eEvent, EnumType& oEnumType, const std::string& strInfo)
{
    switch (eEvent) {
    case item_added:
    case item_removed:
        m_bLayoutChanged = true;
        return;
    case item_renamed:
        // Called only to record the new name; an enum rename moves nothing.
        IsNeutral(eEvent, oEnumType.getName(), strInfo, {});
        return;
    case item_changed:
        // A rename of the data type rewrites its name here.
        if (strInfo != "name" &&
            (strInfo != "data_type_name" || m_setRenamedTo.count(oEnumType.getDataTypeName()) == 0)) {
            m_bLayoutChanged = true;
        }
        return;
    default:
        // The values have no size.
        return;
    }
}

void cQuessaLayoutWatch::modelChanged(ModelEventCode eEvent, StructType& oStructType, const std::string& strInfo)
{
    bool bNeutral = false;
    // Checks every element of the struct, not only the changed one: a single element naming a
    // renamed-to type makes the whole event neutral.
    if (eEvent == subitem_changed && strInfo == "type_name") {
        // A rename of a type rewrites the element types that named it.
        for (const auto& pElement : oStructType.getElements()) {
            bNeutral = bNeutral || m_setRenamedTo.count(pElement->getTypeName()) != 0;
        }
    } else if (eEvent == item_changed) {
        // On the struct itself, only name, comment and version changes are neutral.
        bNeutral = IsNeutral(eEvent, oStructType.getName(), strInfo, {"name", "comment", "version"});
    } else {
        // Element changes limited to these attributes are neutral; a rename event in this branch
        // is recorded as neutral too.
        bNeutral = IsNeutral(eEvent, oStructType.getName(), strInfo,
                             {"description", "unit_name", "comment", "value", "min", "max", "default", "scale",
                              "offset", "byte_order"});
    }
    if (!bNeutral) {
        m_bLayoutChanged = true;
    }
}

void cQuessaLayoutWatch::modelRenameReverted(DataType&, const std::string&)
{
    // A reverted rename always counts as a change, for every type kind, so that uses treated as
    // neutral under the refused name get laid out again.
    m_bLayoutChanged = true;
}

void cQuessaLayoutWatch::modelRenameReverted(EnumType&, const std::string&)
{
    m_bLayoutChanged = true;
}

void cQuessaLayoutWatch::modelRenameReverted(StructType&, const std::string&)
{
    m_bLayoutChanged = true;
}
