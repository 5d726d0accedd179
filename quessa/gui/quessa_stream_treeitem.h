#ifndef QUESSA_GUI_QUESSA_STREAM_TREEITEM_H
#define QUESSA_GUI_QUESSA_STREAM_TREEITEM_H

#include "quessa_treeitem.h"

#include <ddl/dd/datamodel/stream.h>

#include <memory>

class cQuessaAttribute;

/// Tree node of one stream: its name, stream type and description, one
/// child per struct of the stream.
class cQuessaStreamTreeItem : public cQuessaTreeItem {
    Q_OBJECT

public:
    cQuessaStreamTreeItem(const std::shared_ptr<ddl::dd::datamodel::Stream>& pStream,
                          QAbstractItemModel* pTreeModel,
                          cQuessaTreeItem* pParent,
                          int nPosition);
    ~cQuessaStreamTreeItem() override;

public slots:
    void onAttributeModified(cQuessaAttribute* pAttribute) override;
    void onResetAttributes() override;

private:
    std::shared_ptr<ddl::dd::datamodel::Stream> m_pStream;
    cQuessaAttribute* m_pTypeAttribute;
};

/// Tree node of one struct of a stream: its name, struct type and byte
/// position.
class cQuessaStreamStructTreeItem : public cQuessaTreeItem {
    Q_OBJECT

public:
    cQuessaStreamStructTreeItem(const std::shared_ptr<ddl::dd::datamodel::Stream::Struct>& pStreamStruct,
                                QAbstractItemModel* pTreeModel,
                                cQuessaTreeItem* pParent,
                                int nPosition);
    ~cQuessaStreamStructTreeItem() override;

public slots:
    void onAttributeModified(cQuessaAttribute* pAttribute) override;
    void onResetAttributes() override;

private:
    std::shared_ptr<ddl::dd::datamodel::Stream::Struct> m_pStreamStruct;
    cQuessaAttribute* m_pTypeAttribute;
};

#endif // QUESSA_GUI_QUESSA_STREAM_TREEITEM_H
