/*
 * Declares the tree items for a stream meta type and for one of its properties. Each holds the
 * shared datamodel object it edits, so a change made through a row is in the model at once. Only
 * the meta type item overrides onResetAttributes, because its parent choices depend on the other
 * meta type names in the file, while a property's type choices are fixed.
 */
#ifndef QUESSA_GUI_QUESSA_STREAMMETATYPE_TREEITEM_H
#define QUESSA_GUI_QUESSA_STREAMMETATYPE_TREEITEM_H

#include "quessa_treeitem.h"

#include <ddl/dd/datamodel/key_value_pair.h>
#include <ddl/dd/datamodel/stream_meta_type.h>

#include <QStringList>

#include <memory>

class cQuessaAttribute;

/// Tree node of one stream meta type: its name and parent, one child per
/// property.
class cQuessaStreamMetaTypeTreeItem : public cQuessaTreeItem {
    Q_OBJECT

public:
    cQuessaStreamMetaTypeTreeItem(const std::shared_ptr<ddl::dd::datamodel::StreamMetaType>& pStreamMetaType,
                                  QAbstractItemModel* pTreeModel,
                                  cQuessaTreeItem* pParent,
                                  int nPosition);
    ~cQuessaStreamMetaTypeTreeItem() override;

public slots:
    void onAttributeModified(cQuessaAttribute* pAttribute) override;
    void onResetAttributes() override;

private:
    // Shared with the data definition; renames and parent changes are written straight into it.
    std::shared_ptr<ddl::dd::datamodel::StreamMetaType> m_pStreamMetaType;
    // The parent row, kept to refill its choices and show a renamed parent.
    cQuessaAttribute* m_pParentAttribute;
};

/// Tree node of one property of a stream meta type: its name and type.
class cQuessaStreamMetaTypePropertyTreeItem : public cQuessaTreeItem {
    Q_OBJECT

public:
    cQuessaStreamMetaTypePropertyTreeItem(const std::shared_ptr<ddl::dd::datamodel::KeyValuePair>& pProperty,
                                          QAbstractItemModel* pTreeModel,
                                          cQuessaTreeItem* pParent,
                                          int nPosition);
    ~cQuessaStreamMetaTypePropertyTreeItem() override;

public slots:
    void onAttributeModified(cQuessaAttribute* pAttribute) override;

private:
    std::shared_ptr<ddl::dd::datamodel::KeyValuePair> m_pProperty;
    // The four type names offered by the type row, set once in the constructor.
    QStringList m_lstTypeChoices;
};

#endif // QUESSA_GUI_QUESSA_STREAMMETATYPE_TREEITEM_H
