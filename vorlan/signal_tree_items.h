#ifndef VORLAN_SIGNAL_TREE_ITEMS_H
#define VORLAN_SIGNAL_TREE_ITEMS_H

#include "item_pool.h"
#include "signal_tree_index.h"

#include <ddl/dd/data_definition.h>
#include <ddl/dd/datamodel/struct_type.h>

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QStandardItem>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

namespace ddl {
namespace mapping {
class MapTarget;
class MapTriggerBase;
} // namespace mapping
} // namespace ddl

class cApplication;
class cAssignmentStatus;
class cElementItem;
class cElementTypeItem;
class cSignalItem;
class cSignalTypeItem;
class cTargetTriggerItem;

/// Path text of a signal or element to its item; ascending by text.
using tItemMap = QMap<QString, QStandardItem*>;

/// The assignment status of a row: the background and text colour of its
/// name and type cells and the tool tip of its name cell. Rows keep it as
/// plain values rather than as stored roles: a tree of many thousand rows
/// is built and recoloured after every edit, and stored brushes would cost
/// allocations and one change signal per role.
struct tRowStatus {
    QColor oBackground = QColor(Qt::white);
    QColor oForeground = QColor(Qt::black);
    QString strToolTip = QStringLiteral("No Assignment");

    /// White text on the error colour, else black.
    void Set(const QColor& oColor, const QString& strText);
    /// The value for the background, foreground or (with bToolTip) tool tip
    /// role; an invalid value for any other role.
    QVariant Data(int nRole, bool bToolTip) const;
    /// Takes a value of one of those roles; false for any other role.
    bool SetData(const QVariant& oValue, int nRole, bool bToolTip);

    bool operator==(const tRowStatus& oOther) const;
    bool operator!=(const tRowStatus& oOther) const;
};

/// The status of a signal or element row; null for any other item.
const tRowStatus* RowStatusOf(const QStandardItem* pItem);

/// The element row or signal row (target rows included) an item is, or
/// null: one virtual call instead of a search of the class tree, for walks
/// over every row of a large tree.
cElementItem* AsElementItem(QStandardItem* pItem);
const cElementItem* AsElementItem(const QStandardItem* pItem);
cSignalItem* AsSignalItem(QStandardItem* pItem);
const cSignalItem* AsSignalItem(const QStandardItem* pItem);

/// What the assignment state keeps on a signal or element row. It lives and
/// dies with the row, so that the state needs no map from rows to what it
/// knows of them; the state clears it when it starts from scratch on rows
/// it coloured before.
struct tAssignmentSlot {
    /// A target element row's assignment (owned by the state), or null.
    cAssignmentStatus* pStatus = nullptr;
    /// A target element row fed by a source: the source row (null when the
    /// source has no row).
    QStandardItem* pSource = nullptr;
    bool bConnected = false;
    /// How many children are bad, and how many are assigned.
    int nBadChildren = 0;
    int nAssignedChildren = 0;
};

/// The slot of a signal or element row; null for any other item.
tAssignmentSlot* AssignmentSlotOf(QStandardItem* pItem);

/// The texts a row shows for a struct element.
struct tElementTexts {
    QString strName;
    QString strType;
    /// The type with the array size, for arrays of two or more.
    QString strArrayType;
};

/// While one exists, element rows take the texts of their struct element
/// from it, converted once for every row that shows the element: a tree
/// shows the same few elements in many signals. It lives only while a tree
/// is built, so no element can change or go while it holds its texts.
class cElementTextScope {
public:
    cElementTextScope();
    ~cElementTextScope();
    cElementTextScope(const cElementTextScope&) = delete;
    cElementTextScope& operator=(const cElementTextScope&) = delete;

    static const tElementTexts& TextsOf(const ddl::dd::datamodel::StructType::Element& oElement);

private:
    cElementTextScope* m_pOuter;
    QHash<const ddl::dd::datamodel::StructType::Element*, tElementTexts> m_mapTexts;
};

/// One element row of a signal tree: a struct element, one entry of an
/// array, or a placeholder for an assigned element the description lacks.
class cElementItem : public QStandardItem {
    VORLAN_POOLED_ALLOCATION(cElementItem)

public:
    /// A struct element; an array entry is named with its index.
    cElementItem(const std::shared_ptr<const ddl::dd::datamodel::StructType::Element>& pElement,
                 bool bArrayElement,
                 std::size_t nIndex,
                 QStandardItem* pParentItem);
    /// A placeholder named with the assigned path, typed "unknown".
    cElementItem(const QString& strName, QStandardItem* pParentItem);

    /// The type that tells element rows from other items.
    static constexpr int ItemType = QStandardItem::UserType + 1;

    QVariant data(int nRole = Qt::UserRole + 1) const override;
    /// Status roles change the row status; others are stored.
    void setData(const QVariant& oValue, int nRole = Qt::UserRole + 1) override;
    int type() const override;

    void SetStatus(const QColor& oColor, const QString& strText);
    /// As SetStatus, without telling the model; the caller announces it.
    void SetStatusQuietly(const QColor& oColor, const QString& strText);
    const tRowStatus& GetRowStatus() const;
    tAssignmentSlot& AssignmentSlot();

    const QString& GetName() const;
    QString GetType() const;
    QStandardItem* GetTypeItem() const;
    const QString& GetSignalName() const;
    const QString& GetPath() const;
    QString GetPathInSignal() const;
    /// The signal was renamed: the signal name and the path follow.
    void SetSignalName(const QString& strSignal);
    std::int64_t GetArraySize() const;
    bool IsArrayElement() const;
    bool IsDefined() const;
    bool IsLeaf() const;
    void SetLeaf(bool bLeaf);
    void SetVisible(bool bVisible);
    bool IsVisible() const;
    /// The item's index when the path is its own, else an invalid index.
    QModelIndex GetIndex(const QString& strPath) const;

private:
    void SetPlace();

    QStandardItem* m_pParentItem;
    cElementTypeItem* m_pTypeItem;
    QString m_strName;
    QString m_strPath;
    QString m_strSignalName;
    std::int64_t m_nArraySize = -1;
    bool m_bArrayElement = false;
    bool m_bDefined = false;
    bool m_bLeaf = false;
    bool m_bVisible = true;
    /// Element rows are read-only unless flags were set explicitly.
    bool m_bFlagsSet = false;
    tRowStatus m_oStatus;
    tAssignmentSlot m_oSlot;
};

/// The "Type" cell of an element row: read-only, its colours are the
/// element's.
class cElementTypeItem : public QStandardItem {
    VORLAN_POOLED_ALLOCATION(cElementTypeItem)

public:
    cElementTypeItem(const QString& strType, const tRowStatus* pStatus);

    QVariant data(int nRole = Qt::UserRole + 1) const override;
    /// Announces a change of the element's status.
    void StatusChanged();

private:
    QString m_strType;
    const tRowStatus* m_pStatus;
};

/// A signal row. Its name and type cells read their texts live from the
/// application and turn an edit into a rename or a type change.
class cSignalItem : public QStandardItem {
public:
    /// The type that tells signal rows (target rows too) from other items.
    static constexpr int ItemType = QStandardItem::UserType + 2;

    /// Builds the element rows and registers them in the index.
    cSignalItem(cApplication* pApplication, cItemIndex& oIndex, const QString& strName);

    QVariant data(int nRole = Qt::UserRole + 1) const override;
    void setData(const QVariant& oValue, int nRole = Qt::UserRole + 1) override;
    int type() const override;

    cSignalTypeItem* GetTypeItem() const;
    QString GetType() const;
    const QString& GetName() const;
    void SetStatus(const QColor& oColor, const QString& strText);
    /// As SetStatus, without telling the model; the caller announces it.
    void SetStatusQuietly(const QColor& oColor, const QString& strText);
    const tRowStatus& GetRowStatus() const;
    tAssignmentSlot& AssignmentSlot();

    cApplication* GetApplication() const;
    bool IsValid() const;

    void BuildElements(cItemIndex& oIndex);
    /// Element rows below pParent for the elements in list order; arrays of
    /// two or more entries get one row per entry below their own row.
    void AddElementItems(QStandardItem* pParent,
                         cItemIndex& oIndex,
                         const ddl::dd::datamodel::StructType::Elements& lstElements,
                         const ddl::dd::DataDefinition& oDefinition,
                         std::size_t nIndex,
                         bool bArrayElement);

private:
    /// Adds nCount empty rows below the parent; the first new row's number.
    static int MakeRows(QStandardItem* pParent, int nCount);
    void AddElementItem(QStandardItem* pParent,
                        int nRow,
                        cItemIndex& oIndex,
                        const std::shared_ptr<ddl::dd::datamodel::StructType::Element>& pElement,
                        const ddl::dd::DataDefinition& oDefinition,
                        std::size_t nIndex,
                        bool bArrayElement);

    cApplication* m_pApplication;
    QString m_strName;
    cSignalTypeItem* m_pTypeItem;
    tRowStatus m_oStatus;
    tAssignmentSlot m_oSlot;
    /// Struct types being expanded, so that a cycle cannot recurse forever.
    std::vector<const ddl::dd::datamodel::StructType*> m_vecExpanding;
};

/// The "Type" cell of a signal row.
class cSignalTypeItem : public QStandardItem {
public:
    explicit cSignalTypeItem(cSignalItem* pSignalItem);

    QVariant data(int nRole = Qt::UserRole + 1) const override;
    void setData(const QVariant& oValue, int nRole = Qt::UserRole + 1) override;

    cSignalItem* GetSignalItem() const;
    /// Announces a change of the signal's status.
    void StatusChanged();

private:
    cSignalItem* m_pSignalItem;
};

/// A target row, with its trigger cell.
class cTargetItem : public cSignalItem {
public:
    cTargetItem(cApplication* pApplication, cItemIndex& oIndex, const QString& strName);

    cTargetTriggerItem* GetTriggerItem() const;
    const QString& GetName() const;
    /// "Periodic(10ms)", "Signal(Car)", "Data(Car.speed >= 30)" per trigger.
    QStringList GetTriggerTexts() const;
    /// Whether one of its triggers depends on that source.
    bool HasTriggerOn(const QString& strSource) const;
    /// Takes every trigger with the trigger model entry's description off
    /// the target (without deleting it).
    void RemoveTrigger(const QString& strDescription);

private:
    /// The document's target, looked up by name on each use: a pointer
    /// into the document's target list would not survive an added target.
    ddl::mapping::MapTarget* FindTarget() const;

    cTargetTriggerItem* m_pTriggerItem;
};

/// The "Trigger" cell of a target row.
class cTargetTriggerItem : public QStandardItem {
public:
    explicit cTargetTriggerItem(cTargetItem* pTargetItem);

    QVariant data(int nRole = Qt::UserRole + 1) const override;
    void setData(const QVariant& oValue, int nRole = Qt::UserRole + 1) override;

    std::vector<ddl::mapping::MapTriggerBase*> GetTriggers() const;
    QString GetTargetName() const;

private:
    cTargetItem* m_pTargetItem;
};

#endif // VORLAN_SIGNAL_TREE_ITEMS_H
