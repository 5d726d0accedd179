/*
 * Node for one opened data description file: it owns the data definition, offers the names,
 * lookups, sizes and checks that other tree items use, and edits the header through its own
 * attribute rows. The constructor lays the model out, validates it and then builds the unit, data
 * type, enumeration, struct, stream meta type and stream nodes in that order, reporting each
 * failure to the console instead of stopping. SetModified is the refresh path: it re-lays out
 * struct types and resizes before it announces the modified state. A language version change keeps
 * the whole model and reports what a save at that version would leave out.
 */
#include "quessa_file_treeitem.h"

#include "quessa_attribute.h"

#include <ddl/dd/dd_error.h>
#include <ddl/dd/version.h>
#include <ddl/dd/versioned_content.h>
#include <tessil/strings/strings.h>

#include <algorithm>
#include <exception>

namespace {

// Row names shared by CreateAttributes, UpdateChangeDate and onAttributeModified; a row is found
// and dispatched only by this exact text.
const QString strAuthorRow = QStringLiteral("Author");
const QString strChangeDateRow = QStringLiteral("Change date");
const QString strCreationDateRow = QStringLiteral("Creation date");
const QString strLanguageVersionRow = QStringLiteral("Language version");
const QString strDescriptionRow = QStringLiteral("Description");

QString FileNameText(const tessil::filesystem::Path& strFilePath)
{
    return QString::fromStdString(strFilePath.getLastElement().toString());
}

QString Text(const std::string& strText)
{
    return QString::fromStdString(strText);
}

// Names are the keys of the container, in its iteration order; an empty container gives an empty
// list.
template <typename Container>
QStringList NamesOf(const Container& oContainer)
{
    QStringList lstNames;
    lstNames.reserve(static_cast<int>(oContainer.getSize()));
    for (const auto& oEntry : oContainer) {
        lstNames.append(Text(oEntry.first));
    }
    return lstNames;
}

/// The first few names and how many more: a console line stays readable
/// for a file with thousands of elements.
std::string FirstNames(const std::vector<std::string>& vecNames)
{
    // At most five names are joined; with eight names the text reads "a, b, c, d, e and 3 more".
    const size_t nShown = std::min<size_t>(vecNames.size(), 5);
    std::string strText =
        tessil::strings::join(std::vector<std::string>(vecNames.begin(), vecNames.begin() + nShown), ", ");
    if (vecNames.size() > nShown) {
        strText += tessil::strings::format(" and %zu more", vecNames.size() - nShown);
    }
    return strText;
}

std::string VersionLabel(const ddl::dd::Version& oVersion)
{
    return "language version " + oVersion.toString();
}

} // namespace

cQuessaFileTreeItem::cQuessaFileTreeItem(const tessil::filesystem::Path& strFilePath,
                                         const std::shared_ptr<ddl::dd::datamodel::DataDefinition>& model,
                                         QAbstractItemModel* treeModel,
                                         cQuessaTreeItem* parent,
                                         int position)
    : cQuessaTreeItem(ItemFile, FileNameText(strFilePath), treeModel, parent, position, this),
      m_bModified(false),
      m_pModel(model),
      m_strFilePath(strFilePath)
{
    // A description whose layout cannot be computed (struct types that
    // contain each other) still opens; what fails is reported and the check
    // lists the problems.
    auto fnReport = [this](const char* strWhat) {
        emit SetMessageToConsole(tessil::strings::format("Description '%s' is not shown completely: %s",
                                                         m_strFilePath.toString().c_str(), strWhat),
                                 true);
    };
    // A passed-in model is laid out for display; without one, the definition's own model is used
    // and gets a layout watch, which CheckAndCorrect touches later. Validation runs in both cases,
    // and any exception only ends up on the console.
    try {
        if (m_pModel) {
            LayOutOnOpen();
        } else {
            m_pModel = m_oDataDefinition.getModel();
            m_pLayoutWatch = std::make_unique<cQuessaLayoutWatch>(m_pModel);
        }
        m_oDataDefinition.validate(true);
    } catch (const std::exception& oError) {
        fnReport(oError.what());
    }

    using Builder = tessil::result::Result (cQuessaFileTreeItem::*)(QAbstractItemModel*);
    // Builders run in this order; each has its own try, so a builder that throws is reported and
    // the following ones still run.
    const Builder aBuilders[] = {&cQuessaFileTreeItem::BuildUnitNodes,
                                 &cQuessaFileTreeItem::BuildDataTypeNodes,
                                 &cQuessaFileTreeItem::BuildEnumNodes,
                                 &cQuessaFileTreeItem::BuildStructNodes,
                                 &cQuessaFileTreeItem::BuildStreamMetaTypeNodes,
                                 &cQuessaFileTreeItem::BuildStreamNodes};
    for (Builder fnBuild : aBuilders) {
        try {
            (this->*fnBuild)(treeModel);
        } catch (const std::exception& oError) {
            fnReport(oError.what());
        }
    }
}

cQuessaFileTreeItem::~cQuessaFileTreeItem()
{
    // The entry items use the data definition: they go first.
    DeleteChildren();
}

void cQuessaFileTreeItem::CreateAttributes(cQuessaAttribute* pRoot)
{
    const ddl::dd::datamodel::Header& oHeader = m_oDataDefinition.getHeader();
    new cQuessaAttribute(cQuessaAttribute::AttributeText, strAuthorRow, Text(oHeader.getAuthor()), true, true, pRoot);
    // This is the row that UpdateChangeDate rewrites from the header.
    new cQuessaAttribute(cQuessaAttribute::AttributeText, strChangeDateRow, Text(oHeader.getDateChange()), true,
                         false, pRoot);
    new cQuessaAttribute(cQuessaAttribute::AttributeText, strCreationDateRow, Text(oHeader.getDateCreation()),
                         true, false, pRoot);
    // The choices are the six texts from VersionTexts; onAttributeModified parses the chosen text
    // back into a version.
    auto* pVersion = new cQuessaAttribute(cQuessaAttribute::AttributeList, strLanguageVersionRow,
                                          VersionText(oHeader.getLanguageVersion()), true, true, pRoot);
    pVersion->SetListValues(VersionTexts());
    new cQuessaAttribute(cQuessaAttribute::AttributeText, strDescriptionRow, Text(oHeader.getDescription()), true,
                         true, pRoot);
}

QString cQuessaFileTreeItem::VersionText(const ddl::dd::Version& oVersion)
{
    return Text(oVersion.toString());
}

QStringList cQuessaFileTreeItem::VersionTexts()
{
    using ddl::dd::Version;
    QStringList lstTexts;
    // Listed oldest first, which is also the order of the choice list.
    for (const Version& oVersion : {Version::version_1_0, Version::version_1_1, Version::version_2_0,
                                    Version::version_3_0, Version::version_4_0, Version::version_4_1}) {
        lstTexts.append(VersionText(oVersion));
    }
    return lstTexts;
}

tessil::filesystem::Path cQuessaFileTreeItem::GetFilePath() const
{
    return m_strFilePath;
}

void cQuessaFileTreeItem::SetFilePath(const tessil::filesystem::Path& strFilePath)
{
    m_strFilePath = strFilePath;
    // Column 0 shows only the last path element, not the whole path.
    SetData(0, FileNameText(strFilePath));
}

void cQuessaFileTreeItem::SetModified(bool bModified)
{
    m_bModified = bModified;
    // Every item of the file refreshes here; a refresh that fails must not
    // stop the modified state from reaching the window.
    const auto fnReport = [this](const std::exception& oError) {
        emit SetMessageToConsole(tessil::strings::format("Description '%s' cannot be refreshed: %s",
                                                         m_strFilePath.toString().c_str(), oError.what()),
                                 true);
    };
    // Refresh and resize sit in separate try blocks, so a throw in the first still lets Resize
    // run, and FileModified is emitted in every case.
    try {
        ShowEntriesWithoutNodes();
        LayOutStructTypes();
    } catch (const std::exception& oError) {
        fnReport(oError);
    }
    try {
        emit Resize();
    } catch (const std::exception& oError) {
        fnReport(oError);
    }
    emit FileModified(m_bModified);
}

bool cQuessaFileTreeItem::IsModified() const
{
    return m_bModified;
}

tessil::result::Result cQuessaFileTreeItem::UpdateChangeDate()
{
    // The change date row exists only once the attribute rows were built; without it only the
    // layout change is signalled. The method always reports success.
    if (cQuessaAttribute* pRow = GetAttributeModel()->GetRootAttribute()->FindChild(strChangeDateRow)) {
        pRow->SetValue(0, Text(m_oDataDefinition.getHeader().getDateChange()));
    }
    emit GetAttributeModel()->layoutChanged();
    return tessil::result::SUCCESS;
}

ddl::dd::DataDefinition& cQuessaFileTreeItem::GetDataDefinition()
{
    return m_oDataDefinition;
}

const ddl::dd::DataDefinition& cQuessaFileTreeItem::GetDataDefinition() const
{
    return m_oDataDefinition;
}

QStringList cQuessaFileTreeItem::GetTypeNames(const std::string& strExcludedName) const
{
    // Data types, then enumerations, then structs; removeAll drops every copy of the excluded
    // name, and an empty excluded name removes nothing.
    QStringList lstNames = GetDataTypeNames() + GetEnumTypeNames() + GetStructTypeNames();
    if (!strExcludedName.empty()) {
        lstNames.removeAll(Text(strExcludedName));
    }
    return lstNames;
}

QStringList cQuessaFileTreeItem::GetDataTypeNames() const
{
    return NamesOf(m_oDataDefinition.getDataTypes());
}

QStringList cQuessaFileTreeItem::GetEnumTypeNames() const
{
    return NamesOf(m_oDataDefinition.getEnumTypes());
}

QStringList cQuessaFileTreeItem::GetStructTypeNames() const
{
    return NamesOf(m_oDataDefinition.getStructTypes());
}

QStringList cQuessaFileTreeItem::GetStreamMetaTypeNames() const
{
    return NamesOf(m_oDataDefinition.getStreamMetaTypes());
}

QStringList cQuessaFileTreeItem::GetUnitNames() const
{
    return NamesOf(m_oDataDefinition.getUnits());
}

QStringList cQuessaFileTreeItem::GetBaseUnitNames() const
{
    return NamesOf(m_oDataDefinition.getBaseUnits());
}

QStringList cQuessaFileTreeItem::GetPrefixNames() const
{
    return NamesOf(m_oDataDefinition.getUnitPrefixes());
}

std::shared_ptr<ddl::dd::datamodel::DataType> cQuessaFileTreeItem::GetDataType(const QString& strName)
{
    // Looked up with access() on the matching container of the definition; the other Get lookups
    // below work the same way on their own containers.
    return m_oDataDefinition.getDataTypes().access(strName.toStdString());
}

std::shared_ptr<ddl::dd::datamodel::EnumType> cQuessaFileTreeItem::GetEnumType(const QString& strName)
{
    return m_oDataDefinition.getEnumTypes().access(strName.toStdString());
}

std::shared_ptr<ddl::dd::datamodel::StructType> cQuessaFileTreeItem::GetStructType(const QString& strName)
{
    return m_oDataDefinition.getStructTypes().access(strName.toStdString());
}

std::shared_ptr<ddl::dd::datamodel::StreamMetaType> cQuessaFileTreeItem::GetStreamMetaType(const QString& strName)
{
    return m_oDataDefinition.getStreamMetaTypes().access(strName.toStdString());
}

std::shared_ptr<ddl::dd::datamodel::Unit> cQuessaFileTreeItem::GetUnit(const QString& strName)
{
    return m_oDataDefinition.getUnits().access(strName.toStdString());
}

std::shared_ptr<ddl::dd::datamodel::BaseUnit> cQuessaFileTreeItem::GetBaseUnit(const QString& strName)
{
    return m_oDataDefinition.getBaseUnits().access(strName.toStdString());
}

std::shared_ptr<ddl::dd::datamodel::UnitPrefix> cQuessaFileTreeItem::GetPrefix(const QString& strName)
{
    return m_oDataDefinition.getUnitPrefixes().access(strName.toStdString());
}

std::shared_ptr<const ddl::dd::datamodel::DataType> cQuessaFileTreeItem::DataTypeOf(
    const ddl::dd::DataDefinition& oDefinition, const std::string& strTypeName)
{
    // An enum type stands for its underlying data type.
    const auto& oDataTypes = oDefinition.getDataTypes();
    // An enumeration name is checked first, so it resolves to the data type the enumeration names,
    // never to a data type that shares the enumeration's name.
    if (auto pEnumType = oDefinition.getEnumTypes().get(strTypeName)) {
        return oDataTypes.get(pEnumType->getDataTypeName());
    }
    return oDataTypes.get(strTypeName);
}

size_t cQuessaFileTreeItem::GetTypeAlignment(const std::string& strTypeName) const
{
    return GetTypeAlignment(m_oDataDefinition, strTypeName);
}

size_t cQuessaFileTreeItem::GetTypeAlignment(const ddl::dd::DataDefinition& oDefinition,
                                             const std::string& strTypeName)
{
    // A data type's alignment is its default alignment when set, else its bit size in whole bytes
    // rounded up: 12 bits give 1 + 1 = 2, 32 bits give 4.
    if (auto pDataType = DataTypeOf(oDefinition, strTypeName)) {
        if (pDataType->getDefaultAlignment().isValid()) {
            return pDataType->getDefaultAlignment().getValue();
        }
        const size_t nBits = pDataType->getBitSize();
        return nBits / 8 + (nBits % 8 != 0 ? 1 : 0);
    }
    // A struct counts only with a set, nonzero alignment; every other name, unknown ones included,
    // falls back to 1.
    if (auto pStructType = oDefinition.getStructTypes().get(strTypeName)) {
        const ddl::dd::OptionalSize& oAlignment = pStructType->getAlignment();
        if (oAlignment.isValid() && oAlignment.getValue() != 0) {
            return oAlignment.getValue();
        }
    }
    return 1;
}

size_t cQuessaFileTreeItem::GetTypeBitSize(const std::string& strTypeName) const
{
    // Data types and enumerations give their data type's bit size; structs go through the
    // definition's struct access; a name that is neither gives 0.
    if (auto pDataType = DataTypeOf(m_oDataDefinition, strTypeName)) {
        return pDataType->getBitSize();
    }
    const ddl::dd::StructTypeAccess oAccess = m_oDataDefinition.getStructTypeAccess(strTypeName);
    return oAccess.isValid() ? oAccess.getTypeBitSize() : 0;
}

void cQuessaFileTreeItem::Validate()
{
    // Only the exception text goes to the console; this method changes no state of the item.
    try {
        m_oDataDefinition.validate(true);
    } catch (const std::exception& oError) {
        emit SetMessageToConsole(oError.what(), true);
    }
}

void cQuessaFileTreeItem::CheckAndCorrect()
{
    // Validation comes first; if it throws, the position recalculation is skipped.
    try {
        m_oDataDefinition.validate(true);
        m_oDataDefinition.recalculatePositions(std::string(), ddl::dd::TypeOfType::none, true);
    } catch (const std::exception& oError) {
        emit SetMessageToConsole(oError.what(), true);
    }
    // The layout watch exists only when the constructor took the model from the definition itself.
    if (m_pLayoutWatch) {
        m_pLayoutWatch->Touch();
    }
    // The file is marked modified even when the check threw, and this also runs the refresh inside
    // SetModified.
    SetModified(true);
}

std::vector<ddl::dd::Problem> cQuessaFileTreeItem::GetProblems() const
{
    return m_oDataDefinition.getValidationProtocol();
}

std::vector<std::string> cQuessaFileTreeItem::GetContentLeftOut() const
{
    std::vector<std::string> vecLines;
    // One line per kind of content the model's version cannot hold, naming the version that holds
    // it and at most five items; unresolved streams add one more line.
    for (const ddl::dd::ContentLeftOut& oLeftOut : ddl::dd::findContentLeftOut(*m_pModel)) {
        vecLines.push_back("a save leaves out " + ddl::dd::getContentName(oLeftOut.content) + " (from " +
                           ddl::dd::getVersionHolding(oLeftOut.content).toString() +
                           " on): " + FirstNames(oLeftOut.items));
    }
    const std::vector<std::string> vecStreams = ddl::dd::findStreamsLeftUnresolved(*m_pModel);
    if (!vecStreams.empty()) {
        vecLines.push_back("the saved file does not define the type of the streams " + FirstNames(vecStreams));
    }
    return vecLines;
}

std::string cQuessaFileTreeItem::GetContentLeftOutText() const
{
    const std::vector<std::string> vecLines = GetContentLeftOut();
    // An empty text means nothing is left out; onAttributeModified tests for that before warning.
    if (vecLines.empty()) {
        return std::string();
    }
    return VersionLabel(m_pModel->getVersion()) + " does not hold all that this file holds:\n" +
           tessil::strings::join(vecLines, "\n");
}

std::vector<ddl::dd::Problem> cQuessaFileTreeItem::GetCheckProblems() const
{
    std::vector<ddl::dd::Problem> vecProblems = GetProblems();
    // Each left-out line becomes a problem under the version label, placed after the validation
    // protocol's own problems.
    const std::string strVersion = VersionLabel(m_pModel->getVersion());
    for (std::string& strLine : GetContentLeftOut()) {
        vecProblems.push_back(ddl::dd::Problem{strVersion, std::move(strLine)});
    }
    return vecProblems;
}

std::string cQuessaFileTreeItem::MakeUniqueName(const std::set<std::string>& setNames,
                                                const std::string& strBaseName)
{
    // The base name is kept when free; otherwise suffixes count up from 1: with "a" and "a_1"
    // taken, "a" gives "a_2".
    std::string strCandidate = strBaseName;
    for (int nCounter = 1; setNames.count(strCandidate) != 0; ++nCounter) {
        strCandidate = tessil::strings::format("%s_%d", strBaseName.c_str(), nCounter);
    }
    return strCandidate;
}

std::string cQuessaFileTreeItem::MakeUniqueName(const QStringList& lstNames, const std::string& strBaseName)
{
    std::set<std::string> setNames;
    for (const QString& strName : lstNames) {
        setNames.insert(strName.toStdString());
    }
    return MakeUniqueName(setNames, strBaseName);
}

bool cQuessaFileTreeItem::FindUnusedRefUnit(const std::string& strUnitName,
                                            ddl::dd::datamodel::Unit::RefUnit& oRefUnit)
{
    const std::shared_ptr<ddl::dd::datamodel::Unit> pUnit = GetUnit(Text(strUnitName));
    if (!pUnit) {
        return false;
    }
    // A reference counts as used by its text "prefix-baseunit"; the power
    // does not matter.
    std::set<std::string> setUsed;
    for (const auto& oUsed : pUnit->getRefUnits()) {
        setUsed.insert(oUsed.getPrefixName() + "-" + oUsed.getUnitName());
    }
    // Base units are the outer loop and prefixes the inner, so the first base unit is paired with
    // every prefix before the next is tried; the first free pair is returned with power 1. On
    // false (unknown unit, no prefixes or base units, or every pair taken) oRefUnit is left
    // unchanged.
    const QStringList lstPrefixes = GetPrefixNames();
    for (const QString& strBaseUnit : GetBaseUnitNames()) {
        for (const QString& strPrefix : lstPrefixes) {
            if (setUsed.count(strPrefix.toStdString() + "-" + strBaseUnit.toStdString()) == 0) {
                oRefUnit = ddl::dd::datamodel::Unit::RefUnit(strBaseUnit.toStdString(), 1, strPrefix.toStdString());
                return true;
            }
        }
    }
    return false;
}

void cQuessaFileTreeItem::onAttributeModified(cQuessaAttribute* pAttribute)
{
    if (pAttribute != nullptr) {
        const QString strName = pAttribute->GetName().toString();
        const std::string strValue = pAttribute->GetValueString();
        try {
            ddl::dd::datamodel::Header& oHeader = m_oDataDefinition.getHeader();
            if (strName == strAuthorRow) {
                oHeader.setAuthor(strValue);
            } else if (strName == strDescriptionRow) {
                oHeader.setDescription(strValue);
            } else if (strName == strLanguageVersionRow) {
                // A text that does not parse gives version_zero, and the row then shows the parsed
                // version's text rather than what was typed.
                const ddl::dd::Version oVersion =
                    ddl::dd::Version::fromString(strValue, ddl::dd::Version::version_zero);
                // Compared before the header is changed, so choosing the current version again
                // emits no warning.
                const bool bSwitched = oVersion != oHeader.getLanguageVersion();
                oHeader.setLanguageVersion(oVersion);
                pAttribute->SetValue(0, VersionText(oVersion));
                // The switch is taken; the model keeps everything, so that
                // switching back loses nothing. What a save would now leave
                // out is said at once.
                const std::string strLeftOut = bSwitched ? GetContentLeftOutText() : std::string();
                if (!strLeftOut.empty()) {
                    emit SetWarningToConsole(strLeftOut);
                }
            }
        } catch (const std::exception& oError) {
            // On a throw the write is refused and the row set back; the console message comes only
            // when RestoreOldValue reports a restore.
            GetAttributeModel()->RefuseWrite();
            if (pAttribute->RestoreOldValue()) {
                emit SetMessageToConsole(tessil::strings::format("Can not modify '%s': %s",
                                                                 pAttribute->GetNameString().c_str(),
                                                                 oError.what()),
                                         true);
            }
            // A refused edit leaves the file as it was, its modified mark included.
            return;
        }
    }
    // A null attribute goes straight here, as does every edit that did not throw.
    cQuessaTreeItem::onAttributeModified(pAttribute);
}
