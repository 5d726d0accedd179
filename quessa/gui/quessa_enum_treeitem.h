#ifndef QUESSA_GUI_QUESSA_ENUM_TREEITEM_H
#define QUESSA_GUI_QUESSA_ENUM_TREEITEM_H

#include "quessa_treeitem.h"

#include <ddl/dd/datamodel/enum_type.h>
#include <ddl/dd/datamodel/key_value_pair.h>

#include <memory>

class cQuessaAttribute;

/// Tree node of one enumeration: its name and underlying data type, one
/// child per element. Columns 1 to 3 show byte size, alignment and bit size.
class cQuessaEnumTreeItem : public cQuessaTreeItem {
    Q_OBJECT

public:
    cQuessaEnumTreeItem(const std::shared_ptr<ddl::dd::datamodel::EnumType>& pEnumType,
                        QAbstractItemModel* pTreeModel,
                        cQuessaTreeItem* pParent,
                        int nPosition);
    ~cQuessaEnumTreeItem() override;

public slots:
    void onAttributeModified(cQuessaAttribute* pAttribute) override;
    void onResetAttributes() override;

protected:
    void CreateAttributes(cQuessaAttribute* pRoot) override;

private:
    void RefreshTypeChoices();

    std::shared_ptr<ddl::dd::datamodel::EnumType> m_pEnumType;
    cQuessaAttribute* m_pTypeAttribute;
};

/// Tree node of one element of an enumeration: its name and value.
class cQuessaEnumValueTreeItem : public cQuessaTreeItem {
    Q_OBJECT

public:
    cQuessaEnumValueTreeItem(const std::shared_ptr<ddl::dd::datamodel::KeyValuePair>& pElement,
                             QAbstractItemModel* pTreeModel,
                             cQuessaTreeItem* pParent,
                             int nPosition);
    ~cQuessaEnumValueTreeItem() override;

public slots:
    void onAttributeModified(cQuessaAttribute* pAttribute) override;

protected:
    void CreateAttributes(cQuessaAttribute* pRoot) override;

private:
    std::shared_ptr<ddl::dd::datamodel::KeyValuePair> m_pElement;
};

#endif // QUESSA_GUI_QUESSA_ENUM_TREEITEM_H
