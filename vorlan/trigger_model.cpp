#include "trigger_model.h"

#include <ddl/mapping/map_number_format.h>
#include <ddl/mapping/map_trigger.h>

#include <tessil/strings/strings.h>

#include <QBrush>
#include <QColor>
#include <QSet>
#include <QStandardItem>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using ddl::mapping::MapConfiguration;
using ddl::mapping::MapDataTrigger;
using ddl::mapping::MapPeriodicTrigger;
using ddl::mapping::MapSignalTrigger;
using ddl::mapping::MapTarget;
using ddl::mapping::MapTriggerBase;

namespace vorlan {
namespace oo {
namespace {
TESSIL_RESULT_DECLARE_ERROR(ERR_NOT_FOUND)
} // namespace
} // namespace oo
} // namespace vorlan

namespace {

const char* const strUnknown = "unknown";
const QColor oErrorColour(0xBC, 0x17, 0x32);

const QStringList& OperatorNames()
{
    static const QStringList lstNames = {"equal",     "not_equal",    "less_than",
                                         "less_than_equal", "greater_than", "greater_than_equal"};
    return lstNames;
}

/// The value of a data trigger as the editor shows it: as the mapping file
/// writes it, so that triggers that differ in value are told apart however
/// far down the digits the difference lies.
QString FormatValue(double dValue)
{
    return QString::fromStdString(ddl::mapping::formatNumber(dValue));
}

/// A value text in the form reading it back from an object gives, when the
/// mapping library would accept it.
QString CanonicalValue(const QString& strValue)
{
    double dValue = 0.0;
    if (tessil::strings::toDouble(strValue.toStdString(), dValue)) {
        return FormatValue(dValue);
    }
    return strValue;
}

/// A period in milliseconds when the texts pass the periodic trigger's own
/// checks (whole number without sign, "s", "ms" or "us").
bool ParsePeriod(const QString& strPeriod, const QString& strUnit, double& dMilliseconds)
{
    const std::string strNumber = strPeriod.toStdString();
    std::uint32_t nPeriod = 0;
    if (strNumber.find_first_of("+-") != std::string::npos
        || !tessil::strings::toUInt32(strNumber, nPeriod)) {
        return false;
    }
    if (strUnit == "us") {
        dMilliseconds = nPeriod / 1000.0;
    } else if (strUnit == "ms") {
        dMilliseconds = nPeriod;
    } else if (strUnit == "s") {
        dMilliseconds = nPeriod * 1000.0;
    } else {
        return false;
    }
    return true;
}

bool Contains(const MapTarget::TriggerList& lstTriggers, const MapTriggerBase* pTrigger)
{
    return std::find(lstTriggers.begin(), lstTriggers.end(), pTrigger) != lstTriggers.end();
}

/// Takes exactly the selected objects off the target and returns them; the
/// others keep their order. The target's own removal takes the first equal
/// trigger, which need not be the object meant, so every trigger is taken off
/// front to back (each is then the first equal one) and the unselected ones
/// are put back.
std::vector<MapTriggerBase*> TakeOffTarget(MapTarget& oTarget,
                                           const QSet<const MapTriggerBase*>& setSelected)
{
    const MapTarget::TriggerList lstBefore = oTarget.getTriggerList();
    const bool bAny = std::any_of(lstBefore.begin(), lstBefore.end(),
                                  [&](const MapTriggerBase* p) { return setSelected.contains(p); });
    if (!bAny) {
        return {};
    }
    for (MapTriggerBase* pTrigger : lstBefore) {
        oTarget.removeTrigger(*pTrigger);
    }
    const MapTarget::TriggerList lstLeft = oTarget.getTriggerList();
    std::vector<MapTriggerBase*> lstTaken;
    for (MapTriggerBase* pTrigger : lstBefore) {
        if (Contains(lstLeft, pTrigger)) {
            continue;
        }
        if (setSelected.contains(pTrigger)) {
            lstTaken.push_back(pTrigger);
        } else {
            oTarget.appendTrigger(pTrigger);
        }
    }
    return lstTaken;
}

QSet<const MapTriggerBase*> HeldTriggers(const MapConfiguration& oMapping)
{
    QSet<const MapTriggerBase*> setHeld;
    int nCount = 0;
    for (const MapTarget& oTarget : oMapping.getTargetList()) {
        nCount += static_cast<int>(oTarget.getTriggerList().size());
    }
    setHeld.reserve(nCount);
    for (const MapTarget& oTarget : oMapping.getTargetList()) {
        for (const MapTriggerBase* pTrigger : oTarget.getTriggerList()) {
            setHeld.insert(pTrigger);
        }
    }
    return setHeld;
}

} // namespace

// ---------------------------------------------------------------------------
// cTrigger

cTrigger::cTrigger(MapTriggerBase* pMapTrigger)
{
    m_lstMapTriggers.append(pMapTrigger);
    ReadFromMapTrigger();
}

cTrigger::cTrigger(const QString& strType)
{
    if (strType == "Periodic") {
        m_nType = TypePeriodic;
    } else if (strType == "Signal") {
        m_nType = TypeSignal;
    } else if (strType == "Data") {
        m_nType = TypeData;
    }
}

cTrigger::~cTrigger()
{
    m_lstMapTriggers.clear();
}

tessil::result::Result cTrigger::AddMapTrigger(MapTriggerBase* pMapTrigger)
{
    Touch();
    m_lstMapTriggers.append(pMapTrigger);
    return tessil::result::SUCCESS;
}

tessil::result::Result cTrigger::RemoveMapTrigger(MapTriggerBase* pMapTrigger)
{
    ReleaseMapTrigger(pMapTrigger);
    delete pMapTrigger;
    return tessil::result::SUCCESS;
}

void cTrigger::ReleaseMapTrigger(MapTriggerBase* pMapTrigger)
{
    Touch();
    m_lstMapTriggers.removeOne(pMapTrigger);
}

void cTrigger::DeleteMapTriggers()
{
    Touch();
    for (MapTriggerBase* pMapTrigger : m_lstMapTriggers) {
        delete pMapTrigger;
    }
    m_lstMapTriggers.clear();
}

MapTriggerBase* cTrigger::CreateMapTrigger(MapConfiguration* pMapping)
{
    MapTriggerBase* pNew = nullptr;
    // A copy of a listed object keeps its exact values.
    for (const MapTriggerBase* pListed : m_lstMapTriggers) {
        if (pListed != nullptr && TypeOf(*pListed) == m_nType) {
            pNew = pListed->clone();
            break;
        }
    }
    if (pNew == nullptr) {
        if (m_nType == TypePeriodic) {
            auto* pPeriodic = new MapPeriodicTrigger(pMapping);
            pPeriodic->setPeriod(m_strPeriod.toStdString(), m_strUnit.toStdString());
            pNew = pPeriodic;
        } else if (m_nType == TypeSignal) {
            auto* pSignal = new MapSignalTrigger(pMapping);
            // Kept as named: the target that is handed the object checks
            // the source and names it when it is unknown.
            pSignal->setVariableNoCheck(m_strSignal.toStdString());
            pNew = pSignal;
        } else if (m_nType == TypeData) {
            auto* pData = new MapDataTrigger(pMapping);
            pData->setComparison(QString("%1.%2").arg(m_strSignal, m_strElement).toStdString(),
                                 m_strOperator.toStdString(), m_strValue.toStdString());
            pNew = pData;
        } else {
            return nullptr;
        }
    }
    Touch();
    m_lstMapTriggers.append(pNew);
    return pNew;
}

tessil::result::Result cTrigger::SetPeriodic(const QString& strPeriod, const QString& strUnit)
{
    Touch();
    m_strPeriod = strPeriod;
    m_strUnit = strUnit;
    UpdateDescription();
    tessil::result::Result oResult;
    for (MapTriggerBase* pMapTrigger : m_lstMapTriggers) {
        if (auto* pPeriodic = dynamic_cast<MapPeriodicTrigger*>(pMapTrigger)) {
            oResult = pPeriodic->setPeriod(strPeriod.toStdString(), strUnit.toStdString());
        }
    }
    return oResult;
}

tessil::result::Result cTrigger::SetSignal(const QString& strSignal)
{
    Touch();
    m_strSignal = strSignal;
    UpdateDescription();
    tessil::result::Result oResult;
    for (MapTriggerBase* pMapTrigger : m_lstMapTriggers) {
        if (auto* pSignal = dynamic_cast<MapSignalTrigger*>(pMapTrigger)) {
            oResult = pSignal->setVariable(strSignal.toStdString());
        }
    }
    return oResult;
}

tessil::result::Result cTrigger::SetData(const QString& strSignal,
                                         const QString& strElement,
                                         const QString& strComparator,
                                         const QString& strValue)
{
    Touch();
    m_strSignal = strSignal;
    m_strElement = strElement;
    m_strValue = strValue;
    m_strOperator.clear();
    m_nComparator = ComparatorNone;
    const int nComparator = ComparatorSymbols().indexOf(strComparator);
    if (nComparator >= 0) {
        m_nComparator = nComparator;
        m_strOperator = OperatorNames().at(nComparator);
    }
    UpdateDescription();
    const std::string strVariable = QString("%1.%2").arg(strSignal, strElement).toStdString();
    tessil::result::Result oResult;
    for (MapTriggerBase* pMapTrigger : m_lstMapTriggers) {
        if (auto* pData = dynamic_cast<MapDataTrigger*>(pMapTrigger)) {
            oResult = pData->setComparison(strVariable, m_strOperator.toStdString(),
                                           strValue.toStdString());
        }
    }
    return oResult;
}

void cTrigger::ReadFromMapTrigger()
{
    m_strPeriod.clear();
    m_strUnit.clear();
    m_strSignal.clear();
    m_strValue.clear();
    m_strElement.clear();
    m_nComparator = ComparatorNone;
    const MapTriggerBase* pFirst = m_lstMapTriggers.isEmpty() ? nullptr : m_lstMapTriggers.first();
    if (auto* pPeriodic = dynamic_cast<const MapPeriodicTrigger*>(pFirst)) {
        m_nType = TypePeriodic;
        FormatPeriod(pPeriodic->getPeriod(), m_strPeriod, m_strUnit);
    } else if (auto* pSignal = dynamic_cast<const MapSignalTrigger*>(pFirst)) {
        m_nType = TypeSignal;
        m_strSignal = QString::fromStdString(pSignal->getVariable());
    } else if (auto* pData = dynamic_cast<const MapDataTrigger*>(pFirst)) {
        m_nType = TypeData;
        m_strSignal = QString::fromStdString(pData->getSource());
        m_strElement = QString::fromStdString(pData->getVariable());
        m_strOperator = QString::fromStdString(pData->getOperator());
        const int nComparator = OperatorNames().indexOf(m_strOperator);
        if (nComparator >= 0) {
            m_nComparator = nComparator;
        }
        m_strValue = FormatValue(pData->getValue());
    }
    UpdateDescription();
    m_pReadObject = pFirst;
    m_oReadValues = tObjectValues(pFirst);
}

void cTrigger::RefreshFromMapTrigger()
{
    const MapTriggerBase* pFirst = m_lstMapTriggers.isEmpty() ? nullptr : m_lstMapTriggers.first();
    if (pFirst == nullptr || pFirst != m_pReadObject || !(tObjectValues(pFirst) == m_oReadValues)) {
        ReadFromMapTrigger();
    }
}

bool cTrigger::Describes(const MapTriggerBase& oMapTrigger) const
{
    // Equal values give equal descriptions; different ones may still give
    // the same (a period of 0.2500001 ms and one of 0.25 ms both read 250us).
    if (m_pReadObject != nullptr && tObjectValues(&oMapTrigger) == m_oReadValues) {
        return true;
    }
    return DescriptionOf(oMapTrigger) == m_strDescription;
}

void cTrigger::Touch()
{
    m_pReadObject = nullptr;
}

cTrigger::tObjectValues::tObjectValues(const MapTriggerBase* pMapTrigger)
{
    if (auto* pPeriodic = dynamic_cast<const MapPeriodicTrigger*>(pMapTrigger)) {
        nType = TypePeriodic;
        dNumber = pPeriodic->getPeriod();
    } else if (auto* pSignal = dynamic_cast<const MapSignalTrigger*>(pMapTrigger)) {
        nType = TypeSignal;
        strFirst = pSignal->getVariable();
    } else if (auto* pData = dynamic_cast<const MapDataTrigger*>(pMapTrigger)) {
        nType = TypeData;
        strFirst = pData->getSource();
        strSecond = pData->getVariable();
        strThird = pData->getOperator();
        dNumber = pData->getValue();
    }
}

bool cTrigger::tObjectValues::operator==(const tObjectValues& oOther) const
{
    // Bit for bit: -0 and 0 are written differently.
    return nType == oOther.nType && std::memcmp(&dNumber, &oOther.dNumber, sizeof dNumber) == 0 &&
           strFirst == oOther.strFirst && strSecond == oOther.strSecond &&
           strThird == oOther.strThird;
}

void cTrigger::UpdateDescription()
{
    switch (m_nType) {
    case TypePeriodic: {
        // Built as reading the objects back gives it (1000 ms reads 1s), so
        // the entry is found under its objects' description.
        double dMilliseconds = 0.0;
        if (ParsePeriod(m_strPeriod, m_strUnit, dMilliseconds)) {
            QString strPeriod;
            QString strUnit;
            FormatPeriod(dMilliseconds, strPeriod, strUnit);
            m_strDescription = strPeriod + strUnit;
        } else {
            m_strDescription = m_strPeriod + m_strUnit;
        }
        break;
    }
    case TypeSignal:
        m_strDescription = m_strSignal;
        break;
    case TypeData: {
        const QString strSymbol = (m_nComparator >= 0 && m_nComparator < ComparatorNone)
                                      ? ComparatorSymbols().at(m_nComparator)
                                      : QString(strUnknown);
        m_strDescription = QString("%1.%2 %3 %4")
                               .arg(m_strSignal, m_strElement, strSymbol, CanonicalValue(m_strValue));
        break;
    }
    default:
        m_strDescription = strUnknown;
        break;
    }
}

const QString& cTrigger::GetDescription() const
{
    return m_strDescription;
}

int cTrigger::GetType() const
{
    return m_nType;
}

QString cTrigger::GetPeriod() const
{
    return m_strPeriod;
}

QString cTrigger::GetUnit() const
{
    return m_strUnit;
}

int cTrigger::GetUnitIndex() const
{
    if (m_strUnit == "s") {
        return 0;
    }
    if (m_strUnit == "ms") {
        return 1;
    }
    if (m_strUnit == "us") {
        return 2;
    }
    return 3;
}

QString cTrigger::GetSignal() const
{
    return m_strSignal;
}

QString cTrigger::GetElement() const
{
    return m_strElement;
}

int cTrigger::GetComparator() const
{
    return m_nComparator;
}

QString cTrigger::GetValue() const
{
    return m_strValue;
}

const cTrigger::MapTriggerList& cTrigger::GetMapTriggers() const
{
    return m_lstMapTriggers;
}

bool cTrigger::ListsMapTrigger(const MapTriggerBase* pMapTrigger) const
{
    return std::find(m_lstMapTriggers.begin(), m_lstMapTriggers.end(), pMapTrigger)
           != m_lstMapTriggers.end();
}

bool cTrigger::IsValid() const
{
    return m_lstMapTriggers.isEmpty() || m_lstMapTriggers.first()->isValid();
}

bool cTrigger::CheckReferences() const
{
    bool bOk = true;
    for (const MapTriggerBase* pMapTrigger : m_lstMapTriggers) {
        if (!pMapTrigger->checkTriggerReferences()) {
            bOk = false;
        }
    }
    return bOk;
}

void cTrigger::Revalidate()
{
    for (MapTriggerBase* pMapTrigger : m_lstMapTriggers) {
        pMapTrigger->checkTriggerType();
    }
}

QString cTrigger::DescriptionOf(const MapTriggerBase& oMapTrigger)
{
    // The temporary entry only reads the object; it never deletes it.
    const cTrigger oEntry(const_cast<MapTriggerBase*>(&oMapTrigger));
    return oEntry.GetDescription();
}

int cTrigger::TypeOf(const MapTriggerBase& oMapTrigger)
{
    if (dynamic_cast<const MapPeriodicTrigger*>(&oMapTrigger) != nullptr) {
        return TypePeriodic;
    }
    if (dynamic_cast<const MapSignalTrigger*>(&oMapTrigger) != nullptr) {
        return TypeSignal;
    }
    if (dynamic_cast<const MapDataTrigger*>(&oMapTrigger) != nullptr) {
        return TypeData;
    }
    return TypeNone;
}

QString cTrigger::TypeText(int nType)
{
    // Shared by every row that shows the kind.
    static const QString strSignal = QStringLiteral("Signal");
    static const QString strData = QStringLiteral("Data");
    static const QString strPeriodic = QStringLiteral("Periodic");
    switch (nType) {
    case TypeSignal:
        return strSignal;
    case TypeData:
        return strData;
    default:
        return strPeriodic;
    }
}

const QStringList& cTrigger::ComparatorSymbols()
{
    static const QStringList lstSymbols = {"==", "!=", "<", "<=", ">", ">="};
    return lstSymbols;
}

void cTrigger::FormatPeriod(double dMilliseconds, QString& strPeriod, QString& strUnit)
{
    const double dMicroseconds = std::round(dMilliseconds * 1000.0);
    // Stored periods are at most 4294967295 s; anything beyond what a 64-bit
    // count holds is shown as it is.
    if (!std::isfinite(dMicroseconds) || std::fabs(dMicroseconds) > 9.0e18) {
        strPeriod = QString::number(dMilliseconds, 'g', 17);
        strUnit = "ms";
        return;
    }
    const auto nMicroseconds = static_cast<long long>(dMicroseconds);
    if (nMicroseconds % 1000 != 0) {
        strPeriod = QString::number(nMicroseconds);
        strUnit = "us";
    } else if ((nMicroseconds / 1000) % 1000 != 0) {
        strPeriod = QString::number(nMicroseconds / 1000);
        strUnit = "ms";
    } else {
        strPeriod = QString::number(nMicroseconds / 1000000);
        strUnit = "s";
    }
}

// ---------------------------------------------------------------------------
// cTriggerModel

/// The objects every target holds, sorted by address for look-ups, with a
/// mark per object for those an entry lists. A refresh asks this for each
/// of tens of thousands of objects: a sorted array costs one allocation.
class cTriggerModel::tHeldObjects {
public:
    explicit tHeldObjects(const MapConfiguration& oMapping)
    {
        std::size_t nCount = 0;
        for (const MapTarget& oTarget : oMapping.getTargetList()) {
            nCount += oTarget.getTriggerList().size();
        }
        m_vecObjects.reserve(nCount);
        for (const MapTarget& oTarget : oMapping.getTargetList()) {
            for (const MapTriggerBase* pObject : oTarget.getTriggerList()) {
                m_vecObjects.push_back({pObject, m_vecObjects.size(), false});
            }
        }
        std::sort(m_vecObjects.begin(), m_vecObjects.end(), [](const tObject& oLeft, const tObject& oRight) {
            return std::less<const MapTriggerBase*>()(oLeft.pObject, oRight.pObject);
        });
    }

    /// Whether a target holds the object; a held object counts as listed.
    bool MarkListed(const MapTriggerBase* pObject)
    {
        tObject* pFound = Find(pObject);
        if (pFound != nullptr) {
            pFound->bListed = true;
        }
        return pFound != nullptr;
    }
    bool IsListed(const MapTriggerBase* pObject) const
    {
        const tObject* pFound = const_cast<tHeldObjects*>(this)->Find(pObject);
        return pFound != nullptr && pFound->bListed;
    }
    bool AllListed() const
    {
        return std::all_of(m_vecObjects.begin(), m_vecObjects.end(),
                           [](const tObject& oObject) { return oObject.bListed; });
    }
    std::size_t Size() const
    {
        return m_vecObjects.size();
    }
    /// The object's place in the targets' lists, one after the other; Size
    /// for an object no target holds.
    std::size_t PositionOf(const MapTriggerBase* pObject) const
    {
        const tObject* pFound = const_cast<tHeldObjects*>(this)->Find(pObject);
        return pFound == nullptr ? m_vecObjects.size() : pFound->nPosition;
    }

private:
    struct tObject {
        const MapTriggerBase* pObject;
        std::size_t nPosition;
        bool bListed;
    };
    tObject* Find(const MapTriggerBase* pObject)
    {
        const auto it = std::lower_bound(m_vecObjects.begin(), m_vecObjects.end(), pObject,
                                         [](const tObject& oObject, const MapTriggerBase* pValue) {
                                             return std::less<const MapTriggerBase*>()(oObject.pObject, pValue);
                                         });
        return it == m_vecObjects.end() || it->pObject != pObject ? nullptr : &*it;
    }

    std::vector<tObject> m_vecObjects;
};

cTriggerModel::cTriggerModel(MapConfiguration* pMapping,
                             ElementPathFunction fnElementPaths,
                             QObject* pParent)
    : QStandardItemModel(pParent), m_pMapping(pMapping), m_fnElementPaths(std::move(fnElementPaths))
{
    SetupHeader();
}

cTriggerModel::~cTriggerModel()
{
    Clear();
}

void cTriggerModel::SetupHeader()
{
    connect(this, &QStandardItemModel::dataChanged, this, &cTriggerModel::onDataChanged);
    setHorizontalHeaderLabels({" ", "Type", "Description"});
    for (int nColumn = 0; nColumn < columnCount(); ++nColumn) {
        horizontalHeaderItem(nColumn)->setTextAlignment(Qt::AlignLeft);
    }
}

void cTriggerModel::LoadFromMapping(MapConfiguration& oMapping)
{
    // The outcome is one entry per description of the document's objects,
    // each listing its objects in the targets' order, as entries made
    // afresh would be. The entries there are serve for it: an object no
    // target holds is forgotten unread (a removed target or a replaced
    // document has deleted it), an entry without objects goes, and the
    // refresh files every held object under its description. A renamed
    // source then costs the entries it changed, not all of them.
    m_pMapping = &oMapping;
    tHeldObjects oHeld(oMapping);
    for (auto it = m_mapTriggers.begin(); it != m_mapTriggers.end();) {
        cTrigger* pTrigger = it.value();
        // Gone, or listed a second time.
        QList<MapTriggerBase*> lstGone;
        for (MapTriggerBase* pMapTrigger : pTrigger->GetMapTriggers()) {
            if (oHeld.IsListed(pMapTrigger) || !oHeld.MarkListed(pMapTrigger)) {
                lstGone.append(pMapTrigger);
            }
        }
        for (MapTriggerBase* pMapTrigger : qAsConst(lstGone)) {
            pTrigger->ReleaseMapTrigger(pMapTrigger);
        }
        if (pTrigger->GetMapTriggers().isEmpty()) {
            delete pTrigger;
            it = m_mapTriggers.erase(it);
        } else {
            ++it;
        }
    }
    Refresh(true);
}

void cTriggerModel::AddMapTrigger(MapTriggerBase* pMapTrigger)
{
    AddToEntries(m_mapTriggers, pMapTrigger);
}

void cTriggerModel::AddToEntries(QMap<QString, cTrigger*>& mapEntries, MapTriggerBase* pMapTrigger)
{
    auto* pNew = new cTrigger(pMapTrigger);
    auto it = mapEntries.find(pNew->GetDescription());
    if (it == mapEntries.end()) {
        mapEntries.insert(pNew->GetDescription(), pNew);
    } else {
        it.value()->AddMapTrigger(pMapTrigger);
        delete pNew;
    }
}

void cTriggerModel::Update()
{
    Refresh(false);
}

void cTriggerModel::Refresh(bool bReload)
{
    // Each entry in turn: the objects the document took off their targets
    // (their source was removed) are deleted, the objects still on a target
    // report unknown sources to the error list, and the description follows
    // the values the objects hold. What a removal took away is not reported.
    // Entries whose description changed come back under the new one
    // afterwards; the others keep their place.
    std::unique_ptr<tHeldObjects> pHeld;
    if (m_pMapping != nullptr) {
        pHeld = std::make_unique<tHeldObjects>(*m_pMapping);
    }
    QList<cTrigger*> lstMoved;
    QList<MapTriggerBase*> lstStray;
    for (auto it = m_mapTriggers.begin(); it != m_mapTriggers.end();) {
        cTrigger* pTrigger = it.value();
        if (pHeld != nullptr && DropDetachedObjects(*pTrigger, *pHeld)) {
            delete pTrigger;
            it = m_mapTriggers.erase(it);
            continue;
        }
        pTrigger->CheckReferences();
        TakeStrays(*pTrigger, lstStray);
        if (pTrigger->GetDescription() == it.key()) {
            ++it;
            continue;
        }
        lstMoved.append(pTrigger);
        it = m_mapTriggers.erase(it);
    }
    Regroup(lstMoved, lstStray, pHeld == nullptr || pHeld->AllListed());
    if (bReload && pHeld != nullptr) {
        PutInTargetOrder(*pHeld);
    }
    ShowEntries();
    emit changed();
}

void cTriggerModel::PutInTargetOrder(const tHeldObjects& oHeld)
{
    for (cTrigger* pTrigger : qAsConst(m_mapTriggers)) {
        const cTrigger::MapTriggerList& lstObjects = pTrigger->GetMapTriggers();
        const auto fnBefore = [&oHeld](const MapTriggerBase* pLeft, const MapTriggerBase* pRight) {
            return oHeld.PositionOf(pLeft) < oHeld.PositionOf(pRight);
        };
        if (std::is_sorted(lstObjects.begin(), lstObjects.end(), fnBefore)) {
            continue;
        }
        cTrigger::MapTriggerList lstOrdered = lstObjects;
        std::stable_sort(lstOrdered.begin(), lstOrdered.end(), fnBefore);
        for (MapTriggerBase* pMapTrigger : qAsConst(lstOrdered)) {
            pTrigger->ReleaseMapTrigger(pMapTrigger);
        }
        for (MapTriggerBase* pMapTrigger : qAsConst(lstOrdered)) {
            pTrigger->AddMapTrigger(pMapTrigger);
        }
        // The first object gives the entry its kind and values.
        pTrigger->ReadFromMapTrigger();
    }
}

bool cTriggerModel::DropDetachedObjects(cTrigger& oTrigger, tHeldObjects& oHeld)
{
    QList<MapTriggerBase*> lstDetached;
    for (MapTriggerBase* pMapTrigger : oTrigger.GetMapTriggers()) {
        if (!oHeld.MarkListed(pMapTrigger)) {
            lstDetached.append(pMapTrigger);
        }
    }
    // Taken off by the document: the editor owns them now.
    for (MapTriggerBase* pMapTrigger : qAsConst(lstDetached)) {
        oTrigger.RemoveMapTrigger(pMapTrigger);
    }
    return !lstDetached.isEmpty() && oTrigger.GetMapTriggers().isEmpty();
}

void cTriggerModel::TakeStrays(cTrigger& oTrigger, QList<MapTriggerBase*>& lstStray)
{
    if (oTrigger.GetMapTriggers().isEmpty()) {
        return;
    }
    oTrigger.RefreshFromMapTrigger();
    const cTrigger::MapTriggerList lstObjects = oTrigger.GetMapTriggers();
    for (int nObject = 1; nObject < lstObjects.size(); ++nObject) {
        if (!oTrigger.Describes(*lstObjects[nObject])) {
            oTrigger.ReleaseMapTrigger(lstObjects[nObject]);
            lstStray.append(lstObjects[nObject]);
        }
    }
}

void cTriggerModel::Regroup(const QList<cTrigger*>& lstMoved,
                            const QList<MapTriggerBase*>& lstStray,
                            bool bAllListed)
{
    for (cTrigger* pTrigger : lstMoved) {
        auto it = m_mapTriggers.find(pTrigger->GetDescription());
        if (it == m_mapTriggers.end()) {
            m_mapTriggers.insert(pTrigger->GetDescription(), pTrigger);
            continue;
        }
        // Two entries came to the same description: one lists the objects
        // of both; no object is deleted.
        cTrigger* pKept = it.value();
        const bool bKeptHadObjects = !pKept->GetMapTriggers().isEmpty();
        for (MapTriggerBase* pMapTrigger : pTrigger->GetMapTriggers()) {
            pKept->AddMapTrigger(pMapTrigger);
        }
        if (!bKeptHadObjects && !pKept->GetMapTriggers().isEmpty()) {
            pKept->ReadFromMapTrigger();
        }
        delete pTrigger;
    }
    for (MapTriggerBase* pMapTrigger : lstStray) {
        AddToEntries(m_mapTriggers, pMapTrigger);
    }
    if (bAllListed) {
        return;
    }
    // Objects held by a target that no entry lists (the model was cleared
    // by a load that failed) get their entry back.
    tHeldObjects oListed(*m_pMapping);
    for (const cTrigger* pTrigger : qAsConst(m_mapTriggers)) {
        for (const MapTriggerBase* pMapTrigger : pTrigger->GetMapTriggers()) {
            oListed.MarkListed(pMapTrigger);
        }
    }
    for (const MapTarget& oTarget : m_pMapping->getTargetList()) {
        for (MapTriggerBase* pMapTrigger : oTarget.getTriggerList()) {
            if (!oListed.IsListed(pMapTrigger)) {
                AddToEntries(m_mapTriggers, pMapTrigger);
                oListed.MarkListed(pMapTrigger);
            }
        }
    }
}

QList<QStandardItem*> cTriggerModel::NewRow(const cTrigger& oTrigger)
{
    QList<QStandardItem*> lstRow;
    lstRow << new QStandardItem() << new QStandardItem(cTrigger::TypeText(oTrigger.GetType()))
           << new QStandardItem(oTrigger.GetDescription());
    // Coloured before they join the model, so that no cell announces its
    // colours one by one.
    ColourCells(lstRow.mid(0, 2), oTrigger.IsValid());
    return lstRow;
}

bool cTriggerModel::RowShows(int nRow, const cTrigger& oTrigger) const
{
    static const QBrush oValid[] = {QBrush(Qt::white), QBrush(Qt::black)};
    static const QBrush oInvalid[] = {QBrush(oErrorColour), QBrush(Qt::white)};
    const QBrush* pColours = oTrigger.IsValid() ? oValid : oInvalid;
    const QStandardItem* pCheck = item(nRow, 0);
    const QStandardItem* pType = item(nRow, 1);
    if (pCheck == nullptr || pType == nullptr || !pCheck->text().isEmpty() ||
        pType->text() != cTrigger::TypeText(oTrigger.GetType())) {
        return false;
    }
    for (const QStandardItem* pCell : {pCheck, pType}) {
        if (pCell->background() != pColours[0] || pCell->foreground() != pColours[1]) {
            return false;
        }
    }
    return true;
}

void cTriggerModel::ShowEntries()
{
    // The rows are in the order of the entries. Few entries change at a
    // time (a renamed source changes two of many thousands), so the rows
    // that still show their entry stay and the others are replaced one by
    // one; when many change, the rows are made again in one reset. Each
    // entry is checked against the description first: the row shows the
    // outcome.
    constexpr int nMaxChanges = 64;
    bool bRebuild = columnCount() != 3 || rowCount() == 0;
    int nChanges = 0;
    int nRow = 0;
    QString strPrevious;
    for (auto it = m_mapTriggers.cbegin(); it != m_mapTriggers.cend(); ++it) {
        it.value()->Revalidate();
        bRebuild = bRebuild || nChanges > nMaxChanges;
        if (bRebuild) {
            continue;
        }
        // Rows are removed until one shows this entry or one that sorts
        // after it.
        QString strShown;
        while (nRow < rowCount()) {
            strShown = item(nRow, 2) != nullptr ? item(nRow, 2)->text() : QString();
            // Rows out of order were not made here: make them all again.
            if (nRow > 0 && !(strPrevious < strShown)) {
                bRebuild = true;
                break;
            }
            if (!(strShown < it.key())) {
                break;
            }
            removeRows(nRow, 1);
            ++nChanges;
        }
        if (bRebuild) {
            continue;
        }
        if (nRow < rowCount() && strShown == it.key()) {
            if (!RowShows(nRow, *it.value())) {
                removeRows(nRow, 1);
                insertRow(nRow, NewRow(*it.value()));
                ++nChanges;
            }
        } else {
            insertRow(nRow, NewRow(*it.value()));
            ++nChanges;
        }
        strPrevious = it.key();
        ++nRow;
    }
    if (bRebuild || nChanges > nMaxChanges) {
        RebuildRows();
    } else if (nRow < rowCount()) {
        removeRows(nRow, rowCount() - nRow);
    }
}

void cTriggerModel::RebuildRows()
{
    // One reset notice instead of one per row: a view told of each of many
    // thousand rows would lay itself out again for each.
    beginResetModel();
    {
        const QSignalBlocker oBlocker(this);
        RemoveAllRows();
        for (const cTrigger* pTrigger : qAsConst(m_mapTriggers)) {
            appendRow(NewRow(*pTrigger));
        }
    }
    endResetModel();
}

cTrigger* cTriggerModel::CreateTrigger(const QString& strType)
{
    return new cTrigger(strType);
}

bool cTriggerModel::InsertTrigger(cTrigger* pTrigger)
{
    if (pTrigger == nullptr || m_mapTriggers.contains(pTrigger->GetDescription())) {
        return false;
    }
    m_mapTriggers.insert(pTrigger->GetDescription(), pTrigger);
    return true;
}

cTrigger* cTriggerModel::GetTrigger(const QString& strDescription) const
{
    return m_mapTriggers.value(strDescription, nullptr);
}

cTrigger* cTriggerModel::FindTrigger(const MapTriggerBase* pMapTrigger) const
{
    if (pMapTrigger == nullptr) {
        return nullptr;
    }
    for (cTrigger* pTrigger : m_mapTriggers) {
        if (pTrigger->ListsMapTrigger(pMapTrigger)) {
            return pTrigger;
        }
    }
    return nullptr;
}

MapConfiguration::SourceList cTriggerModel::GetSources() const
{
    return m_pMapping != nullptr ? m_pMapping->getSourceList() : MapConfiguration::SourceList();
}

QStringList cTriggerModel::GetElementPaths(const QString& strSignal) const
{
    return m_fnElementPaths ? m_fnElementPaths(strSignal) : QStringList();
}

MapConfiguration* cTriggerModel::GetMappingConfiguration() const
{
    return m_pMapping;
}

bool cTriggerModel::RemoveTriggers(const QModelIndexList& lstIndexes)
{
    QStringList lstDescriptions;
    for (const QModelIndex& oIndex : lstIndexes) {
        lstDescriptions.append(oIndex.data(Qt::DisplayRole).toString());
    }
    for (const QString& strDescription : lstDescriptions) {
        cTrigger* pTrigger = GetTrigger(strDescription);
        if (pTrigger == nullptr) {
            continue;
        }
        QSet<const MapTriggerBase*> setObjects;
        for (const MapTriggerBase* pMapTrigger : pTrigger->GetMapTriggers()) {
            setObjects.insert(pMapTrigger);
        }
        if (m_pMapping != nullptr) {
            for (const MapTarget& oTarget : m_pMapping->getTargetList()) {
                // The document's own target list; only its constness is shed.
                TakeOffTarget(const_cast<MapTarget&>(oTarget), setObjects);
            }
        }
        // An object a target would not give up stays with it; the next
        // Update lists it again.
        const QSet<const MapTriggerBase*> setHeld =
            m_pMapping != nullptr ? HeldTriggers(*m_pMapping) : QSet<const MapTriggerBase*>();
        for (MapTriggerBase* pMapTrigger : pTrigger->GetMapTriggers()) {
            if (setHeld.contains(pMapTrigger)) {
                pTrigger->ReleaseMapTrigger(pMapTrigger);
            }
        }
        pTrigger->DeleteMapTriggers();
        m_mapTriggers.remove(strDescription);
        delete pTrigger;
    }
    Update();
    return true;
}

tessil::result::Result cTriggerModel::SetTargetTriggers(const QString& strTarget,
                                                       const QStringList& lstDescriptions,
                                                       QStringList* pReasons)
{
    MapTarget* pTarget =
        m_pMapping != nullptr ? m_pMapping->getTarget(strTarget.toStdString()) : nullptr;
    if (pTarget == nullptr) {
        return vorlan::oo::ERR_NOT_FOUND;
    }
    QSet<const MapTriggerBase*> setAll;
    for (const MapTriggerBase* pMapTrigger : pTarget->getTriggerList()) {
        setAll.insert(pMapTrigger);
    }
    const std::vector<MapTriggerBase*> lstOld = TakeOffTarget(*pTarget, setAll);
    // The new objects are made while the entries still list the old ones,
    // so they copy their exact values.
    QSet<const MapTriggerBase*> setNew;
    tessil::result::Result oResult;
    for (const QString& strDescription : lstDescriptions) {
        cTrigger* pTrigger = GetTrigger(strDescription);
        MapTriggerBase* pNew = pTrigger != nullptr ? pTrigger->CreateMapTrigger(m_pMapping) : nullptr;
        if (pNew == nullptr) {
            continue;
        }
        // The target takes ownership only when it accepts the trigger.
        oResult = pTarget->addTrigger(pNew);
        if (!oResult) {
            // Its messages now: taking the new objects off again empties
            // the document's list.
            if (pReasons != nullptr) {
                *pReasons = QStringList();
                for (const std::string& strMessage : m_pMapping->getErrorList()) {
                    pReasons->append(QString::fromStdString(strMessage));
                }
                if (pReasons->isEmpty()) {
                    pReasons->append(QString("Target '%1' does not take the trigger '%2'")
                                         .arg(strTarget, strDescription));
                }
            }
            pTrigger->RemoveMapTrigger(pNew);
            break;
        }
        setNew.insert(pNew);
    }
    // Refused: the target gets back what it had.
    const std::vector<MapTriggerBase*> lstDropped =
        oResult ? lstOld : TakeOffTarget(*pTarget, setNew);
    if (!oResult) {
        for (MapTriggerBase* pMapTrigger : lstOld) {
            pTarget->appendTrigger(pMapTrigger);
        }
    }
    for (MapTriggerBase* pMapTrigger : lstDropped) {
        if (cTrigger* pTrigger = FindTrigger(pMapTrigger)) {
            pTrigger->RemoveMapTrigger(pMapTrigger);
        } else {
            delete pMapTrigger;
        }
    }
    return oResult;
}

bool cTriggerModel::TargetHasTriggers(const QString& strTarget, const QStringList& lstDescriptions) const
{
    const MapTarget* pTarget =
        m_pMapping != nullptr ? m_pMapping->getTarget(strTarget.toStdString()) : nullptr;
    if (pTarget == nullptr) {
        return false;
    }
    QSet<QString> setHeld;
    for (const MapTriggerBase* pMapTrigger : pTarget->getTriggerList()) {
        // The entry that lists the object names it, as the dialog shows it.
        const cTrigger* pEntry = FindTrigger(pMapTrigger);
        setHeld.insert(pEntry != nullptr ? pEntry->GetDescription() : cTrigger::DescriptionOf(*pMapTrigger));
    }
    return setHeld == QSet<QString>(lstDescriptions.begin(), lstDescriptions.end());
}

void cTriggerModel::SetRowValid(int nRow, bool bValid)
{
    QList<QStandardItem*> lstCells;
    for (int nColumn = 0; nColumn < 2; ++nColumn) {
        if (QStandardItem* pItem = item(nRow, nColumn)) {
            lstCells.append(pItem);
        }
    }
    ColourCells(lstCells, bValid);
}

void cTriggerModel::ColourCells(const QList<QStandardItem*>& lstCells, bool bValid)
{
    // Shared by every row: a brush of its own per row costs an allocation.
    static const QBrush oWhite(Qt::white);
    static const QBrush oBlack(Qt::black);
    static const QBrush oError(oErrorColour);
    const QBrush& oBackground = bValid ? oWhite : oError;
    const QBrush& oForeground = bValid ? oBlack : oWhite;
    for (QStandardItem* pItem : lstCells) {
        pItem->setBackground(oBackground);
        pItem->setForeground(oForeground);
    }
}

void cTriggerModel::Clear()
{
    DeleteEntries();
    RemoveAllRows();
}

void cTriggerModel::DeleteEntries()
{
    for (cTrigger* pTrigger : qAsConst(m_mapTriggers)) {
        delete pTrigger;
    }
    m_mapTriggers.clear();
}

void cTriggerModel::RemoveAllRows()
{
    // In one piece: the rows are rebuilt on every refresh.
    removeRows(0, rowCount());
}

void cTriggerModel::onDataChanged(const QModelIndex& /*oTopLeft*/, const QModelIndex& /*oBottomRight*/)
{
}
