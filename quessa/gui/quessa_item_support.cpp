#include "quessa_item_support.h"

#include "quessa_attribute.h"
#include "quessa_file_treeitem.h"

#include <tessil/strings/string_functions.h>

bool IsRowTextChanged(const cQuessaAttribute* pAttribute)
{
    return pAttribute->GetValue(0).toString() != pAttribute->GetOldValue(0).toString();
}

void ReportRefusedEdit(cQuessaTreeItem& oItem, cQuessaAttribute* pAttribute, const ddl::dd::Error& oError)
{
    if (pAttribute->RestoreOldValue()) {
        emit oItem.SetMessageToConsole(tessil::strings::format("Can not modify '%s': %s",
                                                               pAttribute->GetNameString().c_str(),
                                                               oError.what()),
                                       true);
    }
}

cQuessaFileTreeItem* FileItemOf(const cQuessaTreeItem& oItem)
{
    return qobject_cast<cQuessaFileTreeItem*>(oItem.GetFileItem());
}

cQuessaChoiceLists::cQuessaChoiceLists(cQuessaFileTreeItem& oFileItem)
    : QObject(&oFileItem), m_oFileItem(oFileItem)
{
    connect(&oFileItem, SIGNAL(Resize()), this, SLOT(Forget()));
}

cQuessaChoiceLists& cQuessaChoiceLists::EnsureFor(cQuessaFileTreeItem& oFileItem)
{
    auto* pLists = oFileItem.findChild<cQuessaChoiceLists*>(QString(), Qt::FindDirectChildrenOnly);
    return pLists != nullptr ? *pLists : *new cQuessaChoiceLists(oFileItem);
}

cQuessaChoiceLists* cQuessaChoiceLists::Of(const cQuessaTreeItem& oItem)
{
    cQuessaFileTreeItem* pFileItem = FileItemOf(oItem);
    return pFileItem != nullptr ? &EnsureFor(*pFileItem) : nullptr;
}

void cQuessaChoiceLists::Forget()
{
    for (int nList = 0; nList < ListCount; ++nList) {
        m_aValid[nList] = false;
        m_aLists[nList].clear();
    }
}

QStringList cQuessaChoiceLists::Get(List eList)
{
    if (!m_aValid[eList]) {
        switch (eList) {
        case Types: m_aLists[eList] = m_oFileItem.GetTypeNames(std::string()); break;
        case DataTypes: m_aLists[eList] = m_oFileItem.GetDataTypeNames(); break;
        case StructTypes: m_aLists[eList] = m_oFileItem.GetStructTypeNames(); break;
        case StreamMetaTypes: m_aLists[eList] = m_oFileItem.GetStreamMetaTypeNames(); break;
        case Units: m_aLists[eList] = m_oFileItem.GetUnitNames(); break;
        case BaseUnits: m_aLists[eList] = m_oFileItem.GetBaseUnitNames(); break;
        case Prefixes: m_aLists[eList] = m_oFileItem.GetPrefixNames(); break;
        case ListCount: break;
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
