/*
 * Tree nodes for the unit entries of a description file: base units, prefixes, units, and the
 * references a unit makes to base units and prefixes. Each node keeps the shared model object it
 * shows and builds its attribute rows from it in its constructor. On an edit, it hands CommitRow a
 * function that writes the row's new text back through the object's setters. Renaming a base unit
 * or a prefix rebuilds every reference node of the file, since those nodes show names taken from
 * the model. A unit's numerator and denominator are either the text PI or a number, and a list row
 * beside each switches between them.
 */
#include "quessa_unit_treeitem.h"

#include "quessa_attribute.h"
#include "quessa_file_treeitem.h"
#include "quessa_item_support.h"
#include "quessa_number_text.h"
#include "quessa_read_back.h"
#include "quessa_tree_model.h"

#include <string>
#include <vector>

namespace {

using RefUnit = ddl::dd::datamodel::Unit::RefUnit;

// The two choices of a numerator or denominator type row. The PI text is also what the unit holds
// when that choice is made.
const char* const s_strPi = "PI";
const char* const s_strFloat = "tFloat";

// Both spellings count, so a unit holding "pi" shows the PI type, while a later switch to PI
// writes "PI".
bool IsPi(const std::string& strValue)
{
    return strValue == "pi" || strValue == "PI";
}

/// The text a number row writes: the number typed in the file's form, every
/// digit of it kept; 0 for a text that is no number.
std::string NumberText(const QString& strValue)
{
    // Any text FloatFileText rejects, such as "abc", puts "0" into the unit.
    QString strFileText;
    return FloatFileText(strValue, strFileText) ? strFileText.toStdString() : std::string("0");
}

/// What a number row shows of the unit's text: the text itself, every digit
/// of it, when it is a number; 0 for any other text.
QString ShownNumber(const std::string& strValue)
{
    // The parsed value is discarded. It only decides between the trimmed text and 0, so the row
    // never shows a rounded double.
    const QString strText = QString::fromStdString(strValue).trimmed();
    double dValue = 0.0;
    return ReadNumber(strText, dValue) ? strText : QStringLiteral("0");
}

// Each call goes through GetAttributeModel, so the first call creates the node's table. Rows are
// appended below its root in call order, which is the order the table shows.
cQuessaAttribute* NewRow(int nType, const char* strName, const QVariant& vValue, bool bEditable, cQuessaTreeItem& oItem)
{
    return new cQuessaAttribute(nType, strName, vValue, true, bEditable,
                                oItem.GetAttributeModel()->GetRootAttribute());
}

/// The two rows of a numerator or denominator: its kind and its value.
std::pair<cQuessaAttribute*, cQuessaAttribute*> NewValueRows(const char* strTypeRow,
                                                             const char* strValueRow,
                                                             const std::string& strValue,
                                                             cQuessaTreeItem& oItem)
{
    // Example: a numerator of "pi" gives type "PI" and a read-only text row "PI". A numerator of
    // "1000" gives type "tFloat" and an editable float row showing "1000".
    const bool bPi = IsPi(strValue);
    cQuessaAttribute* pType =
        NewRow(cQuessaAttribute::AttributeList, strTypeRow, bPi ? s_strPi : s_strFloat, true, oItem);
    pType->SetListValues({s_strPi, s_strFloat});
    cQuessaAttribute* pValue =
        bPi ? NewRow(cQuessaAttribute::AttributeText, strValueRow, s_strPi, false, oItem)
            : NewRow(cQuessaAttribute::AttributeFloat, strValueRow, ShownNumber(strValue), true, oItem);
    return {pType, pValue};
}

} // namespace

cQuessaBaseunitTreeItem::cQuessaBaseunitTreeItem(const std::shared_ptr<ddl::dd::datamodel::BaseUnit>& pBaseUnit,
                                                 QAbstractItemModel* pTreeModel,
                                                 cQuessaTreeItem* pParent,
                                                 int nPosition)
    : cQuessaTreeItem(ItemBaseUnit, QString::fromStdString(pBaseUnit->getName()), pTreeModel, pParent, nPosition),
      m_pBaseUnit(pBaseUnit)
{
    // The Name row starts from column 0, which the base constructor already filled with the model
    // object's name.
    NewRow(cQuessaAttribute::AttributeText, "Name", Data(0), true, *this);
    NewRow(cQuessaAttribute::AttributeText, "Description", QString::fromStdString(m_pBaseUnit->getDescription()),
           true, *this);
    NewRow(cQuessaAttribute::AttributeText, "Symbol", QString::fromStdString(m_pBaseUnit->getSymbol()), true,
           *this);
}

cQuessaBaseunitTreeItem::~cQuessaBaseunitTreeItem() = default;

void cQuessaBaseunitTreeItem::onAttributeModified(cQuessaAttribute* pAttribute)
{
    CommitRow(*this, pAttribute, [&](const QString& strName, const QString& strValue) {
        if (strName == "Name") {
            // The trial base unit carries the new name with the current symbol and description. It
            // is checked before setName, so the check runs while m_pBaseUnit is still unchanged.
            CheckReadsBack(ddl::dd::datamodel::BaseUnit(strValue.toStdString(), m_pBaseUnit->getSymbol(),
                                                        m_pBaseUnit->getDescription()));
            m_pBaseUnit->setName(strValue.toStdString());
            SetData(0, strValue);
            // Reference nodes show base unit names in their text and choice lists, so all of them
            // in the file are built again from what the units hold now.
            if (cQuessaFileTreeItem* pFileItem = FileItemOf(*this)) {
                cQuessaUnitTreeItem::RebuildAllRefUnitNodes(*pFileItem);
            }
        } else if (strName == "Description") {
            m_pBaseUnit->setDescription(strValue.toStdString());
        } else if (strName == "Symbol") {
            m_pBaseUnit->setSymbol(strValue.toStdString());
        }
    });
}

cQuessaPrefixTreeItem::cQuessaPrefixTreeItem(const std::shared_ptr<ddl::dd::datamodel::UnitPrefix>& pPrefix,
                                             QAbstractItemModel* pTreeModel,
                                             cQuessaTreeItem* pParent,
                                             int nPosition)
    : cQuessaTreeItem(ItemPrefix, QString::fromStdString(pPrefix->getName()), pTreeModel, pParent, nPosition),
      m_pPrefix(pPrefix)
{
    NewRow(cQuessaAttribute::AttributeText, "Name", Data(0), true, *this);
    NewRow(cQuessaAttribute::AttributeText, "Symbol", QString::fromStdString(m_pPrefix->getSymbol()), true, *this);
    // A whole number of the int range: what the prefix holds.
    NewRow(cQuessaAttribute::AttributeInteger, "Power", QString::number(m_pPrefix->getPower()), true, *this);
}

cQuessaPrefixTreeItem::~cQuessaPrefixTreeItem() = default;

void cQuessaPrefixTreeItem::onAttributeModified(cQuessaAttribute* pAttribute)
{
    CommitRow(*this, pAttribute, [&](const QString& strName, const QString& strValue) {
        if (strName == "Name") {
            CheckReadsBack(ddl::dd::datamodel::UnitPrefix(strValue.toStdString(), m_pPrefix->getSymbol(),
                                                          m_pPrefix->getPower()));
            m_pPrefix->setName(strValue.toStdString());
            SetData(0, strValue);
            // Prefix names also appear in the reference nodes' text and choice lists, so those
            // nodes are rebuilt too.
            if (cQuessaFileTreeItem* pFileItem = FileItemOf(*this)) {
                cQuessaUnitTreeItem::RebuildAllRefUnitNodes(*pFileItem);
            }
        } else if (strName == "Symbol") {
            // As with the name, a new symbol is checked on a trial prefix before the prefix itself
            // changes.
            CheckReadsBack(ddl::dd::datamodel::UnitPrefix(m_pPrefix->getName(), strValue.toStdString(),
                                                          m_pPrefix->getPower()));
            m_pPrefix->setSymbol(strValue.toStdString());
        } else if (strName == "Power") {
            // A text that is no whole number converts to 0, so it writes power 0.
            m_pPrefix->setPower(QVariant(strValue).toInt());
        }
    });
}

cQuessaUnitTreeItem::cQuessaUnitTreeItem(const std::shared_ptr<ddl::dd::datamodel::Unit>& pUnit,
                                         QAbstractItemModel* pTreeModel,
                                         cQuessaTreeItem* pParent,
                                         int nPosition)
    : cQuessaTreeItem(ItemUnit, QString::fromStdString(pUnit->getName()), pTreeModel, pParent, nPosition),
      m_pUnit(pUnit)
{
    NewRow(cQuessaAttribute::AttributeText, "Name", Data(0), true, *this);
    // The value rows are kept so that a type switch can change the row beside it.
    std::tie(m_pNumeratorTypeAttribute, m_pNumeratorAttribute) =
        NewValueRows("Numerator Type", "Numerator", m_pUnit->getNumerator(), *this);
    std::tie(m_pDenominatorTypeAttribute, m_pDenominatorAttribute) =
        NewValueRows("Denominator Type", "Denominator", m_pUnit->getDenominator(), *this);
    // The offset has no type row, so it is always a float row.
    NewRow(cQuessaAttribute::AttributeFloat, "Offset", ShownNumber(m_pUnit->getOffset()), true, *this);
}

cQuessaUnitTreeItem::~cQuessaUnitTreeItem() = default;

void cQuessaUnitTreeItem::onAttributeModified(cQuessaAttribute* pAttribute)
{
    using ddl::dd::datamodel::Unit;
    CommitRow(*this, pAttribute, [&](const QString& strName, const QString& strValue) {
        // A unit rename rebuilds nothing. Reference nodes show and offer only base unit and prefix
        // names.
        if (strName == "Name") {
            CheckReadsBack(Unit(strValue.toStdString(), m_pUnit->getNumerator(), m_pUnit->getDenominator(),
                                m_pUnit->getOffset()));
            m_pUnit->setName(strValue.toStdString());
            SetData(0, strValue);
        } else if (strName == "Numerator Type") {
            SwitchValueType(m_pNumeratorAttribute, strValue, &Unit::setNumerator);
        } else if (strName == "Denominator Type") {
            SwitchValueType(m_pDenominatorAttribute, strValue, &Unit::setDenominator);
        } else if (strName == "Numerator") {
            m_pUnit->setNumerator(NumberText(strValue));
        } else if (strName == "Denominator") {
            m_pUnit->setDenominator(NumberText(strValue));
        } else if (strName == "Offset") {
            m_pUnit->setOffset(NumberText(strValue));
        }
    });
}

void cQuessaUnitTreeItem::SwitchValueType(cQuessaAttribute* pValueAttribute,
                                          const QString& strType,
                                          void (ddl::dd::datamodel::Unit::*fnSet)(const std::string&))
{
    // One helper serves both numerator and denominator; fnSet picks which of the unit's setters is
    // called.
    if (strType == s_strPi) {
        ((*m_pUnit).*fnSet)(s_strPi);
        // PI takes the value row out of editing and shows the fixed text.
        pValueAttribute->SetEditable(false);
        pValueAttribute->SetType(cQuessaAttribute::AttributeText);
        pValueAttribute->SetValue(0, s_strPi);
        return;
    }
    // Leaving PI turns the row back into an editable float starting at 1.0. The unit gets the file
    // form of that 1.0, so the row and the unit agree.
    pValueAttribute->SetType(cQuessaAttribute::AttributeFloat);
    pValueAttribute->SetValue(0, "1.0");
    pValueAttribute->SetEditable(true);
    ((*m_pUnit).*fnSet)(NumberText(pValueAttribute->GetValue(0).toString()));
}

void cQuessaUnitTreeItem::RebuildRefUnitNodes()
{
    auto* pTreeModel = qobject_cast<cQuessaTreeModel*>(GetTreeModel());
    // Removing from the last row keeps the other children in place. Without a cQuessaTreeModel,
    // the loop removes nothing.
    while (ChildCount() > 0 && pTreeModel != nullptr) {
        pTreeModel->RemoveItem(Child(ChildCount() - 1));
    }
    // Each new node appends itself below this unit through its constructor, so no pointer is kept
    // here. The nodes follow the order of the unit's references.
    for (const RefUnit& oRefUnit : m_pUnit->getRefUnits()) {
        new cQuessaRefUnitTreeItem(m_pUnit, oRefUnit, GetTreeModel(), this, -1);
    }
}

void cQuessaUnitTreeItem::RebuildAllRefUnitNodes(cQuessaFileTreeItem& oFileItem)
{
    // Only the path file, ItemUnitsGroup, ItemUnits, unit node is searched. The qobject_cast skips
    // any child that is not a unit node.
    for (cQuessaTreeItem* pGroup : oFileItem.Children()) {
        if (pGroup->GetType() != ItemUnitsGroup) {
            continue;
        }
        for (cQuessaTreeItem* pCategory : pGroup->Children()) {
            if (pCategory->GetType() != ItemUnits) {
                continue;
            }
            for (cQuessaTreeItem* pUnitItem : pCategory->Children()) {
                if (auto* pUnit = qobject_cast<cQuessaUnitTreeItem*>(pUnitItem)) {
                    pUnit->RebuildRefUnitNodes();
                }
            }
        }
    }
}

cQuessaRefUnitTreeItem::cQuessaRefUnitTreeItem(const std::shared_ptr<ddl::dd::datamodel::Unit>& pUnit,
                                               const RefUnit& oRefUnit,
                                               QAbstractItemModel* pTreeModel,
                                               cQuessaTreeItem* pParent,
                                               int nPosition)
    : cQuessaTreeItem(ItemRefUnit, GetRefUnitText(oRefUnit), pTreeModel, pParent, nPosition),
      m_pUnit(pUnit),
      m_oRefUnit(oRefUnit)
{
    // The two list rows are kept so that onResetAttributes can fill their choices.
    m_pUnitAttribute = NewRow(cQuessaAttribute::AttributeList, "Referenced Unit",
                              QString::fromStdString(m_oRefUnit.getUnitName()), true, *this);
    m_pPrefixAttribute = NewRow(cQuessaAttribute::AttributeList, "Referenced Prefix",
                                QString::fromStdString(m_oRefUnit.getPrefixName()), true, *this);
    NewRow(cQuessaAttribute::AttributeInteger, "Power", QString::number(m_oRefUnit.getPower()), true, *this);
    // While a file build is active, the choice lists are left unfilled here. A node made outside a
    // build, as by a rebuild after a rename, gets them at once.
    if (!cQuessaFileBuild::IsActive()) {
        onResetAttributes();
    }
}

cQuessaRefUnitTreeItem::~cQuessaRefUnitTreeItem() = default;

QString cQuessaRefUnitTreeItem::GetRefUnitText(const RefUnit& oRefUnit)
{
    // Example: prefix "kilo" and unit "metre" give "kilo-metre"; an empty prefix gives "-metre".
    return QString::fromStdString(oRefUnit.getPrefixName() + "-" + oRefUnit.getUnitName());
}

void cQuessaRefUnitTreeItem::onAttributeModified(cQuessaAttribute* pAttribute)
{
    CommitRow(*this, pAttribute,
              [&](const QString& strName, const QString& strValue) { ReplaceRefUnit(strName, strValue); });
}

void cQuessaRefUnitTreeItem::ReplaceRefUnit(const QString& strRow, const QString& strValue)
{
    // The new reference copies the saved one and changes only the field the row edits. RefUnit
    // takes unit name, power and prefix name, in that order. Any other row name leaves everything
    // as it was.
    const RefUnit oSaved = m_oRefUnit;
    RefUnit oNew;
    if (strRow == "Referenced Unit") {
        oNew = RefUnit(strValue.toStdString(), oSaved.getPower(), oSaved.getPrefixName());
    } else if (strRow == "Referenced Prefix") {
        oNew = RefUnit(oSaved.getUnitName(), oSaved.getPower(), strValue.toStdString());
    } else if (strRow == "Power") {
        oNew = RefUnit(oSaved.getUnitName(), QVariant(strValue).toInt(), oSaved.getPrefixName());
    } else {
        return;
    }
    // The old reference is removed before the new one is added. Example: references A, B, C with
    // B's power edited become A, C, B.
    const std::vector<RefUnit> vecBefore = m_pUnit->getRefUnits();
    m_pUnit->removeRefUnit(oSaved);
    try {
        m_oRefUnit = oNew;
        m_pUnit->addRefUnit(oNew);
    } catch (const ddl::dd::Error&) {
        // The unit refused the new reference: a refused edit leaves the unit
        // as it was, so it gets its references back in their order (an edit
        // that is taken puts the reference at the end).
        m_oRefUnit = oSaved;
        // The list is copied first, so removing references does not disturb the loop over them.
        for (const RefUnit& oRefUnit : std::vector<RefUnit>(m_pUnit->getRefUnits())) {
            m_pUnit->removeRefUnit(oRefUnit);
        }
        // Each earlier reference is added back on its own, and a refused one is skipped so the
        // rest still return. The rethrow then lets CommitRow treat the edit as refused.
        for (const RefUnit& oRefUnit : vecBefore) {
            try {
                m_pUnit->addRefUnit(oRefUnit);
            } catch (const ddl::dd::Error&) {
            }
        }
        throw;
    }
    // Column 0 changes only after the unit has taken the new reference.
    SetData(0, GetRefUnitText(m_oRefUnit));
}

void cQuessaRefUnitTreeItem::onResetAttributes()
{
    // Only the choice lists are refreshed, not the values shown. When no choice lists are found,
    // nothing changes.
    if (cQuessaChoiceLists* pLists = cQuessaChoiceLists::Of(*this)) {
        m_pUnitAttribute->SetListValues(pLists->BaseUnitNames());
        m_pPrefixAttribute->SetListValues(pLists->PrefixNames());
    }
}
