/*
 * Helpers shared by the tree items, plus a per-file cache of the name lists that items offer as
 * choices. A row commit first compares new and old text and only then writes; a write that throws
 * a ddl::dd::Error marks the table's write as refused, restores the old text and reports on the
 * item's console line. cQuessaChoiceLists is looked up through a static registry keyed by file
 * item. Its lists are read lazily, one per kind, and marked stale on each Resize() of the file.
 * cQuessaFileBuild is a nesting counter that items query through IsActive().
 */
#include "quessa_item_support.h"

#include "quessa_attribute.h"
#include "quessa_file_treeitem.h"

#include <tessil/strings/string_functions.h>

#include <unordered_map>

// Compares only column 0 of the value and of the old value, as strings.
bool IsRowTextChanged(const cQuessaAttribute* pAttribute)
{
    return pAttribute->GetValue(0).toString() != pAttribute->GetOldValue(0).toString();
}

void ReportRefusedEdit(cQuessaTreeItem& oItem, cQuessaAttribute* pAttribute, const ddl::dd::Error& oError)
{
    // The refusal is recorded before the restore, so the table already knows its write failed when
    // the restored value reaches it.
    oItem.GetAttributeModel()->RefuseWrite();
    // The message is only sent when restoring actually changed the row; a restore that changed
    // nothing stays silent.
    if (pAttribute->RestoreOldValue()) {
        emit oItem.SetMessageToConsole(tessil::strings::format("Can not modify '%s': %s",
                                                               pAttribute->GetNameString().c_str(),
                                                               oError.what()),
                                       true);
    }
}

namespace {

/// The choice lists of each open file. Every item asks on every refresh, so
/// the look-up must not search the file item's Qt children.
std::unordered_map<const QObject*, cQuessaChoiceLists*>& Registry()
{
    // Entries are added by the constructor and erased by the destructor, so the map holds only
    // caches that are still alive.
    static std::unordered_map<const QObject*, cQuessaChoiceLists*> mapLists;
    return mapLists;
}

} // namespace

namespace {
int s_nFileBuilds = 0;
} // namespace

cQuessaFileBuild::cQuessaFileBuild()
{
    // A counter rather than a flag, so builds may nest: with two live guards the count is 2, and
    // the first destructor still leaves IsActive() true.
    ++s_nFileBuilds;
}

cQuessaFileBuild::~cQuessaFileBuild()
{
    --s_nFileBuilds;
}

bool cQuessaFileBuild::IsActive()
{
    return s_nFileBuilds > 0;
}

cQuessaFileTreeItem* FileItemOf(const cQuessaTreeItem& oItem)
{
    // The file item of every node below the root is its cQuessaFileTreeItem.
    return static_cast<cQuessaFileTreeItem*>(oItem.GetFileItem());
}

ddl::dd::Version FileVersionOf(const cQuessaTreeItem& oItem)
{
    const cQuessaFileTreeItem* pFileItem = FileItemOf(oItem);
    // A node without a file item falls back to the latest language version.
    return pFileItem != nullptr ? pFileItem->GetDataDefinition().getVersion() : ddl::dd::Version::getLatestVersion();
}

cQuessaChoiceLists::cQuessaChoiceLists(cQuessaFileTreeItem& oFileItem)
    : QObject(&oFileItem), m_oFileItem(oFileItem)
{
    // The cache is a Qt child of the file item, so it is deleted with that item; its destructor
    // then removes the registry entry.
    Registry()[&oFileItem] = this;
    // Any Resize of the file invalidates every list; each one is read again on its next Get.
    connect(&oFileItem, SIGNAL(Resize()), this, SLOT(Forget()));
}

cQuessaChoiceLists::~cQuessaChoiceLists()
{
    Registry().erase(&m_oFileItem);
}

cQuessaChoiceLists& cQuessaChoiceLists::EnsureFor(cQuessaFileTreeItem& oFileItem)
{
    const auto itLists = Registry().find(&oFileItem);
    // Creates the cache on the first request; every later request returns the same object from the
    // registry.
    return itLists != Registry().end() ? *itLists->second : *new cQuessaChoiceLists(oFileItem);
}

cQuessaChoiceLists* cQuessaChoiceLists::Of(const cQuessaTreeItem& oItem)
{
    cQuessaFileTreeItem* pFileItem = FileItemOf(oItem);
    // Returns null for a node that has no file item, and never creates a cache in that case.
    return pFileItem != nullptr ? &EnsureFor(*pFileItem) : nullptr;
}

void cQuessaChoiceLists::Forget()
{
    // Only marks the lists stale and keeps their contents, so Get can compare a fresh read against
    // the old list.
    for (bool& bValid : m_aValid) {
        bValid = false;
    }
}

QStringList cQuessaChoiceLists::Read(List eList) const
{
    switch (eList) {
    case Types: return m_oFileItem.GetTypeNames(std::string());
    case DataTypes: return m_oFileItem.GetDataTypeNames();
    case StructTypes: return m_oFileItem.GetStructTypeNames();
    case StreamMetaTypes: return m_oFileItem.GetStreamMetaTypeNames();
    case Units: return m_oFileItem.GetUnitNames();
    case BaseUnits: return m_oFileItem.GetBaseUnitNames();
    case Prefixes: return m_oFileItem.GetPrefixNames();
    // ListCount is a count, not a list, so it reads as empty.
    case ListCount: break;
    }
    return {};
}

QStringList cQuessaChoiceLists::Get(List eList)
{
    if (!m_aValid[eList]) {
        QStringList lstFresh = Read(eList);
        // An unchanged list keeps its identity, so that holders can tell
        // with isSharedWith that what they derived from it still holds.
        if (lstFresh != m_aLists[eList]) {
            // Example: if a refresh reads the same seven unit names again, the stored list keeps
            // its shared data, and a copy taken earlier still passes isSharedWith.
            m_aLists[eList] = std::move(lstFresh);
        }
        m_aValid[eList] = true;
    }
    return m_aLists[eList];
}

QStringList cQuessaChoiceLists::TypeNames() { return Get(Types); }
QStringList cQuessaChoiceLists::DataTypeNames() { return Get(DataTypes); }
QStringList cQuessaChoiceLists::StructTypeNames() { return Get(StructTypes); }
QStringList cQuessaChoiceLists::StreamMetaTypeNames() { return Get(StreamMetaTypes); }
QStringList cQuessaChoiceLists::UnitNames() { return Get(Units); }
QStringList cQuessaChoiceLists::BaseUnitNames() { return Get(BaseUnits); }
QStringList cQuessaChoiceLists::PrefixNames() { return Get(Prefixes); }
