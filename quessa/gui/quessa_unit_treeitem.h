#ifndef QUESSA_GUI_QUESSA_UNIT_TREEITEM_H
#define QUESSA_GUI_QUESSA_UNIT_TREEITEM_H

#include "quessa_treeitem.h"

#include <ddl/dd/datamodel/base_unit.h>
#include <ddl/dd/datamodel/unit.h>
#include <ddl/dd/datamodel/unit_prefix.h>

#include <QString>

#include <memory>

class cQuessaAttribute;
class cQuessaFileTreeItem;

/// Tree node of one base unit: name, description and symbol.
class cQuessaBaseunitTreeItem : public cQuessaTreeItem {
    Q_OBJECT

public:
    cQuessaBaseunitTreeItem(const std::shared_ptr<ddl::dd::datamodel::BaseUnit>& pBaseUnit,
                            QAbstractItemModel* pTreeModel,
                            cQuessaTreeItem* pParent,
                            int nPosition);
    ~cQuessaBaseunitTreeItem() override;

public slots:
    void onAttributeModified(cQuessaAttribute* pAttribute) override;

private:
    std::shared_ptr<ddl::dd::datamodel::BaseUnit> m_pBaseUnit;
};

/// Tree node of one unit prefix: name, symbol and power of ten.
class cQuessaPrefixTreeItem : public cQuessaTreeItem {
    Q_OBJECT

public:
    cQuessaPrefixTreeItem(const std::shared_ptr<ddl::dd::datamodel::UnitPrefix>& pPrefix,
                          QAbstractItemModel* pTreeModel,
                          cQuessaTreeItem* pParent,
                          int nPosition);
    ~cQuessaPrefixTreeItem() override;

public slots:
    void onAttributeModified(cQuessaAttribute* pAttribute) override;

private:
    std::shared_ptr<ddl::dd::datamodel::UnitPrefix> m_pPrefix;
};

/// Tree node of one unit: name, numerator and denominator (each the constant
/// PI or a number) and offset; its children are its reference units.
class cQuessaUnitTreeItem : public cQuessaTreeItem {
    Q_OBJECT

public:
    cQuessaUnitTreeItem(const std::shared_ptr<ddl::dd::datamodel::Unit>& pUnit,
                        QAbstractItemModel* pTreeModel,
                        cQuessaTreeItem* pParent,
                        int nPosition);
    ~cQuessaUnitTreeItem() override;

    /// Replaces the reference unit nodes by one node per reference the unit
    /// holds now, in the unit's order.
    void RebuildRefUnitNodes();
    /// RebuildRefUnitNodes for every unit node of the file. The library
    /// rewrites the references when a base unit or prefix is renamed; nodes
    /// built before would name the old reference.
    static void RebuildAllRefUnitNodes(cQuessaFileTreeItem& oFileItem);

public slots:
    void onAttributeModified(cQuessaAttribute* pAttribute) override;

private:
    /// Switches a value row between the constant PI and a number.
    void SwitchValueType(cQuessaAttribute* pValueAttribute,
                         const QString& strType,
                         void (ddl::dd::datamodel::Unit::*fnSet)(const std::string&));

    std::shared_ptr<ddl::dd::datamodel::Unit> m_pUnit;
    cQuessaAttribute* m_pNumeratorTypeAttribute;
    cQuessaAttribute* m_pNumeratorAttribute;
    cQuessaAttribute* m_pDenominatorTypeAttribute;
    cQuessaAttribute* m_pDenominatorAttribute;
};

/// Tree node of one reference of a unit to a base unit with prefix and
/// power. A reference cannot be changed in the model: each edit removes the
/// old reference from the unit and appends the new one.
class cQuessaRefUnitTreeItem : public cQuessaTreeItem {
    Q_OBJECT

public:
    cQuessaRefUnitTreeItem(const std::shared_ptr<ddl::dd::datamodel::Unit>& pUnit,
                           const ddl::dd::datamodel::Unit::RefUnit& oRefUnit,
                           QAbstractItemModel* pTreeModel,
                           cQuessaTreeItem* pParent,
                           int nPosition);
    ~cQuessaRefUnitTreeItem() override;

    /// The node text of a reference: prefix name, "-", unit name.
    static QString GetRefUnitText(const ddl::dd::datamodel::Unit::RefUnit& oRefUnit);

public slots:
    void onAttributeModified(cQuessaAttribute* pAttribute) override;
    void onResetAttributes() override;

private:
    void ReplaceRefUnit(const QString& strRow, const QString& strValue);

    std::shared_ptr<ddl::dd::datamodel::Unit> m_pUnit;
    ddl::dd::datamodel::Unit::RefUnit m_oRefUnit;
    cQuessaAttribute* m_pUnitAttribute;
    cQuessaAttribute* m_pPrefixAttribute;
};

#endif // QUESSA_GUI_QUESSA_UNIT_TREEITEM_H
