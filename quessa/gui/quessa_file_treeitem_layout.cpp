// The byte positions of a file's struct types: laid out for the whole file at
// once, inner struct types first, so that a refresh (and above all the open of
// a file whose stored positions are stale) lays out each struct type once and
// tells nobody of each moved element.

#include "quessa_file_treeitem.h"

#include <ddl/dd/predefined_data_types.h>
#include <ddl/dd/type_info.h>
#include <tessil/strings/strings.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

using Model = ddl::dd::datamodel::DataDefinition;
using StructType = ddl::dd::datamodel::StructType;

/// A name as the console shows it: an empty one as such.
std::string Shown(const std::string& strTypeName)
{
    return strTypeName.empty() ? std::string("<none>") : strTypeName;
}

/// Whether a data type of that name has a size: one of the model, or a
/// predefined one (the check adds those to the model when they are used).
bool IsSizedDataType(const Model& oModel, const std::string& strTypeName)
{
    switch (oModel.getTypeOfType(strTypeName)) {
    case ddl::dd::TypeOfType::data_type:
        return true;
    case ddl::dd::TypeOfType::none:
        return ddl::PredefinedDataTypes::getInstance().getPredefinedType(strTypeName) != nullptr;
    default:
        return false;
    }
}

/// The type for want of which an element type has no size, or an empty name
/// when it has one or is a struct type (whose elements the caller looks
/// into). An enumeration is as big as its data type, so one over a data type
/// without a size has none either: laying it out as 0 bits would move every
/// element after it.
std::string MissingTypeOf(const Model& oModel, const std::string& strTypeName)
{
    switch (oModel.getTypeOfType(strTypeName)) {
    case ddl::dd::TypeOfType::data_type:
    case ddl::dd::TypeOfType::struct_type:
        return std::string();
    case ddl::dd::TypeOfType::enum_type: {
        const std::string& strDataType = oModel.getEnumTypes().get(strTypeName)->getDataTypeName();
        return IsSizedDataType(oModel, strDataType) ? std::string() : Shown(strDataType);
    }
    default:
        // An unknown name, or a stream meta type.
        return IsSizedDataType(oModel, strTypeName) ? std::string() : Shown(strTypeName);
    }
}

} // namespace

cQuessaFileTreeItem::StructTypesWithoutLayout cQuessaFileTreeItem::FindStructTypesWithoutLayout(const Model& oModel)
{
    StructTypesWithoutLayout mapWithout;
    const auto& oStructTypes = oModel.getStructTypes();
    enum class State { OnPath, Done };
    std::unordered_map<const StructType*, State> mapState;
    // A walk through what each struct type contains, without recursion so
    // that deeply nested files cannot exhaust the stack.
    struct Frame {
        std::shared_ptr<const StructType> pStructType;
        StructType::Elements::const_iterator itNext;
        MissingType oMissing;
    };
    std::vector<Frame> vecPath;
    const auto fnEnter = [&](const std::shared_ptr<const StructType>& pStructType) {
        mapState[pStructType.get()] = State::OnPath;
        vecPath.push_back({pStructType, pStructType->getElements().cbegin(), MissingType()});
    };
    for (const auto& oEntry : oStructTypes) {
        if (mapState.count(oEntry.second.get()) != 0) {
            continue;
        }
        fnEnter(oEntry.second);
        while (!vecPath.empty()) {
            Frame& oTop = vecPath.back();
            if (oTop.itNext == oTop.pStructType->getElements().cend()) {
                mapState[oTop.pStructType.get()] = State::Done;
                const MissingType oMissing = oTop.oMissing;
                const bool bMissing = !oMissing.strType.empty();
                if (bMissing) {
                    mapWithout.emplace(oTop.pStructType->getName(), oMissing);
                }
                vecPath.pop_back();
                if (bMissing && !vecPath.empty() && vecPath.back().oMissing.strType.empty()) {
                    vecPath.back().oMissing = oMissing;
                }
                continue;
            }
            const std::string& strType = (*oTop.itNext++)->getTypeName();
            if (!oTop.oMissing.strType.empty()) {
                continue;
            }
            std::string strMissing = MissingTypeOf(oModel, strType);
            if (!strMissing.empty()) {
                oTop.oMissing = {std::move(strMissing), false};
                continue;
            }
            const auto pUsed = oStructTypes.get(strType);
            if (!pUsed) {
                continue;
            }
            const auto itState = mapState.find(pUsed.get());
            if (itState == mapState.end()) {
                fnEnter(pUsed);
            } else if (itState->second == State::OnPath) {
                oTop.oMissing = {strType, true};
            } else {
                // A struct type that is done passes on what it misses.
                const auto itMissing = mapWithout.find(strType);
                if (itMissing != mapWithout.end()) {
                    oTop.oMissing = itMissing->second;
                }
            }
        }
    }
    return mapWithout;
}

void cQuessaFileTreeItem::ClearBytePositions(Model& oModel, const StructTypesWithoutLayout& mapKept,
                                             std::vector<size_t>* pCleared)
{
    if (pCleared != nullptr) {
        size_t nElements = 0;
        for (const auto& oEntry : oModel.getStructTypes()) {
            nElements += oEntry.second->getElements().getSize();
        }
        pCleared->reserve(pCleared->size() + nElements);
    }
    for (const auto& oEntry : oModel.getStructTypes()) {
        if (mapKept.count(oEntry.first) != 0) {
            continue;
        }
        for (const auto& pElement : oEntry.second->getElements()) {
            if (pCleared != nullptr) {
                pCleared->push_back(pElement->getBytePos().getValue());
            }
            // Not announced: the layout that follows computes every position
            // anew and lays out each struct type once.
            pElement->setBytePos(ddl::dd::OptionalSize(), true);
        }
    }
}

namespace {

/// Struct types whose changed positions the console lists one by one; the
/// rest are counted.
constexpr size_t nListedMovedStructs = 20;

} // namespace

bool cQuessaFileTreeItem::ReportMovedPositions(const std::vector<size_t>& vecStored,
                                               const StructTypesWithoutLayout& mapKept)
{
    size_t nMoved = 0;
    size_t nNext = 0;
    for (const auto& oEntry : m_pModel->getStructTypes()) {
        if (mapKept.count(oEntry.first) != 0) {
            continue;
        }
        const auto& oElements = oEntry.second->getElements();
        const size_t nFirst = nNext;
        nNext += oElements.getSize();
        if (nNext > vecStored.size()) {
            // The layout adds no elements; should it, nothing more is compared.
            break;
        }
        const bool bListed = nMoved < nListedMovedStructs;
        bool bChanged = false;
        std::string strChanges;
        size_t nIndex = nFirst;
        for (const auto& pElement : oElements) {
            const size_t nStored = vecStored[nIndex++];
            const size_t nNew = pElement->getBytePos().getValue();
            if (nStored == nNew) {
                continue;
            }
            bChanged = true;
            if (!bListed) {
                // Only counted: the other elements do not matter.
                break;
            }
            strChanges += tessil::strings::format("%s'%s' %zu -> %zu", strChanges.empty() ? "" : ", ",
                                                  pElement->getName().c_str(), nStored, nNew);
        }
        if (!bChanged) {
            continue;
        }
        if (bListed) {
            emit SetMessageToConsole(
                tessil::strings::format("Struct '%s': the byte positions computed differ from those stored "
                                        "(stored -> new): %s; a save writes the new positions",
                                        oEntry.first.c_str(), strChanges.c_str()),
                false);
        }
        ++nMoved;
    }
    if (nMoved > nListedMovedStructs) {
        const size_t nMore = nMoved - nListedMovedStructs;
        emit SetMessageToConsole(
            tessil::strings::format("%zu more %s: the byte positions computed differ from those stored; "
                                    "a save writes the new positions",
                                    nMore, nMore == 1 ? "struct" : "structs"),
            false);
    }
    return nMoved != 0;
}

void cQuessaFileTreeItem::LayOutOnOpen()
{
    // Attached before the data definition, so that it hears of a rename
    // before the rewritten uses.
    m_pLayoutWatch = std::make_unique<cQuessaLayoutWatch>(m_pModel);
    StructTypesWithoutLayout mapWithout = FindStructTypesWithoutLayout(*m_pModel);
    // A model that was laid out before (a merge made it) keeps its layout
    // through setModel; it must be laid out again with the cleared positions.
    bool bLaidOutBefore = false;
    for (const auto& oEntry : m_pModel->getStructTypes()) {
        if (oEntry.second->getInfo<ddl::dd::TypeInfo>() != nullptr) {
            bLaidOutBefore = true;
            break;
        }
    }
    // What the file holds, to tell the user what the layout changes.
    std::vector<size_t> vecStored;
    ClearBytePositions(*m_pModel, mapWithout, &vecStored);
    m_oDataDefinition.setModel(m_pModel);
    if (bLaidOutBefore) {
        m_oDataDefinition.recalculatePositions(std::string(), ddl::dd::TypeOfType::struct_type, true);
    }
    m_pLayoutWatch->Restart();
    // In the order of the file.
    for (const auto& oEntry : m_pModel->getStructTypes()) {
        const auto itWithout = mapWithout.find(oEntry.first);
        if (itWithout != mapWithout.end()) {
            ReportWithoutLayout(itWithout->first, itWithout->second);
        }
    }
    // Opening never changes the file unsaid: moved positions are said, and
    // the file counts as modified, so that only a save writes them and
    // closing asks first.
    if (ReportMovedPositions(vecStored, mapWithout)) {
        m_bModified = true;
    }
    m_mapWithoutLayout = std::move(mapWithout);
}

namespace {

bool SameStructTypes(const cQuessaFileTreeItem::StructTypesWithoutLayout& mapOne,
                     const cQuessaFileTreeItem::StructTypesWithoutLayout& mapOther)
{
    return mapOne.size() == mapOther.size() &&
           std::equal(mapOne.begin(), mapOne.end(), mapOther.begin(),
                      [](const auto& oOne, const auto& oOther) { return oOne.first == oOther.first; });
}

} // namespace

void cQuessaFileTreeItem::LayOutStructTypes()
{
    const bool bChanged = !m_pLayoutWatch || m_pLayoutWatch->HasLayoutChanged();
    // A rename moves nothing, unless a struct type could not be laid out for
    // want of a type of the new name.
    bool bNamesMissingType = false;
    if (m_pLayoutWatch) {
        const std::unordered_set<std::string>& setRenamedTo = m_pLayoutWatch->GetRenamedTo();
        for (const auto& oWithout : m_mapWithoutLayout) {
            bNamesMissingType = bNamesMissingType || setRenamedTo.count(oWithout.second.strType) != 0;
        }
    }
    m_bLayoutMoved = false;
    if (bChanged || bNamesMissingType) {
        StructTypesWithoutLayout mapWithout = FindStructTypesWithoutLayout(*m_pModel);
        m_bLayoutMoved = bChanged || !SameStructTypes(mapWithout, m_mapWithoutLayout);
        if (m_bLayoutMoved) {
            ClearBytePositions(*m_pModel, mapWithout);
            m_oDataDefinition.recalculatePositions(std::string(), ddl::dd::TypeOfType::struct_type, true);
        }
        m_mapWithoutLayout = std::move(mapWithout);
    }
    if (m_pLayoutWatch) {
        m_pLayoutWatch->Restart();
    }
}

bool cQuessaFileTreeItem::HasLayoutMoved() const
{
    return m_bLayoutMoved;
}

bool cQuessaFileTreeItem::CanBeLaidOut(const std::string& strStructName)
{
    const StructTypesWithoutLayout mapWithout = FindStructTypesWithoutLayout(*m_pModel);
    const auto itWithout = mapWithout.find(strStructName);
    if (itWithout == mapWithout.end()) {
        return true;
    }
    ReportWithoutLayout(itWithout->first, itWithout->second);
    return false;
}

void cQuessaFileTreeItem::ReportWithoutLayout(const std::string& strStructName, const MissingType& oMissing)
{
    const char* const strStruct = strStructName.c_str();
    const char* const strType = oMissing.strType.c_str();
    emit SetMessageToConsole(
        oMissing.bContainsItself
            ? tessil::strings::format("Struct '%s' cannot be laid out, type '%s' contains itself: "
                                      "its byte positions are kept as stored",
                                      strStruct, strType)
            : tessil::strings::format("Struct '%s' cannot be laid out, type '%s' is unknown: "
                                      "its byte positions are kept as stored",
                                      strStruct, strType),
        true);
}
