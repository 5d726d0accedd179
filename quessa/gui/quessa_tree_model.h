#ifndef QUESSA_GUI_QUESSA_TREE_MODEL_H
#define QUESSA_GUI_QUESSA_TREE_MODEL_H

#include <tessil/filesystem/path.h>
#include <tessil/result/result.h>

#include <QAbstractItemModel>
#include <QMimeData>
#include <QModelIndexList>
#include <QPersistentModelIndex>
#include <QStringList>

#include <functional>
#include <string>

class cApplication;
class cQuessaTreeItem;
class cQuessaFileTreeItem;

/// The MIME type of a drag inside the description tree (in-process only).
extern const char* const QUESSA_MIME_TYPE;

/// Drag data of the description tree: the dragged nodes, kept as persistent
/// indexes, so that a node removed while the drag runs is no longer named
/// (even when a new node takes its memory). It holds no data of any format,
/// so nothing can be read from it outside this process.
class cQuessaMimeData : public QMimeData {
    Q_OBJECT

public:
    explicit cQuessaMimeData(const QModelIndexList& lstIndexes);
    /// True exactly for QUESSA_MIME_TYPE (case-sensitive).
    bool hasFormat(const QString& strMimeType) const override;
    /// The dragged indexes as they are now; an invalid index stands for a
    /// node that no longer exists.
    QModelIndexList GetIndexes() const;

private:
    QList<QPersistentModelIndex> m_lstIndexes;
};

/// The item model of the description tree: root, file nodes in the order
/// they were opened, category and entry nodes. Four columns; no node is
/// editable in the tree. Every node inserts itself through InsertItem and is
/// removed through RemoveItem, so views always hear of it.
class cQuessaTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    /// No Qt parent: the application object deletes the model.
    explicit cQuessaTreeModel(cApplication* pApplication);
    ~cQuessaTreeModel() override;

    using QObject::parent;
    QVariant data(const QModelIndex& oIndex, int nRole = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& oIndex, const QVariant& vValue, int nRole = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& oIndex) const override;
    QVariant headerData(int nSection, Qt::Orientation eOrientation, int nRole = Qt::DisplayRole) const override;
    QModelIndex index(int nRow, int nColumn, const QModelIndex& oParent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& oIndex) const override;
    int rowCount(const QModelIndex& oParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& oParent = QModelIndex()) const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    /// Null for an empty list; else a new cQuessaMimeData owned by the caller.
    QMimeData* mimeData(const QModelIndexList& lstIndexes) const override;
    bool dropMimeData(const QMimeData* pData,
                      Qt::DropAction eAction,
                      int nRow,
                      int nColumn,
                      const QModelIndex& oParent) override;

    /// The index's node; null for an invalid index.
    cQuessaTreeItem* GetItem(const QModelIndex& oIndex) const;
    cQuessaTreeItem* GetRootItem() const;
    /// The model index of a node (invalid for the root or null).
    QModelIndex IndexOfItem(const cQuessaTreeItem* pItem, int nColumn = 0) const;
    /// The file node of that file, under any spelling of its path (see
    /// QuessaCore::getFileIdentity); null when there is none or the path is
    /// empty.
    cQuessaFileTreeItem* GetFileItemByPath(const tessil::filesystem::Path& strFilePath) const;
    /// Appends a file node for the open file and sets its modified flag.
    /// ERR_INVALID_FILE when the application holds no document of the path,
    /// or when the file has a node already.
    tessil::result::Result AddFile(const tessil::filesystem::Path& strFilePath, bool bModified);
    /// Removes the first file node of that path; ERR_INVALID_FILE without one.
    tessil::result::Result RemoveFile(const tessil::filesystem::Path& strFilePath);
    /// Inserts the node into its parent's children at the position (negative
    /// or beyond the end: appended), with notification.
    bool InsertItem(cQuessaTreeItem* pItem, int nPosition);
    /// Takes the node out of its parent with notification and deletes it.
    bool RemoveItem(cQuessaTreeItem* pItem);
    /// Takes the node out of its parent with notification, without deleting
    /// it (for a node that is being destroyed while still listed).
    void DetachItem(cQuessaTreeItem* pItem);

    // Editing entries: each goes to the file node that owns the node (for a
    // copy, the target's). ERR_INVALID_ARG for a node outside any file.
    // Defined with the drop in quessa_tree_model_drop.cpp.
    tessil::result::Result AddNewNode(cQuessaTreeItem* pItem);
    tessil::result::Result RemoveNode(cQuessaTreeItem* pItem);
    tessil::result::Result CopyNode(cQuessaTreeItem* pSource, cQuessaTreeItem* pTarget);

    /// Asks a question with buttons of the given texts (the first is the
    /// default) and answers the text of the button chosen, or an empty text
    /// when none was.
    using ButtonQuestion =
        std::function<QString(const QString& strTitle, const QString& strText, const QStringList& lstButtons)>;
    /// How a drop asks whether a struct element dropped among its siblings is
    /// copied or moved; the main window routes it through its prompt, tests
    /// answer from a script. Without one the real message box is shown.
    void SetCopyOrMoveQuestion(ButtonQuestion fnQuestion);

signals:
    /// A console line; strFilePath is the file it is about (empty: none in
    /// particular).
    void SetMessageToConsole(const std::string& desc, bool bIsError,
                             const tessil::filesystem::Path& strFilePath = tessil::filesystem::Path());
    void CurrentFileModified(bool isModified);
    /// A console warning about the file of strFilePath.
    void SetWarningToConsole(const std::string& desc, const tessil::filesystem::Path& strFilePath);

public slots:
    /// Passes a node's console line on, with the path of the node's file.
    void onSetMessageToConsole(const std::string& desc, bool bIsError);
    /// Passes a file node's console warning on, with the file's path.
    void onSetWarningToConsole(const std::string& desc);
    /// Emits CurrentFileModified, then layoutChanged() so every view re-reads.
    void onFileModified(bool bIsModified);

private:
    cApplication* m_pApplication;
    cQuessaTreeItem* m_pRootItem;
    QModelIndexList m_lstDropIndexes;
    ButtonQuestion m_fnCopyOrMoveQuestion;
};

#endif // QUESSA_GUI_QUESSA_TREE_MODEL_H
