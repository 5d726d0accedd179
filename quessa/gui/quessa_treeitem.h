#ifndef QUESSA_GUI_QUESSA_TREEITEM_H
#define QUESSA_GUI_QUESSA_TREEITEM_H

#include "quessa_attr_table_model.h"

#include <QAbstractItemModel>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>

#include <cstddef>
#include <set>
#include <string>

class cQuessaAttribute;

/// One node of the description tree: the invisible root, a file node, a
/// category node or an entry node. Holds the parent and the ordered children
/// (owned), four column texts, the type code, the file node it belongs to,
/// the tree model that shows it, and its own attribute table (owned).
///
/// Pattern of an item kind (one class per kind of description entry):
///  - Constructor (shared pointer to the model object, tree model, parent,
///    position): call this constructor with the kind's code, the object's
///    name, the tree model, the parent, the position and no file item; keep
///    the shared pointer; fill columns 1 to 3 where the kind shows sizes
///    (BytesText, alignment number, BitsText).
///  - CreateAttributes(pRoot): create the attribute rows in table order with
///    pRoot as parent, with the values and choices the object has now. It
///    runs when the table is first asked for (GetAttributeModel), not when
///    the tree is built: a large file has far more rows than anyone looks at.
///  - onAttributeModified(pAttribute): identify the row by its name, write
///    the value through the model object's setter. On ddl::dd::Error tell
///    the attribute table (RefuseWrite), call pAttribute->RestoreOldValue()
///    and, when it returns true, emit SetMessageToConsole(format("Can not
///    modify '%s': %s", name, what), true), and stop: a refused edit leaves
///    the file and its modified mark as they were. Catch only
///    ddl::dd::Error. After a write that went through, call
///    cQuessaTreeItem::onAttributeModified (marks the file modified, which
///    refreshes every item of the file). CommitRow does all of this.
///  - onResetAttributes(): refresh columns 1 to 3 and, when the rows exist
///    (HasAttributeRows), their values and list values from the file
///    (cQuessaFileTreeItem helpers). Runs after every edit of the file.
class cQuessaTreeItem : public QObject {
    Q_OBJECT

public:
    /// Type codes of the nodes; 0 and 2 to 4 are used by none.
    enum ItemType {
        ItemRoot = 1,
        ItemUnitsGroup = 5,
        ItemBaseUnits = 6,
        ItemBaseUnit = 7,
        ItemPrefixes = 8,
        ItemPrefix = 9,
        ItemUnits = 10,
        ItemUnit = 11,
        ItemRefUnit = 12,
        ItemDataTypes = 13,
        ItemDataType = 14,
        ItemStructTypes = 15,
        ItemStructType = 16,
        ItemStructElement = 17,
        ItemStreams = 18,
        ItemStream = 19,
        ItemStreamStruct = 20,
        ItemEnumTypes = 21,
        ItemEnumType = 22,
        ItemEnumValue = 23,
        ItemStreamMetaTypes = 24,
        ItemStreamMetaType = 25,
        ItemStreamMetaTypeProperty = 26,
        ItemFile = 27
    };

    /// Links the node into the tree: with a parent, a node without a given
    /// file item takes the parent's and listens to its Resize(); then it is
    /// inserted through cQuessaTreeModel::InsertItem at the position (-1 or
    /// beyond the end: appended). A file node passes itself as file item.
    cQuessaTreeItem(const int& nType,
                    QString strName,
                    QAbstractItemModel* pTreeModel,
                    cQuessaTreeItem* pParent,
                    int nPosition = -1,
                    QObject* pFileItem = nullptr);
    /// Deletes the attribute table and every child. Taking the node out of
    /// its parent's list is cQuessaTreeModel::RemoveItem's job.
    ~cQuessaTreeItem() override;

    /// Inserts the child at the position (clamped to the child list).
    void InsertChild(cQuessaTreeItem* pChild, int nPosition);
    /// Takes the child at the row out and deletes it with its subtree.
    void RemoveChild(int nRow);
    /// Takes the child out of the list without deleting it.
    void TakeChild(cQuessaTreeItem* pChild);
    /// The child at the row; null for a row out of range.
    cQuessaTreeItem* Child(int nRow) const;
    QList<cQuessaTreeItem*> Children() const;
    /// The column-0 texts of all children.
    std::set<std::string> ChildNames() const;
    int ChildCount() const;
    /// Index in the parent's child list; 0 for the root.
    int Row() const;
    int ColumnCount() const;
    /// The column's value; invalid outside 0 to 3.
    QVariant Data(int nColumn) const;
    /// Sets the column's value; columns outside 0 to 3 are ignored.
    void SetData(int nColumn, const QString& strValue);
    /// Column 0 as UTF-8 text.
    std::string GetName() const;
    cQuessaTreeItem* GetParentItem() const;
    /// The node's attribute table; the first call creates it with its rows.
    cQuessaAttrTableModel* GetAttributeModel() const;
    /// True once the attribute table and its rows exist.
    bool HasAttributeRows() const;
    int GetType() const;
    /// The cQuessaFileTreeItem of the node (the node itself for a file node,
    /// null for the root).
    QObject* GetFileItem() const;
    /// The tree model that shows the node.
    QAbstractItemModel* GetTreeModel() const;
    /// True for the kinds that take no children (7, 9, 12, 14, 17, 20, 23, 26).
    bool IsLeafKind() const;

    /// "1 byte", "0 bytes", "8 bytes".
    static QString BytesText(size_t nCount);
    /// "1 bit", "64 bits".
    static QString BitsText(size_t nCount);

signals:
    void SetMessageToConsole(const std::string& desc, bool bIsError);

public slots:
    /// Base: marks the file modified (cQuessaFileTreeItem::SetModified(true)).
    virtual void onAttributeModified(cQuessaAttribute* pAttribute);
    /// Base: nothing.
    virtual void onResetAttributes();

protected:
    /// Deletes every child now; for derived nodes whose children must go
    /// before the derived members they use.
    void DeleteChildren();
    /// Creates the kind's rows below the table's root. Called once, by the
    /// first GetAttributeModel(). The base creates none.
    virtual void CreateAttributes(cQuessaAttribute* pRoot);
    /// Puts the text into the row when the row shows another, and tells the
    /// attribute view. Rows that name another entry of the file (a type, a
    /// unit) take the name from the model on every refresh: a rename of that
    /// entry changes what the model holds, and a row shows what it holds.
    void ShowRowValue(cQuessaAttribute* pRow, const QString& strValue);

private:
    cQuessaTreeItem* m_pParentItem;
    QList<cQuessaTreeItem*> m_lstChildren;
    mutable cQuessaAttrTableModel* m_pAttributeModel;
    QVector<QVariant> m_vecColumnValues;
    QObject* m_pFileItem;
    int m_nType;
    QAbstractItemModel* m_pTreeModel;
    // Where this node last stood in its parent's list. Views ask for the row
    // of a parent for every child they show; with thousands of siblings a
    // search each time would make large files slow.
    mutable int m_nRowHint = -1;
    // Whether the node stands in its parent's list of children.
    bool m_bListed = false;
};

#endif // QUESSA_GUI_QUESSA_TREEITEM_H
